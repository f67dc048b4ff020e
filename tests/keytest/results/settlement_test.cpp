/*
 * Checks how run totals are settled by mode and what the settled totals become. Mode 1 halves the
 * values, mode 2 keeps score and ticks and carries seconds into minutes, and mode 3 keeps the
 * values as given. A Settlement holds the settled totals and run count. The report lines, the
 * total-screen labels and the values for the settlement record are all built from it.
 */
#include <gtest/gtest.h>

#include "keytest/results/settlement.h"

namespace {

using namespace keytest;

QString defaults(int, const QString& fallback) { return fallback; }

TEST(KeytestSettlement, TotalsByMode) {
  struct Case {
    const char* what;
    int mode;
    int runs;
    RunTotals in;
    float score;
    float accuracy;
    int ticks;
    const char* used;
  } cases[] = {
      {"average drops the odd minute", 1, 2, {150.5f, 1.9f, 1001, 4, 3, 20, 20, QStringLiteral("9:100")}, 75.25f, 0.95f,
       500, "04:50"},
      {"average carries no seconds", 1, 2, {10, 2, 7, 0, 0, 20, 20, QStringLiteral("10:130")}, 5, 1, 4, "05:65"},
      {"sum carries seconds", 2, 2, {300, 1.8f, 900, 4, 3, 20, 20, QStringLiteral("5:70")}, 300, 0.9f, 900, "06:10"},
      {"sum of long runs", 2, 3, {300, 3, 900, 4, 3, 20, 20, QStringLiteral("120:130")}, 300, 1, 900, "122:10"},
      {"best keeps the best run", 3, 4, {80, 0.97f, 500, 4, 3, 10, 10, QStringLiteral("5:7")}, 80, 0.97f, 500, "5:7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunTotals t = settleTotals(c.in, c.mode, c.runs);
    EXPECT_FLOAT_EQ(t.score, c.score);
    EXPECT_FLOAT_EQ(t.accuracy, c.accuracy);
    EXPECT_EQ(t.ticks, c.ticks);
    EXPECT_EQ(t.usedTime, QString::fromUtf8(c.used));
  }
  // Halves go to the even neighbour: 5 / 2 -> 2, 7 / 2 -> 4.
  RunTotals halves;
  halves.errors = 5;
  halves.errorWords = 7;
  const RunTotals h = settleTotals(halves, 1, 2);
  EXPECT_EQ(h.errors, 2);
  EXPECT_EQ(h.errorWords, 4);
}

TEST(KeytestSettlement, SettlesOnlyOnceAndNeedsAScoredRun) {
  RunTotals t;
  t.score = 100;
  t.accuracy = 2;
  t.usedTime = QStringLiteral("20:00");
  Settlement none;
  // The settled run count is one less than the number passed (3 gives 2), so passing 1 leaves none
  // and settle refuses.
  EXPECT_FALSE(none.settle(t, 1, 1));
  EXPECT_FALSE(none.settled());

  Settlement s;
  ASSERT_TRUE(s.settle(t, 1, 3));
  EXPECT_EQ(s.runs(), 2);
  EXPECT_FLOAT_EQ(s.totals().score, 50);
  // A second exit after a cancelled save keeps the settled totals.
  ASSERT_TRUE(s.settle(s.totals(), 1, 2));
  EXPECT_EQ(s.runs(), 2);
  EXPECT_FLOAT_EQ(s.totals().score, 50);
  // The second call returns true but neither divides again nor changes the run count.
  EXPECT_FLOAT_EQ(s.totals().accuracy, 1);
}

TEST(KeytestSettlement, ReportAndScreenWithDefaultTexts) {
  RunTotals t;
  t.score = 61.255f;
  t.accuracy = 0.9512f;
  t.ticks = 1234;
  t.errors = 12;
  t.errorWords = 9;
  t.setMinutes = 10;
  t.answerMinutes = 10;
  t.usedTime = QStringLiteral("05:07");
  Settlement s;
  // Mode 3 keeps the values; the report rounds the score to two decimals (61.255 gives 61.26),
  // drops leading zeros from the used time and shows the error rate as 100% minus the accuracy.
  ASSERT_TRUE(s.settle(t, 3, 4));
  const Person who{QStringLiteral("王小明"), QStringLiteral("A123456789"), QDate(1990, 1, 2)};
  const QStringList lines = settlementReport(s, who, QDate(2026, 12, 12), QStringLiteral("/p/"), defaults);
  const QStringList expected = {
      "姓　　名:王小明",
      "身 份 証:A123456789",
      "生　　日:1990/01/02",
      "成績結算:測驗最高分",
      "測 驗 別:3",
      "成　　績:61.26(字/分)",
      "使用時間:5分7秒",
      "總打擊數:1234",
      "總錯誤數:12",
      "錯誤字數:9",
      "正 確 率:95.12%",
      "錯 誤 率:4.88%",
      "測驗日期:2026/12/12",
      "全部時間:10分",
      "",
      "測驗成績結算檔案之路徑/p/):",
      "測驗成績結算檔案為:E王小明'成績結算.txt",
  };
  EXPECT_EQ(lines, expected);

  const auto labels = totalScreenLabels(s, who, QDate(2026, 12, 12), defaults);
  QStringList shown;
  for (const ScreenLabel& l : labels) shown << l.name + u'=' + l.text;
  // T14 is left empty in this case.
  EXPECT_EQ(shown, QStringList({"T11=王小明", "T12=A123456789", "T13=1990/01/02", "T14=", "T21=3", "T22=3",
                                "T23=2026/12/12", "T31=1234", "T32=12", "T33=9", "T41=95.12%", "T42=4.88%",
                                "T43=61.26(字/分)"}));
}

TEST(KeytestSettlement, RecordAlwaysCarriesTheSettledValues) {
  RunTotals t;
  t.score = 150;
  t.accuracy = 1.9f;
  t.ticks = 1001;
  t.answerMinutes = 21;
  t.usedTime = QStringLiteral("19:80");
  Settlement s;
  ASSERT_TRUE(s.settle(t, 1, 3));
  // Mode 1 with 3 settles two runs: 150 to 75, 1.9 to 0.95, 1001 to 500, answer minutes 21 to 10
  // (half to even), and 19:80 to 09:40.
  const RunValues v = settledRunValues(s, defaults);
  EXPECT_EQ(v.questionFile, QStringLiteral("測驗平均"));
  EXPECT_EQ(v.runNumber, 2);
  EXPECT_FLOAT_EQ(v.score, 75);
  EXPECT_FLOAT_EQ(v.accuracy, 0.95f);
  EXPECT_EQ(v.ticks, 500);
  EXPECT_EQ(v.answerMinutes, QStringLiteral("10"));
  EXPECT_EQ(v.usedTime, QStringLiteral("09:40"));
}

}  // namespace
