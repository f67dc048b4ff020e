// Fonts and texts of the download, countdown and help windows come from their form-text rows
// when they load.
#include "entryfixture.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/helpwindow.h"
#include "hearkey/entry/towait.h"

using namespace entry_test;
using platform::ui::formInstance;

namespace {

class WindowTextsTest : public EntryFixture {
 protected:
  // No help address: the help window's update check reaches no server.
  void SetUp() override { setUpProgram(QStringLiteral("979,x=\r\n")); }
};

TEST_F(WindowTextsTest, LoadSetsTheLocaleFontsAndTheTextsOfTheSettingsFile) {
  for (int key : {10600, 10900, 11011, 11012, 11013}) ASSERT_FALSE(text(key).isEmpty()) << key;
  auto& download = formInstance<FrmDownload3>();
  EXPECT_EQ(download.caption(), text(10600));
  auto& wait = formInstance<FrmToWait>();
  EXPECT_EQ(wait.caption(), Module3::GetAppTitle());  // the title replaces text 10900 at once
  auto& help = formInstance<Operation>();
  EXPECT_EQ(help.caption(), text(11011));
  EXPECT_EQ(help.Command1.caption(), text(11012));
  EXPECT_EQ(help.Check1.caption(), text(11013));
  // The test locale is C: the default character set replaces the design's Big5.
  const struct {
    const char* name;
    int charset;
  } fonts[] = {{"download window", download.font().charset()},
               {"countdown window", wait.font().charset()},
               {"help window", help.font().charset()},
               {"help close button", help.Command1.font().charset()},
               {"help update box", help.Check1.font().charset()}};
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.charset, 1);
  }
}

TEST_F(WindowTextsTest, MissingTextsReplaceTheDesignWordingWithEmptyText) {
  SystemIni::ResetStore();  // a settings file that supplies no UI texts
  EXPECT_EQ(formInstance<FrmDownload3>().caption(), QString());
  auto& help = formInstance<Operation>();
  EXPECT_EQ(help.caption(), QString());
  EXPECT_EQ(help.Command1.caption(), QString());
  EXPECT_EQ(help.Check1.caption(), QString());
}

}  // namespace
