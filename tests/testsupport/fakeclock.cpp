#include "testsupport/fakeclock.h"

#include <QCoreApplication>

namespace testsupport {

FakeClock::FakeClock(QDateTime start) : now_(std::move(start)) { platform::sys::setClock(this); }

FakeClock::~FakeClock() { platform::sys::setClock(nullptr); }

int FakeClock::addTimer(int intervalMs, std::function<void()> tick) {
  int id = next_++;
  timers_.insert(id, Timer{intervalMs > 0 ? intervalMs : 1, mono_ + (intervalMs > 0 ? intervalMs : 1), std::move(tick)});
  return id;
}

void FakeClock::removeTimer(int id) { timers_.remove(id); }

void FakeClock::pump(int ms, const std::function<bool()>& done) {
  // Wait loops poll `done`; let pending events run, then pass time in small steps so
  // timers due inside the wait still fire in order.
  qint64 end = mono_ + ms;
  while (mono_ < end) {
    QCoreApplication::processEvents();
    if (done && done()) return;
    advance(std::min<qint64>(50, end - mono_));
  }
  QCoreApplication::processEvents();
}

void FakeClock::advance(qint64 ms) {
  const qint64 target = mono_ + ms;
  for (;;) {
    int nextId = 0;
    qint64 nextDue = target + 1;
    for (auto it = timers_.cbegin(); it != timers_.cend(); ++it) {
      if (it->due < nextDue) {
        nextDue = it->due;
        nextId = it.key();
      }
    }
    if (!nextId) break;
    now_ = now_.addMSecs(nextDue - mono_);
    mono_ = nextDue;
    auto it = timers_.find(nextId);
    it->due += it->interval;
    auto tick = it->tick;  // the tick may remove or add timers
    tick();
    QCoreApplication::processEvents();
  }
  now_ = now_.addMSecs(target - mono_);
  mono_ = target;
}

}  // namespace testsupport
