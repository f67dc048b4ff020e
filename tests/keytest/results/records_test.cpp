/*
 * Checks the text lines a finished typing run is recorded as, and the file names its results are
 * saved under. A run's values and the examinee's details are joined into a bar-separated line in
 * one of two layouts: a 26-field launcher record, which takes name, birthday and ID from the
 * registration entries, and a 19-field standalone record, which takes them from the examinee. Name
 * and ID also build the result, record, disk-copy and folder-copy names of a run and the names of
 * a settlement. These names are cut to stay within a 255-byte file-name limit and kept inside
 * their folder.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "keytest/results/resultnames.h"
#include "keytest/results/runrecord.h"
#include "platform/fs/paths.h"

namespace {

using namespace keytest;

// The launcher record shows this time as its 22nd field and the standalone record as its last,
// with zero-padded time parts.
const QDateTime kWhen(QDate(2026, 12, 12), QTime(9, 5, 7));

RunValues sampleRun() {
  RunValues r;
  r.questionFile = QStringLiteral("E001.txt");
  r.usedTime = QStringLiteral("10:00");
  r.runNumber = 1;
  r.ticks = 340;
  r.errors = 3;
  r.errorWords = 2;
  // Accuracy 0.9512 shows as 95.12%, and in the launcher record also as its complement 4.88%;
  // score 23.4 is written as 23.4 there but as 23.40 in the standalone record.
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
  // With the registration cleared, fields 4 to 12 come out empty even though the examinee's own
  // name, ID and birthday are still set.
  for (int i = 3; i <= 11; ++i) EXPECT_TRUE(f.at(i).isEmpty()) << "field " << i + 1;
  // Accuracy 1 gives 100.00% and a 0.00% error rate, and score 0 is written as a bare 0.
  EXPECT_EQ(f.at(17), QStringLiteral("100.00%"));
  EXPECT_EQ(f.at(18), QStringLiteral("0.00%"));
  EXPECT_EQ(f.at(19), QStringLiteral("0"));
}

TEST(KeytestRecords, StandaloneRecordHas19FieldsAndEndsWithTheDate) {
  RunValues r = sampleRun();
  const QString line = standaloneRecord(r, sampleExaminee(), kWhen);
  // Name, ID and birthday come from the examinee here, in a different order from the launcher
  // layout, and no bar follows the last field.
  EXPECT_EQ(line, QStringLiteral("Wexlot__|英文打字檢定|E001.txt|王小明|A123456789|1990/1/2|0|23.40|10:00|10|否|1|340|3|2|"
                                 "95.12%|10.0.0.5|station5|2026/12/12 09:05:07"));
  r.score = 0;
  // Score 0 still keeps two decimals in this layout.
  EXPECT_EQ(standaloneRecord(r, sampleExaminee(), kWhen).split(u'|').at(7), QStringLiteral("0.00"));
}

TEST(KeytestRecords, ABarOrLineEndInAValueCannotShiftTheFields) {
  Examinee e = sampleExaminee();
  e.name = QStringLiteral("a|b\r\nc");
  EXPECT_EQ(standaloneRecord(sampleRun(), e, kWhen).split(u'|').size(), 19);
  // The bar and the CR-LF pair each become one full-width bar, so the name stays a single field
  // and the count stays 19.
  EXPECT_EQ(standaloneRecord(sampleRun(), e, kWhen).split(u'|').at(3), QStringLiteral("a｜b｜c"));
}

// From the cases: the result is folder + ID'name.S + run number padded to two digits, and the
// record is ID'name'NN.sco. Disk copies go to A:\, with the start second (two digits) before the
// result name and a fixed 12 before the record name. Folder copies go to the save folder after its
// separator is added. Run 100 keeps all three digits.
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
  // The report suffix gets an apostrophe put in front, while the record suffix, which already
  // starts with one, is used as given; only the disk and folder record copies have 12 after the E.
  const SettlementFileNames s = settlementFileNames(QStringLiteral("/p/"), QStringLiteral("/s/"), QStringLiteral("B"),
                                                    QStringLiteral("成績結算.SFN"), QStringLiteral("'成績結算.sco"));
  EXPECT_EQ(s.report, QStringLiteral("/p/EB'成績結算.SFN"));
  EXPECT_EQ(s.record, QStringLiteral("/p/EB'成績結算.sco"));
  EXPECT_EQ(s.diskRecord, QStringLiteral("A:\\E12B'成績結算.sco"));
  EXPECT_EQ(s.folderReport, QStringLiteral("/s/EB'成績結算.SFN"));
  EXPECT_EQ(s.folderRecord, QStringLiteral("/s/E12B'成績結算.sco"));
}

// Byte length of the last path part, in the encoding QFile uses for file names.
int nameBytes(const QString& path) { return static_cast<int>(QFile::encodeName(platform::fs::fileName(path)).size()); }

// A registered name far longer than a file name may be: every name of a run, of the
// settlement and of the answer temp file keeps within the limit of 255 bytes, the longest of
// each group fills it, and the name part is the start of the name.
TEST(KeytestFileNames, LongNamesAreCutSoThatEveryNameFits) {
  QString cjk90;
  // Three bytes each in UTF-8, so the name alone passes 255 bytes.
  for (int i = 0; i < 90; ++i) cjk90 += QChar(0x4E00 + i);
  struct Case {
    const char* what;
    QString name, id;
  } cases[] = {
      {"90 CJK characters", cjk90, QStringLiteral("A123456789")},
      {"300 ASCII letters", QString(300, u'n'), QStringLiteral("A1")},
      {"an ID that alone is too long", cjk90, QString(300, u'9')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunFileNames r = runFileNames(QStringLiteral("/p/"), QStringLiteral("D:\\s"), c.id, c.name, 100, 7);
    for (const QString& path :
         {r.result, r.record, r.diskResult, r.diskRecord, r.folderResult, r.folderRecord, r.printout})
      EXPECT_LE(nameBytes(path), 255) << path.toStdString();
    // Above 252 bytes means the cut left less room than one three-byte character, so names are
    // shortened only as far as needed.
    EXPECT_GT(nameBytes(r.diskRecord), 252);
    // The part between the first apostrophe and the five-character ".S100" ending must be a
    // leading piece of the name, so the cut takes characters off the end.
    const QString part = r.result.mid(r.result.indexOf(u'\'') + 1).chopped(5);
    EXPECT_TRUE(c.name.startsWith(part)) << part.toStdString();
    // The folder record copy reuses the record's cut name behind 12'.
    EXPECT_EQ(r.folderRecord, QStringLiteral("D:\\s\\12'") + platform::fs::fileName(r.record));

    const SettlementFileNames s = settlementFileNames(QStringLiteral("/p/"), QStringLiteral("/s/"), c.name,
                                                      QStringLiteral("成績結算.SFN"), QStringLiteral("'成績結算.sco"));
    for (const QString& path : {s.report, s.record, s.diskReport, s.diskRecord, s.folderReport, s.folderRecord, s.printout})
      EXPECT_LE(nameBytes(path), 255) << path.toStdString();
    EXPECT_GT(nameBytes(s.diskRecord), 252);
    const QString settled = s.report.mid(4).chopped(9);  // between "/p/E" and "'成績結算.SFN"
    // Settlement names carry no ID, so even in the long-ID case some of the name is kept.
    EXPECT_FALSE(settled.isEmpty());
    EXPECT_TRUE(c.name.startsWith(settled)) << settled.toStdString();

    const QString temp = answerTempFileName(QStringLiteral("/p/"), c.name, QStringLiteral("作答暫存"), 1);
    EXPECT_LE(nameBytes(temp), 255);
    EXPECT_GT(nameBytes(temp), 252);
    EXPECT_TRUE(temp.endsWith(QStringLiteral("'作答暫存01.TMP")));
    // The 11 characters chopped are the apostrophe, the four CJK characters, the two-digit number
    // and ".TMP".
    EXPECT_TRUE(c.name.startsWith(temp.mid(4).chopped(11)));
  }
  // A folder without a final separator gets one, and a slash in the name becomes an underscore.
  EXPECT_EQ(answerTempFileName(QStringLiteral("/p"), QStringLiteral("a/b"), QStringLiteral("作答暫存"), 12),
            QStringLiteral("/p/Ea_b'作答暫存12.TMP"));
}

TEST(KeytestFileNames, NameAndIdNeverLeaveTheFolder) {
  const RunFileNames n = runFileNames(QStringLiteral("/p/"), QStringLiteral("/s/"), QStringLiteral("../.."),
                                      QStringLiteral("x/../../y"), 1, 0);
  // Names full of ".." and slashes still give paths inside their folders, while a literal
  // "/p/../q" is rejected.
  EXPECT_TRUE(staysInFolder(QStringLiteral("/p/"), n.result));
  EXPECT_TRUE(staysInFolder(QStringLiteral("/s"), n.folderRecord));
  EXPECT_FALSE(staysInFolder(QStringLiteral("/p/"), QStringLiteral("/p/../q")));
  // The separator added is the kind the folder already uses.
  EXPECT_EQ(withFinalSeparator(QStringLiteral("/s")), QStringLiteral("/s/"));
  EXPECT_EQ(withFinalSeparator(QStringLiteral("D:\\s")), QStringLiteral("D:\\s\\"));
}

}  // namespace
