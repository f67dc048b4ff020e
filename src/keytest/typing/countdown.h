#pragma once
// The run's countdown, one tick a second, apart from any window: the remaining-time text,
// the blinking button of the last minute's final ten seconds and the end of the run.
#include <QString>

namespace keytest {

// A number written as minutes and seconds: its hundreds and its last two digits, two
// digits each ("00:00"); 959 gives "09:59", 1000 "10:00".
QString minutesSeconds(int value);

class Countdown {
 public:
  struct Tick {
    QString remaining;       // "09:59"
    bool warning = false;    // one of the last minute's seconds 50 to 59: beep
    bool captionOn = false;  // while warning: the button shows its end caption (even seconds)
    bool timeUp = false;     // the run is over
  };
  void start(int minutes);
  Tick tick();
  // What the panel shows before the first tick.
  QString startText() const { return minutesSeconds(100 * testMinutes); }

  int testMinutes = 0;
  int usedMinutes = 0;
  int usedSeconds = 0;
};

}  // namespace keytest
