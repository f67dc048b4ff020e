/*
 * Tests two Module2 folder helpers: NextSequenceName, which picks a numbered score file in the
 * folder of a given path, and WriteErrorLog, which appends timed lines to the program's error log.
 * Each NextSequenceName case writes its files into a fresh temporary folder and compares the full
 * path returned, with an empty QString meaning there is no answer. The log test first removes the
 * log, so the first write must lay down the header before its own line.
 */
#include <QDir>

#include "shared/settings/errorlog.h"
#include "tallyboard/engine/davuzfolder.h"
#include "totalsfixture.h"

namespace tallytest {
namespace {

TEST(NextSequenceName, FindsTheHighestNumberedFile) {
  struct Case {
    const char* name;
    QStringList files;
    QString asked;
    std::int16_t mode;
    QString expected;  // relative to the folder; "" for an empty answer
  };
  const Case cases[] = {
      {"mode 2: highest of any base", {"A.R01", "B.R03", "C.R02"}, "Abcdefg.R00", 2, "B.R03"},
      {"mode 2: only number 00", {"X.R00"}, "Abcdefg.R00", 2, ""},
      {"mode 2: either letter case", {"a.r07", "b.R05"}, "Abcdefg.R00", 2, "a.r07"},
      {"mode 2: other extensions never win", {"notes.Rtf", "A.R02"}, "Abcdefg.R00", 2, "A.R02"},
      {"mode 2: nothing numbered", {"notes.Rtf"}, "Abcdefg.R00", 2, ""},
      {"mode 1: newest of the base", {"A.R01", "A.R05", "B.R09"}, "A.R00", 1, "A.R05"},
      {"mode 1: none of the base", {"B.R09"}, "A.R00", 1, "A.R00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder t;
    for (const QString& f : c.files) t.write(f, "x");
    // In mode 2 the base name of the asked path plays no part, while mode 1 returns the asked path
    // itself when no file of its base exists.
    const QString got = Module2::NextSequenceName(t.path() + c.asked, c.mode);
    EXPECT_EQ(c.expected.isEmpty() ? QString() : t.path() + c.expected, got);
  }
  // A folder that does not exist gives an empty answer rather than an error.
  EXPECT_EQ(QString(), Module2::NextSequenceName(QStringLiteral("/no/such/folder/A.R00"), 2));
}

TEST_F(TotalsTest, FirstLogLineWritesTheHeader) {
  QFile::remove(Module3::ErrorLogPath());
  ASSERT_TRUE(Module2::WriteErrorLog(QStringLiteral("總成績...")).ok);
  ASSERT_TRUE(Module2::WriteErrorLog(QStringLiteral("second")).ok);
  const QStringList lines = dir.readCp950(QStringLiteral("JexError.Txt")).split(QStringLiteral("\r\n"));
  ASSERT_EQ(17, lines.size());  // 14 header lines, 2 logged lines, "" after the last line end
  EXPECT_EQ(QStringLiteral("Pemlo 錯誤報告記錄"), lines[0]);
  EXPECT_EQ(QStringLiteral("把範式檔和考生檔及結果檔三個檔案送到E-Mail."), lines[9]);
  EXPECT_EQ(QStringLiteral("感謝您"), lines[11]);
  // The thirteenth header line holds the program folder, a blank, and the fixed clock's time.
  EXPECT_TRUE(lines[12].startsWith(platform::fs::appPath() + u' ')) << lines[12].toStdString();
  EXPECT_TRUE(lines[12].endsWith(QStringLiteral("  2026/3/5 10:30:00")));
  // Logged lines carry only the clock's time, then '>' and the text as given.
  EXPECT_EQ(QStringLiteral("10:30:00>總成績..."), lines[14]);
  EXPECT_EQ(QStringLiteral("10:30:00>second"), lines[15]);
}

}  // namespace
}  // namespace tallytest
