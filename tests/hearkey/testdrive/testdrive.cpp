#include "hearkey/testdrive/testdrive.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "hearkey/entry/entrywindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/text/codepage.h"
#include "shared/settings/module3_options.h"

namespace hearkey::testdrive {

namespace {

// The system clock, sped up: wall time and elapsed time both run `speed` times fast.
class FastClock : public platform::sys::Clock {
 public:
  explicit FastClock(int speed) : speed_(speed), start_(base_.now()), origin_(base_.monotonicMs()) {}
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

void sendKey(QWidget* target, QChar c) {
  const bool enter = c == u'\n';
  const int key = enter ? Qt::Key_Return : 0;
  const QString text = enter ? QStringLiteral("\r") : QString(c);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

}  // namespace

bool installTestDrive() {
  const QString script = qEnvironmentVariable("HEARKEY_TEST_SCRIPT");
  if (script.isEmpty()) return false;
  QByteArray bytes;
  platform::fs::readFile(script, bytes);
  QString keys = QString::fromUtf8(bytes);
  keys.remove(u'\r');
  const int speed = std::max(1, qEnvironmentVariableIntValue("HEARKEY_TEST_SPEED"));
  static FastClock clock(qEnvironmentVariableIsSet("HEARKEY_TEST_SPEED") ? speed : 60);
  platform::sys::setClock(&clock);

  auto* driver = new QTimer(qApp);
  auto phase = std::make_shared<int>(0);
  auto next = std::make_shared<qsizetype>(0);
  QObject::connect(driver, &QTimer::timeout, driver, [driver, phase, next, keys] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    if (*phase == 0) {
      if (!isFormLoaded<輸入資料表面>() || !formInstance<輸入資料表面>().visible()) return;
      *phase = 1;
      formInstance<輸入資料表面>().Command1.click();
      return;
    }
    if (!isFormLoaded<正式測驗>()) return;
    auto& test = formInstance<正式測驗>();
    const int state = Module3::OptTestState();
    if (!test.visible() || (state != 1 && state != 3)) return;
    if (*next >= keys.size()) {
      driver->stop();
      return;
    }
    QWidget* target = QApplication::focusWidget();
    if (!target) {
      test.TB[0].setFocus();
      target = test.TB[0].widget();
    }
    sendKey(target, keys.at((*next)++));
  });
  driver->start(5);
  return true;
}

}  // namespace hearkey::testdrive
