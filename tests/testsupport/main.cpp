// One main for every test executable: a widget application under the offscreen platform,
// with a private user-settings folder and TMP folder so no test touches the real ones.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/sys/usersettings.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir home;
  platform::sys::setUserSettingsFolder(home.filePath(QStringLiteral("config")));
  qputenv("TMP", home.filePath(QStringLiteral("tmp")).toLocal8Bit());
  QDir().mkpath(home.filePath(QStringLiteral("tmp")));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
