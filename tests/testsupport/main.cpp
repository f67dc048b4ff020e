// One main for every test executable: a widget application under the offscreen platform,
// with a private user-settings folder and TMP folder so no test touches the real ones.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/sys/usersettings.h"
#include "testsupport/mountnamespace.h"

int main(int argc, char** argv) {
  // Before any thread starts: a process with threads cannot enter a user namespace.
  testsupport::enterMountNamespaceIfAsked();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  platform::sys::setUserSettingsFolder(home.filePath(QStringLiteral("config")));
  // Both private folders (TMP and the per-user fallback) are the test's own, mode 0700.
  for (const char* name : {"tmp", "run"}) {
    QDir().mkpath(home.filePath(QLatin1String(name)));
    QFile::setPermissions(home.filePath(QLatin1String(name)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  qputenv("TMP", home.filePath(QStringLiteral("tmp")).toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("run")).toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
