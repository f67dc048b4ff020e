// The destination set-up window: its measured layout, the one tick per arming, and its
// folder and receiver tests against the stored destinations.
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/ui/screen.h"
#include "regdesk/periphery/setupform.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace platform::ui;

// Every test starts from a reset settings store with default settings, the application path
// pointed at a fresh temporary folder, and a 12000 by 9000 test screen. The destructor puts back
// the static probe port and the path-entry hook, which a test may replace.
class SetupForm : public ::testing::Test {
 protected:
  SetupForm() {
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    PowerIni::ResetPaths();
    PowerIni::AppPath(folder.path());
    setScreenSizeForTests(12000, 9000);
  }
  // Forms are reset first, so the cached Form1 goes away before the hooks and screen size it was
  // built with are cleared.
  ~SetupForm() override {
    resetForms();
    Periphery::setPathEntry({});
    Form1::probePort = 5566;
    setScreenSizeForTests(0, 0);
    PowerIni::ResetPaths();
    PowerIni::ResetStore();
  }
  testsupport::TempFolder folder;
  testsupport::FakeClock clock;
};

TEST_F(SetupForm, TestsTheStoredFolderAndReceiverOnOneTickPerArming) {
  testsupport::TcpPeer receiver;
  receiver.expect(4).send("Complete");
  Form1::probePort = receiver.port();
  // Replaces the entry dialog: mode 2 gets the temporary folder and any other mode gets the
  // receiver's host, so the clicks below never block.
  Periphery::setPathEntry([&](int mode, const QString&, Form*) -> std::optional<QString> {
    return mode == 2 ? folder.path() : receiver.host();
  });
  Form1& f = formInstance<Form1>();

  // The frame is measured on the widest box caption.
  const QFontMetrics m(f.font().toQFont());
  int w = 0;
  // w is the widest of the four box captions' advances, multiplied by 15. For example, a widest
  // caption of 80 gives w = 1200, so the frame is 2500 wide, cmdShare sits at 1700, lblok[3] at
  // 2100, and the box is 1900 wide.
  for (int i = 0; i < 4; ++i) w = std::max(w, m.horizontalAdvance(f.chkSave[i].caption()) * 15);
  EXPECT_EQ(w + 1300, f.Frame1.width());
  EXPECT_EQ(w + 500, f.cmdShare.left());
  EXPECT_EQ(w + 900, f.lblok[3].left());
  EXPECT_EQ(w + 700, f.chkSave[0].width());

  // The tick a second after loading only hides the marks.
  clock.advance(1000);
  // One tick switches the timer off again, so every later check needs a fresh arming.
  EXPECT_FALSE(f.Timer1.enabled());
  EXPECT_FALSE(f.lblok[0].visible());

  f.chkSave[1].setValue(1);
  f.chkSave_Click(1);
  EXPECT_TRUE(f.cmdShare.enabled());
  // Nothing is stored yet, so this tick reports the path as unusable.
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("指定路徑無法使用"), f.txtMsg.caption());  // nothing stored yet
  f.cmdShare_Click();
  // Storing the folder does not re-arm the timer, so the box is clicked again to get the next
  // tick.
  f.chkSave_Click(1);
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("指定路徑連線正常"), f.txtMsg.caption());
  EXPECT_TRUE(f.lblok[1].visible());

  f.chkSave[2].setValue(1);
  f.chkSave_Click(2);
  f.cmdAddress_Click();
  // The receiver test starts on the tick but finishes asynchronously, so the test waits for IPSave
  // before checking the reply.
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("正在連線127.0.0.1"), f.txtMsg.caption());
  ASSERT_TRUE(testsupport::waitFor([&] { return f.IPSave; }));
  EXPECT_EQ(QByteArray("Test"), receiver.received(0));
  EXPECT_EQ(QStringLiteral("TCP/IP正常連線"), f.txtMsg.caption());
  EXPECT_TRUE(f.lblok[2].visible());

  f.UpDown1.setValue(5);
  // The spinner value is written zero-padded to two digits.
  f.UpDown1_Change();
  EXPECT_EQ(QStringLiteral("05"), f.Text1.text());
  f.show();
  testsupport::saveScreenshot(f, QStringLiteral("setup.png"));
}

}  // namespace
