#pragma once
// The launcher's windows with the built-in defaults, a program folder, a per-user store and
// a TMP folder of the test's own, the fake clock, scripted boxes, set-up input methods and a
// record of the programs the launch would start.
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include "launcher/settings/powerini.h"
#include "launcher/settings/launcherroutines.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/usersettings.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "regdesk/build.h"
#include "regdesk/launch.h"
#include "regdesk/requestclient.h"
#include "testsupport/fakeclock.h"
#include "testsupport/fakeinputmethods.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace regdesk_test {

class RegdeskFixture : public ::testing::Test {
 public:
  testsupport::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(12, 34, 56))};
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeInputMethods inputMethods;
  testsupport::TempFolder dir;
  QList<QStringList> started;  // program, then its arguments
  platform::sys::ProcessHooks hooks;
  int ended = 0;

  void SetUp() override {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    platform::sys::setUserSettingsFolder(dir.path() + QStringLiteral("config"));
    platform::ui::setEndProgramHook([this](int) { ++ended; });
    hooks.start = [this](const QString& program, const QStringList& args) {
      started << (QStringList{program} + args);
      return true;
    };
    platform::sys::setProcessHooks(&hooks);
    PowerIni::UseBuild(PowerIni::Build::Registration);
    PowerIni::ResetPaths();
    PowerIni::AppPath(dir.path());
    PowerIni::SetDefaultSettings();
    inputMethods.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("新酷音"))}, 0);
  }
  void TearDown() override {
    ticker.stop();
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    platform::sys::setProcessHooks(nullptr);
    regdesk::setBuild(regdesk::Build::Regdesk);
    platform::fs::setAppPath(QString());
    PowerIni::ResetPaths();
    platform::ui::setScreenSizeForTests(0, 0);
    EXPECT_EQ(0, prompter.unanswered());
  }

  static void set(int key, const QString& value) { PowerIni::AutoSetTing(static_cast<std::int16_t>(key), value); }
  static QString record(const char* name) {
    return platform::sys::getUserSetting(regdesk::kRecordApp, regdesk::kRecordSection, QString::fromLatin1(name));
  }
  static void remember(const char* name, const QString& value) {
    platform::sys::saveUserSetting(regdesk::kRecordApp, regdesk::kRecordSection, QString::fromLatin1(name), value);
  }
  // Real time for socket events, no clock time.
  static bool settle(const std::function<bool()>& done, int ms = 3000) { return testsupport::waitFor(done, ms); }
  static void drain() { testsupport::waitFor([] { return false; }, 30); }

  // The request window waits for its ticks inside a modal show: the clock moves on whenever
  // the window is up. A window still up long after every time limit of its exchange would
  // hold the show for ever, so the ticker then cancels it and fails the test.
  QTimer ticker;
  static constexpr int kAskingTickLimit = 200;
  void tickWhileAsking() {
    ticker.disconnect();
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [this, ticks = 0]() mutable {
      if (!platform::ui::isFormLoaded<regdesk::frmClient>()) return;
      regdesk::frmClient& window = platform::ui::formInstance<regdesk::frmClient>();
      if (!window.visible()) return;
      if (++ticks > kAskingTickLimit) {
        ADD_FAILURE() << "the request window was still up after " << kAskingTickLimit << " ticks";
        window.Command2_Click();
        return;
      }
      clock.advance(1000);
    });
    ticker.start();
  }
};

}  // namespace regdesk_test
