/*
 * Turns a finished test into its result files and decides which files the clean-up must spare.
 * WriteResultFiles caps the results, fills the fixed-width score record and the report values, and
 * publishes the report. It then writes the answer report, score file, error lines and upload
 * record in that order, returning the first failure. KeepsFile matches absolute paths against the
 * run's own files, and InstallCleanUpKeeper registers it with Module3.
 */
#include "davuz/engine/resultfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "davuz/engine/commandline.h"
#include "davuz/engine/scoreroptions.h"
#include "davuz/engine/uploadrecord.h"
#include "platform/sys/clock.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

// A result as the report shows it: from the computed double, never from the record's single.
QString resultText(double v) { return platform::text::generalText(v, 15); }

// Every line, the last one included, is encoded in code page 950 and ended with CRLF; an empty
// list gives an empty file.
QByteArray crlfFile(const QStringList& lines) {
  QByteArray out;
  for (const QString& line : lines) {
    out += platform::text::toCp950(line);
    out += "\r\n";
  }
  return out;
}

// An identity row: the configured caption (the part after its last "|") behind an
// ideographic space, or the report's own lead text.
QString identityRow(const QString& configured, std::int16_t leadText, const QString& value) {
  if (!configured.isEmpty()) return QStringLiteral("　") + Module3::SplitAtBar(configured, 1) + value;
  return SystemIni::text(leadText) + value;
}

// Gives the absolute local form of a path, so relative and absolute names of one file compare
// equal; an empty path stays empty.
QString localOf(const QString& path) {
  if (path.isEmpty()) return {};
  return QFileInfo(platform::fs::localPath(path)).absoluteFilePath();
}

// This run's score file may lie outside the configured score folder (the record names it);
// the other score files beside it are results too.
bool besideOwnScoreFile(const QString& localPath) {
  const QString own = State().davuzPath;
  return !own.isEmpty() && Module3::FolderIdentity(QFileInfo(localPath).absolutePath()) ==
                               Module3::FolderIdentity(QFileInfo(localOf(own)).absolutePath());
}

}  // namespace

// Replaces the third character from the end, so "ANS.A01" with 'E' becomes "ANS.E01". Paths
// shorter than three characters give "".
QString NumberedSibling(const QString& path, QChar letter) {
  if (path.size() < 3) return {};
  QString out = path;
  out[out.size() - 3] = letter;
  return out;
}

QString ProgramVersion() {
  const QStringList parts = QCoreApplication::applicationVersion().split(u'.');
  auto part = [&](int i) {
    return QString::number(static_cast<long long>(platform::text::numberOfText(parts.value(i))));
  };
  return part(0) + u'.' + part(1) + u'.' + part(2);
}

// Lines come in a fixed order: title with version, test number, name, birthday, the optional ID
// and seat rows, and date. Then come test name, duration, the six results (the fourth and fifth as
// percentages), and the listing with trailing blanks removed.
QStringList AnswerReportLines(const ReportValues& report, const DavuzRecord& record,
                              int testNumber, const QStringList& listing) {
  using SystemIni::text;
  QStringList lines;
  lines << text(13931) + Module3::GetAppTitle() + u'[' + ProgramVersion() + u']';
  lines << text(13932) + QString::number(testNumber) + text(13933);
  lines << text(13934) + record.name;
  lines << text(13935) + record.birthday;
  if (!report.idNumber.isEmpty()) lines << identityRow(Module3::OptIdCaption(), 13936, report.idNumber);
  if (!report.classSeat.isEmpty())
    lines << identityRow(Module3::OptSeatCaption(), 13937, report.classSeat);
  lines << text(13938) + record.dateTime;
  lines << text(13939) + report.testName;
  lines << text(13940) + record.duration;
  lines << text(13941) + report.results[0];
  lines << text(13942) + report.results[1];
  lines << text(13943) + report.results[2];
  lines << text(13944) + report.results[3] + QStringLiteral("％");
  lines << text(13945) + report.results[4] + QStringLiteral("％");
  lines << text(13946) + report.results[5];
  for (const QString& line : listing) lines << platform::text::trimTrailingBlanks(line);
  return lines;
}

platform::fs::FileResult WriteResultFiles() {
  RunState& s = State();
  DavuzRecord& rec = Engine().record();
  const auto now = platform::sys::clockService().now();
  const int testNumber = Module3::OptTestNumber();
  const bool filesOn = ResultFilesOn();

  ScoreResults& results = Engine().results();
  // The cap is applied before setResults, so both the record and the report's results show the
  // capped values.
  applyErrorRateCap(results, Module3::OptErrorRateCap() == 1, Module3::OptErrorRateLimit());
  rec.setResults(results);
  rec.sequence = static_cast<std::int16_t>(testNumber);
  rec.name = DavuzRecord::fixedText(s.report.name, DavuzRecord::kNameWidth);
  rec.idNumber = DavuzRecord::fixedText(s.report.idNumber, DavuzRecord::kIdWidth);
  rec.birthday = DavuzRecord::fixedText(s.report.birthday, DavuzRecord::kBirthdayWidth);
  // Month and day have no leading zero while hours, minutes and seconds do; fixedText then fits
  // the text to kDateTimeWidth.
  rec.dateTime = DavuzRecord::fixedText(now.date().toString(QStringLiteral("yyyy/M/d")) + u' ' +
                                            now.time().toString(QStringLiteral("HH:mm:ss")),
                                        DavuzRecord::kDateTimeWidth);
  rec.test = DavuzRecord::fixedText(s.keyFilePath, DavuzRecord::kTestWidth);
  rec.answerPath = DavuzRecord::fixedText(s.answerPath, DavuzRecord::kAnswerPathWidth);
  const TestDuration duration = testDuration(s.startSeconds, s.endSeconds);
  rec.duration = DavuzRecord::fixedText(duration.text, DavuzRecord::kDurationWidth);

  // The report takes the date back from the record, trimmed of the fixed-width blanks, so it shows
  // what was stored.
  s.report.dateTime = platform::text::trimBlanks(rec.dateTime);
  s.report.minutes = platform::text::format(duration.minutes, QStringLiteral("00"));
  s.report.seconds = platform::text::format(duration.seconds, QStringLiteral("00"));
  const auto shown = results.values();
  for (size_t i = 0; i < shown.size(); ++i) s.report.results[i] = resultText(shown[i]);
  // The report is published before any file is written, so its values are out even when a later
  // write fails.
  PublishReport();

  if (filesOn) {
    const QStringList lines = AnswerReportLines(s.report, rec, testNumber, Engine().listing());
    auto written = platform::fs::writeFileAtomic(platform::fs::localPath(s.answerPath), crlfFile(lines));
    if (!written.ok) return written;
  }

  const QString scoreLocal = platform::fs::localPath(s.davuzPath);
  // Test number 0 or 1 starts a new score file by removing the old one, even with result files
  // off; later tests append to it.
  if (testNumber <= 1 && !s.davuzPath.isEmpty() && QFileInfo(scoreLocal).isFile()) {
    auto removed = platform::fs::removeFile(scoreLocal);
    if (!removed.ok) return removed;
  }
  if (filesOn) {
    auto appended = AppendDavuzRecord(s.davuzPath, rec);
    if (!appended.ok) return appended;
  }

  QString tmpError;
  // errorLinePath is set even when no error lines are written, so KeepsFile and the copy step see
  // the same path.
  s.errorLinePath = TempErrorLinePath(&tmpError);
  QStringList missed;
  for (const QString& t : Engine().errorTexts()) missed << t;
  const QStringList errorLineTexts = errorLines(missed);
  if (filesOn && !errorLineTexts.isEmpty()) {
    // Error lines are never written to a folder others could read or redirect.
    if (s.errorLinePath.isEmpty()) return {false, 75, QStringLiteral("no private TMP folder: ") + tmpError};
    auto written = platform::fs::writeFileAtomic(s.errorLinePath, crlfFile(errorLineTexts));
    if (!written.ok) return written;
  }

  // The Sco path is built from the score and answer paths, today's month and day and the test
  // number, and it is set before BuildUploadRecord runs.
  s.scoPath = scoFilePath(s.davuzPath, s.answerPath, now.date().month(), now.date().day(), testNumber);
  {
    auto built = BuildUploadRecord();
    if (!built.ok) return built;
  }

  // Clean-up runs only while tests remain, such as after test 2 with a limit of 3, and never after
  // the last one.
  if (CleanUpWhileTestsRemain() && testNumber < Module3::OptTestLimit()) {
    std::uint8_t a = 1, b = 0, c = 1, d = 1, e = 0, f = 1;
    // A file that cannot be deleted leaves the work files as they are; nothing of this
    // test depends on them.
    const auto cleaned = Module3::CleanUpFiles(a, b, c, d, e, f);
    if (!cleaned.ok) Module3::WriteErrorLog(QStringLiteral("CleanUpFiles>") + cleaned.message);
  }

  Module3::WriteErrorLog(QStringLiteral("成績出來正常"));
  if (s.selfCheckMark == 99) MarkResultMismatches();
  return {};
}

// Spares the run's record, score, answer, error-line and Sco files and the answer report's E
// sibling, all compared by absolute path; an empty entry never matches.
bool KeepsFile(const QString& localPath) {
  const QString asked = QFileInfo(localPath).absoluteFilePath();
  const RunState& s = State();
  for (const QString& kept : {s.recordPath, s.davuzPath, s.answerPath, s.errorLinePath, s.scoPath,
                              NumberedSibling(s.answerPath, u'E')})
    if (!kept.isEmpty() && localOf(kept) == asked) return true;
  // The record named on the command line: the test program started this run on it.
  const QString started = Davuz::commandLine().section(u',', 0, 0);
  if (!started.isEmpty() && localOf(started) == asked) return true;
  // The configured score folder and other stations' records are spared by the clean-up
  // itself; a score file beside this run's is a result as well.
  if (Module3::IsScoreFileName(asked) && besideOwnScoreFile(asked)) return true;
  return false;
}

// This is the same test as KeepsFile, except that the record just scored is not spared, so a
// clean-up using this keeper may remove it.
bool KeepsFileButScoredRecord(const QString& localPath) {
  const QString scored = localOf(State().recordPath);
  if (!scored.isEmpty() && scored == QFileInfo(localPath).absoluteFilePath()) return false;
  return KeepsFile(localPath);
}

void InstallCleanUpKeeper() { Module3::SetCleanUpKeeper(&KeepsFile); }

}  // namespace Module7
