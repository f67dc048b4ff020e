#pragma once
// A clock that stands still until a test advances it; timers fire as it passes them.
#include <QDateTime>
#include <QMap>

#include "platform/sys/clock.h"

namespace testsupport {

class FakeClock : public platform::sys::Clock {
 public:
  // Installs itself for its lifetime.
  explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 12, 12), QTime(9, 0, 0)));
  ~FakeClock() override;

  QDateTime now() const override { return now_; }
  qint64 monotonicMs() const override { return mono_; }
  int addTimer(int intervalMs, std::function<void()> tick) override;
  void removeTimer(int id) override;
  // Advances the clock by `ms` at once (the waited time passes immediately).
  void pump(int ms, const std::function<bool()>& done) override;

  // Moves time forward, firing every timer that falls due on the way, in time order, and
  // processing Qt events between ticks.
  void advance(qint64 ms);
  // Sets the wall clock (e.g. back an hour) without touching the monotonic clock.
  void setWallClock(const QDateTime& t) { now_ = t; }
  int activeTimers() const { return static_cast<int>(timers_.size()); }

 private:
  struct Timer {
    int interval;
    qint64 due;
    std::function<void()> tick;
  };
  QDateTime now_;
  qint64 mono_ = 1000000;
  int next_ = 1;
  QMap<int, Timer> timers_;
};

}  // namespace testsupport
