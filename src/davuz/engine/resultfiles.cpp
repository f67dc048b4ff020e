#include "davuz/engine/resultfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "davuz/engine/commandline.h"
#include "davuz/engine/scoreroptions.h"
#include "davuz/engine/scoringsettings.h"
#include "davuz/engine/uploadrecord.h"
#include "platform/sys/clock.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/module3_options.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

QString trimRight(QString s) {
  while (s.endsWith(u' ')) s.chop(1);
  return s;
}

QString trimBoth(const QString& s) {
  qsizetype from = 0;
  while (from < s.size() && s.at(from) == u' ') ++from;
  return trimRight(s.mid(from));
}

// A result as the report shows it: from the computed double, never from the record's single.
QString resultText(double v) { return platform::text::generalText(v, 15); }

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

QString localOf(const QString& path) {
  if (path.isEmpty()) return {};
  return QFileInfo(platform::fs::localPath(path)).absoluteFilePath();
}

// A folder as one text whatever way it was reached (a link, "..", a trailing separator).
QString folderIdentity(const QString& localFolder) {
  if (localFolder.isEmpty()) return {};
  const QFileInfo info(localFolder);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// ".R01" to ".R99", the extensions a score file is numbered with.
bool isScoreFileName(const QString& name) {
  const QString ext = platform::fs::extension(name).mid(1);
  return ext.size() == 3 && ext.at(0).toUpper() == u'R' && ext.at(1).isDigit() && ext.at(2).isDigit() &&
         ext.mid(1) != u"00";
}

// The folders score files are kept in: the configured score folder (the program folder
// when none is set) and the folder of this run's score file.
bool inScoreFolder(const QString& localPath) {
  const QString folder = folderIdentity(QFileInfo(localPath).absolutePath());
  QString configured = Module3::OptDavuzFolder();
  if (configured.isEmpty() || configured == u"0") configured = Module3::AppPath();
  if (folder == folderIdentity(platform::fs::localPath(configured))) return true;
  const QString own = State().davuzPath;
  return !own.isEmpty() && folder == folderIdentity(QFileInfo(localOf(own)).absolutePath());
}

// A file that starts with a header line "[KEY]=" (decoded when its name says it is
// encoded) is a hand-off record; other "~T" files are work files.
bool isHandoffRecord(const QString& localPath) {
  if (!platform::fs::wildcardMatch(QStringLiteral("~T*.T*"), platform::fs::fileName(localPath))) return false;
  // Only a regular file is opened: a pipe planted under such a name would never answer.
  if (!QFileInfo(localPath).isFile()) return false;
  QFile f(localPath);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QString first = platform::text::fromCp950(f.readLine(4096)).trimmed();
  if (isEncodedName(localPath)) first = Module3::DecodeLine6(first);
  return first.startsWith(u'[') && first.indexOf(QStringLiteral("]="), 1) >= 1;
}

}  // namespace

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
  for (const QString& line : listing) lines << trimRight(line);
  return lines;
}

platform::fs::FileResult AppendDavuzRecord(const QString& scoreFile, const DavuzRecord& record) {
  // Stations share score folders: the place is taken from the length under the file's lock,
  // and the records already there are never rewritten. A file whose length is no multiple
  // of 252 gets the record at the rounded place; the bytes around it stay as they were.
  return platform::fs::appendRecord(platform::fs::localPath(scoreFile), record.toBytes(), [](qint64 length) {
    return static_cast<qint64>((nextRecordNumber(length) - 1) * DavuzRecord::kSize);
  });
}

platform::fs::FileResult WriteResultFiles() {
  RunState& s = State();
  DavuzRecord& rec = Engine().record();
  const auto now = platform::sys::clockService().now();
  const int testNumber = Module3::OptTestNumber();
  const bool filesOn = ResultFilesOn();

  ScoreResults& results = Engine().results();
  applyErrorRateCap(results, Module3::OptErrorRateCap() == 1, Module3::OptErrorRateLimit());
  rec.setResults(results);
  rec.sequence = static_cast<std::int16_t>(testNumber);
  rec.name = DavuzRecord::fixedText(s.report.name, DavuzRecord::kNameWidth);
  rec.idNumber = DavuzRecord::fixedText(s.report.idNumber, DavuzRecord::kIdWidth);
  rec.birthday = DavuzRecord::fixedText(s.report.birthday, DavuzRecord::kBirthdayWidth);
  rec.dateTime = DavuzRecord::fixedText(now.date().toString(QStringLiteral("yyyy/M/d")) + u' ' +
                                            now.time().toString(QStringLiteral("HH:mm:ss")),
                                        DavuzRecord::kDateTimeWidth);
  rec.test = DavuzRecord::fixedText(s.keyFilePath, DavuzRecord::kTestWidth);
  rec.answerPath = DavuzRecord::fixedText(s.answerPath, DavuzRecord::kAnswerPathWidth);
  const TestDuration duration = testDuration(s.startSeconds, s.endSeconds);
  rec.duration = DavuzRecord::fixedText(duration.text, DavuzRecord::kDurationWidth);

  s.report.dateTime = trimBoth(rec.dateTime);
  s.report.minutes = platform::text::format(duration.minutes, QStringLiteral("00"));
  s.report.seconds = platform::text::format(duration.seconds, QStringLiteral("00"));
  const auto shown = results.values();
  for (size_t i = 0; i < shown.size(); ++i) s.report.results[i] = resultText(shown[i]);
  PublishReport();

  if (filesOn) {
    const QStringList lines = AnswerReportLines(s.report, rec, testNumber, Engine().listing());
    auto written = platform::fs::writeFileAtomic(platform::fs::localPath(s.answerPath), crlfFile(lines));
    if (!written.ok) return written;
  }

  const QString scoreLocal = platform::fs::localPath(s.davuzPath);
  if (testNumber <= 1 && !s.davuzPath.isEmpty() && QFileInfo(scoreLocal).isFile()) {
    auto removed = platform::fs::removeFile(scoreLocal);
    if (!removed.ok) return removed;
  }
  if (filesOn) {
    auto appended = AppendDavuzRecord(s.davuzPath, rec);
    if (!appended.ok) return appended;
  }

  QString tmpError;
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

  s.scoPath = scoFilePath(s.davuzPath, s.answerPath, now.date().month(), now.date().day(), testNumber);
  {
    auto built = BuildUploadRecord();
    if (!built.ok) return built;
  }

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

bool KeepsFile(const QString& localPath) {
  const QString asked = QFileInfo(localPath).absoluteFilePath();
  const RunState& s = State();
  for (const QString& kept : {s.recordPath, s.davuzPath, s.answerPath, s.errorLinePath, s.scoPath,
                              NumberedSibling(s.answerPath, u'E')})
    if (!kept.isEmpty() && localOf(kept) == asked) return true;
  // The record named on the command line: the test program started this run on it.
  const QString started = Davuz::commandLine().section(u',', 0, 0);
  if (!started.isEmpty() && localOf(started) == asked) return true;
  // A score folder may be the program folder, shared by every examinee of the room: the
  // score files there are results, never work files.
  if (isScoreFileName(asked) && inScoreFolder(asked)) return true;
  // A record outside the private TMP folder may be another test's, not yet scored; of those
  // only this run's own copy goes.
  if (isHandoffRecord(asked)) {
    const QString tmp = platform::fs::tmpFolder().value_or(QString());
    const bool inTmp = !tmp.isEmpty() && folderIdentity(QFileInfo(asked).absolutePath()) == folderIdentity(tmp);
    const QString scored = platform::fs::fileName(s.recordPath);
    if (!inTmp && (scored.isEmpty() || QFileInfo(asked).fileName().compare(scored, Qt::CaseInsensitive) != 0))
      return true;
  }
  return false;
}

void InstallCleanUpKeeper() { Module3::SetCleanUpKeeper(&KeepsFile); }

}  // namespace Module7
