#include "tallyboard/endtoend/drive/testdrive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "platform/sys/prompts.h"
#include "platform/ui/form.h"
#include "shared/windows/closing.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/windows/totalsscreen.h"
#include "tallyboard/windows/uploadwindow.h"
#include "testsupport/quitafterpaint.h"

namespace tallyboard::testdrive {

namespace {

// Shows every box as the program's own dialog and presses its first button, as the
// examinee would, so the program lives through a real dialog closing; what the box said
// goes to the error output.
class PressingFirstButton : public platform::sys::Prompter {
 public:
  int message(const QString& prompt, int style, const QString& title) override {
    std::fprintf(stderr, "BOX: %s\n", platform::sys::boxText(prompt).toUtf8().constData());
    std::fflush(stderr);
    QList<QPair<int, int>> answers;
    const std::unique_ptr<QMessageBox> box = platform::sys::makeMessageBox(prompt, style, title, &answers);
    const auto first = static_cast<QMessageBox::StandardButton>(answers.first().first);
    QTimer::singleShot(0, box.get(), [b = box.get(), first] { b->button(first)->click(); });
    box->exec();
    return answers.first().second;
  }
  std::optional<QString> input(const QString&, const QString&, const QString& defaultText) override {
    return defaultText;
  }
};

}  // namespace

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
  static PressingFirstButton prompter;
  platform::sys::setPrompter(&prompter);
  auto* driver = new QTimer(qApp);
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  auto sentAgain = std::make_shared<bool>(false);
  QObject::connect(driver, &QTimer::timeout, driver, [driver, since, limit, sentAgain] {
    using platform::ui::formInstance;
    using platform::ui::isFormLoaded;
    const bool loaded = isFormLoaded<Display>();
    const bool uploading = isFormLoaded<frmClient>() && formInstance<frmClient>().visible();
    // An upload the receiver refused leaves its window up with the send button free: it is
    // sent once more, as the proctor would.
    if (uploading && formInstance<frmClient>().Command1.enabled() && !*sentAgain) {
      *sentAgain = true;
      Module2::WriteErrorLog(QStringLiteral("test drive: upload sent again"));
      formInstance<frmClient>().Command1.click();
      return;
    }
    const bool settled = loaded && formInstance<Display>().delivered() && !uploading;
    if (!settled && since->elapsed() < limit) return;
    driver->stop();
    if (!settled) {
      // Stuck without the totals screen or in an upload: the run ends all the same.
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
