/*
 * Builds the totals record in display slot 0 from working slots first to last, using the method
 * that the totals-method setting picks, and turns it into the captions the totals screen shows.
 * ComputeTotals sets the range and dispatches; RecomputeTotals keeps the range already set. Both
 * end in show(), which stores the captions in a function-local instance that ShownTotals reads
 * back, then records whether the error-rate rule applied.
 */
#include "tallyboard/engine/totals.h"

#include <cmath>

#include "platform/sys/clock.h"
#include "platform/text/number.h"
#include "shared/settings/systemini.h"
#include "tallyboard/engine/totalssettings.h"

namespace tallyboard::Module1 {
namespace {

TotalsCaptions& shownTotals() {
  static TotalsCaptions c;
  return c;
}

using SystemIni::Key;

int setting(Key key) { return Module2::SettingByNumber(key).toInt(); }
float settingSingle(Key key) { return Module2::SettingByNumber(key).toFloat(); }

// The result of a sort-key step: 1 total correct .. 6 speed.
float resultOf(const DavuzRecord& r, int number) {
  // Key step 3 reads results()[2], the net score.
  return r.results()[static_cast<size_t>(number - 1)];
}

// A non-digit counts as 0, which SortSelect then skips as an unused key step.
int digitOf(QChar c) { return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0; }

// Rounded to two decimals and read back as a single, as the percentages are stored.
float twoDecimals(double v) {
  // 93.7512 is formatted "93.75" and read back as 93.75f.
  return static_cast<float>(platform::text::numberOfText(platform::text::format(v, QStringLiteral("##0.00"))));
}

// A quotient whose divisor is 0 counts as 0: keys 301 and 302 left unset must not make the
// totals undefined.
double quotient(double a, double b) { return b == 0 ? 0 : a / b; }

void show(bool errorRateRed) {
  RecordStore& s = Store();
  // ShowTotalsRecord replaces the stored captions, so errorRateRed must be set after it or it
  // would be lost.
  ShowTotalsRecord(s.display[0], platform::sys::clockService().now());
  shownTotals().errorRateRed = errorRateRed;
}

}  // namespace

void ComputeTotals() {
  RecordStore& s = Store();
  s.first = 1;
  s.last = s.count;
  // 1 selection, 2 average, any other value the sum.
  const int mode = setting(Key::TotalsMethod);
  if (mode == 1)
    SortSelect();
  else if (mode == 2)
    AverageTotals();
  else
    SumTotals();
  show(ApplyErrorRateRule());
}

void RecomputeTotals() {
  if (setting(Key::TotalsMethod) == 1)
    SortSelect();
  else
    AverageTotals();
  bool red = true;
  // With the rule off the colour stays red; with it on, red only when the rule zeroed the net
  // score.
  if (setting(Key::ErrorRateCap) == 1) red = ApplyErrorRateRule();
  show(red);
}

const TotalsCaptions& ShownTotals() { return shownTotals(); }

bool ApplyErrorRateRule() {
  DavuzRecord& t = Store().display[0];
  // Limit 10 and a totals error rate of 12.5: the net score becomes 0 and true is returned; 9.9
  // returns false and leaves it.
  if (setting(Key::ErrorRateCap) != 1 || t.errorRate < static_cast<float>(setting(Key::ErrorRateLimit))) return false;
  t.netScore = 0;
  return true;
}

void SortSelect() {
  RecordStore& s = Store();
  const QString key = Module2::SettingByNumber(Key::SelectionOrder).toString();
  std::array<int, 6> result{};
  std::array<int, 6> direction{};
  // Twelve characters: the first six name result numbers and the next six their directions, so
  // "300000100000" uses the net score alone with direction 1. Any other length leaves every step
  // at 0 and nothing is swapped.
  if (key.size() == 12) {
    for (int k = 0; k < 6; ++k) {
      result[static_cast<size_t>(k)] = digitOf(key.at(k));
      direction[static_cast<size_t>(k)] = digitOf(key.at(k + 6));
    }
  }
  for (int i = s.first; i <= s.last; ++i) {
    for (int j = s.first; j <= s.last; ++j) {
      for (size_t k = 0; k < 6; ++k) {
        // Steps whose result number is outside 1 to 6 take no part.
        if (result[k] < 1 || result[k] > 6) continue;
        const float a = resultOf(s.working[static_cast<size_t>(i)], result[k]);
        const float b = resultOf(s.working[static_cast<size_t>(j)], result[k]);
        if ((direction[k] == 2 && a > b) || (direction[k] == 1 && a < b)) SwapRecords(i, j);
      }
    }
  }
  // The pick is the record that ends in the last working slot; with last 0, max keeps the index at
  // slot 0.
  s.display[0] = s.working[static_cast<size_t>(std::max<int>(s.last, 0))];
}

void SwapRecords(int i, int j) {
  std::swap(Store().working[static_cast<size_t>(i)], Store().working[static_cast<size_t>(j)]);
}

void SumTotals() {
  RecordStore& s = Store();
  DavuzRecord& t = s.display[0];
  // Copying the first record first carries over the name, ID and other fields the sums do not
  // replace.
  t = s.display[static_cast<size_t>(s.first)];
  if (s.last - s.first + 1 <= 0) return;
  float correct = 0, deduction = 0, net = 0;
  double minutes = 0;
  for (int i = s.first; i <= s.last; ++i) {
    const DavuzRecord& r = s.working[static_cast<size_t>(i)];
    correct += r.totalCorrect;
    deduction += r.deduction;
    net += r.netScore;
    minutes += platform::text::numberOfText(r.duration);
  }
  t.totalCorrect = correct;
  t.deduction = deduction;
  t.netScore = net;
  double a = 0;
  if (correct > 0) {
    const double c = quotient(correct, settingSingle(Key::CorrectUnit));
    const double e = quotient(deduction, settingSingle(Key::ErrorPenalty));
    // Equals c / (c + e) x 100: correct 300 and deduction 20 with both units 1 give 93.75 and an
    // error rate of 6.25.
    a = (1 - quotient(e, e + c)) * 100;
    // Both quotients 0 (for example both units unset) would otherwise give 100.
    if (c + e == 0) a = 0;
  }
  if (!(a > 0)) a = 0;
  t.accuracy = twoDecimals(a);
  t.errorRate = twoDecimals(100 - a);
  t.duration = DavuzRecord::fixedText(platform::text::generalText(minutes), DavuzRecord::kDurationWidth);
  // Speed is the summed net score per summed minute, 0 when either is not positive.
  double speed = net > 0 && minutes > 0 ? net / minutes : 0;
  if (!(speed > 0)) speed = 0;
  t.speed = static_cast<float>(speed);
}

void AverageTotals() {
  RecordStore& s = Store();
  DavuzRecord& t = s.display[0];
  t = s.display[static_cast<size_t>(s.first)];
  const int n = s.last - s.first + 1;
  if (n <= 0) return;
  float seconds = 0;
  std::array<float, 6> sums{};
  for (int i = s.first; i <= s.last; ++i) {
    const DavuzRecord& r = s.working[static_cast<size_t>(i)];
    seconds += static_cast<float>(TimeToSeconds(r.duration));
    const auto results = r.results();
    for (size_t k = 0; k < 6; ++k) sums[k] += results[k];
  }
  // 10:00 and 05:30 sum to 930 seconds; the mean 465 is stored as "7:45".
  const double mean = platform::text::roundHalfEven(static_cast<double>(seconds) / n);
  // A mean outside the int16 range becomes 0 seconds.
  const auto whole = platform::text::toWhole(mean, -32768, 32767).value_or(0);
  t.duration = DavuzRecord::fixedText(SecondsToTime(static_cast<std::int16_t>(whole)), DavuzRecord::kDurationWidth);
  const auto fn = static_cast<float>(n);
  t.totalCorrect = sums[0] / fn;
  t.deduction = sums[1] / fn;
  t.netScore = sums[2] / fn;
  t.accuracy = sums[3] / fn;
  t.errorRate = sums[4] / fn;
  t.speed = sums[5] / fn;
}

double TimeToSeconds(const QString& testTime) {
  // Read as minutes and seconds, so an hour-long test (60:00 and up) counts in full.
  const QString text = testTime.trimmed();
  const qsizetype colon = text.indexOf(u':');
  if (colon < 0) return platform::text::numberOfText(text) * 60;
  // "65:30" gives 65 x 60 + 30 = 3930; "10" without a colon gives 600.
  return platform::text::numberOfText(text.left(colon)) * 60 + platform::text::numberOfText(text.mid(colon + 1));
}

QString SecondsToTime(std::int16_t seconds) {
  // Integer division and remainder, so neither part is zero-padded.
  return QString::number(seconds / 60) + u':' + QString::number(seconds % 60);
}

TotalsCaptions ShowTotalsRecord(const DavuzRecord& r, const QDateTime& now) {
  using platform::text::format;
  using platform::text::generalText;
  TotalsCaptions c;
  const QString points = u' ' + SystemIni::text(12705);
  const QString percent = u' ' + SystemIni::text(12710);
  c.text01 = r.name;
  c.text02 = r.idNumber;
  c.text03 = r.birthday;
  c.text04 = QString::number(Store().count);
  c.text05 = SystemIni::text(12701);
  c.text06 = now.date().toString(QStringLiteral("yyyy/M/d")) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss"));
  c.text07 = generalText(r.totalCorrect) + points;
  c.text08 = generalText(r.deduction) + points;
  c.text09 = generalText(r.netScore) + points;
  c.text10 = format(r.accuracy, QStringLiteral("##0.0#")) + percent;
  c.text11 = format(r.errorRate, QStringLiteral("##0.0#")) + percent;
  c.text12 = format(r.speed, QStringLiteral("##0.0#")) + u' ' + SystemIni::text(12711);
  c.text13 = r.duration;
  // Exactly 0 is red, which includes a score the error-rate rule zeroed.
  c.netScoreRed = r.netScore == 0;
  c.speedRed = r.speed < static_cast<float>(setting(Key::MinimumSpeed));
  // Kept so ShownTotals returns these captions until the next call.
  shownTotals() = c;
  return c;
}

}  // namespace tallyboard::Module1
