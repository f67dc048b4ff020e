// The input-mode check before the first run, the background window and the progress window.
#include <QClipboard>

#include "keytest/typing/background.h"
#include "keytest/typing/inputmodecheck.h"
#include "testsupport/screenshots.h"
#include "typingfixture.h"

namespace {

using keytest::FrmTest;
using platform::ui::formInstance;
using testsupport::ime;
using testsupport::plainKeyboard;

class InputModeCheck : public keytest_test::KeytestFixture {
 protected:
  // Shows the check window and lets one second pass on the fake clock before focusing the practice
  // box and typing into it.
  FrmTest& shown(const QString& typed) {
    auto& w = formInstance<FrmTest>();
    w.show();
    QApplication::processEvents();
    clock.advance(1000);
    w.ABCDEFGHIJ.setFocus();
    typeKeys(w.ABCDEFGHIJ.editor(), typed);
    return w;
  }
};

// A pass needs a lowercase sample letter typed ("A" alone fails) and no input method current. A
// current index of -1 points at no listed method, so the layout line is empty and the check
// passes.
TEST_F(InputModeCheck, PassesOnlyWithNoInputMethodActiveAndTheSampleLetterTyped) {
  const struct {
    const char* name;
    QList<platform::sys::InputMethod> methods;
    int current;
    const char* typed;
    bool passes;
    const char* shownLayout;
  } cases[] = {
      {"plain keyboard, a typed", {plainKeyboard()}, 0, "xa", true, "English (American)"},
      {"plain keyboard, only A typed", {plainKeyboard()}, 0, "A", false, "English (American)"},
      {"input method active, a typed", {plainKeyboard(), ime(QStringLiteral("新酷音"))}, 1, "a", false, "新酷音"},
      {"active one not listed", {ime(QStringLiteral("新酷音"))}, -1, "a", true, ""},
      {"two plain keyboards", {plainKeyboard(), plainKeyboard()}, 1, "a", true, "English (American)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ims.set(c.methods, c.current);
    FrmTest& w = shown(QString::fromUtf8(c.typed));
    EXPECT_EQ(QString::fromUtf8(c.shownLayout), w.Label4.caption());
    // chkSure is cleared first so the result comes from this case's OK click alone. A failed check
    // leaves the window visible.
    w.chkSure = false;
    w.cmdOk.click();
    EXPECT_EQ(c.passes, w.chkSure);
    EXPECT_EQ(!c.passes, w.visible());
    // Hiding between cases lets the next shown() call show the same form instance again.
    w.hide();
  }
}

// The practice box is an ordinary box: a pasted sample counts as a typed one.
TEST_F(InputModeCheck, APastedSampleLetterPasses) {
  FrmTest& w = shown(QString());
  QGuiApplication::clipboard()->setText(QStringLiteral("abc"));
  QTest::keyClick(w.ABCDEFGHIJ.editor(), Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(QStringLiteral("abc"), w.ABCDEFGHIJ.text());
  w.cmdOk.click();
  EXPECT_TRUE(w.chkSure);
}

// Cancel fails the check and stops Timer1. Showing the window again empties the practice box and
// restarts the timer.
TEST_F(InputModeCheck, CancelFailsAndTheNextShowingStartsEmpty) {
  FrmTest& w = shown(QStringLiteral("abc"));
  w.cmdCancel.click();
  EXPECT_FALSE(w.chkSure);
  EXPECT_FALSE(w.visible());
  EXPECT_FALSE(w.Timer1.enabled());
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(QString(), w.ABCDEFGHIJ.text());
  EXPECT_TRUE(w.Timer1.enabled());
}

TEST_F(InputModeCheck, LayoutLineFollowsTheActiveMethodWithinASecond) {
  ims.set({plainKeyboard(), ime(QStringLiteral("倉頡"))}, 0);
  FrmTest& w = shown(QString());
  EXPECT_EQ(QStringLiteral("English (American)"), w.Label4.caption());
  ims.setCurrent(1);
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("倉頡"), w.Label4.caption());
  EXPECT_TRUE(ims.activations().isEmpty());  // the check never switches for the examinee
}

TEST_F(InputModeCheck, ScreenshotWithTheShippedTexts) {
  loadShippedSettings();
  FrmTest& w = shown(QStringLiteral("abcABC"));
  EXPECT_EQ(QStringLiteral("輸入法確認"), w.caption());
  EXPECT_EQ(4000, w.width());
  EXPECT_EQ(2800, w.height());
  testsupport::saveScreenshot(w, QStringLiteral("keytest-inputmode.png"));
}

class Background : public keytest_test::KeytestFixture {};

// The default background is a plain colour at the fixture's 19200 by 14400 screen size, with no
// picture.
TEST_F(Background, PlainColourWithoutPicturesAndTheBandPlacesTheRightPicture) {
  {
    auto& bk = formInstance<keytest::frmBk>();
    EXPECT_EQ(QColor(59, 110, 165), bk.backColor());
    EXPECT_EQ(19200, bk.width());
    EXPECT_EQ(14400, bk.height());
    EXPECT_FALSE(bk.Image3.hasPicture());
  }
  // Discarding the forms makes the next formInstance build a fresh window, which then sees the
  // picture setting.
  platform::ui::resetForms();
  QPixmap small(20, 10);
  small.fill(Qt::red);
  small.save(dir.file(QStringLiteral("r.png")));
  set(774, QStringLiteral("r.png"));
  auto& bk = formInstance<keytest::frmBk>();
  EXPECT_TRUE(bk.Image3.hasPicture());
  // The 20 by 10 picture lands 7680 from the right edge and 4905 from the bottom edge of the
  // window.
  EXPECT_EQ(19200 - 7680, bk.Image3.left());
  EXPECT_EQ(14400 - 4905, bk.Image3.top());
}

// A picture setting that names a missing file leaves Image1 empty without stopping the window from
// loading.
TEST_F(Background, MissingPictureStillBringsTheWindowUp) {
  set(772, QStringLiteral("gone.png"));
  auto& bk = formInstance<keytest::frmBk>();
  EXPECT_FALSE(bk.Image1.hasPicture());
}

}  // namespace
