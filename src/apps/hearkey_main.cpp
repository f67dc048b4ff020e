// hearkey: the Chinese listening-typing and typing test. It starts in its entry window.
#include <QApplication>

#include "hearkey/entry/entrywindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#include "shared/settings/errorlog.h"
#ifdef HEARKEY_TEST_DRIVE
// Only the end-to-end tests' build of this main (hearkey_testdrive) drives itself.
#include "hearkey/testdrive/testdrive.h"
#endif

int main(int argc, char** argv) {
  // The font configuration is read while the application object is built.
  platform::ui::FontSetupAhead fonts;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("hearkey"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  // Standard buttons and dialogs in the user's language, as the texts that name them.
  platform::sys::loadQtTranslations();
  // Names in records and settings without a folder are the program folder's.
  platform::fs::setCurrentFolder(platform::fs::appPath());
  // A fault in window code is logged where support asks for it, and the test goes on.
  platform::ui::setUiFaultSink([](const QString& text) { (void)Module3::WriteErrorLog(text); });
#ifdef HEARKEY_TEST_DRIVE
  hearkey::testdrive::installTestDrive();
#endif

  fonts.wait();
  輸入資料表面::setArguments(QCoreApplication::arguments().mid(1));
  platform::ui::formInstance<輸入資料表面>();
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
