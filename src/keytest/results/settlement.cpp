/*
 * Settles the finished runs into one total and presents it. `settleTotals` turns the summed
 * `RunTotals` into the mode's form, and `Settlement::settle` does this once and then keeps the
 * result. The settled totals feed the text report, the screen labels and the `RunValues` that make
 * the settlement's record line. Mode numbers 1 to 3 choose the settlement's name and report line.
 * The used time is kept as "mm:ss" text and split again wherever it is shown.
 */
#include "keytest/results/settlement.h"

#include <cmath>

#include "platform/text/number.h"

namespace keytest {

namespace {

using platform::text::format;
using platform::text::numberOfText;

struct MinSec {
  double minutes = 0;
  double seconds = 0;
};

// "12:30" gives 12 minutes and 30 seconds. Text with no colon is taken as minutes, with 0 seconds.
MinSec splitUsedTime(const QString& text) {
  const int colon = text.indexOf(u':');
  if (colon < 0) return {numberOfText(text), 0};
  return {numberOfText(text.left(colon)), numberOfText(text.mid(colon + 1))};
}

// Pads a single digit: 5 gives "05", 12 gives "12". Negative values are not padded.
QString twoDigits(long long v) { return v >= 0 && v < 10 ? u'0' + QString::number(v) : QString::number(v); }

// The quotient is rounded by `roundHalfEven`: 7 over 2 runs passes 3.5.
int averaged(int value, int runs) {
  return static_cast<int>(platform::text::roundHalfEven(static_cast<double>(value) / runs));
}

QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString(); }

QString runsText(int runs, const TextSource& text) {
  return text(11033, QString()) + format(runs, QStringLiteral("#0")) + text(11032, QString());
}

QString scoreText(float score, const TextSource& text) {
  return format(score, QStringLiteral("##0.00")) + text(11019, QStringLiteral("(字/分)"));
}

}  // namespace

RunTotals settleTotals(const RunTotals& in, int mode, int runs) {
  RunTotals out = in;
  // Zero or negative runs return the totals unchanged, which also keeps the divisions below from
  // dividing by zero.
  if (runs <= 0) return out;
  const MinSec used = splitUsedTime(in.usedTime);
  if (mode == static_cast<int>(SettleMode::Average) || mode == static_cast<int>(SettleMode::Sum)) {
    // Accuracy is divided in both Average and Sum, so even a sum settlement shows the mean
    // accuracy.
    out.accuracy = in.accuracy / static_cast<float>(runs);
  }
  if (mode == static_cast<int>(SettleMode::Average)) {
    out.score = in.score / static_cast<float>(runs);
    out.answerMinutes = averaged(in.answerMinutes, runs);
    out.setMinutes = averaged(in.setMinutes, runs);
    out.ticks = averaged(in.ticks, runs);
    out.errors = averaged(in.errors, runs);
    out.errorWords = averaged(in.errorWords, runs);
    // Minutes and seconds are averaged separately and cut toward zero, with no carry between them:
    // "25:50" over 3 runs gives 8.33 and 16.67, so "08:16".
    out.usedTime = twoDigits(static_cast<long long>(used.minutes / runs)) + u':' +
                   twoDigits(static_cast<long long>(used.seconds / runs));
  } else if (mode == static_cast<int>(SettleMode::Sum)) {
    // The seconds are rounded and every full 60 is carried into the minutes: "12:125" gives s =
    // 125, m = 14, so "14:05". Any other mode leaves the totals as summed.
    const auto s = static_cast<long long>(platform::text::roundHalfEven(used.seconds));
    const auto m = static_cast<long long>(used.minutes) + s / 60;
    out.usedTime = twoDigits(m) + u':' + twoDigits(s % 60);
  }
  return out;
}

bool Settlement::settle(const RunTotals& totals, int mode, int nextRun) {
  // Once settled, later calls change nothing and keep the first totals.
  if (settled_) return true;
  // `nextRun` is the number of the run to come, so at least one run must be finished: `nextRun` 4
  // settles 3 runs.
  if (nextRun <= 1) return false;
  runs_ = nextRun - 1;
  mode_ = mode;
  totals_ = settleTotals(totals, mode, runs_);
  settled_ = true;
  return true;
}

QString settledTestName(int mode, const TextSource& text) {
  switch (mode) {
    case 1: return text(10244, QStringLiteral("測驗平均"));
    case 2: return text(10246, QStringLiteral("測驗總分"));
    case 3: return text(10248, QStringLiteral("測驗最高分"));
    // Any other mode has no name, so the record's question-file field stays empty.
    default: return {};
  }
}

QStringList settlementReport(const Settlement& s, const Person& who, const QDate& today,
                             const QString& programFolder, const TextSource& text) {
  const RunTotals& t = s.totals();
  // The report's minutes and seconds are split again from the settled "mm:ss" text.
  const MinSec used = splitUsedTime(t.usedTime);
  QStringList lines;
  lines << text(11001, QStringLiteral("姓　　名:")) + who.name;
  lines << text(11002, QStringLiteral("身 份 証:")) + who.idNumber;
  lines << text(11003, QStringLiteral("生　　日:")) + dateText(who.birthday);
  // Any other mode adds no settlement line, so the report has one line fewer.
  switch (s.mode()) {
    case 1: lines << text(10243, QStringLiteral("成績結算:測驗平均")); break;
    case 2: lines << text(10245, QStringLiteral("成績結算:測驗總分")); break;
    case 3: lines << text(10247, QStringLiteral("成績結算:測驗最高分")); break;
    default: break;
  }
  lines << text(11005, QStringLiteral("測 驗 別:")) + runsText(s.runs(), text);
  lines << text(11006, QStringLiteral("成　　績:")) + scoreText(t.score, text);
  lines << text(11007, QStringLiteral("使用時間:")) + format(used.minutes, QStringLiteral("#0")) +
               text(11018, QStringLiteral("分")) + format(used.seconds, QStringLiteral("#0")) +
               text(11034, QStringLiteral("秒"));
  lines << text(11008, QStringLiteral("總打擊數:")) + format(t.ticks, QStringLiteral("####0"));
  lines << text(11009, QStringLiteral("總錯誤數:")) + format(t.errors, QStringLiteral("####0"));
  lines << text(11010, QStringLiteral("錯誤字數:")) + format(t.errorWords, QStringLiteral("####0"));
  lines << text(11011, QStringLiteral("正 確 率:")) + percentText(t.accuracy);
  lines << text(11012, QStringLiteral("錯 誤 率:")) + percentText(1.0f - t.accuracy);
  lines << text(11013, QStringLiteral("測驗日期:")) + dateText(today);
  lines << text(11014, QStringLiteral("全部時間:")) + format(t.setMinutes, QStringLiteral("#0")) +
               text(11018, QStringLiteral("分"));
  lines << QString();
  lines << text(10249, QStringLiteral("測驗成績結算檔案之路徑")) + programFolder + QStringLiteral("):");
  // The file name in this line is built from the name as given, separately from the names
  // `settlementFileNames` makes.
  lines << text(10250, QStringLiteral("測驗成績結算檔案為:")) + u'E' + who.name + u'\'' +
               text(10266, QStringLiteral("成績結算.txt"));
  return lines;
}

QList<ScreenLabel> totalScreenLabels(const Settlement& s, const Person& who, const QDate& today,
                                     const TextSource& text) {
  const RunTotals& t = s.totals();
  // T14 is always empty; T21 holds the bare run count and T22 the worded one.
  return {
      {QStringLiteral("T11"), who.name},
      {QStringLiteral("T12"), who.idNumber},
      {QStringLiteral("T13"), dateText(who.birthday)},
      {QStringLiteral("T14"), QString()},
      {QStringLiteral("T21"), QString::number(s.runs())},
      {QStringLiteral("T22"), runsText(s.runs(), text)},
      {QStringLiteral("T23"), dateText(today)},
      {QStringLiteral("T31"), format(t.ticks, QStringLiteral("####0"))},
      {QStringLiteral("T32"), format(t.errors, QStringLiteral("####0"))},
      {QStringLiteral("T33"), format(t.errorWords, QStringLiteral("####0"))},
      {QStringLiteral("T41"), percentText(t.accuracy)},
      {QStringLiteral("T42"), percentText(1.0f - t.accuracy)},
      {QStringLiteral("T43"), scoreText(t.score, text)},
  };
}

RunValues settledRunValues(const Settlement& s, const TextSource& text) {
  const RunTotals& t = s.totals();
  RunValues v;
  // The settled name takes the question file's place in the record.
  v.questionFile = settledTestName(s.mode(), text);
  v.usedTime = t.usedTime;
  v.runNumber = s.runs();
  v.ticks = t.ticks;
  v.errors = t.errors;
  v.errorWords = t.errorWords;
  v.accuracy = t.accuracy;
  v.score = t.score;
  // The settled answer minutes are an integer here, but text in the record.
  v.answerMinutes = QString::number(t.answerMinutes);
  return v;
}

}  // namespace keytest
