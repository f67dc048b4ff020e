#pragma once
// A clean launcher store: the chosen build, empty slots, a throw-away program folder named
// like the program, a fixed clock and scripted message boxes.
#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

class LauncherStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { start(PowerIni::Build::Registration, QStringLiteral("regdesk")); }
  void TearDown() override {
    PowerIni::ResetPaths();
    platform::fs::setAppPath({});
    PowerIni::UseBuild(PowerIni::Build::Registration);
  }

  void start(PowerIni::Build build, const QString& program) {
    PowerIni::UseBuild(build);
    PowerIni::ResetPaths();
    platform::fs::setAppPath(folder.path());
    PowerIni::AppName(program);
  }

  // The error report file's lines (without the CR LF).
  QStringList logLines() const {
    QString text = folder.readCp950(QStringLiteral("JexError.Txt"));
    if (text.endsWith(QStringLiteral("\r\n"))) text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
  }

  testsupport::TempFolder folder;
  testsupport::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(12, 34, 56))};
  testsupport::ScriptedPrompter prompter;
};
