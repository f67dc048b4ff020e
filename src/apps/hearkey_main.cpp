// hearkey: the Chinese listening-typing and typing test. It starts in its entry window.
#include <QApplication>
#include <QDir>

#include "hearkey/entry/entrywindow.h"
#include "hearkey/entry/testdrive.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("hearkey"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  // Standard buttons and dialogs in the user's language, as the texts that name them.
  platform::sys::loadQtTranslations();
  // Names in records and settings without a folder are the program folder's.
  QDir::setCurrent(platform::fs::appPath());
  hearkey::entry::installTestDrive();

  輸入資料表面::setArguments(QCoreApplication::arguments().mid(1));
  platform::ui::formInstance<輸入資料表面>();
  if (platform::ui::programEnding()) return 0;
  return app.exec();
}
