// tallyboard: the totals of an examinee's tests, shown, saved and delivered.
#include <QApplication>
#include <QStringList>

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/singleinstance.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"
#ifdef TALLYBOARD_TEST_DRIVE
// Only the end-to-end tests' build of this main (tallyboard_testdrive) drives itself.
#include "tallyboard/endtoend/drive/testdrive.h"
#endif

int main(int argc, char** argv) {
  // The font configuration is read while the application object is built.
  platform::ui::FontSetupAhead fonts;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tallyboard"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  platform::sys::loadQtTranslations();
  // Names in records and settings without a folder are the program folder's.
  platform::fs::setCurrentFolder(platform::fs::appPath());

#ifdef TALLYBOARD_TEST_DRIVE
  tallyboard::testdrive::installTestDrive();
#endif

  fonts.wait();
  tallyboard::InstanceLock lock;
  const auto held = lock.acquire();
  if (held == tallyboard::InstanceLock::State::OtherRunning) return 0;
  // Without a private folder there is nowhere safe to hold the lock; the totals still run.
  if (held == tallyboard::InstanceLock::State::NoPrivateFolder) tallyboard::Module2::WriteErrorLog(lock.error());
  // Alone now: no viewer of another instance still reads a copy left in there.
  if (held == tallyboard::InstanceLock::State::Held) tallyboard::RemoveViewerCopies();

  tallyboard::setCommandLine(QCoreApplication::arguments().mid(1).join(u' '));
  auto& totals = platform::ui::formInstance<tallyboard::Display>();
  if (platform::ui::programEnding()) return 0;
  if (!totals.browserInstead()) totals.show();
  return app.exec();
}
