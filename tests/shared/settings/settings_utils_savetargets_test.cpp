// The save-target mode of the three score destinations and the modes that choose them.
#include <gtest/gtest.h>

#include <limits>

#include "settings_core_fixture.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/systemini.h"

namespace {

// Only the text before the first comma counts. It is read as a number and rounded half to even:
// 2.6 gives 3, 4.5 gives 4 and 0.5 gives 0. Blanks around the number are allowed, while text that
// is no number, an empty field or an empty string gives 0.
TEST(SaveTargetModeTest, FieldZeroRoundedToAWholeMode) {
  struct Case {
    const char* name;
    const char* value;
    int mode;
  } cases[] = {
      {"mode alone (key 291)", "3", 3},
      {"mode and folder", "1,D:\\Share", 1},
      {"launcher mode and host", "13,10.0.0.9", 13},
      {"a fraction above the half rounds up", "2.6,/s", 3},
      {"a half goes to the even mode", "4.5,/s", 4},
      {"a half below one goes to zero", "0.5,/s", 0},
      {"just under a whole mode", "10.6,h", 11},
      {"blanks around the number", " 5 ,h", 5},
      {"no number", "abc,5", 0},
      {"empty field 0", ",5", 0},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mode, Module3::SaveTargetMode(QString::fromUtf8(c.value)));
  }
  // A number no int holds is no mode at all, whichever way it points.
  EXPECT_FALSE(Module3::SaveTargetChosen(Module3::SaveTargetMode(QStringLiteral("1e300,h"))));
  EXPECT_FALSE(Module3::UploadChosen(Module3::SaveTargetMode(QStringLiteral("-1e300,h"))));
}

// SaveTargetChosen holds only for 1, 3 and 5, and UploadChosen also for 11, 13 and 15. Even modes,
// -1 and both int limits choose nothing.
TEST(SaveTargetModeTest, OddModesChooseTheDestination) {
  for (int mode = -1; mode <= 16; ++mode) {
    SCOPED_TRACE(mode);
    EXPECT_EQ(mode == 1 || mode == 3 || mode == 5, Module3::SaveTargetChosen(mode));
    EXPECT_EQ(mode == 1 || mode == 3 || mode == 5 || mode == 11 || mode == 13 || mode == 15,
              Module3::UploadChosen(mode));
  }
  EXPECT_FALSE(Module3::UploadChosen(std::numeric_limits<int>::min()));
  EXPECT_FALSE(Module3::UploadChosen(std::numeric_limits<int>::max()));
}

using SaveTargetKeyTest = SettingsCoreTest;

// The overload taking a key reads the text last set for that key and rounds its field 0 the same
// way, so "2.6,D:\Share" gives 3.
TEST_F(SaveTargetKeyTest, ReadsTheKeysCurrentText) {
  SystemIni::AutoSetTing(SystemIni::Key::SystemAttributes, QStringLiteral("5"));
  SystemIni::AutoSetTing(SystemIni::Key::PathValues, QStringLiteral("2.6,D:\\Share"));
  SystemIni::AutoSetTing(SystemIni::Key::NetworkValues, QStringLiteral("11,host"));
  EXPECT_EQ(5, Module3::SaveTargetMode(SystemIni::Key::SystemAttributes));
  EXPECT_EQ(3, Module3::SaveTargetMode(SystemIni::Key::PathValues));
  EXPECT_EQ(11, Module3::SaveTargetMode(SystemIni::Key::NetworkValues));
}

}  // namespace
