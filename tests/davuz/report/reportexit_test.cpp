// Which deliveries the scorer makes, by the save-target modes of the record it scored.
#include <gtest/gtest.h>

#include "davuz/report/reportexit.h"
#include "shared/settings/systemini.h"

namespace davuz_report_test {
namespace {

class DeliveryModes : public ::testing::Test {
 protected:
  void SetUp() override { SystemIni::ResetStore(); }
  void TearDown() override { SystemIni::ResetStore(); }
};

TEST_F(DeliveryModes, AFractionalModeCountsAsTheWholeModeItRoundsTo) {
  // The test program and the totals program round the mode; the scorer must deliver to the
  // same destinations they show and deliver to.
  struct Case {
    const char* name;
    const char* disk;     // key 291
    const char* folder;   // key 292
    const char* network;  // key 293
    bool removable, delivery, upload;
  } cases[] = {
      {"whole modes", "3", "1,D:\\Share", "13,host", true, true, true},
      {"above the half rounds up to a chosen mode", "2.6", "2.6,D:\\Share", "10.6,host", true, true, true},
      {"a half rounds to the even mode", "1.5", "1.5,D:\\Share", "12.5,host", false, false, false},
      {"below the half stays", "4.4", "0.4,D:\\Share", "0.4,host", false, false, false},
      {"just under one", "0.6", "0.6,D:\\Share", "0.6,host", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SystemIni::AutoSetTing(SystemIni::Key::SystemAttributes, QString::fromUtf8(c.disk));
    SystemIni::AutoSetTing(SystemIni::Key::PathValues, QString::fromUtf8(c.folder));
    SystemIni::AutoSetTing(SystemIni::Key::NetworkValues, QString::fromUtf8(c.network));
    EXPECT_EQ(c.removable, Module7::RemovableSaveOn());
    EXPECT_EQ(c.delivery, Module7::FolderDeliveryOn());
    EXPECT_EQ(c.upload, Module7::UploadOn());
  }
}

}  // namespace
}  // namespace davuz_report_test
