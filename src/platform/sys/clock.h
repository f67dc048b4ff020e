#pragma once
// One clock for the whole program: the date and time, the "seconds after midnight" values
// that records carry, a monotonic clock for elapsed time, and the timers. Tests install a
// clock they set and advance, so no test waits through real seconds.
#include <QDateTime>

#include <functional>

namespace platform::sys {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;        // local date and time
  virtual qint64 monotonicMs() const = 0;   // never goes back; arbitrary origin
  // Calls `tick` every `intervalMs` on the UI thread until removed; returns an id > 0.
  virtual int addTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void removeTimer(int id) = 0;
  // Processes events for up to `ms` or until `done` answers true; the waits that keep
  // the window alive while a peer answers go through here. `done` is asked first and then
  // after events were handled, so what it reads should change through events.
  virtual void pump(int ms, const std::function<bool()>& done = {}) = 0;

  // The system timer: seconds after midnight, with fractions.
  double secondsAfterMidnight() const;
};

Clock& clockService();
// Installs another clock (tests); nullptr restores the system clock.
void setClock(Clock* c);

// The real clock: system time, QElapsedTimer, QTimer.
class SystemClock : public Clock {
 public:
  QDateTime now() const override;
  qint64 monotonicMs() const override;
  int addTimer(int intervalMs, std::function<void()> tick) override;
  void removeTimer(int id) override;
  void pump(int ms, const std::function<bool()>& done) override;
};

}  // namespace platform::sys
