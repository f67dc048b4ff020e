#pragma once
// Settling an examinee's runs at exit: their average, their sum or the best run, the
// report that is printed and written, the labels of the total-score screen, and the
// values the settlement record carries.
#include <QDate>
#include <QString>
#include <QStringList>

#include "keytest/results/runrecord.h"
#include "keytest/results/savesteps.h"

namespace keytest {

enum class SettleMode { Average = 1, Sum = 2, Best = 3 };

// The run totals as the scoring leaves them: sums over the runs in the average and sum
// modes, the best run's values in the best mode.
struct RunTotals {
  float score = 0;
  float accuracy = 0;
  int ticks = 0;
  int errors = 0;
  int errorWords = 0;
  int setMinutes = 0;     // answer minutes set for the runs
  int answerMinutes = 0;  // the entry window's minutes box when each run was scored
  QString usedTime = QStringLiteral("0:0");  // minutes and seconds, each summed on its own
};

// The totals over `runs` runs settled by `mode`. The sum mode adds the runs' values but
// averages the accuracy, which as a sum would exceed 100 %.
RunTotals settleTotals(const RunTotals& totals, int mode, int runs);

// Settles once: the exit button may be pressed again after a save was cancelled, and the
// totals must not be divided a second time.
class Settlement {
 public:
  // False when there is nothing to settle (no run scored, or settling is off).
  bool settle(const RunTotals& totals, int mode, int nextRun);
  bool settled() const { return settled_; }
  int runs() const { return runs_; }
  int mode() const { return mode_; }
  const RunTotals& totals() const { return totals_; }

 private:
  bool settled_ = false;
  int runs_ = 0;
  int mode_ = 0;
  RunTotals totals_;
};

// The settled test name (texts 10244, 10246, 10248), empty for an unknown mode.
QString settledTestName(int mode, const TextSource& text);

struct Person {
  QString name;
  QString idNumber;
  QDate birthday;  // invalid when unknown
};

// The report lines (without line ends).
QStringList settlementReport(const Settlement& s, const Person& who, const QDate& today,
                             const QString& programFolder, const TextSource& text);

// Label texts of the total-score screen, by label name ("T11" .. "T43").
struct ScreenLabel {
  QString name;
  QString text;
};
QList<ScreenLabel> totalScreenLabels(const Settlement& s, const Person& who, const QDate& today,
                                     const TextSource& text);

// What the settlement record carries: the settled values, whatever destination is ticked.
RunValues settledRunValues(const Settlement& s, const TextSource& text);

}  // namespace keytest
