/*
 * Gives each typing test a settings store and program folder in a fresh temporary folder, a fixed
 * screen size, and hooks that count beeps and program ends instead of acting on them. SetUp
 * installs these in order, and TearDown closes all forms before removing the hooks and paths. It
 * finishes by requiring the prompter to have no unanswered entries. Tests that need the shipped
 * texts call loadShippedSettings. The set helper writes one setting by number, and typeKeys sends
 * text to a widget as key presses.
 */
#pragma once
// The English test's store on its built-in defaults, a program folder of the test's own,
// the fake clock, scripted boxes, fake input methods and counted beeps.
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "testsupport/fakeclock.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace keytest_test {

class KeytestFixture : public ::testing::Test {
 protected:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  testsupport::FakeInputMethods ims;
  platform::sys::ProcessHooks hooks;
  int beeps = 0;
  // Counts calls to the end-program hook so a test can see the program ending without it exiting.
  int ended = 0;

  void SetUp() override {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    PowerIni::ResetPaths();
    PowerIni::AppPath(dir.path());
    PowerIni::UseBuild(PowerIni::Build::KeyTest);
    PowerIni::SetDefaultSettings();
    hooks.beep = [this] { ++beeps; };
    platform::sys::setProcessHooks(&hooks);
    platform::ui::setEndProgramHook([this](int) { ++ended; });
  }

  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    platform::sys::setProcessHooks(nullptr);
    platform::fs::setAppPath(QString());
    PowerIni::ResetPaths();
    platform::ui::setScreenSizeForTests(0, 0);
    // Every test must leave the prompter with no unanswered entries.
    EXPECT_EQ(0, prompter.unanswered());
  }

  // The shipped settings file, read as the program reads its own.
  void loadShippedSettings() {
    QFile::copy(QStringLiteral(HK_DIST_DIR "/keytest.Ini"), dir.file(QStringLiteral("keytest.Ini")));
    PowerIni::AppName(QStringLiteral("keytest"));
    PowerIni::LoadSettingsFile(0);
  }

  // Narrows the key to the 16-bit number the settings call takes.
  static void set(int key, const QString& value) { PowerIni::AutoSetTing(static_cast<std::int16_t>(key), value); }

  static void typeKeys(QWidget* w, const QString& text) {
    for (QChar c : text) {
      // A newline goes in as a Return key press. Every other character is sent on its own through
      // keyClicks.
      if (c == u'\n') QTest::keyClick(w, Qt::Key_Return);
      else QTest::keyClicks(w, QString(c));
    }
  }
};

}  // namespace keytest_test
