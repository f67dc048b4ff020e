#pragma once
// The system clock, sped up, for the test drives built into whole programs: wall time and
// elapsed time both run `speed` times fast, and every timer fires `speed` times as often,
// so a program that waits seconds on its own clock ends its run in a fraction of that.
// A drive that must finish a step inside the program's time (typing a script before the
// test's time is up) holds the clock meanwhile and moves it on by hand: a busy machine that
// stalls the drive for a while then cannot let the program's time run out under it.
#include <algorithm>

#include "platform/sys/clock.h"

namespace testsupport {

class FastClock : public platform::sys::Clock {
 public:
  explicit FastClock(int speed) : speed_(std::max(1, speed)), start_(base_.now()), origin_(base_.monotonicMs()) {}
  QDateTime now() const override { return start_.addMSecs(elapsed()); }
  // Stops both times where they are until release(); step() moves a held clock on.
  // With `timersToo` the timers skip their ticks while the clock is held.
  void hold(bool timersToo = false) {
    holdTimers_ = timersToo;
    if (held_) return;
    heldAt_ = running();
    held_ = true;
  }
  void step(qint64 ms) {
    if (held_) heldAt_ += std::max<qint64>(0, ms);
  }
  int speed() const { return speed_; }
  void release() {
    if (!held_) return;
    shift_ += heldAt_ - running();
    held_ = false;
  }
  qint64 monotonicMs() const override { return origin_ + elapsed(); }
  int addTimer(int intervalMs, std::function<void()> tick) override {
    // A program that counts its time in ticks rather than reading the clock is held too.
    return base_.addTimer(std::max(1, intervalMs / speed_), [this, tick = std::move(tick)] {
      if (!held_ || !holdTimers_) tick();
    });
  }
  void removeTimer(int id) override { base_.removeTimer(id); }
  void pump(int ms, const std::function<bool()>& done) override { base_.pump(std::max(1, ms / speed_), done); }

 private:
  qint64 running() const { return (base_.monotonicMs() - origin_) * speed_ + shift_; }
  qint64 elapsed() const { return held_ ? heldAt_ : running(); }
  platform::sys::SystemClock base_;
  int speed_;
  QDateTime start_;
  qint64 origin_;
  qint64 shift_ = 0;  // what holding took out of the running time
  bool held_ = false;
  bool holdTimers_ = false;
  qint64 heldAt_ = 0;
};

}  // namespace testsupport
