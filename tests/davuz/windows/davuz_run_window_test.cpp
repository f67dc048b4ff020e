// A scoring run driven through the start-up and run windows, in process.
#include "shared/scorefile/davuzrecord.h"
#include "davuz/engine/resultfiles.h"
#include "windowfixture.h"

namespace davuz_run_test {
namespace {

using platform::ui::formInstance;
using platform::ui::isFormLoaded;

// Typed lines with one slip: the second line has X where the model has C, the character that the
// error-line file later lists.
const QStringList kTypedWithOneError = {QStringLiteral("　第一段的文字"), QStringLiteral("ABXDEFGHIJ"),
                                        QStringLiteral("第三行文字")};

class RunWindow : public WindowRunFixture {};

TEST_F(RunWindow, CommandLineRunWritesAnswerReportScoreRecordAndErrorLines) {
  const QString record = writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError,
                                     {QStringLiteral("[CLASSDAT]=三年二班"), QStringLiteral("[IME_MODE]=注音")});
  startWith(record);

  auto& start = formInstance<輸入資料>();
  // During a command-line run the start-up window is disabled and holds the record's path.
  EXPECT_FALSE(start.enabled());
  EXPECT_EQ(record, start.TFILE.text());
  EXPECT_EQ(dir.path() + QStringLiteral("hearkey"), Module3::OptReturnProgram());
  ASSERT_NE(nullptr, runWindow());
  EXPECT_TRUE(runWindow()->scored());
  // 99 is the status after a completed scoring, and the progress bar ends at 100.
  EXPECT_EQ(99, Module7::RunStatus());
  EXPECT_EQ(100, runWindow()->ProgressBar1.value());

  // Answer report: header rows, then the comparison listing.
  const QStringList report = text(QStringLiteral("A123456789.S01")).split(QStringLiteral("\r\n"));
  ASSERT_GE(report.size(), 16);
  EXPECT_EQ(QStringLiteral("程式版本：聽打測驗系統 1.0[0.0.0]"), report[0]);
  EXPECT_EQ(QStringLiteral("第1次測驗成績報告"), report[1]);
  // Values in the header rows are padded with spaces: the name to 20 characters, the date to 24
  // and the time to 12.
  EXPECT_EQ(QStringLiteral("姓　　名：") + QStringLiteral("王小明").leftJustified(20), report[2]);
  EXPECT_EQ(QStringLiteral("身分證號：A123456789"), report[4]);
  EXPECT_EQ(QStringLiteral("班級座號：三年二班"), report[5]);
  EXPECT_EQ(QStringLiteral("測驗日期：") + QStringLiteral("2026/12/12 09:00:00").leftJustified(24), report[6]);
  EXPECT_EQ(QStringLiteral("測驗題目：T1"), report[7]);
  EXPECT_EQ(QStringLiteral("測驗時間：") + QStringLiteral("10:00").leftJustified(12), report[8]);
  EXPECT_TRUE(report[9].startsWith(QStringLiteral("正確得分：")));
  // Each listing row is 第, a three-digit line number, 行 and then the typed line.
  EXPECT_TRUE(report.contains(QStringLiteral("第002行ABXDEFGHIJ")));

  // Score file: one 252-byte record of this test.
  const QByteArray scoreFile = file(QStringLiteral("A123456789.R01"));
  // A fresh score file holds exactly one record of 252 bytes.
  ASSERT_EQ(252, scoreFile.size());
  const Module7::DavuzRecord rec = Module7::DavuzRecord::fromBytes(scoreFile);
  EXPECT_EQ(1, rec.sequence);
  EXPECT_EQ(QStringLiteral("王小明"), rec.name.trimmed());
  EXPECT_EQ(QStringLiteral("A123456789"), rec.idNumber.trimmed());
  // Only the first 46 characters of the test field are compared with the model path.
  EXPECT_EQ(modelPath.left(46), rec.test.trimmed().left(46));
  EXPECT_EQ(QStringLiteral("10:00"), rec.duration.trimmed());
  EXPECT_GT(rec.totalCorrect, 0.0f);
  EXPECT_LT(rec.accuracy, 100.0f);
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.S01")), rec.answerPath.trimmed());

  // Error lines: the model character nobody typed.
  EXPECT_EQ(QByteArray("C\r\n"), file(QStringLiteral("A123456789.E01")));
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.E01")), Module7::State().errorLinePath);
  // The .Sco name is the id, an underscore and digits, in the program folder.
  EXPECT_EQ(dir.file(QStringLiteral("A123456789_12120101.Sco")), Module7::OptScoName());

  // The report values the later windows read.
  const auto& values = Module7::State().report;
  EXPECT_EQ(QStringLiteral("注音"), values.imeMode);
  EXPECT_EQ(QStringLiteral("10"), values.minutes);
  // The third result is the record's net score in the general text format.
  EXPECT_EQ(platform::text::generalText(rec.netScore), values.results[2]);

  // Eleven ticks on screen, then the hand-over to the report card.
  ticks(11);
  EXPECT_FALSE(isFormLoaded<SeeDavuz2>());
  EXPECT_EQ(120, Module7::RunStatus());
  ticks(1);
  expectReportCard();
  EXPECT_TRUE(errorLog().contains(QStringLiteral("成績出來正常")));
}

TEST_F(RunWindow, ReportCardTakesOverAtTheTwelfthTick) {
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError));
  ticks(11);
  EXPECT_FALSE(isFormLoaded<SeeDavuz2>());
  ticks(1);
  expectReportCard();
}

TEST_F(RunWindow, BackdropBehindAndTheScorersLimitsInTheCreditsBox) {
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError));
  auto& backdrop = formInstance<全螢幕黑景>();
  // The backdrop covers the screen behind without taking input; the credits box shows 160 and 60,
  // the line and character limits that the last tests reach.
  EXPECT_TRUE(backdrop.visible());
  EXPECT_FALSE(backdrop.enabled());
  EXPECT_EQ(QStringLiteral("160"), formInstance<我是誰>().Text1.text());
  EXPECT_EQ(QStringLiteral("60"), formInstance<我是誰>().Text2.text());
}

TEST_F(RunWindow, SecondActivationAppendsNoSecondRecord) {
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError));
  ASSERT_EQ(252, file(QStringLiteral("A123456789.R01")).size());
  // Another window takes the focus and gives it back during the display time.
  auto& start = formInstance<輸入資料>();
  start.setEnabled(true);
  start.show();
  runWindow()->show();
  EXPECT_EQ(252, file(QStringLiteral("A123456789.R01")).size());
  ticks(12);
  expectReportCard();
}

TEST_F(RunWindow, ScoresATestThatEndedThisVerySecond) {
  // The reading's elapsed time is 0 here; a readable record is scored all the same.
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError, {QStringLiteral("[END_TIME]=032400")}));
  EXPECT_TRUE(runWindow()->scored());
  EXPECT_TRUE(has(QStringLiteral("A123456789.R01")));
}

TEST_F(RunWindow, ResultFilesOffWritesNothingButStillFillsTheValues) {
  // 7999 set to 0 writes no result files, yet the report values and the error-line path are still
  // filled.
  writeSettings({{"7999", "0"}});
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError));
  EXPECT_EQ(99, Module7::RunStatus());
  EXPECT_FALSE(has(QStringLiteral("A123456789.S01")));
  EXPECT_FALSE(has(QStringLiteral("A123456789.R01")));
  EXPECT_FALSE(has(QStringLiteral("A123456789.E01")));
  EXPECT_FALSE(Module7::State().report.results[0].isEmpty());
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.E01")), Module7::State().errorLinePath);
}

TEST_F(RunWindow, StaleErrorLinesOfAnEarlierTestAreNeverCopied) {
  // An old ~TEMP.Dat waits in TMP; a record typed without error must leave no E01, and the stale
  // file must be gone.
  tmp.write(QStringLiteral("~TEMP.Dat"), "OLD\r\n");
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kModel));  // typed without error
  EXPECT_EQ(99, Module7::RunStatus());
  EXPECT_FALSE(has(QStringLiteral("A123456789.E01")));
  EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("~TEMP.Dat"))));
}

TEST_F(RunWindow, RecordWithoutTypedLinesStillGivesFilesAndReport) {
  // A record with no typed lines still scores, with zero correct, and reaches the report card.
  startWith(writeRecord(QStringLiteral("~T0001.txt"), {}));
  EXPECT_EQ(99, Module7::RunStatus());
  const auto rec = Module7::DavuzRecord::fromBytes(file(QStringLiteral("A123456789.R01")));
  EXPECT_EQ(0.0f, rec.totalCorrect);
  ticks(12);
  expectReportCard();
}

TEST_F(RunWindow, FileErrorInTheRunIsShownLoggedAndTheRunGoesOn) {
  prompter.answer(platform::sys::Msg::AnsOk);
  // The record names an answer report in a folder that does not exist.
  startWith(writeRecord(QStringLiteral("~T0001.txt"), kTypedWithOneError,
                        {QStringLiteral("[DTATNAME]=") + dir.path() + QStringLiteral("nowhere/A.S01"),
                         QStringLiteral("[SCORNAME]=") + dir.path() + QStringLiteral("A.R01")}));
  // The answer report's folder is missing, so the write fails: one message, an internal-error line
  // naming WriteResultFiles, and the run still ends at 99 with the card.
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(SystemIni::text(13969), prompter.prompts()[0].text);
  EXPECT_EQ(SystemIni::text(14001), prompter.prompts()[0].title);
  EXPECT_TRUE(errorLog().contains(QStringLiteral("內部錯誤發生於檔案 WriteResultFiles 的 >53")));
  EXPECT_EQ(99, Module7::RunStatus());
  ticks(12);
  expectReportCard();
}

TEST_F(RunWindow, CleanUpKeepsTheRecordAndScoreFileItHandsOn) {
  // The record lies in the program folder, like the score file; a further test remains.
  const QString record = writeLines(dir.file(QStringLiteral("~T0002.txt")),
                                    {QStringLiteral("[TESTNAME]=") + modelPath, QStringLiteral("[IDENTITY]=B1"),
                                     QStringLiteral("[TESTNUMB]=1"), QStringLiteral("[SYST_VER]=1"),
                                     QStringLiteral("ABC")});
  dir.write(QStringLiteral("~T0009.txt"), "old work file\r\n");
  startWith(record);
  // The record and B1's score file lie in the program folder; the clean-up keeps them and the B1
  // answer report, but removes the older work file ~T0009.txt and the model text.
  EXPECT_EQ(99, Module7::RunStatus());
  EXPECT_TRUE(has(QStringLiteral("~T0002.txt")));
  EXPECT_TRUE(has(QStringLiteral("B1.R01")));
  EXPECT_TRUE(has(QStringLiteral("B1.S01")));
  EXPECT_FALSE(has(QStringLiteral("~T0009.txt")));
  EXPECT_FALSE(has(QStringLiteral("Data/T1.TXT")));
}

// ---- bad input: messages, a clean return to the start-up window, no crash -------------

struct BadInput {
  const char* name;
  std::function<QString(RunFixture&)> makeRecord;  // the record path to start with
  int boxes;  // message boxes to answer
  // Builds the expected message texts, in order, from the fixture and the record path.
  std::function<QStringList(RunFixture&, const QString&)> prompts;
  const char* logged;  // a text the error report file must hold; "" for none
};

// The table's lambdas take a RunFixture and cast it back to this class to reach these helpers.
class BadInputs : public WindowRunFixture, public ::testing::WithParamInterface<BadInput> {
 public:
  // The fixture's helpers for the case table.
  QString record(const QString& name, const QStringList& typed, const QStringList& headers = {}) {
    return writeRecord(name, typed, headers);
  }
  // Writes the bytes unchanged into TMP.
  QString raw(const QString& name, const QByteArray& bytes) { return tmp.write(name, bytes); }
  // Creates a folder with the given name in TMP, so that the record path names a directory.
  QString folder(const QString& name) {
    QDir().mkpath(tmp.file(name));
    return tmp.file(name);
  }
  void setModel(const QByteArray& bytes) { dir.write(QStringLiteral("Data/T1.TXT"), bytes); }
};

TEST_P(BadInputs, ShowsThePartMessagesAndReturnsToTheStartWindow) {
  const BadInput& c = GetParam();
  SCOPED_TRACE(c.name);
  const QString recordPath = c.makeRecord(*this);
  // The OK answers are queued before the start because the messages come up during it.
  for (int i = 0; i < c.boxes; ++i) prompter.answer(platform::sys::Msg::AnsOk);
  startWith(recordPath);
  const QStringList expected = c.prompts(*this, recordPath);

  // The messages must match exactly, in order and in number.
  EXPECT_EQ(expected, prompter.texts());
  ASSERT_NE(nullptr, runWindow());
  // A bad input leaves the run window unscored and hidden, the start-up window enabled and the
  // label showing text 11704.
  EXPECT_FALSE(runWindow()->scored());
  EXPECT_FALSE(runWindow()->visible());
  auto& start = formInstance<輸入資料>();
  EXPECT_TRUE(start.enabled());
  EXPECT_EQ(SystemIni::text(11704), runWindow()->Label1.caption());
  // The run window stays loaded for ten ticks and unloads on the eleventh, handing back to the
  // start-up window without ending the program or writing a score file.
  ticks(10);
  EXPECT_TRUE(isFormLoaded<Form3>());
  ticks(1);
  EXPECT_FALSE(isFormLoaded<Form3>());
  EXPECT_TRUE(start.visible());
  EXPECT_TRUE(start.enabled());
  EXPECT_EQ(0, ended);
  EXPECT_FALSE(has(QStringLiteral("A123456789.R01")));
  // An empty logged text skips the log check.
  if (*c.logged) {
    EXPECT_TRUE(errorLog().contains(QString::fromUtf8(c.logged))) << errorLog().toStdString();
  }
}

// The expected prompts of the cases that show no message.
QStringList none(RunFixture&, const QString&) { return {}; }

INSTANTIATE_TEST_SUITE_P(
    Davuz, BadInputs,
    ::testing::Values(
        BadInput{"missing record",
                 [](RunFixture&) { return QStringLiteral("/nowhere/~T0001.txt"); },
                 1, [](RunFixture&, const QString& r) { return QStringList{RunFixture::missingFileText(r)}; }, ""},
        BadInput{"record that is a folder",
                 [](RunFixture& f) { return static_cast<BadInputs&>(f).folder(QStringLiteral("~T0001.txt")); },
                 1, [](RunFixture&, const QString& r) { return QStringList{RunFixture::missingFileText(r)}; }, ""},
        BadInput{"unreadable record",
                 [](RunFixture&) { return QStringLiteral("/proc/self/mem"); }, 0, none,
                 "內部錯誤發生於檔案 xJex_LoadData 的 >"},
        BadInput{"missing model text",
                 [](RunFixture& f) {
                   auto& b = static_cast<BadInputs&>(f);
                   return b.record(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")},
                                   {QStringLiteral("[TESTNAME]=/nowhere/T9.TXT")});
                 },
                 1, [](RunFixture&, const QString&) {
                   // The message names the model path that the record's TESTNAME gave.
                   return QStringList{RunFixture::missingFileText(QStringLiteral("/nowhere/T9.TXT"))};
                 },
                 ""},
        BadInput{"unreadable model text",
                 [](RunFixture& f) {
                   auto& b = static_cast<BadInputs&>(f);
                   return b.record(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")},
                                   {QStringLiteral("[TESTNAME]=/proc/self/mem")});
                 },
                 0, none, "內部錯誤發生於檔案 xJex_LoadData 的 >"},
        BadInput{"empty record",
                 [](RunFixture& f) { return static_cast<BadInputs&>(f).raw(QStringLiteral("~T0001.txt"), ""); },
                 1, [](RunFixture&, const QString&) { return QStringList{RunFixture::missingFileText(QString())}; }, ""},
        BadInput{"garbage headers",
                 [](RunFixture& f) {
                   // Headers with an empty key, a key of non-printing bytes and an oversize test
                   // number are logged by the loader without a message.
                   return static_cast<BadInputs&>(f).raw(QStringLiteral("~T0001.txt"),
                                                         "[]=\r\n[\x01\x02]=zz\r\n[TESTNUMB]=99999\r\nABC\r\n");
                 },
                 0, none, "內部錯誤發生於檔案 xJex_LoadData 的 >6"}));

// Inputs that are damaged but still make a test: scored without a crash, with their notes.
TEST_F(RunWindow, ModelLineOf10000CharactersIsScoredOnItsFirst60) {
  // A single model line of 10000 characters: typed xxx against it scores 3 correct and logs no
  // internal error.
  dir.write(QStringLiteral("Data/T1.TXT"), QByteArray(10000, 'x') + "\r\n");
  startWith(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("xxx")}));
  EXPECT_EQ(99, Module7::RunStatus());
  ASSERT_TRUE(has(QStringLiteral("A123456789.R01")));
  EXPECT_EQ(3.0f, Module7::DavuzRecord::fromBytes(file(QStringLiteral("A123456789.R01"))).totalCorrect);
  EXPECT_FALSE(errorLog().contains(QStringLiteral("內部錯誤"))) << errorLog().toStdString();
}

TEST_F(RunWindow, InvalidCodePageBytesAreReadAsQuestionMarks) {
  QByteArray bytes = platform::text::toCp950(QStringLiteral("[TESTNAME]=") + modelPath) + "\r\n";
  // The name header and a typed line carry bytes that are not valid in code page 950.
  bytes += "[USERNAME]=\xff\xfe\x81\r\n[IDENTITY]=A123456789\r\n[SYST_VER]=1\r\nAB\xff\x80""CD\x81\r\n";
  startWith(tmp.write(QStringLiteral("~T0001.txt"), bytes));
  EXPECT_EQ(99, Module7::RunStatus());
  // Those bytes read as question marks, and the record is still written at its full size.
  EXPECT_TRUE(Module7::State().report.name.contains(u'?'));
  EXPECT_EQ(252, file(QStringLiteral("A123456789.R01")).size());
}

TEST_F(RunWindow, TypedLineOf10000CharactersIsCutAndNoted) {
  writeSettings({{"7999", "1"}, {"149", "0"}});  // the clean-up would take the error log
  startWith(writeRecord(QStringLiteral("~T0001.txt"), {QString(10000, u'A')}));
  EXPECT_EQ(99, Module7::RunStatus());
  // The typed line is cut to 60 characters, and text 13921 is logged once.
  EXPECT_EQ(60, Module7::Engine().lineItem(1, Module7::TypedSide, Module7::ItemLength));
  EXPECT_EQ(1, errorLog().count(SystemIni::text(13921)));
}

TEST_F(RunWindow, RecordOf1000LinesIsReadTo160AndNoted) {
  writeSettings({{"7999", "1"}, {"149", "0"}});
  QStringList typed;
  for (int i = 0; i < 1000; ++i) typed << QStringLiteral("ABCDEFGHIJ");
  startWith(writeRecord(QStringLiteral("~T0001.txt"), typed));
  EXPECT_EQ(99, Module7::RunStatus());
  // Only 160 typed lines are kept, and text 13922 is noted in the log.
  EXPECT_EQ(160, Module7::Engine().typedLineCount());
  EXPECT_TRUE(errorLog().contains(SystemIni::text(13922)));
}

}  // namespace
}  // namespace davuz_run_test
