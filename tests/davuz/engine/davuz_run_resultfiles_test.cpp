// The result files' own rules: report rows, cap and self-check.
#include "davuz/engine/resultfiles.h"
#include "davuz_run_fixture.h"
#include "shared/settings/encoding6.h"

#include "testsupport/smalldisk.h"

namespace davuz_run_test {
namespace {

class ResultFiles : public RunFixture {
 public:
  // Reads the settings without scoring, for tests that call the result-file routines directly.
  void loadSettings(const QList<QPair<QString, QString>>& extra) {
    writeSettings(extra);
    Module3::OptReturnProgram(dir.path() + QStringLiteral("hearkey"));
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
  }
};

// Each case sets key 918 and the identity and seat values, then checks how many header rows the
// answer report has and what its fifth row holds.
TEST_F(ResultFiles, IdentityRowsOfTheAnswerReport) {
  struct Case {
    const char* name;
    const char* idCaption;  // key 918
    const char* id;
    const char* seat;
    int headerRows;
    const char* idRow;
  };
  const Case cases[] = {
      {"both empty", "", "", "", 13, nullptr},
      {"ID only", "", "A1", "", 14, "身分證號：A1"},
      {"caption without bar", "學號", "A1", "3-2", 15, "　A1"},
      {"caption after bar", "x|學號：", "A1", "", 14, "　學號：A1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadSettings({{"918", QString::fromUtf8(c.idCaption)}});
    Module7::ReportValues v;
    v.idNumber = QString::fromUtf8(c.id);
    v.classSeat = QString::fromUtf8(c.seat);
    // The one listing line comes after the header rows with its trailing spaces trimmed, so the
    // count is headerRows + 1.
    const QStringList lines = Module7::AnswerReportLines(v, Module7::DavuzRecord{}, 2, {QStringLiteral("listing  ")});
    EXPECT_EQ(c.headerRows + 1, lines.size());
    EXPECT_EQ(QStringLiteral("listing"), lines.last());
    if (c.idRow) {
      EXPECT_EQ(QString::fromUtf8(c.idRow), lines[4]);
    }
  }
}

TEST_F(ResultFiles, NumberedSiblings) {
  // The extension's first letter is swapped and its number and folder are kept; a name with no
  // extension gives an empty string.
  EXPECT_EQ(QStringLiteral("C:\\R\\A1.E03"), Module7::NumberedSibling(QStringLiteral("C:\\R\\A1.S03"), u'E'));
  EXPECT_EQ(QStringLiteral("A1.R01"), Module7::NumberedSibling(QStringLiteral("A1.S01"), u'R'));
  EXPECT_EQ(QString(), Module7::NumberedSibling(QStringLiteral("S1"), u'R'));
}

TEST_F(ResultFiles, ThirdTestIsAppendedAfterTheFirstTwo) {
  writeSettings({{"7999", "1"}, {"149", "0"}});
  // 504 bytes are two 252-byte score records, so the file already holds tests 1 and 2.
  dir.write(QStringLiteral("A123456789.R01"), QByteArray(504, '\0'));
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")},
                        {QStringLiteral("[SCORNAME]=") + dir.file(QStringLiteral("A123456789.R01")),
                         QStringLiteral("[TESTNUMB]=3")}));
  const QByteArray data = file(QStringLiteral("A123456789.R01"));
  // Test 3 is appended behind the two: 504 + 252 = 756 bytes, with the new record at offset 504.
  ASSERT_EQ(756, data.size());
  EXPECT_EQ(3, Module7::DavuzRecord::fromBytes(data.mid(504)).sequence);
}

TEST_F(ResultFiles, FirstTestStartsANewScoreFile) {
  writeSettings({{"7999", "1"}, {"149", "0"}});
  // The same two-record file, but the record keeps writeRecord's [TESTNUMB]=1, so the file is
  // started again with one 252-byte record.
  dir.write(QStringLiteral("A123456789.R01"), QByteArray(504, '\0'));
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")},
                        {QStringLiteral("[SCORNAME]=") + dir.file(QStringLiteral("A123456789.R01"))}));
  EXPECT_EQ(252, file(QStringLiteral("A123456789.R01")).size());
}

TEST_F(ResultFiles, CleanUpInASharedScoreFolderTakesOnlyThisTestsWorkFiles) {
  // As shipped the score folder is the program folder: another examinee's score file and
  // another test's record, not yet scored, lie beside this test's files and its record copy.
  writeSettings({{"7999", "1"}, {"149", "1"}, {"306", "3"}, {"205", "1"}});
  // The other examinee's score file must come through both runs byte for byte.
  const QByteArray others(252, 'b');
  dir.write(QStringLiteral("B223456789.R01"), others);
  const QStringList pendingLines = {QStringLiteral("[TESTNAME]=Data\\T2.TXT"), QStringLiteral("[USERNAME]=林小華"),
                                    QStringLiteral("[SYST_VER]=1.0"), QStringLiteral("打字")};
  writeLines(dir.file(QStringLiteral("~T040000.txt")), pendingLines);
  // An encoded copy of the pending record's first line, in a .ttt file; the clean-up must leave
  // it.
  const QString encodedPending = dir.write(QStringLiteral("~T040001.ttt"),
                                           Module3::EncodeLine6(pendingLines[0]).toLatin1() + "\r\n");
  // A stale work file that the clean-up is expected to delete.
  dir.write(QStringLiteral("~T0009.tmp"), "old work file\r\n");
  const QString scoreFile = dir.file(QStringLiteral("A123456789.R01"));
  const QString record = writeRecord(QStringLiteral("~T032355.txt"), {QStringLiteral("ABC")},
                                     {QStringLiteral("[SCORNAME]=") + scoreFile});
  // The copy key 205 makes in the program folder. The clean-up deletes it but keeps the record in
  // TMP.
  ASSERT_TRUE(QFile::copy(record, dir.file(QStringLiteral("~T032355.txt"))));  // the plain copy (key 205)
  score(record);

  EXPECT_EQ(others, file(QStringLiteral("B223456789.R01")));
  EXPECT_EQ(252, file(QStringLiteral("A123456789.R01")).size());
  EXPECT_TRUE(has(QStringLiteral("~T040000.txt")));
  EXPECT_TRUE(QFileInfo::exists(encodedPending));
  EXPECT_FALSE(has(QStringLiteral("~T032355.txt")));  // this test's copy
  EXPECT_TRUE(QFileInfo::exists(record));              // the next test starts from it
  EXPECT_FALSE(has(QStringLiteral("~T0009.tmp")));
  EXPECT_FALSE(has(QStringLiteral("Data/T1.TXT")));

  // The examinee's next test goes on in the same score file.
  Module7::ResetRun();
  modelPath = writeLines(dir.file(QStringLiteral("Data/T1.TXT")), kModel);
  // [TESTNUMB]=2 makes the run append to the one-record file rather than start it again.
  score(writeRecord(QStringLiteral("~T040500.txt"), {QStringLiteral("ABC")},
                    {QStringLiteral("[SCORNAME]=") + scoreFile, QStringLiteral("[TESTNUMB]=2")}));
  const QByteArray data = file(QStringLiteral("A123456789.R01"));
  // Two records: 252 + 252 bytes, with the second at offset 252 carrying sequence 2.
  ASSERT_EQ(504, data.size());
  EXPECT_EQ(2, Module7::DavuzRecord::fromBytes(data.mid(252)).sequence);
  EXPECT_EQ(others, file(QStringLiteral("B223456789.R01")));
  EXPECT_TRUE(has(QStringLiteral("~T040000.txt")));
}

TEST_F(ResultFiles, ErrorRateCapVoidsNetScoreAndSpeed) {
  // Keys 801 and 881 set the error-rate cap under test.
  writeSettings({{"7999", "1"}, {"801", "1"}, {"881", "0"}});
  // The typed lines are the model itself. With these settings the net score and speed still come
  // out as 0 while the total correct stays above zero.
  score(writeRecord(QStringLiteral("~T0001.txt"), kModel));
  const auto rec = Module7::DavuzRecord::fromBytes(file(QStringLiteral("A123456789.R01")));
  EXPECT_GT(rec.totalCorrect, 0.0f);
  EXPECT_EQ(0.0f, rec.netScore);
  EXPECT_EQ(0.0f, rec.speed);
  EXPECT_EQ(QStringLiteral("0"), Module7::State().report.results[2]);
}

TEST_F(ResultFiles, SelfCheckMarksOnlyTheResultsThatDiffer) {
  writeSettings({{"7999", "1"}, {"149", "0"}});
  // The first run only supplies the engine's own six results as reference values.
  score(writeRecord(QStringLiteral("~T0001.txt"), kModel));
  const auto results = Module7::Engine().record().results();
  Module7::ResetRun();
  QStringList expected;
  // generalText formats each result the way the report shows it. Only index 4 is then changed.
  for (float r : results) expected << platform::text::generalText(r);
  expected[4] = QStringLiteral("99");  // the error rate differs
  // [ERR_DATA] hands the expected results to the second run, which marks each result that differs
  // from its own.
  score(writeRecord(QStringLiteral("~T0002.txt"), kModel, {QStringLiteral("[ERR_DATA]=") + expected.join(u',')}));
  const std::array<bool, 6> marked = {false, false, false, false, true, false};
  EXPECT_EQ(marked, Module7::State().report.mismatch);
}

TEST_F(ResultFiles, FullScoreFolderKeepsTheScoreFileAndSaysSo) {
  // The small disk needs a mount namespace. REQUIRE_SMALL_DISK leaves the test when it cannot be
  // set up.
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::SmallDisk disk(dir.file(QStringLiteral("Scores")), 64);
  REQUIRE_SMALL_DISK(disk);
  writeSettings({{"7999", "1"}, {"149", "0"}});
  Module7::DavuzRecord first;
  first.sequence = 1;
  const QString scoreFile = disk.path() + QStringLiteral("/A123456789.R01");
  const QString report = disk.path() + QStringLiteral("/A123456789.S02");
  // Test 1's record is written before the disk is filled, so the full disk only hits test 2's
  // write.
  ASSERT_TRUE(platform::fs::writeFileAtomic(scoreFile, first.toBytes()).ok);
  ASSERT_TRUE(disk.fill());
  prompter.answer(platform::sys::Msg::AnsOk);
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABC")},
                        {QStringLiteral("[SCORNAME]=") + scoreFile, QStringLiteral("[DTATNAME]=") + report,
                         QStringLiteral("[TESTNUMB]=2")}));
  // With no room, the score file keeps test 1's bytes and no report file is made. One box with
  // text 13965 is shown, and the error log does not get the line this test checks for.
  EXPECT_EQ(first.toBytes(), dir.read(QStringLiteral("Scores/A123456789.R01")));
  EXPECT_FALSE(QFileInfo::exists(report));
  EXPECT_EQ(QStringList{SystemIni::text(13965)}, prompter.texts());
  EXPECT_FALSE(errorLog().contains(QStringLiteral("成績出來正常")));

  // With room again the same score file takes the record behind test 1's.
  disk.unfill();
  // With room again the prompter and run state are reset, and the same record for test 2 is scored
  // again.
  prompter.clear();
  Module7::ResetRun();
  score(writeRecord(QStringLiteral("~T0002.txt"), {QStringLiteral("ABC")},
                        {QStringLiteral("[SCORNAME]=") + scoreFile, QStringLiteral("[DTATNAME]=") + report,
                         QStringLiteral("[TESTNUMB]=2")}));
  const QByteArray data = dir.read(QStringLiteral("Scores/A123456789.R01"));
  ASSERT_EQ(504, data.size());
  EXPECT_EQ(first.toBytes(), data.left(252));
  EXPECT_EQ(2, Module7::DavuzRecord::fromBytes(data.mid(252)).sequence);
}

TEST_F(ResultFiles, NoPrivateFolderForTheErrorLinesIsReported) {
  // TMP unusable and the per-user folder's name taken by a link: nowhere safe for ~TEMP.Dat.
  qputenv("TMP", "");
  const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
  ASSERT_TRUE(QFile::link(dir.path(), dir.file(QStringLiteral("typing-exam-%1").arg(::geteuid()))));
  writeSettings({{"7999", "1"}, {"149", "0"}});
  prompter.answer(platform::sys::Msg::AnsOk);
  score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("ABX")}));
  // XDG_RUNTIME_DIR is restored here because TearDown only restores TMP.
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
  EXPECT_EQ(QStringList{SystemIni::text(13969)}, prompter.texts());
  EXPECT_FALSE(errorLog().contains(QStringLiteral("成績出來正常")));
  // The error lines must not go to the root or to the program folder as a fallback.
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/~TEMP.Dat")));
  EXPECT_FALSE(has(QStringLiteral("~TEMP.Dat")));
}

}  // namespace
}  // namespace davuz_run_test
