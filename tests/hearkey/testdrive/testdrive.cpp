#include "hearkey/testdrive/testdrive.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "hearkey/entry/entrywindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "shared/windows/closing.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/text/codepage.h"
#include "shared/settings/moduleoptions.h"
#include "testsupport/fastclock.h"
#include "testsupport/quitafterpaint.h"

namespace hearkey::testdrive {

namespace {

void sendKey(QWidget* target, QChar c) {
  const bool enter = c == u'\n';
  const int key = enter ? Qt::Key_Return : 0;
  const QString text = enter ? QStringLiteral("\r") : QString(c);
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
  QApplication::sendEvent(target, &release);
}

// The typing row the test window holds the caret in: the row it last gave the focus, which
// it keeps while the window waits to become active, else the row its rules call current.
// Not the application's focus: under load that can still be a window going away, and the
// keys would be lost there.
QWidget* typingRow(正式測驗& test) {
  QWidget* focused = test.focusWidget();
  for (int i = 0; i < 16; ++i)
    if (focused && test.TB[i].widget() == focused) return focused;
  return test.TB[test.lines().currentRow()].widget();
}

}  // namespace

bool installTestDrive() {
  if (qEnvironmentVariableIsSet("HEARKEY_TEST_QUIT_AFTER_PAINT")) {
    testsupport::QuitAfterPaint::install(
        []() -> QWidget* {
          using platform::ui::formInstance;
          return platform::ui::isFormLoaded<輸入資料表面>() ? &formInstance<輸入資料表面>() : nullptr;
        },
        QStringLiteral("hearkey-first-window.png"));
    return true;
  }
  if (qEnvironmentVariableIsSet("HEARKEY_TEST_EXIT")) {
    // Leaves by the entry window's exit button as soon as it shows, then by the closing
    // window's button, as an examinee does who takes no further test.
    auto* leaver = new QTimer(qApp);
    QObject::connect(leaver, &QTimer::timeout, leaver, [leaver] {
      using platform::ui::formInstance;
      using platform::ui::isFormLoaded;
      if (!isFormLoaded<輸入資料表面>() || !formInstance<輸入資料表面>().visible()) return;
      leaver->stop();
      formInstance<輸入資料表面>().Command2.click();
      formInstance<FrmEnd>().Command1.click();
    });
    leaver->start(5);
    return true;
  }
  const QString script = qEnvironmentVariable("HEARKEY_TEST_SCRIPT");
  if (script.isEmpty()) return false;
  QByteArray bytes;
  platform::fs::readFile(script, bytes);
  QString keys = QString::fromUtf8(bytes);
  keys.remove(u'\r');
  const int speed = std::max(1, qEnvironmentVariableIntValue("HEARKEY_TEST_SPEED"));
  static testsupport::FastClock clock(qEnvironmentVariableIsSet("HEARKEY_TEST_SPEED") ? speed : 60);
  platform::sys::setClock(&clock);

  // One key a tick; each key moves the held clock on by what a tick takes when the machine
  // keeps up, so the program sees the same typing pace however late the ticks come.
  constexpr int kTickMs = 5;
  auto* driver = new QTimer(qApp);
  auto phase = std::make_shared<int>(0);
  auto next = std::make_shared<qsizetype>(0);
  QObject::connect(driver, &QTimer::timeout, driver, [driver, phase, next, keys] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    if (*phase == 0) {
      if (!isFormLoaded<輸入資料表面>() || !formInstance<輸入資料表面>().visible()) return;
      *phase = 1;
      // The test's time starts with the test window; from here until the script is typed
      // the clock only moves with the keys.
      clock.hold();
      formInstance<輸入資料表面>().Command1.click();
      return;
    }
    if (!isFormLoaded<正式測驗>()) return;
    auto& test = formInstance<正式測驗>();
    const int state = Module3::OptTestState();
    if (!test.visible() || (state != 1 && state != 3)) return;
    if (*next >= keys.size()) {
      driver->stop();
      clock.release();
      return;
    }
    clock.step(kTickMs * clock.speed());
    sendKey(typingRow(test), keys.at((*next)++));
  });
  driver->start(kTickMs);
  return true;
}

}  // namespace hearkey::testdrive
