// The caret and the keyboard when the test window opens: the first row has them whatever
// order the desktop reports its activations in, also when a window manager hands the
// activation to the backdrop behind the test window or to a window that has hidden again.
#include "shared/windows/backdrop.h"
#include "windowfixture.h"
#include <QWindow>

using namespace testwindow_test;
using platform::ui::formInstance;
using platform::ui::ShowMode;

namespace {

class TestWindowFocus : public WindowFixture {
 protected:
  // As the entry window opens the test: the backdrops cover the screen, disabled, and the
  // test window is shown in front of them.
  正式測驗& openTest() {
    for (platform::ui::Form* b : std::initializer_list<platform::ui::Form*>{&formInstance<全螢幕黑景>(), &formInstance<背景>()}) {
      b->setEnabled(false);
      b->show(ShowMode::Modeless);
    }
    EXPECT_TRUE(Module2::LoadQuestionFile(questionPath));
    formInstance<處理下>().Text1.setText(recordPath);
    Module3::OptTestState(0);
    auto& w = formInstance<正式測驗>();
    w.setEnabled(true);
    w.show(ShowMode::Modeless, &formInstance<背景>());
    return w;
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
};

TEST_F(TestWindowFocus, FirstRowTakesTheKeysWhateverTheDesktopActivatesFirst) {
  setUpProgram({{"208", "0"}, {"705", "0"}, {"181", "0"}, {"211", "0"}, {"212", "0"}});
  const struct {
    const char* what;
    std::function<void()> desktop;
  } orders[] = {
      {"no window manager", [] {}},
      {"the backdrop is activated after the test window",
       [] { formInstance<背景>().activateWindow(); }},
      {"the full-screen backdrop is activated after the test window",
       [] { formInstance<全螢幕黑景>().activateWindow(); }},
      // A window manager still mapping the input-method chooser, which has hidden itself
      // already, focuses it and reports that after the program's own activations.
      {"the chooser is activated after it hid",
       [] {
         settle();
         auto& chooser = formInstance<frmIME>();
         ASSERT_FALSE(chooser.visible());
         // Mapped without the program's show, asked for by the desktop, hidden before the
         // desktop's report is delivered.
         chooser.QWidget::setVisible(true);
         chooser.windowHandle()->requestActivate();
         chooser.hide();
       }},
  };
  for (const auto& order : orders) {
    SCOPED_TRACE(order.what);
    auto& w = openTest();
    order.desktop();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), &w);
    ASSERT_EQ(0, focusedRow(w));
    type(QStringLiteral("ab"));
    EXPECT_EQ(QStringLiteral("ab"), w.TB[0].text());
    platform::ui::resetForms();
    settle();
  }
}

}  // namespace
