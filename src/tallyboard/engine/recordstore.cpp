/*
 * Holds one examinee's tests in a single function-local RecordStore that every function here works
 * on. LoadDavuzFile fills display and working slots from 1 upward. GoRecord moves the index that
 * the report card reads. ShowReportCard formats one record and remembers its answer report path,
 * which ReadAnswerReport and PrintAnswerReport then use, reading the report from the score file's
 * own folder. The Opt functions read and set the paths the store keeps.
 */
#include "tallyboard/engine/recordstore.h"

#include <QByteArray>
#include <QDate>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <iterator>

#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/number.h"
#include "shared/scorefile/printing.h"
#include "shared/scorefile/scorefile.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard::Module1 {
namespace {

// Moves leading blanks to the end without changing the length: "  ab" becomes "ab  ".
QString blanksToTheRight(const QString& text) {
  const QString trimmed = platform::text::trimLeadingBlanks(text);
  return trimmed + QString(text.size() - trimmed.size(), u' ');
}

QString number(float v) { return platform::text::generalText(v); }

}  // namespace

RecordStore& Store() {
  // Built on first use; ResetStore overwrites it in place rather than replacing it.
  static RecordStore s;
  return s;
}

void ClearRecords() {
  RecordStore& s = Store();
  s.count = 0;
  s.index = 1;
  // Only the display slots are emptied; working slots, first, last and the paths keep their
  // values.
  for (DavuzRecord& r : s.display) r = DavuzRecord{};
}

void ResetStore() { Store() = RecordStore{}; }

bool IsTotalsRecord(const DavuzRecord& record) {
  return record.sequence == 0 && record.test.left(3) == SystemIni::text(12701);
}

LoadResult LoadDavuzFile() {
  RecordStore& s = Store();
  // The path is logged before it is checked, so a missing file still leaves a trace.
  Module2::WriteErrorLog(QStringLiteral("取得成績檔的目錄是>") + s.davuzPath);
  const QString local = s.davuzPath.isEmpty() ? QString() : platform::fs::localPath(s.davuzPath);
  if (local.isEmpty() || !QFileInfo(local).isFile()) {
    Module3::ShowMissingFile(s.davuzPath);
    return LoadResult::Missing;
  }
  // Only the first 100 records are ever used.
  const Module7::ScoreFileRead read = Module7::ReadDavuzFile(local, kMaxTests);
  // A failed read returns before any slot or the count is touched.
  if (!read.file.ok) return LoadResult::ReadFailed;
  std::int16_t count = s.count;
  for (const DavuzRecord& record : read.records) {
    // Filling starts at slot count + 1; slot 0 is never written here.
    if (count >= kMaxTests) break;
    // A totals record is skipped without taking a slot or adding to the count.
    if (IsTotalsRecord(record)) continue;
    ++count;
    s.display[count] = record;
    s.working[count] = record;
  }
  s.count = count;
  // The blanks move to the right, so each field keeps the width it was read with.
  for (int i = 1; i <= s.count; ++i) {
    DavuzRecord& d = s.display[static_cast<size_t>(i)];
    for (QString* field : {&d.name, &d.idNumber, &d.dateTime, &d.test}) *field = blanksToTheRight(*field);
  }
  return LoadResult::Loaded;
}

bool GoRecord(int mode) {
  RecordStore& s = Store();
  const std::int16_t before = s.index;
  // Index 1 with first 1: max(0, 1) stays 1, so the call returns false and nothing new is shown.
  if (mode == 1) {
    s.index = static_cast<std::int16_t>(std::max<int>(s.index - 1, s.first));
  } else if (mode == 2) {
    s.index = static_cast<std::int16_t>(std::min<int>(s.index + 1, s.last));
  } else if (mode == 3) {
    // Mode 3 always lands on slot 0, the totals record, and returns true unless the index was
    // already 0.
    RecomputeTotals();
    s.index = 0;
  } else {
    s.index = s.first;
  }
  return s.index != before;
}

ReportCardTexts ShowReportCard(const DavuzRecord& record) {
  RecordStore& s = Store();
  ReportCardTexts t;
  t.text1 = record.name;
  t.text2 = record.idNumber;
  t.text3 = record.dateTime;
  t.text12 = record.birthday;
  t.text4 = record.test;
  const QString time = platform::text::trimBlanks(record.duration);
  // An empty or all-blank test time leaves text5A empty, so the label keeps its caption.
  if (!time.isEmpty())
    t.text5A = time.startsWith(u'分') || time.startsWith(u':') ? time : time + SystemIni::text(12705);
  t.text6 = number(record.totalCorrect);
  t.text7 = number(record.deduction);
  t.text8 = number(record.netScore);
  t.text9 = number(record.accuracy);
  t.text10 = number(record.errorRate);
  t.text11 = number(record.speed);
  t.text14 = SystemIni::text(12706) + u' ' + QString::number(record.sequence) + u' ' + SystemIni::text(12707);
  // The count is the store's number of tests, not anything taken from the record.
  t.label15 = SystemIni::text(12708) + u' ' + QString::number(s.count) + u' ' + SystemIni::text(12709);
  // A side effect that GetAnswerName and the answer report printout depend on, so the report card
  // must be shown before printing.
  s.answerPath = record.answerPath;
  return t;
}

QString GetAnswerName() { return Store().answerPath; }

QString PdfPathInScoreFolder(const QString& documentPath) {
  // Backslashes become slashes so fileName takes the last part for either separator: "sub\A1.S01
  // " gives "A1.S01".
  QString name = platform::fs::fileName(platform::text::trimTrailingBlanks(documentPath).replace(u'\\', u'/'));
  if (!platform::fs::isPlainName(name)) name = QStringLiteral("打字稿");
  QString folder = Module2::OptDavuzFolder();
  // A separator is added only when the folder has none, so the name is never glued onto the
  // folder's last part.
  if (!folder.isEmpty() && !folder.endsWith(u'\\') && !folder.endsWith(u'/')) folder += u'/';
  return platform::fs::localPath(folder) + name + QStringLiteral(".pdf");
}

platform::fs::FileResult ReadAnswerReport(QByteArray& bytes, QString* localFile) {
  const RecordStore& s = Store();
  const QString davuz = platform::text::trimTrailingBlanks(s.davuzPath);
  // An empty score file path gives a not-found error before any folder is built.
  if (davuz.isEmpty()) return {false, platform::fs::errorNumberForErrno(ENOENT), QStringLiteral("no score file")};
  // The folder of the score file as an absolute path; readFileInFolder reads the report only from
  // there.
  const QString folder = QFileInfo(platform::fs::absolutePath(platform::fs::localPath(davuz))).absolutePath();
  return platform::fs::readFileInFolder(folder, platform::text::trimTrailingBlanks(s.answerPath), bytes, localFile);
}

void PrintAnswerReport() {
  const QString name = platform::text::trimTrailingBlanks(Store().answerPath);
  // A record without an answer report path ends here silently, with no log entry.
  if (name.isEmpty()) return;
  QByteArray bytes;
  const auto read = ReadAnswerReport(bytes);
  if (!read.ok) {
    Module2::WriteErrorLog(QStringLiteral("列印打字稿失敗>") + read.message);
    return;
  }
  // The printer or the PDF fallback is chosen inside PrintTextLines; the PDF path is worked out
  // beforehand either way.
  const auto printed = Module7::PrintTextLines(bytes, PdfPathInScoreFolder(name));
  if (!printed) Module2::WriteErrorLog(QStringLiteral("列印打字稿失敗>") + printed.message);
}

platform::fs::FileResult MakeSampleDavuzFile() {
  struct Sample {
    std::int16_t sequence;
    const char16_t* name;
    const char16_t* idNumber;
    const char16_t* birthday;
    const char16_t* title;
    const char16_t* time;
    // The order results() uses, so results[0..5] map onto the six fields below.
    std::array<float, 6> results;  // total correct, deduction, net score, accuracy, error rate, speed
    const char16_t* answerPath;
  };
  static const Sample samples[] = {
      {1, u"陳大文", u"A123456789", u"1985/01/02", u"中文聽打一", u"10:00", {300, 20, 280, 93.75f, 6.25f, 28},
       u"c:\\aaa\\A123456789.S01"},
      {2, u"陳大文", u"A123456789", u"1985/01/02", u"中文聽打二", u"05:30", {200, 30, 170, 86.96f, 13.04f, 30.91f},
       u"c:\\aaa\\A123456789.S02"},
      {3, u"陳大文", u"A123456789", u"1985/01/02", u"中文看打一", u"05:00", {250, 10, 240, 96.15f, 3.85f, 48},
       u"c:\\aaa\\A123456789.S03"},
      {1, u"林美玲", u"B223456781", u"1990/05/03", u"中文聽打一", u"10:00", {280, 40, 240, 87.5f, 12.5f, 24},
       u"c:\\aaa\\B223456781.S01"},
      {2, u"林美玲", u"B223456781", u"1990/05/03", u"中文聽打二", u"10:00", {310, 10, 300, 96.88f, 3.13f, 30},
       u"c:\\aaa\\B223456781.S02"},
      {3, u"林美玲", u"B223456781", u"1990/05/03", u"中文看打一", u"05:00", {150, 50, 100, 75, 25, 20},
       u"c:\\aaa\\B223456781.S03"},
      {4, u"林美玲", u"B223456781", u"1990/05/03", u"中文看打二", u"05:00", {260, 0, 260, 100, 0, 52},
       u"c:\\aaa\\B223456781.S04"},
  };
  RecordStore& st = Store();
  QDate day(2001, 3, 13);
  // Sample i goes to display slot i, each test dated one day after the one before.
  for (std::size_t i = 0; i < std::size(samples); ++i, day = day.addDays(1)) {
    const Sample& m = samples[i];
    DavuzRecord& r = st.display[i];
    r.sequence = m.sequence;
    // Each text is padded or cut to its record field width so toBytes gives fixed-size records.
    r.name = DavuzRecord::fixedText(QString::fromUtf16(m.name), DavuzRecord::kNameWidth);
    r.idNumber = DavuzRecord::fixedText(QString::fromUtf16(m.idNumber), DavuzRecord::kIdWidth);
    r.birthday = DavuzRecord::fixedText(QString::fromUtf16(m.birthday), DavuzRecord::kBirthdayWidth);
    r.dateTime = DavuzRecord::fixedText(day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 09:30:00"),
                                        DavuzRecord::kDateTimeWidth);
    r.test = DavuzRecord::fixedText(QString::fromUtf16(m.title), DavuzRecord::kTestWidth);
    r.duration = DavuzRecord::fixedText(QString::fromUtf16(m.time), DavuzRecord::kDurationWidth);
    r.totalCorrect = m.results[0];
    r.deduction = m.results[1];
    r.netScore = m.results[2];
    r.accuracy = m.results[3];
    r.errorRate = m.results[4];
    r.speed = m.results[5];
    r.answerPath = DavuzRecord::fixedText(QString::fromUtf16(m.answerPath), DavuzRecord::kAnswerPathWidth);
  }
  QByteArray bytes;
  // Only the first three samples are written to the file.
  for (std::size_t i = 0; i < 3; ++i) bytes += st.display[i].toBytes();
  // Records 1 to 3 of the file, whatever follows them staying as it was.
  const QString path = platform::fs::localPath(QStringLiteral("c:\\aaa\\Davuz.R00"));
  auto written = platform::fs::appendRecord(path, bytes, [](qint64) -> qint64 { return 0; });
  if (!written.ok) Module2::WriteErrorLog(QStringLiteral("範例成績檔失敗>") + written.message);
  return written;
}

QString OptDavuzName(const QString& value) {
  // Same set-or-read pattern as the Opt functions of Module2.
  if (!value.isEmpty()) Store().davuzPath = value;
  return Store().davuzPath;
}

// Read only; nothing here sets the Sco path.
QString OptScoName() { return Store().scoPath; }

}  // namespace tallyboard::Module1
