// keytest: the English typing test. It starts in its typing window, which shows the entry
// window for each run.
#include <QApplication>

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/exitflow.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/typing/runhandoff.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#ifdef KEYTEST_TEST_DRIVE
// Only the end-to-end tests' build of this main (keytest_testdrive) drives itself.
#include "keytest/endtoend/drive/testdrive.h"
#endif

int main(int argc, char** argv) {
  // The font configuration is read while the application object is built.
  platform::ui::FontSetupAhead fonts;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("keytest"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  platform::sys::loadQtTranslations();
  platform::fs::setCurrentFolder(platform::fs::appPath());
  fonts.wait();
  PowerIni::UseBuild(PowerIni::Build::KeyTest);
  PowerIni::LoadSettingsFile(0);
  keytest::frmInput::install();
  keytest::installSessionEnd();
  keytest::frmMain::scoreRun = keytest::scoreAndHandOn;
  keytest::installAfterRun();
#ifdef KEYTEST_TEST_DRIVE
  keytest::testdrive::installTestDrive();
#endif
  auto& typing = platform::ui::formInstance<keytest::frmMain>();
  typing.programStart(QCoreApplication::arguments().mid(1));
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
