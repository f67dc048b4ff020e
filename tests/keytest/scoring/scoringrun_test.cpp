// A whole run: the walk over the line map, the score and accuracy, the result text, the
// run totals and the developer's driver.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <algorithm>

#include "keytest/scoring/scoringrun.h"
#include "testsupport/tempfolder.h"

using namespace KeyScoring;

namespace {

// The line end used to join typed box text and model files.
const QString kCrLf = QStringLiteral("\r\n");

// Sets the counters and used time directly and computes the figures from them. This lets
// resultHeader and RunTotals be checked without running calscore.
RunResult runOf(int tstTick, int errWordNum, int errLineNum, int minutes, int seconds, const ScoringSettings& s) {
  RunResult r;
  r.counters.tstTick = tstTick;
  r.counters.errWordNum = errWordNum;
  r.counters.errLineNum = errLineNum;
  r.usedMinutes = minutes;
  r.usedSeconds = seconds;
  r.figures = computeScore(tstTick, errWordNum, errLineNum, minutes, seconds, s);
  return r;
}

// n different four-word lines. For n below 10 each line has 25 characters, for example "model1
// line1 words1 here1", so three lines make 75 ticks.
QStringList models(int n) {
  QStringList m;
  for (int i = 1; i <= n; ++i) m << QStringLiteral("model%1 line%1 words%1 here%1").arg(i);
  return m;
}

}  // namespace

// These rows fit net = ticks − 50 × (error words + line errors), raw = net ÷ 5 ÷ used minutes, and
// error rate = 5 × error words ÷ ticks. Worked: (250 − 50 × 3) = 100, 100 ÷ 5 ÷ 2.5 = 8, and 10 ÷
// 250 = 4 %. A negative raw score or no used time shows a score of 0.00. With zero ticks the
// accuracy is 0 % and the error rate is 100 %.
TEST(KeytestScoringRun, ScoreAndAccuracy) {
  MapScoringSettings none;
  struct Case {
    const char* name;
    int ticks, errWords, errLines, minutes, seconds;
    long long net;
    QString score, accuracy, errorRate;
    float raw;
  } cases[] = {
      {"worked example", 250, 2, 1, 2, 30, 100, QStringLiteral("8.00"), QStringLiteral("96.00%"), QStringLiteral("4.00%"), 8},
      {"net exactly 0", 100, 1, 1, 1, 0, 0, QStringLiteral("0.00"), QStringLiteral("95.00%"), QStringLiteral("5.00%"), 0},
      {"negative net keeps a negative raw score", 100, 3, 0, 2, 0, -50, QStringLiteral("0.00"), QStringLiteral("85.00%"),
       QStringLiteral("15.00%"), -5},
      {"no used time", 100, 0, 0, 0, 0, 100, QStringLiteral("0.00"), QStringLiteral("100.00%"), QStringLiteral("0.00%"), 0},
      {"empty box", 0, 0, 0, 1, 0, 0, QStringLiteral("0.00"), QStringLiteral("0.00%"), QStringLiteral("100.00%"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScoreFigures f = computeScore(c.ticks, c.errWords, c.errLines, c.minutes, c.seconds, none);
    EXPECT_EQ(f.net, c.net);
    EXPECT_EQ(scoreText(f.tstDavuz), c.score);
    EXPECT_EQ(accuracyText(f.rate), c.accuracy);
    EXPECT_EQ(errorRateText(f.rate), c.errorRate);
    EXPECT_FLOAT_EQ(f.raw, c.raw);
  }
}

// Worked: 1249 × 5 ÷ 125000 = 4.996 %, which shows as 5.00 and meets the limit of 5. 2497 × 5 ÷
// 250000 = 4.994 % shows as 4.99. A rule of "0", or an empty rule, leaves the score alone.
TEST(KeytestScoringRun, ErrorRateRuleJudgesTheShownRate) {
  struct Case {
    const char* name;
    QString rule, limit;
    int ticks, errWords;
    bool zeroed;
  } cases[] = {
      {"4.996 % shows as 5.00 and reaches 5", QStringLiteral("1"), QStringLiteral("5"), 125000, 1249, true},
      {"4.994 % shows as 4.99", QStringLiteral("1"), QStringLiteral("5"), 250000, 2497, false},
      {"rule off", QStringLiteral("0"), QStringLiteral("5"), 125000, 1249, false},
      {"rule key empty", QString(), QStringLiteral("5"), 125000, 1249, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapScoringSettings s;
    s.set(ScoringSettings::ErrorRateRule, c.rule);
    s.set(ScoringSettings::ErrorRateLimit, c.limit);
    ScoreFigures f = computeScore(c.ticks, c.errWords, 0, 10, 0, s);
    EXPECT_EQ(f.tstDavuz == 0, c.zeroed);
    // The rule zeroes only tstDavuz. The raw score stays positive.
    EXPECT_GT(f.raw, 0);
  }
}

TEST(KeytestScoringRun, ResultHeaderText) {
  MapScoringSettings s;
  // The values under these two keys appear on each side of the run number 2 in the header's fifth
  // line.
  s.set(11031, QStringLiteral("第"));
  s.set(11032, QStringLiteral("次"));
  ResultFields fields{QStringLiteral("王小明"), QStringLiteral("A123456789"), QStringLiteral("1990/5/3"),
                      QStringLiteral("E001.txt"), 2, QDate(2026, 3, 7)};
  QStringList h = resultHeader(runOf(250, 2, 1, 2, 30, s), fields, s);
  // The total error count of 3 is the 2 error words plus the 1 line error. The date shows as
  // month/day/year, and the last line is 80 dashes and a column heading.
  EXPECT_EQ(h, (QStringList{
                   QStringLiteral("姓　　名:王小明"), QStringLiteral("身 份 証:A123456789"), QStringLiteral("生　　日:1990/5/3"),
                   QStringLiteral("試題名稱:E001.txt"), QStringLiteral("測 驗 別:第2次"), QStringLiteral("成　　績:8.00(字/分)"),
                   QStringLiteral("使用時間:2分30秒"), QStringLiteral("總打擊數:250"), QStringLiteral("總錯誤數:3"),
                   QStringLiteral("錯誤字數:2"), QStringLiteral("正 確 率:96.00%"), QStringLiteral("錯 誤 率:4.00%"),
                   QStringLiteral("測驗日期:03/07/2026"), QString(80, u'-') + QStringLiteral(" 總擊/(錯字)")}));
  // The used time of 2 minutes 5 seconds shows with two digits each, as 02:05. The box text
  // follows, then one more CR LF.
  QString temp = answerTempText(fields, 2, 5, QStringLiteral("ab \r\n"), s);
  EXPECT_TRUE(temp.endsWith(QStringLiteral("使用時間:02:05\r\nab \r\n\r\n")));
}

TEST(KeytestScoringRun, WalkReportsSkippedModelLinesFirst) {
  const QStringList model = models(5);
  RunResult r = calscore(model[0] + kCrLf + model[3], model, 1, 0, MapScoringSettings());
  EXPECT_EQ(r.lineMap[1], 1);
  EXPECT_EQ(r.lineMap[2], 4);
  ASSERT_EQ(r.reportLines.size(), 12);
  EXPECT_TRUE(r.reportLines[3].startsWith(QStringLiteral("答案==>") + model[1]));
  EXPECT_TRUE(r.reportLines[4].startsWith(QStringLiteral("漏行==>")));
  EXPECT_TRUE(r.reportLines[6].startsWith(QStringLiteral("答案==>") + model[2]));
  EXPECT_TRUE(r.reportLines[9].startsWith(QStringLiteral("答案==>") + model[3]));
  // 8 error words: the four words of each of the two lost lines. Lost lines add no line errors.
  EXPECT_EQ(r.counters.errWordNum, 8);
  EXPECT_EQ(r.counters.errLineNum, 0);
}

TEST(KeytestScoringRun, SwappedLineComparedWithTheLineBefore) {
  const QStringList model = models(4);
  RunResult r = calscore(QStringList{model[0], model[2], model[1], model[3]}.join(kCrLf), model, 1, 0, MapScoringSettings());
  EXPECT_EQ(std::vector<int>(r.lineMap.begin() + 1, r.lineMap.begin() + 5), (std::vector<int>{1, 3, kSwappedLine, 4}));
  ASSERT_EQ(r.reportLines.size(), 15);
  EXPECT_TRUE(r.reportLines[9].startsWith(QStringLiteral("答案==>") + model[1]));
  EXPECT_TRUE(r.reportLines[10].startsWith(QStringLiteral("顛倒==>") + model[1]));
  EXPECT_TRUE(r.reportLines[11].startsWith(QStringLiteral("行錯 1 ") + QString(25, u' ')));
  EXPECT_EQ(r.counters.errWordNum, 4);  // the skipped line's words
  EXPECT_EQ(r.counters.errLineNum, 1);
  // 100 is 4 × 25: three compared lines plus the lost line. The swapped line adds nothing.
  EXPECT_EQ(r.counters.tstTick, 100);
}

TEST(KeytestScoringRun, MergedLineScoredAsTwo) {
  const QStringList model{QStringLiteral("The quick brown fox"), QStringLiteral("jumps over the lazy dog."),
                          QStringLiteral("The end.")};
  std::vector<int> bars;
  RunResult r = calscore(model[0] + QStringLiteral(" ") + model[1] + kCrLf + model[2] + QStringLiteral("  \r\n"), model, 1, 0,
                         MapScoringSettings(), [&](int v) { bars.push_back(v); });
  // The joining space becomes "*" and two spaces. The trailing spaces and the final line end are
  // gone from the scanned text.
  EXPECT_EQ(r.scan.text, model[0] + QStringLiteral("*  ") + model[1] + kCrLf + model[2]);
  EXPECT_EQ(r.scan.tstLineNum, 3);
  EXPECT_EQ(r.lineMap[1], 1);
  EXPECT_EQ(r.lineMap[2], 2);
  EXPECT_EQ(r.lineMap[3], 3);
  // The marker stays on the first part's last word, so forgetting Enter costs a word.
  EXPECT_EQ(r.counters.errWordNum, 1);
  // The model lengths 19, 24 and 8.
  EXPECT_EQ(r.counters.tstTick, 19 + 24 + 8);
  EXPECT_TRUE(r.reportLines[2].left(27).endsWith(u'*'));
  // The progress callback starts at 0, ends at 100 and never goes down.
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars.front(), 0);
  EXPECT_EQ(bars.back(), 100);
  EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
}

TEST(KeytestScoringRun, EmptyBoxHasNoWalk) {
  // A box of only spaces and empty lines has no typed lines, no report and a zero rate.
  RunResult r = calscore(QStringLiteral(" \r\n\r\n"), models(2), 1, 0, MapScoringSettings());
  EXPECT_EQ(r.scan.tstLineNum, 0);
  EXPECT_TRUE(r.reportLines.isEmpty());
  EXPECT_EQ(r.counters.tstTick, 0);
  EXPECT_EQ(r.figures.rate, 0);
}

// Counts past 16 bits stay exact inside; texts show them saturated.
TEST(KeytestScoringRun, LongAnswerCountsPastSixteenBits) {
  QStringList model;
  // Each line is a three-digit number, a space, 65 letters and a full stop: 70 characters, so 600
  // lines make 42000 ticks.
  for (int i = 0; i < 600; ++i) model << QStringLiteral("%1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(65, u'a') + QStringLiteral(".");
  MapScoringSettings none;
  RunResult r = calscore(model.join(kCrLf), model, 10, 0, none);
  EXPECT_EQ(r.counters.tstTick, 600 * 70);
  EXPECT_EQ(r.counters.errWordNum, 0);
  // 42000 ÷ 5 ÷ 10 minutes = 840.
  EXPECT_EQ(scoreText(r.figures.tstDavuz), QStringLiteral("840.00"));
  EXPECT_TRUE(r.reportLines.last().endsWith(QStringLiteral("(0)")));
  // 32767 is the largest signed 16-bit value.
  EXPECT_TRUE(r.reportLines[r.reportLines.size() - 2].endsWith(QStringLiteral(" 32767")));
  EXPECT_EQ(resultHeader(r, {}, none)[7], QStringLiteral("總打擊數:32767"));
}

TEST(KeytestScoringRun, LoneLineBreaksReadAsLineEnds) {
  const QStringList model = models(3);
  RunResult crlf = calscore(model.join(kCrLf), model, 1, 0, MapScoringSettings());
  // A lone CR and a lone LF each end a line the same way CR LF does.
  RunResult lone = calscore(model[0] + QStringLiteral("\r") + model[1] + QStringLiteral("\n") + model[2], model, 1, 0,
                            MapScoringSettings());
  EXPECT_EQ(lone.reportLines, crlf.reportLines);
}

TEST(KeytestScoringRun, RunTotals) {
  MapScoringSettings none;
  RunTotals sum;
  sum.add(runOf(1000, 1, 0, 9, 40, none), RunTotals::Sum, 10, 10);
  sum.add(runOf(900, 2, 1, 8, 35, none), RunTotals::Sum, 10, 10);
  // Sum adds minutes and seconds separately without carrying: 9 + 8 and 40 + 35.
  EXPECT_EQ(sum.avgUsedTime, QStringLiteral("17:75"));
  EXPECT_EQ(sum.avgTotTick, 1900);
  // 1 + 0 + 2 + 1: error words plus line errors of both runs.
  EXPECT_EQ(sum.avgTotErr, 4);
  // The sum of the last two arguments of each add, 10 + 10.
  EXPECT_EQ(sum.avgTestTime, 20);

  MapScoringSettings rule;
  rule.set(ScoringSettings::ErrorRateRule, QStringLiteral("1"));
  rule.set(ScoringSettings::ErrorRateLimit, QStringLiteral("1"));
  RunTotals best;
  RunResult zeroedButHigher = runOf(1000, 5, 0, 1, 0, rule);
  ASSERT_EQ(zeroedButHigher.figures.tstDavuz, 0);
  // Best keeps the run with the higher raw score even when the rule zeroed its score. Here 1000
  // ticks with 5 errors give raw 150, against raw 100 for 500 ticks with none.
  best.add(runOf(500, 0, 0, 1, 0, none), RunTotals::Best, 5, 5);
  best.add(zeroedButHigher, RunTotals::Best, 6, 6);
  EXPECT_EQ(best.avgTotTick, 1000);
  // The kept time shows without padding.
  EXPECT_EQ(best.avgUsedTime, QStringLiteral("1:0"));
  best.add(runOf(1000, 5, 0, 1, 0, none), RunTotals::Best, 7, 7);
  EXPECT_EQ(best.avgTestTime, 6);  // an equal raw score does not replace the kept run

  RunTotals noTime;
  noTime.add(runOf(100, 0, 0, 0, 0, none), RunTotals::Average, 1, 1);
  // No used time gives an average score of 0.
  EXPECT_EQ(noTime.avgCDavuz, 0);
}

TEST(KeytestScoringRun, DriverPrintsTheRunAsJson) {
  testsupport::TempFolder dir;
  // The file ends in CR LF, which the driver's model reader drops, so the model has three lines.
  QString model = dir.writeCp950(QStringLiteral("model.txt"), models(3).join(kCrLf) + kCrLf);
  QString typed = dir.writeCp950(QStringLiteral("typed.txt"),
                                 models(3)[0] + kCrLf + QStringLiteral("model2 lin2 words2 here2") + kCrLf + models(3)[2]);
  QProcess p;
  // 150 seconds is passed on as 2 minutes 30 seconds. Each argument splits at its first '=', so
  // key 10130 gets the text "typed=>", which appears as the typed line's label.
  p.start(QStringLiteral(HK_KEYTEST_SCORE), {model, typed, QStringLiteral("150"), QStringLiteral("801=1"),
                                             QStringLiteral("881=6"), QStringLiteral("10130=typed=>")});
  ASSERT_TRUE(p.waitForFinished(10000));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  EXPECT_EQ(o.value(QStringLiteral("lineMap")).toArray(), (QJsonArray{1, 2, 3}));
  EXPECT_EQ(o.value(QStringLiteral("tstTick")).toInt(), 75);
  EXPECT_EQ(o.value(QStringLiteral("ansTick")).toInt(), 75);
  // The misspelt "lin2" is the only error word. The net of 25 is 75 − 50.
  EXPECT_EQ(o.value(QStringLiteral("errWordNum")).toInt(), 1);
  EXPECT_EQ(o.value(QStringLiteral("errLineNum")).toInt(), 0);
  EXPECT_EQ(o.value(QStringLiteral("net")).toInt(), 25);
  EXPECT_EQ(o.value(QStringLiteral("score")).toString(), QStringLiteral("0.00"));  // 6.67 % errors reach 6
  EXPECT_EQ(o.value(QStringLiteral("accuracy")).toString(), QStringLiteral("93.33%"));
  QJsonArray lines = o.value(QStringLiteral("reportLines")).toArray();
  // Three compared lines of three report lines each. Index 4 is the second typed line.
  ASSERT_EQ(lines.size(), 9);
  EXPECT_TRUE(lines[4].toString().startsWith(QStringLiteral("typed=>model2 lin2 ")));

  p.start(QStringLiteral(HK_KEYTEST_SCORE), {model, typed, QStringLiteral("many")});
  ASSERT_TRUE(p.waitForFinished(10000));
  // A SECONDS argument that is not a whole number ends with exit code 2.
  EXPECT_EQ(p.exitCode(), 2);
}
