#include <gtest/gtest.h>

#include "keytest/results/resultnames.h"
#include "keytest/results/runrecord.h"

namespace {

using namespace keytest;

const QDateTime kWhen(QDate(2026, 12, 12), QTime(9, 5, 7));

RunValues sampleRun() {
  RunValues r;
  r.questionFile = QStringLiteral("E001.txt");
  r.usedTime = QStringLiteral("10:00");
  r.runNumber = 1;
  r.ticks = 340;
  r.errors = 3;
  r.errorWords = 2;
  r.accuracy = 0.9512f;
  r.score = 23.4f;
  r.answerMinutes = QStringLiteral("10");
  return r;
}

Examinee sampleExaminee() {
  Examinee e;
  e.name = QStringLiteral("王小明");
  e.idNumber = QStringLiteral("A123456789");
  e.birthday = QStringLiteral("1990/1/2");
  e.registration = {QStringLiteral("王小明"), QStringLiteral("1990/1/2"), QStringLiteral("A123456789"),
                    QStringLiteral("12"), QStringLiteral("School"), QStringLiteral("a@b.tw"),
                    QStringLiteral("G"), QStringLiteral("3"), QStringLiteral("1")};
  e.localIp = QStringLiteral("10.0.0.5");
  e.hostName = QStringLiteral("station5");
  return e;
}

TEST(KeytestRecords, LauncherRecordHas26FieldsEachClosedByABar) {
  const QString line = launcherRecord(sampleRun(), sampleExaminee(), kWhen);
  EXPECT_TRUE(line.endsWith(QStringLiteral("|English (American)|")));
  const QStringList f = line.split(u'|');
  ASSERT_EQ(f.size(), 27);  // the last "|" leaves an empty piece
  const QStringList expected = {
      "Wexlot__", "英文打字檢定", "E001.txt", "王小明", "1990/1/2", "A123456789", "12", "School", "a@b.tw",
      "G", "3", "1", "10:00", "1", "340", "3", "2", "95.12%", "4.88%", "23.4", "10", "2026/12/12 09:05:07",
      "10.0.0.5", "station5", "否", "English (American)", ""};
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(f.at(i), expected.at(i)) << "field " << i + 1;
}

TEST(KeytestRecords, LauncherRecordWithoutRegistrationKeepsItsFields) {
  Examinee e = sampleExaminee();
  e.registration.clear();
  RunValues r = sampleRun();
  r.score = 0;
  r.accuracy = 1;
  const QStringList f = launcherRecord(r, e, kWhen).split(u'|');
  ASSERT_EQ(f.size(), 27);
  for (int i = 3; i <= 11; ++i) EXPECT_TRUE(f.at(i).isEmpty()) << "field " << i + 1;
  EXPECT_EQ(f.at(17), QStringLiteral("100.00%"));
  EXPECT_EQ(f.at(18), QStringLiteral("0.00%"));
  EXPECT_EQ(f.at(19), QStringLiteral("0"));
}

TEST(KeytestRecords, StandaloneRecordHas19FieldsAndEndsWithTheDate) {
  RunValues r = sampleRun();
  const QString line = standaloneRecord(r, sampleExaminee(), kWhen);
  EXPECT_EQ(line, QStringLiteral("Wexlot__|英文打字檢定|E001.txt|王小明|A123456789|1990/1/2|0|23.40|10:00|10|否|1|340|3|2|"
                                 "95.12%|10.0.0.5|station5|2026/12/12 09:05:07"));
  r.score = 0;
  EXPECT_EQ(standaloneRecord(r, sampleExaminee(), kWhen).split(u'|').at(7), QStringLiteral("0.00"));
}

TEST(KeytestRecords, ABarOrLineEndInAValueCannotShiftTheFields) {
  Examinee e = sampleExaminee();
  e.name = QStringLiteral("a|b\r\nc");
  EXPECT_EQ(standaloneRecord(sampleRun(), e, kWhen).split(u'|').size(), 19);
  EXPECT_EQ(standaloneRecord(sampleRun(), e, kWhen).split(u'|').at(3), QStringLiteral("a｜b｜c"));
}

TEST(KeytestFileNames, RunFilesAndCopies) {
  struct Case {
    int run;
    int second;
    const char* result;
    const char* record;
    const char* diskResult;
    const char* diskRecord;
    const char* folderResult;
    const char* folderRecord;
  } cases[] = {
      {1, 7, "/p/A'B.S01", "/p/A'B'01.sco", "A:\\07'A'B.S01", "A:\\12'A'B'01.sco", "D:\\s\\A'B.S01",
       "D:\\s\\12'A'B'01.sco"},
      {10, 59, "/p/A'B.S10", "/p/A'B'10.sco", "A:\\59'A'B.S10", "A:\\12'A'B'10.sco", "D:\\s\\A'B.S10",
       "D:\\s\\12'A'B'10.sco"},
      {100, 0, "/p/A'B.S100", "/p/A'B'100.sco", "A:\\00'A'B.S100", "A:\\12'A'B'100.sco", "D:\\s\\A'B.S100",
       "D:\\s\\12'A'B'100.sco"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    const RunFileNames n =
        runFileNames(QStringLiteral("/p/"), QStringLiteral("D:\\s"), QStringLiteral("A"), QStringLiteral("B"), c.run, c.second);
    EXPECT_EQ(n.result, QString::fromUtf8(c.result));
    EXPECT_EQ(n.record, QString::fromUtf8(c.record));
    EXPECT_EQ(n.diskResult, QString::fromUtf8(c.diskResult));
    EXPECT_EQ(n.diskRecord, QString::fromUtf8(c.diskRecord));
    EXPECT_EQ(n.folderResult, QString::fromUtf8(c.folderResult));
    EXPECT_EQ(n.folderRecord, QString::fromUtf8(c.folderRecord));
  }
  const SettlementFileNames s = settlementFileNames(QStringLiteral("/p/"), QStringLiteral("/s/"), QStringLiteral("B"),
                                                    QStringLiteral("成績結算.SFN"), QStringLiteral("'成績結算.sco"));
  EXPECT_EQ(s.report, QStringLiteral("/p/EB'成績結算.SFN"));
  EXPECT_EQ(s.record, QStringLiteral("/p/EB'成績結算.sco"));
  EXPECT_EQ(s.diskRecord, QStringLiteral("A:\\E12B'成績結算.sco"));
  EXPECT_EQ(s.folderReport, QStringLiteral("/s/EB'成績結算.SFN"));
  EXPECT_EQ(s.folderRecord, QStringLiteral("/s/E12B'成績結算.sco"));
}

TEST(KeytestFileNames, NameAndIdNeverLeaveTheFolder) {
  struct Case {
    const char* typed;
    const char* part;
  } cases[] = {
      {"王小明", "王小明"}, {"../../etc/x", "_.__._etc_x"}, {"a\\b", "a_b"}, {"C:x", "C_x"},
      {"..", "_."},          {"a\nb", "a_b"},                 {"n\x01", "n_"},
  };
  for (const Case& c : cases) EXPECT_EQ(fileNamePart(QString::fromUtf8(c.typed)), QString::fromUtf8(c.part)) << c.typed;
  const QString nul = QString(u'a') + QChar(u'\0') + u'b';
  EXPECT_EQ(fileNamePart(nul), QStringLiteral("a_b"));
  const RunFileNames n = runFileNames(QStringLiteral("/p/"), QStringLiteral("/s/"), QStringLiteral("../.."),
                                      QStringLiteral("x/../../y"), 1, 0);
  EXPECT_TRUE(staysInFolder(QStringLiteral("/p/"), n.result));
  EXPECT_TRUE(staysInFolder(QStringLiteral("/s"), n.folderRecord));
  EXPECT_FALSE(staysInFolder(QStringLiteral("/p/"), QStringLiteral("/p/../q")));
  EXPECT_EQ(withFinalSeparator(QStringLiteral("/s")), QStringLiteral("/s/"));
  EXPECT_EQ(withFinalSeparator(QStringLiteral("D:\\s")), QStringLiteral("D:\\s\\"));
}

}  // namespace
