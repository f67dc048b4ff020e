#pragma once
// The system clock, sped up, for the test drives built into whole programs: wall time and
// elapsed time both run `speed` times fast, and every timer fires `speed` times as often,
// so a program that waits seconds on its own clock ends its run in a fraction of that.
#include <algorithm>

#include "platform/sys/clock.h"

namespace testsupport {

class FastClock : public platform::sys::Clock {
 public:
  explicit FastClock(int speed) : speed_(std::max(1, speed)), start_(base_.now()), origin_(base_.monotonicMs()) {}
  QDateTime now() const override { return start_.addMSecs(elapsed()); }
  qint64 monotonicMs() const override { return origin_ + elapsed(); }
  int addTimer(int intervalMs, std::function<void()> tick) override {
    return base_.addTimer(std::max(1, intervalMs / speed_), std::move(tick));
  }
  void removeTimer(int id) override { base_.removeTimer(id); }
  void pump(int ms, const std::function<bool()>& done) override { base_.pump(std::max(1, ms / speed_), done); }

 private:
  qint64 elapsed() const { return (base_.monotonicMs() - origin_) * speed_; }
  platform::sys::SystemClock base_;
  int speed_;
  QDateTime start_;
  qint64 origin_;
};

}  // namespace testsupport
