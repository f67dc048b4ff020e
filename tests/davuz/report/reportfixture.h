#pragma once
// A program folder with a settings file of given lines only, so each window text and
// option a test looks at comes from the test.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "davuz/engine/scoringrun.h"
#include "davuz/report/formtexts.h"
#include "davuz/report/hiddenreport.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace davuz_report_test {

inline QByteArray cp950Lines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += platform::text::toCp950(l) + "\r\n";
  return out;
}

// The shipped settings file with `extra` lines after it.
inline QByteArray shippedSettings(const QList<QPair<QString, QString>>& extra) {
  QFile f(QStringLiteral(HK_DIST_DIR "/hearkey.Ini"));
  if (!f.open(QIODevice::ReadOnly)) return {};
  QByteArray ini = f.readAll();
  for (const auto& [k, v] : extra) ini += platform::text::toCp950(k + QStringLiteral(",x=") + v) + "\r\n";
  return ini;
}

class ReportFixture : public ::testing::Test {
 public:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;

  void SetUp() override {
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    platform::ui::setEndProgramHook([](int) {});
    Module7::ResetRun();
  }
  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    Module7::SetReportSink({});
    platform::fs::setAppPath(QString());
    platform::ui::setScreenSizeForTests(0, 0);
    EXPECT_EQ(0, prompter.unanswered());
  }

  // Only these settings lines, on top of the built-in defaults.
  void settings(const QList<QPair<QString, QString>>& lines) {
    QString ini;
    for (const auto& [k, v] : lines) ini += k + QStringLiteral(",x=") + v + QStringLiteral("\r\n");
    dir.writeCp950(QStringLiteral("hearkey.Ini"), ini);
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::OptReturnProgram(dir.path() + QStringLiteral("hearkey"));
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
  }
};

}  // namespace davuz_report_test
