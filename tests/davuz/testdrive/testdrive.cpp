#include "davuz/testdrive/testdrive.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "davuz/report/reportcard.h"
#include "davuz/report/reportexit.h"
#include "davuz/report/uploadclient.h"
#include "davuz/windows/startwindow.h"
#include "platform/sys/clock.h"
#include "platform/ui/form.h"
#include "testsupport/fastclock.h"
#include "testsupport/quitafterpaint.h"

namespace davuz::testdrive {

namespace {

// The upload the card's first activation started has reached the receiver, or none is due.
bool uploadSettled() {
  using platform::ui::formInstance;
  using platform::ui::isFormLoaded;
  if (!Module7::UploadOn()) return true;
  if (!isFormLoaded<Davuz::frmClient>()) return false;
  return formInstance<Davuz::frmClient>().Winsock1.state() == receiver::DovClient::Ended;
}

}  // namespace

bool installTestDrive() {
  if (qEnvironmentVariableIsSet("DAVUZ_TEST_QUIT_AFTER_PAINT")) {
    testsupport::QuitAfterPaint::install(
        []() -> QWidget* {
          using platform::ui::formInstance;
          return platform::ui::isFormLoaded<輸入資料>() ? &formInstance<輸入資料>() : nullptr;
        },
        QStringLiteral("davuz-first-window.png"));
    return true;
  }
  if (!qEnvironmentVariableIsSet("DAVUZ_TEST_EXIT_AFTER")) return false;
  const qint64 exitAfter = std::max(0, qEnvironmentVariableIntValue("DAVUZ_TEST_EXIT_AFTER"));
  const int speed = qEnvironmentVariableIsSet("DAVUZ_TEST_SPEED") ? qEnvironmentVariableIntValue("DAVUZ_TEST_SPEED") : 20;
  static testsupport::FastClock clock(speed);
  platform::sys::setClock(&clock);

  // Real time: the drive only looks; everything it waits for runs on the program's clock.
  auto* driver = new QTimer(qApp);
  auto cardShownAt = std::make_shared<qint64>(-1);
  QObject::connect(driver, &QTimer::timeout, driver, [driver, cardShownAt, exitAfter] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    if (!isFormLoaded<SeeDavuz2>()) return;
    SeeDavuz2& card = formInstance<SeeDavuz2>();
    if (!card.visible() || !card.deliveryDone()) return;
    const qint64 now = platform::sys::clockService().monotonicMs();
    if (*cardShownAt < 0) *cardShownAt = now;
    const bool settled = uploadSettled();
    if (!settled && now - *cardShownAt < exitAfter) return;
    driver->stop();
    // What the drive waited for, for the test that reads the program's error output.
    fprintf(stderr, "davuz test drive: exit pressed, upload %s\n", settled ? "settled" : "not settled");
    // The card as the examinee saw it, for a person to look at.
    const QString pictures = qEnvironmentVariable("HK_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) card.grab().save(QDir(pictures).filePath(QStringLiteral("davuz_endtoend_report_card.png")));
    card.Command3.click();
  });
  driver->start(5);
  return true;
}

}  // namespace davuz::testdrive
