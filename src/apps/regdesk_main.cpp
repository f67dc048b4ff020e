// regdesk, regdesk2 and regdesk3: the registration launcher. One main for the three builds;
// REGDESK_BUILD says which rows the registration window shows.
#include <QApplication>

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/control.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#include "regdesk/build.h"
#include "regdesk/peripherywiring.h"
#include "regdesk/startwindows.h"
#include "regdesk/store.h"
#ifdef REGDESK_TEST_DRIVE
// Only the end-to-end tests' build of this main (regdesk_testdrive) drives itself.
#include "regdesk/testdrive/testdrive.h"
#endif

int main(int argc, char** argv) {
  // The font configuration is read while the application object is built.
  platform::ui::FontSetupAhead fonts;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  platform::sys::loadQtTranslations();
  platform::fs::setCurrentFolder(platform::fs::appPath());
  // A fault in window code is logged where support asks for it, and the launcher goes on.
  platform::ui::setUiFaultSink([](const QString& text) { regdesk::store::writeErrorLog(text); });
  regdesk::setBuild(static_cast<regdesk::Build>(REGDESK_BUILD));
  regdesk::installPeriphery();
#ifdef REGDESK_TEST_DRIVE
  regdesk::testdrive::installTestDrive();
#endif
  fonts.wait();
  platform::ui::formInstance<regdesk::frmSplash>().show();
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
