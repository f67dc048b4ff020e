// The start-up window opens the registration window once, at its first tick or at the first
// key that makes a character; the background fills the screen behind it.
#include <QTest>

#include "platform/ui/twips.h"
#include "regdesk/registration.h"
#include "regdesk/startwindows.h"
#include "regdeskfixture.h"

namespace regdesk_test {
namespace {

using platform::ui::formInstance;
using platform::ui::isFormLoaded;

class StartWindows : public RegdeskFixture {};

TEST_F(StartWindows, FirstCharacterOrFirstTickOpensTheRegistrationWindowOnce) {
  struct Case {
    const char* name;
    Qt::Key key;  // Qt::Key_unknown: no key, only the timer
    int msBeforeOpen;
  } cases[] = {
      {"letter", Qt::Key_A, 0},
      {"arrow key waits for the tick", Qt::Key_Left, 1000},
      {"no key", Qt::Key_unknown, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    regdesk::frmSplash& s = formInstance<regdesk::frmSplash>();
    s.show();
    EXPECT_EQ(QStringLiteral("開始考試"), s.caption());
    EXPECT_EQ(QStringLiteral("歡迎參加考試"), s.Label1.caption());
    if (c.key != Qt::Key_unknown) QTest::keyClick(&s, c.key, Qt::NoModifier);
    if (c.msBeforeOpen > 0) {
      EXPECT_FALSE(isFormLoaded<regdesk::frmInput>());
      clock.advance(c.msBeforeOpen - 1);
      EXPECT_FALSE(isFormLoaded<regdesk::frmInput>());
      clock.advance(1);
    }
    ASSERT_TRUE(isFormLoaded<regdesk::frmInput>());
    regdesk::frmInput& w = formInstance<regdesk::frmInput>();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(isFormLoaded<regdesk::frmSplash>());
    // A later tick of the gone window opens nothing a second time.
    w.hide();
    clock.advance(2000);
    EXPECT_FALSE(w.visible());

    regdesk::FrmAll& all = formInstance<regdesk::FrmAll>();
    EXPECT_FALSE(all.enabled());
    EXPECT_EQ(19200, all.Image3.left() + all.Image3.width());
    EXPECT_EQ(14400, all.Image3.top() + all.Image3.height());
    EXPECT_EQ(all.Image3.left(), all.Image2.width());
    // The built-in pictures are drawn by the backdrop's first paint, as its held-back paint
    // is let go, and show in it.
    all.setUpdatesEnabled(true);
    const QImage shot = all.grab().toImage();
    EXPECT_TRUE(all.Image1.hasPicture() && all.Image2.hasPicture() && all.Image3.hasPicture());
    using platform::ui::toPixels;
    for (const platform::ui::Image* i : {&all.Image1, &all.Image2, &all.Image3}) {
      EXPECT_NE(all.backColor(), shot.pixelColor(toPixels(i->left()) + 5, toPixels(i->top()) + 5))
          << i->name().toStdString();
    }
    platform::ui::resetForms();
  }
}

TEST_F(StartWindows, ClosingTheStartUpWindowEndsTheProgram) {
  regdesk::frmSplash& s = formInstance<regdesk::frmSplash>();
  s.show();
  s.close();
  EXPECT_EQ(1, ended);
  clock.advance(2000);
  EXPECT_FALSE(isFormLoaded<regdesk::frmInput>());
}

}  // namespace
}  // namespace regdesk_test
