#pragma once
// A clean program start for the settings tests: empty store, options at their start
// values, a throw-away program folder, a fixed clock and scripted message boxes.
#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

class SettingsCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemIni::ResetStore();
    Module3::ResetOptions();
    platform::fs::setAppPath(folder.path());
  }
  void TearDown() override {
    platform::fs::setAppPath({});
    SystemIni::ResetStore();
    Module3::ResetOptions();
  }

  testsupport::TempFolder folder;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
};
