#include "tallyboard/endtoend/drive/testdrive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/ui/form.h"
#include "shared/windows/closing.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/windows/totalsscreen.h"
#include "tallyboard/windows/uploadwindow.h"
#include "testsupport/quitafterpaint.h"

namespace tallyboard::testdrive {

bool installTestDrive() {
  if (qEnvironmentVariableIsSet("TALLYBOARD_TEST_QUIT_AFTER_PAINT")) {
    testsupport::QuitAfterPaint::install(
        []() -> QWidget* {
          using platform::ui::formInstance;
          return platform::ui::isFormLoaded<Display>() ? &formInstance<Display>() : nullptr;
        },
        QStringLiteral("tallyboard-first-window.png"));
    return true;
  }
  if (!qEnvironmentVariableIsSet("TALLYBOARD_TEST_EXIT_AFTER")) return false;
  const qint64 limit = qEnvironmentVariableIntValue("TALLYBOARD_TEST_EXIT_AFTER");
  auto* driver = new QTimer(qApp);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  QObject::connect(driver, &QTimer::timeout, driver, [driver, since, limit] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    const bool loaded = isFormLoaded<Display>();
    const bool uploading = isFormLoaded<frmClient>() && formInstance<frmClient>().visible();
    const bool settled = loaded && formInstance<Display>().delivered() && !uploading;
    if (!settled && since->elapsed() < limit) return;
    driver->stop();
    if (!settled) {
      // Stuck before the totals screen (a box nobody answers, say): the run ends all the same.
      Module2::WriteErrorLog(QStringLiteral("test drive: exit, time is up"));
      platform::ui::endProgram(1);
      return;
    }
    Module2::WriteErrorLog(QStringLiteral("test drive: exit, deliveries done"));
    formInstance<Display>().Command1.click();
    formInstance<FrmEnd>().Command1.click();
  });
  driver->start(20);
  return true;
}

}  // namespace tallyboard::testdrive
