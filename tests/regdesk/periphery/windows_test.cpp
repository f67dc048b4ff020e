// The about and credits boxes, the help viewer and the update window, as a user meets them.
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/ui/keys.h"
#include "platform/ui/screen.h"
#include "regdesk/periphery/about.h"
#include "regdesk/periphery/liveupdate.h"
#include "regdesk/periphery/operation.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace platform::ui;

// Same reset as the set-up test, plus process hooks. These record each opened link and count beeps
// instead of launching anything or sounding.
class Windows : public ::testing::Test {
 protected:
  Windows() {
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    PowerIni::ResetPaths();
    PowerIni::AppPath(folder.path());
    setScreenSizeForTests(12000, 9000);
    // Reporting success means the about box behaves as if the browser or mail client opened.
    hooks.open = [this](const QString& a) {
      opened << a;
      return true;
    };
    hooks.beep = [this] { ++beeps; };
    platform::sys::setProcessHooks(&hooks);
  }
  ~Windows() override {
    resetForms();
    platform::sys::setProcessHooks(nullptr);
    setScreenSizeForTests(0, 0);
    PowerIni::ResetPaths();
    PowerIni::ResetStore();
  }
  // The about box's content width as its rule gives it, measured here on its own font.
  static int expectedWidth(frmAbout& f) {
    // A label's share is its text width at the given point size, divided by part, plus 6 per
    // character, rounded half-to-even. For example, 2400 at 12 pt with part 2 and 10 characters
    // gives 1200 + 60 = 1260. Label6 is measured at 9 pt and divided by 3.
    const auto w = [&](Label& l, double pt, double part) {
      return static_cast<int>(platform::text::roundHalfEven(
          Periphery::textWidthTwips(f.font(), pt, l.caption()) / part + 6.0 * l.caption().size()));
    };
    // The zero keeps the result from going negative when every label is empty.
    return std::max({0, w(f.Label1, 12, 2), w(f.Label2, 12, 2), w(f.Label3, 12, 2), w(f.Label4, 12, 2),
                     w(f.Label6, 9, 3), w(f.Label7, 9, 2)});
  }
  // Both press and release are sent because the credits test checks that the release does not
  // reopen the window.
  static void press(Control& c, int key, Qt::KeyboardModifiers m) {
    QTest::keyPress(c.widget(), static_cast<Qt::Key>(key), m);
    QTest::keyRelease(c.widget(), static_cast<Qt::Key>(key), m);
  }

  testsupport::TempFolder folder;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompts;
  platform::sys::ProcessHooks hooks;
  QStringList opened;
  int beeps = 0;
};

TEST_F(Windows, AboutBoxGrowsWithItsTextsAndKeepsItsButtonCentred) {
  // A null key keeps the default text for that setting. pointerOnOneLine is the layout the box is
  // expected to choose.
  struct Case {
    const char* name;
    const char* key10701;
    const char* key10703;
    bool pointerOnOneLine;
  } cases[] = {
      {"shipped texts", nullptr, nullptr, false},
      {"longer contact line", "感謝您使用本軟體。若在考場使用時遇到任何問題、或對測驗流程有建議，歡迎隨時以電子郵件與我們的服務團隊聯絡：",
       nullptr, true},
      {"short web pointer", nullptr, "網址：", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forms and store are reset per case so the previous case's overridden text and cached box do
    // not carry over.
    resetForms();
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    if (c.key10701) PowerIni::AutoSetTing(10701, QString::fromUtf8(c.key10701));
    if (c.key10703) PowerIni::AutoSetTing(10703, QString::fromUtf8(c.key10703));
    frmAbout& f = formInstance<frmAbout>();
    const int g = expectedWidth(f);
    EXPECT_EQ(g, f.contentWidth());
    EXPECT_EQ(g + 300, f.Frame1.width());
    EXPECT_EQ(g + 800, f.width());
    // The frame sits 300 wider than the content and the window 800 wider, which leaves a fixed 500
    // margin between them.
    EXPECT_EQ(f.width() - f.Frame1.width(), 500);
    // The button is centred to within one unit, because an odd leftover width cannot be split
    // evenly. For example, window 3001 and button 1000 at left 1000 gives 2000 + 1000 - 3001 = -1.
    EXPECT_LE(std::abs(f.Command1.left() * 2 + f.Command1.width() - f.width()), 1);
    // Layout heights and tops are design values scaled by the box's line scale, rounded
    // half-to-even.
    const auto rows = [&](int twips) { return static_cast<int>(platform::text::roundHalfEven(twips * f.lineScale())); };
    EXPECT_EQ(c.pointerOnOneLine, f.oneLinePointer());
    // A one-line pointer makes Label4 250 tall instead of 400 and moves Label2 up from 1600 to
    // 1350.
    EXPECT_EQ(rows(c.pointerOnOneLine ? 250 : 400), f.Label4.height());
    EXPECT_EQ(rows(c.pointerOnOneLine ? 1350 : 1600), f.Label2.top());
    f.show();
    // The case's index in the array numbers the screenshot, giving about-0.png through
    // about-2.png.
    testsupport::saveScreenshot(f, QStringLiteral("about-%1.png").arg(&c - cases));
    f.hide();
  }
  // A longer contact line made the box wider than the shipped one.
  resetForms();
  // The store is reset again so that the shipped width is measured with no overridden text.
  PowerIni::ResetStore();
  PowerIni::SetDefaultSettings();
  const int shipped = formInstance<frmAbout>().width();
  resetForms();
  PowerIni::AutoSetTing(10701, QString::fromUtf8(cases[1].key10701));
  EXPECT_GT(formInstance<frmAbout>().width(), shipped);
}

TEST_F(Windows, LinksOpenOnlyMailAndWebAddresses) {
  frmAbout& f = formInstance<frmAbout>();
  f.Label1_Click();
  f.Label2_Click();
  EXPECT_EQ(QStringList({"mailto:service@example.com?subject=RegDesk%5B1.0.0%5D", "http://www.example.com/"}), opened);
  struct Case {
    const char* shown;
    const char* opens;  // "" for nothing
  } cases[] = {
      {"www.example.com/考場", "http://www.example.com/%E8%80%83%E5%A0%B4"},
      {"https://example.com/a b", "https://example.com/a%20b"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.com/x", ""},
      {"http://x.example.com/\r\nrm -rf /", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    opened.clear();
    beeps = 0;
    f.Label2.setCaption(QString::fromUtf8(c.shown));
    f.Label2_Click();
    EXPECT_EQ(QString::fromUtf8(c.opens), Periphery::webLink(QString::fromUtf8(c.shown)));
    // A link is opened only when the expected link is non-empty.
    EXPECT_EQ(*c.opens ? 1 : 0, opened.size());
    // Each click beeps exactly once, whether or not anything opened.
    EXPECT_EQ(1, beeps);
  }
  opened.clear();
  // The ?, = and & inside the address are encoded as %3F, %3D and %26. The appended subject is
  // then the link's only query.
  f.Label1.setCaption(QStringLiteral("a@b.example?cc=x@y&body=z"));
  f.Label1_Click();
  EXPECT_EQ(1, opened.size());
  EXPECT_EQ(QStringLiteral("mailto:a@b.example%3Fcc%3Dx@y%26body%3Dz?subject=RegDesk%5B1.0.0%5D"),
            Periphery::mailLink(f.Label1.caption(), QStringLiteral("Reg Desk"), QStringLiteral("1.0.0")));
}

TEST_F(Windows, CtrlF12OpensTheCreditsFromTheButtonOrTheWindow) {
  frmAbout& f = formInstance<frmAbout>();
  f.show();
  int shown = 0;
  // F12 alone and Shift+F12 open nothing.
  press(f.Command1, Qt::Key_F12, Qt::NoModifier);
  press(f.Command1, Qt::Key_F12, Qt::ShiftModifier);
  EXPECT_FALSE(isFormLoaded<frmCopyright>());

  for (bool onButton : {true, false}) {
    SCOPED_TRACE(onButton ? "focus on the button" : "on the window");
    // The credits box is modal, so the press below does not return until it closes. This
    // zero-delay timer runs inside that modal loop and checks the box.
    QTimer::singleShot(0, [&] {
      frmCopyright& c = formInstance<frmCopyright>();
      EXPECT_TRUE(c.visible());
      EXPECT_TRUE(c.isModalShown());
      EXPECT_EQ(QStringLiteral("版權聲明"), c.caption());
      EXPECT_EQ(QStringLiteral("修改版 2003.5.1"), c.Label3.caption());
      testsupport::saveScreenshot(c, QStringLiteral("credits.png"));
      ++shown;
      // Ctrl+F12 closes it again, and its release does not reopen it.
      press(c.Command1, Qt::Key_F12, Qt::ControlModifier);
    });
    int code = Key::F12;
    if (onButton) {
      press(f.Command1, Qt::Key_F12, Qt::ControlModifier);
    } else {
      // Drives the window's key-preview handlers directly, the path taken when focus is on the
      // window rather than on the button.
      f.previewKeyDown(code, ShiftMask::Ctrl);
      f.previewKeyUp(code, ShiftMask::Ctrl);
    }
  }
  // Both routes opened the box once, and Ctrl+F12 inside it unloaded it again.
  EXPECT_EQ(2, shown);
  EXPECT_FALSE(isFormLoaded<frmCopyright>());
  // Its Exit button only hides it.
  QTimer::singleShot(0, [] { formInstance<frmCopyright>().Command1.click(); });
  press(f.Command1, Qt::Key_F12, Qt::ControlModifier);
  EXPECT_TRUE(isFormLoaded<frmCopyright>());
  EXPECT_FALSE(formInstance<frmCopyright>().visible());
}

TEST_F(Windows, HelpViewerChecksForANewPageOnceAndAtEachRefresh) {
  testsupport::HttpPeer http;
  const auto big5 = [](const char* s) { return platform::text::toCp950(QString::fromUtf8(s)); };
  // The .htx file carries a version line followed by notes lines, and the .htm file is the page
  // itself.
  http.serve("/note/Qabrul__/readme.htm", big5("<h1>操作說明</h1>")).serve("/note/Qabrul__/readme.htx", "1.1\r\n先按開始");
  PowerIni::AutoSetTing(976, http.url("/note/Qabrul__/readme.htm"));
  // With no local NOTE folder, the first open fetches without asking.
  ASSERT_FALSE(platform::fs::exists(folder.file("NOTE")));

  frmOperation& f = formInstance<frmOperation>();
  // The version file is fetched before the page.
  EXPECT_EQ(QStringList({"/note/Qabrul__/readme.htx", "/note/Qabrul__/readme.htm"}), http.requests());
  EXPECT_EQ(folder.path() + QStringLiteral("NOTE/readme.htm"), f.WebBrowser1.LocationURL());
  EXPECT_TRUE(f.WebBrowser1.view().toPlainText().contains(QStringLiteral("操作說明")));
  f.show();
  testsupport::saveScreenshot(f, QStringLiteral("help.png"));
  f.Command1_Click();
  formInstance<frmOperation>().show();
  // Closing and reopening within the same run makes no new requests, so the check happens once per
  // run.
  EXPECT_EQ(2, http.requests().size());

  // A newer page on the server: the refresh fetches it without asking.
  http.serve("/note/Qabrul__/readme.htx", "1.2").serve("/note/Qabrul__/readme.htm", big5("<h1>新版</h1>"));
  f.Command2.click();
  // The refresh fetched both files again, two requests on top of the earlier two.
  EXPECT_EQ(4, http.requests().size());
  EXPECT_TRUE(f.WebBrowser1.view().toPlainText().contains(QStringLiteral("新版")));

  // Opening in a new run with an older local copy asks in the update window.
  resetForms();
  http.serve("/note/Qabrul__/readme.htx", big5("1.3\r\n修正計時\r\n新增說明"));
  bool asked = false;
  // Answers once the question is up; the fetches before it run event loops of their own.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!isFormLoaded<frmLiveUpdate>() || !formInstance<frmLiveUpdate>().isModalShown()) return;
    poll.stop();
    frmLiveUpdate& u = formInstance<frmLiveUpdate>();
    asked = true;
    EXPECT_EQ(QStringLiteral("有較新的版本,是否要下載?"), u.Label1.caption());
    EXPECT_EQ(QStringLiteral("是[&Y]"), u.Command1.caption());
    EXPECT_EQ(QStringLiteral("否[&N]"), u.Command2.caption());
    // The version line is dropped and each notes line ends in CR/LF.
    EXPECT_EQ(QStringLiteral("修正計時\r\n新增說明\r\n"), u.Text1.text());
    EXPECT_EQ(2500, u.height());
    EXPECT_EQ(QStringLiteral("操作說明"), u.caption());
    testsupport::saveScreenshot(u, QStringLiteral("update.png"));
    u.close();  // the close box keeps the earlier answer: no
  });
  poll.start();
  formInstance<frmOperation>();
  EXPECT_TRUE(asked);
  EXPECT_FALSE(formInstance<frmLiveUpdate>().chkSure);
  // The declined update leaves the local version file at 1.2.
  EXPECT_EQ(QByteArray("1.2\r\n"), folder.read("NOTE/readme.htx"));
}

}  // namespace
