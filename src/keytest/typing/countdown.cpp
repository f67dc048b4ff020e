/*
 * Counts a run down at one tick a second and formats the remaining time as minutes and seconds.
 */
#include "keytest/typing/countdown.h"

#include <cstdlib>

namespace keytest {

QString minutesSeconds(int value) {
  const int a = std::abs(value);
  return QStringLiteral("%1%2:%3")
      .arg(value < 0 ? QStringLiteral("-") : QString())
      .arg(a / 100, 2, 10, QLatin1Char('0'))
      .arg(a % 100, 2, 10, QLatin1Char('0'));
}

void Countdown::start(int minutes) {
  testMinutes = minutes;
  usedMinutes = 0;
  usedSeconds = 0;
}

Countdown::Tick Countdown::tick() {
  Tick t;
  const int s = usedSeconds + 1;
  const int m = testMinutes - usedMinutes - 1;
  if (s == 60) {
    usedSeconds = 0;
    ++usedMinutes;
  } else {
    usedSeconds = s;
  }
  // s is the second now ending and m is the whole minutes left after this one. With 10 minutes,
  // the first tick gives 59 + 900, shown as "09:59".
  t.remaining = minutesSeconds((60 - s) + 100 * m);
  if (usedMinutes == testMinutes - 1 && usedSeconds >= 50 && usedSeconds <= 60) {
    t.warning = true;
    t.captionOn = usedSeconds % 2 == 0;
  }
  t.timeUp = usedMinutes == testMinutes;
  return t;
}

}  // namespace keytest
