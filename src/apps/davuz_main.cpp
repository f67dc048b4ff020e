// davuz: scores one hand-off record against its model text and writes the result files.
#include <QApplication>
#include <QStringList>

#include "davuz/engine/commandline.h"
#include "davuz/report/hiddenreport.h"
#include "davuz/report/uploadclient.h"
#include "davuz/windows/startwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#ifdef DAVUZ_TEST_DRIVE
// Only the end-to-end tests' build of this main (davuz_testdrive) drives itself.
#include "davuz/testdrive/testdrive.h"
#endif

int main(int argc, char** argv) {
  // The font configuration is read while the application object is built.
  platform::ui::FontSetupAhead fonts;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("davuz"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  // Standard buttons and dialogs in the user's language, as the texts that name them.
  platform::sys::loadQtTranslations();
  // Names in records and settings without a folder are the program folder's.
  platform::fs::setCurrentFolder(platform::fs::appPath());
#ifdef DAVUZ_TEST_DRIVE
  davuz::testdrive::installTestDrive();
#endif

  fonts.wait();
  Davuz::setCommandLine(QCoreApplication::arguments().mid(1).join(u' '));
  成績單::InstallAsReportHolder();
  Davuz::InstallUploadClient();
  using platform::ui::formInstance;

  formInstance<輸入資料>();
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
