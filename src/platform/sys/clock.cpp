#include "platform/sys/clock.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace platform::sys {
namespace {
Clock* installed = nullptr;

SystemClock& systemClock() {
  static SystemClock c;
  return c;
}

struct TimerTable {
  int next = 1;
  QHash<int, QTimer*> timers;
};
TimerTable& table() {
  static TimerTable t;
  return t;
}
}  // namespace

double Clock::secondsAfterMidnight() const {
  QTime t = now().time();
  return t.msecsSinceStartOfDay() / 1000.0;
}

Clock& clockService() { return installed ? *installed : systemClock(); }
void setClock(Clock* c) { installed = c; }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::monotonicMs() const {
  static QElapsedTimer t = [] {
    QElapsedTimer e;
    e.start();
    return e;
  }();
  return t.elapsed();
}

int SystemClock::addTimer(int intervalMs, std::function<void()> tick) {
  auto* t = new QTimer;
  t->setInterval(intervalMs);
  QObject::connect(t, &QTimer::timeout, t, std::move(tick));
  int id = table().next++;
  table().timers.insert(id, t);
  t->start();
  return id;
}

void SystemClock::removeTimer(int id) {
  QTimer* t = table().timers.take(id);
  if (!t) return;
  t->stop();
  // A timer may remove itself from its own tick: delete it once control returns.
  t->deleteLater();
}

void SystemClock::pump(int ms, const std::function<bool()>& done) {
  if (done && done()) return;
  // Sleeps in the event dispatcher until something happens: an event, or the timer at the
  // deadline. `done` is asked after each wake-up, so a reply ends the wait at once.
  QDeadlineTimer deadline(std::max(0, ms), Qt::PreciseTimer);
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QEventLoop loop;
  while (!deadline.hasExpired()) {
    // Re-armed in case the timer fired a little before the deadline.
    if (!wake.isActive()) wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    loop.processEvents(QEventLoop::WaitForMoreEvents);
    if (done && done()) return;
  }
}

}  // namespace platform::sys
