#pragma once
// The totals record: one test picked by a sort key (selection), the mean of the tests
// (average) or their sum, in slot 0 of the display store, and the captions the totals
// screen shows for it.
#include <QDateTime>
#include <QString>

#include <cstdint>

#include "tallyboard/engine/recordstore.h"

namespace tallyboard::Module1 {

// What the totals screen shows: each caption as its label carries it.
struct TotalsCaptions {
  QString text01, text02, text03;  // name, ID number, birthday (as stored)
  QString text04;                  // number of tests
  QString text05;                  // UI text 12701
  QString text06;                  // date and time the totals were shown
  QString text07, text08, text09;  // total correct, deduction, net score + " " 12705
  QString text10, text11;          // accuracy, error rate ("##0.0#") + " " 12710
  QString text12;                  // speed ("##0.0#") + " " 12711
  QString text13;                  // test time
  bool netScoreRed = false;        // TEXT09: red when the net score is 0, else blue
  bool speedRed = false;           // TEXT12: red below key 882, else blue
  bool errorRateRed = false;       // TEXT11: red when the error-rate rule zeroed the score
};

// first := 1, last := count; the mode of key 800; the error-rate rule (key 801, limit 881);
// then the captions (ShownTotals) for the totals record at the clock's now.
void ComputeTotals();
// The report card's recompute: selection (key 800 = 1) or average, never the sum; the
// error-rate colour is red unless the rule is on and the rate below its limit.
void RecomputeTotals();
// The captions last computed.
const TotalsCaptions& ShownTotals();
// The captions for `record` shown at `now` (also kept as ShownTotals()).
TotalsCaptions ShowTotalsRecord(const DavuzRecord& record, const QDateTime& now);

void SortSelect();
void SwapRecords(int i, int j);
void SumTotals();
void AverageTotals();
// With the rule on and the totals error rate at or above the limit: net score 0. True then.
bool ApplyErrorRateRule();

// Seconds of a test time "mm:ss": minutes x 60 + seconds (60 minutes and more too).
double TimeToSeconds(const QString& testTime);
// "m:s" without leading zeros: 605 -> "10:5", 59 -> "0:59".
QString SecondsToTime(std::int16_t seconds);

}  // namespace tallyboard::Module1
