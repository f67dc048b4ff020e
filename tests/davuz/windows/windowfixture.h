#pragma once
// The scorer's program folder of the engine tests, with the run started through the
// start-up and run windows as the program starts it.
#include "davuz/engine/davuz_run_fixture.h"
#include "davuz/report/reportcard.h"
#include "davuz/windows/runwindow.h"
#include "davuz/windows/startwindow.h"
#include "platform/sys/filepicker.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/credits.h"

namespace davuz_run_test {

class WindowRunFixture : public RunFixture {
 public:
  int ended = 0;

  void SetUp() override {
    platform::ui::setScreenSizeForTests(19200, 14400);
    RunFixture::SetUp();
    platform::ui::setEndProgramHook([this](int) { ++ended; });
  }

  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    platform::sys::setFilePicker({});
    RunFixture::TearDown();
    platform::ui::setScreenSizeForTests(0, 0);
  }

  // The test program's start of the scorer: "<record>,<return program>".
  void startWith(const QString& record) {
    Davuz::setCommandLine(record + u',' + dir.path() + QStringLiteral("hearkey"));
    platform::ui::formInstance<輸入資料>();
  }

  Form3* runWindow() {
    return platform::ui::isFormLoaded<Form3>() ? &platform::ui::formInstance<Form3>() : nullptr;
  }

  // The run window has handed over: the report card stands and the program goes on.
  void expectReportCard() {
    EXPECT_EQ(0, ended);
    EXPECT_FALSE(platform::ui::isFormLoaded<Form3>());
    ASSERT_TRUE(platform::ui::isFormLoaded<SeeDavuz2>());
    EXPECT_TRUE(platform::ui::formInstance<SeeDavuz2>().visible());
  }

  // 250 ms ticks of the run window.
  void ticks(int n) { clock.advance(250LL * n); }
};

}  // namespace davuz_run_test
