// The backdrop, the background owner, the credits window, the closing window and the
// printing notice: their places in twips, their texts from the settings file, and their few
// handlers.
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "platform/ui/screen.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/closing.h"
#include "shared/windows/credits.h"
#include "shared/windows/printingnotice.h"
#include "testsupport/fakeclock.h"
#include "testsupport/tempfolder.h"

using namespace platform::ui;

namespace {

class SmallWindowsTest : public ::testing::Test {
 protected:
  // Each test starts with an empty settings store, the temporary folder as the program folder, and
  // a screen of 12000 x 9000 twips.
  SmallWindowsTest() {
    SystemIni::ResetStore();
    platform::fs::setAppPath(folder.path());
    setScreenSizeForTests(12000, 9000);
  }
  // Forms are unloaded before the screen size and program folder are cleared, and the end-program
  // hook is dropped so that a hook set in one test does not reach the next.
  ~SmallWindowsTest() override {
    resetForms();
    setScreenSizeForTests(0, 0);
    platform::fs::setAppPath({});
    SystemIni::ResetStore();
    setEndProgramHook({});
  }
  // A picture of w x h pixels in the program folder.
  void picture(const QString& name, int w, int h) {
    // The folder is made first so that names such as pics/bottom.png can be saved; a failed save
    // stops only this helper, not the test.
    QDir().mkpath(QFileInfo(folder.file(name)).path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    ASSERT_TRUE(img.save(folder.file(name), "PNG"));
  }
  // The left, top, width and height are gathered into one QRect so that a whole placement is
  // compared in a single check.
  static QRect place(const Control& c) { return {c.left(), c.top(), c.width(), c.height()}; }

  testsupport::TempFolder folder;
  testsupport::FakeClock clock;
};

TEST_F(SmallWindowsTest, BackdropWithoutPicturesStillPlacesItsImages) {
  struct Case {
    const char* name;
    int w, h;
    QRect image1, image2, image3;
  } cases[] = {
      {"800 x 600", 12000, 9000, QRect(2340, 1, 7320, 1140), QRect(1, 4095, 4320, 4905),
       QRect(4320, 4095, 7680, 4905)},
      {"1280 x 1024", 19200, 15360, QRect(5940, 1, 7320, 1140), QRect(1, 10455, 11520, 4905),
       QRect(11520, 10455, 7680, 4905)},
  };
  // For example, at 12000 wide Image1 is centred at (12000 - 7320) / 2 = 2340. Image2 and Image3
  // sit at top 9000 - 4905 = 4095, and Image3 starts at 12000 - 7680 = 4320, which is also
  // Image2's width. At 19200 x 15360 the same rules give 5940, 10455 and 11520.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setScreenSizeForTests(c.w, c.h);
    auto& b = formInstance<全螢幕黑景>();
    EXPECT_EQ(QColor(59, 110, 165), b.backColor());
    EXPECT_EQ(c.image1, place(b.Image1));
    EXPECT_EQ(c.image2, place(b.Image2));
    EXPECT_EQ(c.image3, place(b.Image3));
    EXPECT_FALSE(b.Image1.hasPicture());
    b.show();
    EXPECT_EQ(QRect(0, 0, c.w, c.h), QRect(b.left(), b.top(), b.scaleWidth(), b.scaleHeight()));
    // The backdrop is unloaded after each case so that the next formInstance builds it against the
    // new screen size.
    resetForms();
  }
}

TEST_F(SmallWindowsTest, BackdropPicturesKeepTheirSizeButFollowTheBottomBand) {
  picture(QStringLiteral("top.png"), 300, 50);             // 4500 x 750 twips
  picture(QStringLiteral("pics/bottom.png"), 100, 100);    // stretched into 7680 x 4905
  picture(QStringLiteral("corner.png"), 200, 100);         // 3000 x 1500 twips
  SystemIni::AutoSetTing(772, QStringLiteral("top.png"));
  // The key names the file with a backslash and different letter case from the file on disk, and
  // the picture still loads.
  SystemIni::AutoSetTing(773, QStringLiteral("PICS\\Bottom.PNG"));
  SystemIni::AutoSetTing(774, QStringLiteral("corner.png"));
  auto& b = formInstance<全螢幕黑景>();
  EXPECT_TRUE(b.Image1.hasPicture());
  EXPECT_TRUE(b.Image2.hasPicture());
  EXPECT_TRUE(b.Image3.hasPicture());
  // Image1 keeps its picture's 4500 x 750 and is centred at 6000 - 2250. Image3 keeps its
  // picture's size at the band's corner, and Image2 keeps its band rectangle whatever size its
  // picture is.
  EXPECT_EQ(QRect(6000 - 2250, 1, 4500, 750), place(b.Image1));
  EXPECT_EQ(QRect(4320, 4095, 3000, 1500), place(b.Image3));
  EXPECT_EQ(QRect(1, 4095, 4320, 4905), place(b.Image2));
}

TEST_F(SmallWindowsTest, BackdropComesUpWhenAPictureIsMissing) {
  picture(QStringLiteral("broken.png"), 1, 1);
  // Cutting the file to 10 bytes leaves a file that exists but can no longer be read as a picture.
  QFile::resize(folder.file(QStringLiteral("broken.png")), 10);  // no longer a picture
  SystemIni::AutoSetTing(772, QStringLiteral("nothere.png"));
  SystemIni::AutoSetTing(774, QStringLiteral("broken.png"));
  auto& b = formInstance<全螢幕黑景>();
  b.show();
  EXPECT_TRUE(b.visible());
  EXPECT_FALSE(b.Image1.hasPicture());
  EXPECT_FALSE(b.Image3.hasPicture());
  // With no usable picture, Image1 keeps the default place it has on a bare 12000-wide screen.
  EXPECT_EQ(QRect(2340, 1, 7320, 1140), place(b.Image1));
}

TEST_F(SmallWindowsTest, BackgroundOwnerIsLoadedButNeverShown) {
  auto& owner = formInstance<背景>();
  EXPECT_FALSE(owner.visible());
  EXPECT_EQ(QColor(192, 192, 255), owner.backColor());
  EXPECT_EQ(BorderStyle::None, owner.borderStyle());
  EXPECT_EQ(9600, owner.scaleWidth());
  EXPECT_EQ(7200, owner.scaleHeight());
}

TEST_F(SmallWindowsTest, CreditsTakeTheirTextsAndRewriteTheNumbersOnActivation) {
  // The shipped settings file is loaded before the window is built, because the window takes its
  // texts when it loads.
  ASSERT_TRUE(Module3::LoadSettingsFile(QStringLiteral(HK_DIST_DIR "/hearkey.Ini")));
  auto& c = formInstance<我是誰>();
  EXPECT_EQ(QStringLiteral("關於本系統"), c.caption());
  EXPECT_EQ(QStringLiteral("本系統由考場資訊小組維護"), c.Label1.caption());
  EXPECT_EQ(QStringLiteral("中文聽打與看打測驗系統"), c.Label2.caption());
  EXPECT_EQ(QStringLiteral("未經授權請勿複製或散布"), c.Label5.caption());
  EXPECT_EQ(QStringLiteral("Exit"), c.Command1.caption());
  EXPECT_FALSE(c.Label1.visible());
  EXPECT_EQ(6915, c.scaleWidth());
  EXPECT_EQ(2625, c.scaleHeight());
  EXPECT_EQ(QRect(5280, 960, 855, 375), place(c.Text1));
  EXPECT_EQ(QRect(6240, 960, 615, 375), place(c.Text2));

  // Showing the window rewrites Text1 and Text2, so the 240 and 60 come from activation, not from
  // loading.
  c.show();
  EXPECT_EQ(QStringLiteral("240"), c.Text1.text());
  EXPECT_EQ(QStringLiteral("60"), c.Text2.text());
  // Text1 is overwritten, then the button hides the window without unloading it, and the next
  // showing writes 240 again.
  c.Text1.setText(QStringLiteral("1"));
  c.Command1.click();
  EXPECT_FALSE(c.visible());
  EXPECT_TRUE(isFormLoaded<我是誰>());
  c.show();
  EXPECT_EQ(QStringLiteral("240"), c.Text1.text());
}

// Without a settings file, the caption and all five labels are empty rather than showing the
// wording from the window's design.
TEST_F(SmallWindowsTest, CreditsWithoutSettingsTextsShowNoDesignWording) {
  auto& c = formInstance<我是誰>();
  EXPECT_EQ(QString(), c.caption());
  for (Label* l : {&c.Label1, &c.Label2, &c.Label3, &c.Label4, &c.Label5}) EXPECT_EQ(QString(), l->caption());
}

// F11 on the button shows Label1 and a second F11 hides it; the F12 pressed in between leaves it
// as it was.
TEST_F(SmallWindowsTest, F11OnTheCreditsButtonTogglesTheHiddenLine) {
  auto& c = formInstance<我是誰>();
  c.show();
  QTest::keyClick(c.Command1.widget(), Qt::Key_F11);
  EXPECT_TRUE(c.Label1.visible());
  QTest::keyClick(c.Command1.widget(), Qt::Key_F12);
  EXPECT_TRUE(c.Label1.visible());
  QTest::keyClick(c.Command1.widget(), Qt::Key_F11);
  EXPECT_FALSE(c.Label1.visible());
}

// The window is unloaded after each locale so that its fonts are chosen again: Label2 is 16 under
// ja_JP and 14 under zh_TW, and Label3 stays 9 in both.
TEST_F(SmallWindowsTest, CreditsTitleGrowsOnlyOnJapaneseSystems) {
  const QByteArray saved = qgetenv("LC_ALL");
  for (auto [locale, size] : {std::pair{"ja_JP.UTF-8", 16.0}, std::pair{"zh_TW.UTF-8", 14.0}}) {
    SCOPED_TRACE(locale);
    qputenv("LC_ALL", locale);
    auto& c = formInstance<我是誰>();
    EXPECT_EQ(size, c.Label2.font().size());
    EXPECT_EQ(9, c.Label3.font().size());
    resetForms();
  }
  qputenv("LC_ALL", saved);
}

TEST_F(SmallWindowsTest, ClosingWindowLayoutTextsAndEnd) {
  int ended = -1;
  // The hook receives the exit code instead of ending the test process; the -1 shows whether it
  // was called at all.
  setEndProgramHook([&](int code) { ended = code; });
  auto& e = formInstance<FrmEnd>();
  // No texts in the settings: empty caption, label and button, and the button still ends.
  EXPECT_EQ(QString(), e.caption());
  EXPECT_EQ(QString(), e.Label1.caption());
  EXPECT_EQ(QString(), e.Command1.caption());
  EXPECT_EQ(3915, e.scaleWidth());
  EXPECT_EQ(1710, e.scaleHeight());
  EXPECT_EQ(QRect(807, 120, 2385, 660), place(e.Image1));
  EXPECT_EQ(QRect(1050, 915, 1995, 225), place(e.Label1));
  EXPECT_EQ(QRect(1530, 1245, 1000, 360), place(e.Command1));
  e.show();
  // The window is centred on the 12000 x 9000 screen by half of the space left over on each axis.
  EXPECT_EQ((12000 - e.width()) / 2, e.left());
  EXPECT_EQ((9000 - e.height()) / 2, e.top());
  e.Command1.click();
  EXPECT_EQ(0, ended);
  // Its close box ends the program as well: nothing is left running behind the backdrop.
  ended = -1;
  e.close();
  EXPECT_EQ(0, ended);

  // After the window is unloaded and the shipped settings are loaded, a new instance picks up its
  // texts from the file.
  resetForms();
  ASSERT_TRUE(Module3::LoadSettingsFile(QStringLiteral(HK_DIST_DIR "/hearkey.Ini")));
  auto& texts = formInstance<FrmEnd>();
  EXPECT_EQ(QStringLiteral("測驗完成"), texts.caption());
  EXPECT_EQ(QStringLiteral("感謝您的參加。"), texts.Label1.caption());
  EXPECT_EQ(QStringLiteral("確定"), texts.Command1.caption());
}

TEST_F(SmallWindowsTest, PrintingNoticeGoesAtItsSixthTickAndGivesBackOnlyALiveWindow) {
  // The named window comes back enabled once the notice has gone.
  auto& window = formInstance<FrmEnd>();
  window.setEnabled(false);
  formInstance<處理列印中>().giveBackTo(&window);
  formInstance<處理列印中>().show();
  // At 5000 ms on the fake clock the notice is still up and the window still disabled; the next
  // 1000 ms takes the notice down and enables the window again.
  clock.advance(5000);
  EXPECT_TRUE(formInstance<處理列印中>().visible());
  EXPECT_FALSE(window.enabled());
  clock.advance(1000);
  EXPECT_FALSE(isFormLoaded<處理列印中>());
  EXPECT_TRUE(window.enabled());
  EXPECT_TRUE(window.visible());

  // A window gone while the printout ran is not touched; the notice only goes.
  struct Gone : Form {};
  auto* gone = new Gone;
  formInstance<處理列印中>().giveBackTo(gone);
  formInstance<處理列印中>().show();
  // The target is deleted while the notice is up, so when the notice ends it must not reach the
  // deleted window.
  delete gone;
  clock.advance(6000);
  EXPECT_FALSE(isFormLoaded<處理列印中>());
}

}  // namespace
