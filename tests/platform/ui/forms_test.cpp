// The form layer: one window per process, hidden windows as data holders, modal displays
// with timers running behind them, events raised as window code expects them.
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/keys.h"
#include "platform/ui/screen.h"
#include "platform/ui/twips.h"
#include "testsupport/fakeclock.h"

using namespace platform::ui;

namespace {

// Shared by every window class here; the fixture and most tests clear it first so expected lists
// match exactly, and several checks filter it by a substring.
QStringList journal;  // what the windows' handlers did, in order

// A window with one control of each kind whose handlers each append a line to journal, except the
// timer handler, which only counts ticks; onKeyDown and onKeyPress let a test change or cancel
// keys.
class Sample : public Form {
 public:
  // Static, so it counts Form_Load across instances: it reaches 2 after an unload followed by a
  // fresh formInstance, and the fixture resets it.
  static inline int loads = 0;
  TextBox UI_CONTROL(Text1);
  TextBox UI_CONTROL(Text2);
  CommandButton UI_CONTROL(Command1);
  CommandButton UI_CONTROL(Command2);
  Frame UI_CONTROL(Frame1);
  // Items get the indices 1 to 3 and sit inside Frame1; any other index is missing and is reported
  // as a UI fault.
  ControlArray<OptionButton> Option1{Frame1, "Option1", {1, 2, 3}};
  CheckBox UI_CONTROL(Check1);
  Timer UI_CONTROL(Timer1);
  StatusBar UI_CONTROL(StatusBar1);
  // Copied into the cancel argument of Form_QueryUnload; non-zero keeps the window loaded, both
  // for unload() and for the close box.
  int cancelUnload = 0;
  int ticks = 0;

  Sample() {
    setBorderStyle(BorderStyle::FixedSingle);
    // Sizes are in twips; the tests read 6915 by 2625 back as 461 by 175 pixels, 15 twips to a
    // pixel.
    setClientSize(6915, 2625);
    Text1.move(120, 120, 2200, 360);
    Text2.move(120, 600, 2200, 360);
    Command1.move(3000, 120, 1200, 400);
    Command2.move(3000, 600, 1200, 400);
    Frame1.move(120, 1100, 2500, 1200);
    // Positions are relative to Frame1, each button 300 twips below the one before.
    for (int i = 1; i <= 3; ++i) Option1[i].move(100, 200 + 300 * (i - 1), 2000, 250);
    // Selected before the handlers below are connected, so this journals no Option1 click.
    Option1[1].setValue(true);
    // Disabled so ticks stays 0 until a test enables it; at interval 100 a clock advance of 1000
    // gives 10 ticks.
    Timer1.setEnabled(false);
    Timer1.setInterval(100);

    // Each handler is connected per control; the option array connects one handler for all its
    // items, and that handler receives the item index.
    Text1.KeyDown.connect(this, &Sample::Text1_KeyDown);
    Text1.KeyPress.connect(this, &Sample::Text1_KeyPress);
    Text1.KeyUp.connect(this, &Sample::Text1_KeyUp);
    Text1.LostFocus.connect(this, &Sample::Text1_LostFocus);
    Text2.GotFocus.connect(this, &Sample::Text2_GotFocus);
    Command1.Click.connect(this, &Sample::Command1_Click);
    Command2.Click.connect(this, &Sample::Command2_Click);
    Option1.connect(&OptionButton::Click, this, &Sample::Option1_Click);
    Check1.Click.connect(this, &Sample::Check1_Click);
    Timer1.Tick.connect(this, &Sample::Timer1_Timer);
  }

  // Optional hooks run after the journal entry; setting the referenced code to 0 cancels the key,
  // and any other value replaces it.
  std::function<void(int&, int)> onKeyDown;
  std::function<void(int&)> onKeyPress;

  // Journals before calling the hook, so the journal shows the key as it arrived, not as the hook
  // left it.
  void Text1_KeyDown(int& keyCode, int shift) {
    journal << QStringLiteral("KeyDown %1 %2").arg(keyCode).arg(shift);
    if (onKeyDown) onKeyDown(keyCode, shift);
  }
  void Text1_KeyPress(int& keyAscii) {
    journal << QStringLiteral("KeyPress %1").arg(keyAscii);
    if (onKeyPress) onKeyPress(keyAscii);
  }
  void Text1_KeyUp(int& keyCode, int shift) { journal << QStringLiteral("KeyUp %1 %2").arg(keyCode).arg(shift); }
  // Records Text1's text at the moment focus leaves, which shows whether a typed character landed
  // before a handler moved focus.
  void Text1_LostFocus() { journal << QStringLiteral("LostFocus Text1 \"%1\"").arg(Text1.text()); }
  void Text2_GotFocus() { journal << QStringLiteral("GotFocus Text2"); }
  void Command1_Click() { journal << QStringLiteral("Command1"); }
  void Command2_Click() { journal << QStringLiteral("Command2"); }
  void Option1_Click(int index) { journal << QStringLiteral("Option1 %1").arg(index); }
  void Check1_Click() { journal << QStringLiteral("Check1 %1").arg(Check1.value()); }
  void Timer1_Timer() { ++ticks; }

 protected:
  void Form_Load() override { ++loads; }
  void Form_Activate() override { journal << QStringLiteral("Activate Sample"); }
  void Form_Deactivate() override { journal << QStringLiteral("Deactivate Sample"); }
  // The mode journaled is 1 when code calls unload() and 0 for the close box, as the unload tests
  // expect.
  void Form_QueryUnload(int& cancel, int mode) override {
    journal << QStringLiteral("QueryUnload %1").arg(mode);
    cancel = cancelUnload;
  }
  void Form_Unload(int&) override { journal << QStringLiteral("Unload Sample"); }
};

// A small window for the modal and activation cases.
class Dialog : public Form {
 public:
  Timer UI_CONTROL(Timer1);
  int ticks = 0;
  // Only the interval is set; in the modal test this timer ticks 6 times, so it runs without an
  // explicit enable.
  Dialog() {
    Timer1.setInterval(100);
    Timer1.Tick.connect([this] { ++ticks; });
  }

 protected:
  void Form_Activate() override { journal << QStringLiteral("Activate Dialog"); }
  void Form_Deactivate() override { journal << QStringLiteral("Deactivate Dialog"); }
};
// An empty window used as the innermost modal display.
class Inner : public Form {};

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() {
    // A fixed 12000 by 9000 twip screen gives known numbers for centring and maximising; the
    // destructor sets 0 by 0 again.
    setScreenSizeForTests(12000, 9000);
    journal.clear();
    Sample::loads = 0;
    // The paste and clipboard tests count on starting from an empty clipboard.
    clearClipboard();
  }
  ~FormsTest() override {
    // Unloads every window so the next test's formInstance builds and loads fresh instances.
    resetForms();
    setScreenSizeForTests(0, 0);
  }
  // A shown, active window, so focus events flow as on a desktop.
  Sample& shownSample() {
    auto& f = formInstance<Sample>();
    f.show();
    f.activateWindow();
    // Waits for activation before setting focus, so the focus events of the tests are raised as in
    // an active desktop window.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Text1.setFocus();
    // Drops the activation and focus entries so a test sees only what its own actions journaled.
    journal.clear();
    return f;
  }
  // Timers tick as this clock advances; advance(1000) at interval 100 gives 10 ticks.
  testsupport::FakeClock clock;
};

// formInstance loads on first use and returns that same instance afterwards, without showing it;
// control names come from UI_CONTROL and also become the widgets' object names.
TEST_F(FormsTest, FirstUseLoadsOnceWithoutShowing) {
  EXPECT_FALSE(isFormLoaded<Sample>());
  Sample& a = formInstance<Sample>();
  Sample& b = formInstance<Sample>();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(1, Sample::loads);
  EXPECT_FALSE(a.visible());
  EXPECT_EQ(QStringLiteral("Text1"), a.Text1.name());
  EXPECT_EQ(QStringLiteral("Text1"), a.Text1.widget()->objectName());
  EXPECT_EQ(QStringLiteral("Option1"), a.Option1[2].name());
  EXPECT_EQ(2, a.Option1[2].index());
}

TEST_F(FormsTest, HiddenWindowKeepsItsControlsUnloadStartsAfresh) {
  auto& f = formInstance<Sample>();
  f.show();
  f.Text1.setText(QStringLiteral("王小明"));
  f.Check1.setValue(1);
  f.hide();
  EXPECT_FALSE(f.visible());
  EXPECT_TRUE(f.isLoaded());
  EXPECT_EQ(QStringLiteral("王小明"), formInstance<Sample>().Text1.text());
  EXPECT_EQ(1, formInstance<Sample>().Check1.value());
  EXPECT_EQ(1, Sample::loads);

  // With cancel set, unload() returns false and the window stays loaded; the refused QueryUnload
  // is still journaled.
  f.cancelUnload = 1;
  EXPECT_FALSE(f.unload());
  EXPECT_TRUE(isFormLoaded<Sample>());
  f.cancelUnload = 0;
  EXPECT_TRUE(f.unload());
  EXPECT_FALSE(isFormLoaded<Sample>());
  // The filter on nload matches both QueryUnload and Unload lines: the refused attempt, then the
  // accepted one followed by Form_Unload.
  EXPECT_EQ((QStringList{"QueryUnload 1", "QueryUnload 1", "Unload Sample"}),
            journal.filter(QStringLiteral("nload")));
  // After an unload, formInstance builds a new object: a new address, a second Form_Load and empty
  // controls.
  auto& again = formInstance<Sample>();
  EXPECT_NE(&f, &again);
  EXPECT_EQ(2, Sample::loads);
  EXPECT_EQ(QString(), again.Text1.text());
}

TEST_F(FormsTest, CloseBoxAsksTheWindowWithControlMenuMode) {
  auto& f = formInstance<Sample>();
  f.show();
  f.cancelUnload = 1;
  // close() asks Form_QueryUnload with mode 0, and the non-zero cancel keeps the window shown.
  f.close();
  EXPECT_TRUE(f.visible());
  EXPECT_EQ(QStringList{"QueryUnload 0"}, journal.filter(QStringLiteral("nload")));
}

TEST_F(FormsTest, ModalDisplaysNestAndOtherTimersKeepRunning) {
  auto& main = formInstance<Sample>();
  main.show();
  main.Timer1.setEnabled(true);
  auto& dialog = formInstance<Dialog>();
  auto& inner = formInstance<Inner>();
  QStringList order;
  // show(Modal) does not return until the dialog ends, so this zero timer fires inside the
  // dialog's modal loop, and the nested one inside the inner window's loop.
  QTimer::singleShot(0, [&] {  // inside the dialog's modal loop
    clock.advance(300);
    QTimer::singleShot(0, [&] {  // inside the inner window's loop
      clock.advance(200);
      order << QStringLiteral("inner hides");
      inner.hide();
    });
    inner.show(ShowMode::Modal, &dialog);
    order << QStringLiteral("inner returned");
    clock.advance(100);
    // Unloading the dialog from within its own modal loop ends that loop, so the dialog's show
    // call returns.
    EXPECT_TRUE(dialog.unload());
  });
  dialog.show(ShowMode::Modal, &main);
  order << QStringLiteral("dialog returned");
  EXPECT_EQ((QStringList{"inner hides", "inner returned", "dialog returned"}), order);
  // Both timers see every advance: 300 in the dialog's loop, 200 in the inner loop and 100 after
  // it, 600 in all at interval 100, so main's timer keeps ticking under both modal loops.
  EXPECT_EQ(6, main.ticks);
  EXPECT_EQ(6, dialog.ticks);
  EXPECT_FALSE(inner.visible());
  EXPECT_FALSE(isFormLoaded<Dialog>());
}

// A modal window that hides during its own activation must not leave show(Modal) waiting: the call
// returns with the window hidden.
TEST_F(FormsTest, ModalWindowThatHidesWhileActivatingReturnsAtOnce) {
  class Quick : public Form {
   protected:
    void Form_Activate() override { hide(); }
  };
  auto& q = formInstance<Quick>();
  q.show(ShowMode::Modal);
  EXPECT_FALSE(q.visible());
}

TEST_F(FormsTest, ActivationFollowsShowAndHide) {
  auto& main = formInstance<Sample>();
  main.show();
  formInstance<Dialog>().show(ShowMode::Modeless, &main);
  formInstance<Dialog>().hide();
  // Showing the dialog deactivates main before the dialog activates, and hiding the dialog hands
  // activation back to main, giving five entries in that order.
  EXPECT_EQ((QStringList{"Activate Sample", "Deactivate Sample", "Activate Dialog", "Deactivate Dialog",
                         "Activate Sample"}),
            journal);
  EXPECT_EQ(&main, Form::activeForm());
  // Showing the window that is already active raises nothing.
  main.show();
  // Still five entries: re-showing the active window journaled nothing.
  EXPECT_EQ(5, journal.size());
}

// A chooser over a typing window: it takes the keyboard while shown and must give it back
// when it hides, however it hides.
class Chooser : public Form {
 public:
  TextBox UI_CONTROL(Text1);
  // When set, Form_Activate hides the chooser right after it has taken the keyboard.
  bool hideWhileActivating = false;
  Chooser() { Text1.move(120, 120, 2200, 360); }

 protected:
  void Form_Activate() override {
    journal << QStringLiteral("Activate Chooser");
    // Takes keyboard focus so the test can check that focus goes back to the typing window
    // afterwards.
    Text1.setFocus();
    if (hideWhileActivating) hide();
  }
  void Form_Deactivate() override { journal << QStringLiteral("Deactivate Chooser"); }
};

TEST_F(FormsTest, HiddenWindowHandsActivationAndKeyboardOn) {
  // The cases vary modal or modeless display, whether main owns the chooser, and whether the
  // chooser hides while activating or later.
  struct Case {
    const char* name;
    ShowMode mode;
    bool ownedByMain;
    bool hideWhileActivating;
  } cases[] = {
      {"modal chooser hides later", ShowMode::Modal, false, false},
      {"modal chooser hides while activating", ShowMode::Modal, false, true},
      {"modeless chooser hides while activating", ShowMode::Modeless, false, true},
      {"owned modal chooser hides later", ShowMode::Modal, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& main = formInstance<Sample>();
    main.show();
    main.Text1.setFocus();
    // The desktop reports the activation; the program shows the chooser before that
    // report has been followed.
    QCoreApplication::processEvents();
    auto& chooser = formInstance<Chooser>();
    chooser.hideWhileActivating = c.hideWhileActivating;
    journal.clear();
    Form* activeWhileShown = nullptr;
    // Only in the later-hiding cases, all of them modal, does a zero timer hide the chooser; it
    // fires inside the modal loop of the show call below.
    if (!c.hideWhileActivating) {
      QTimer::singleShot(0, [&] {
        // The desktop's report of the earlier activation arrives meanwhile.
        QCoreApplication::processEvents();
        // Kept so the test can check afterwards that the chooser really was active while shown.
        activeWhileShown = Form::activeForm();
        chooser.hide();
      });
    }
    chooser.show(c.mode, c.ownedByMain ? &main : nullptr);
    // Lets the activation changes queued by the hide be delivered before the checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (!c.hideWhileActivating) {
      EXPECT_EQ(&chooser, activeWhileShown);
    }
    EXPECT_EQ(&main, Form::activeForm());
    EXPECT_EQ(&main, QApplication::activeWindow());
    // In every case main loses activation to the chooser and gets it back, each exactly once.
    EXPECT_EQ((QStringList{"Deactivate Sample", "Activate Chooser", "Deactivate Chooser", "Activate Sample"}), journal);
    journal.clear();
    // With a null widget the key goes to whichever widget has keyboard focus; the k must land in
    // main's Text1, not in the chooser's.
    QTest::keyClick(static_cast<QWidget*>(nullptr), 'k');  // where the keyboard is
    EXPECT_EQ(QStringLiteral("k"), main.Text1.text());
    EXPECT_EQ(QString(), chooser.Text1.text());
    // Each case starts from fresh windows.
    resetForms();
  }
}

// Changing a value from code raises Click; setting the value a control already has raises nothing.
TEST_F(FormsTest, ClickHandlersRunWhenCodeChangesTheValue) {
  auto& f = formInstance<Sample>();
  journal.clear();
  f.Option1[3].setValue(true);
  f.Option1[3].setValue(true);  // already selected: no change, no click
  f.Check1.setValue(1);
  f.Check1.setValue(1);
  // Clearing the check box is a change too, so Check1 0 is journaled.
  f.Check1.setValue(0);
  EXPECT_EQ((QStringList{"Option1 3", "Check1 1", "Check1 0"}), journal);
  // Selecting item 3 cleared item 1.
  EXPECT_FALSE(f.Option1[1].value());
  EXPECT_TRUE(f.Option1[3].value());
  // An option button can also be cleared from code, which here leaves none of the three selected.
  f.Option1[3].setValue(false);
  EXPECT_FALSE(f.Option1[3].value());

  // The user's click on the selected button raises Click again.
  f.show();
  f.Option1[2].setValue(true);
  journal.clear();
  // Clicks near the left edge of the button widget, at mid-height.
  QTest::mouseClick(f.Option1[2].widget(), Qt::LeftButton, {}, QPoint(6, f.Option1[2].widget()->height() / 2));
  EXPECT_EQ(QStringList{"Option1 2"}, journal);
}

TEST_F(FormsTest, GeometryReadsBackInTwips) {
  auto& f = formInstance<Sample>();
  // scaleWidth and scaleHeight give the client area; width adds 45 twips on each side, and height
  // adds those two plus 285.
  EXPECT_EQ(6915, f.scaleWidth());
  EXPECT_EQ(2625, f.scaleHeight());
  EXPECT_EQ(6915 + 2 * 45, f.width());
  EXPECT_EQ(2625 + 285 + 2 * 45, f.height());
  // size() is in pixels: 6915 / 15 = 461 and 2625 / 15 = 175.
  EXPECT_EQ(QSize(461, 175), f.size());

  // Twips read back exactly as set, while the widget gets them divided by 15 and rounded to the
  // nearest pixel: 1001 gives 66.7, so 67, and 7 gives 0.47, so 0; a negative left stays negative,
  // so -210 gives -14.
  struct Case {
    const char* name;
    int l, t, w, h;
    QRect pixels;
  } cases[] = {
      {"whole pixels", 5280, 960, 855, 375, QRect(352, 64, 57, 25)},
      {"odd twips kept", 1001, 7, 1234, 250, QRect(67, 0, 82, 17)},
      {"negative left (out of view to the left)", -210, 120, 2000, 360, QRect(-14, 8, 133, 24)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    f.Text2.move(c.l, c.t, c.w, c.h);
    EXPECT_EQ(c.l, f.Text2.left());
    EXPECT_EQ(c.t, f.Text2.top());
    EXPECT_EQ(c.w, f.Text2.width());
    EXPECT_EQ(c.h, f.Text2.height());
    EXPECT_EQ(c.pixels, f.Text2.widget()->geometry());
  }

  // The status bar keeps to the bottom of the client area, also after a resize.
  EXPECT_EQ(2625 - 300, f.StatusBar1.top());
  // The status bar spans the client width and sits 300 twips above the client bottom.
  EXPECT_EQ(6915, f.StatusBar1.width());
  // Adding 600 to the outer height adds 600 to the client height, and the status bar moves down by
  // the same amount.
  f.setHeight(f.height() + 600);
  EXPECT_EQ(2625 + 600 - 300, f.StatusBar1.top());

  f.setStartUpPosition(StartUpPosition::CenterScreen);
  f.show();
  // Centred on the 12000 by 9000 screen, using the outer size.
  EXPECT_EQ((12000 - f.width()) / 2, f.left());
  EXPECT_EQ((9000 - f.height()) / 2, f.top());
}

// With no border and maximised, the window fills the 12000 by 9000 twip screen, and its client
// width equals the screen width.
TEST_F(FormsTest, MaximisedBorderlessWindowCoversTheScreen) {
  class Backdrop : public Form {};
  auto& b = formInstance<Backdrop>();
  b.setBorderStyle(BorderStyle::None);
  b.setMaximized(true);
  b.show();
  EXPECT_EQ(0, b.left());
  EXPECT_EQ(12000, b.width());
  EXPECT_EQ(9000, b.height());
  EXPECT_EQ(12000, b.scaleWidth());
}

// Counts its paints; `firstPaintSaw` notes how often `watched` had painted when this window
// painted first.
class PaintCounter : public Form {
 public:
  int paints = 0;
  PaintCounter* watched = nullptr;
  int firstPaintSaw = -1;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The post-increment makes the check true only on the first paint, while paints is still 0.
    if (paints++ == 0 && watched) firstPaintSaw = watched->paints;
    Form::paintEvent(e);
  }
};

// showPaintingLast holds back the window's first paint until another window has painted:
// firstPaintSaw 0 says behind had not painted when front first did. Afterwards behind has updates
// enabled and sits at the left edge.
TEST_F(FormsTest, WindowShownPaintingLastWaitsForAnotherWindowOrAMoment) {
  class Behind : public PaintCounter {};
  class Front : public PaintCounter {};
  auto& behind = formInstance<Behind>();
  behind.setBorderStyle(BorderStyle::None);
  behind.setMaximized(true);
  behind.showPaintingLast();
  auto& front = formInstance<Front>();
  front.watched = &behind;
  front.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return behind.paints > 0; }, 2000));
  EXPECT_EQ(0, front.firstPaintSaw);
  EXPECT_TRUE(behind.updatesEnabled());
  EXPECT_EQ(0, behind.left());

  // With no other window to wait for, it paints all the same.
  resetForms();
  auto& alone = formInstance<Behind>();
  alone.showPaintingLast();
  // The held paint still comes within the 2000 ms wait.
  EXPECT_TRUE(QTest::qWaitFor([&] { return alone.paints > 0; }, 2000));
}

// A splash still on the screen repaints while the next window is built: the window held
// back waits for the next window all the same.
TEST_F(FormsTest, WindowShownPaintingLastWaitsForAWindowShownAfterIt) {
  class Splash : public PaintCounter {};
  class Behind : public PaintCounter {};
  class Front : public PaintCounter {};
  auto& splash = formInstance<Splash>();
  splash.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return splash.paints > 0; }, 2000));
  auto& behind = formInstance<Behind>();
  behind.setBorderStyle(BorderStyle::None);
  behind.setMaximized(true);
  behind.showPaintingLast();
  // A repaint of a window shown earlier does not release the held paint; behind stays unpainted
  // until front is shown.
  splash.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(0, behind.paints);
  auto& front = formInstance<Front>();
  front.watched = &behind;
  front.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return behind.paints > 0; }, 2000));
  EXPECT_EQ(0, front.firstPaintSaw);
}

// KeyDown carries the key code and a mask of 1 for Shift, 2 for Ctrl and 4 for Alt, so
// Ctrl+Shift+Alt gives 7; KeyPress carries the character code and is raised only for the keys the
// table expects it for, such as Enter 13, a 97 and Ctrl+R 18.
TEST_F(FormsTest, RealKeyEventsReachTheHandlersWithKeyCodes) {
  auto& f = shownSample();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* keyDown;
    const char* keyPress;  // nullptr: no KeyPress
  } cases[] = {
      {"Enter", Qt::Key_Return, Qt::NoModifier, "KeyDown 13 0", "KeyPress 13"},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "KeyDown 13 0", "KeyPress 13"},
      {"PageUp", Qt::Key_PageUp, Qt::NoModifier, "KeyDown 33 0", nullptr},
      {"PageDown", Qt::Key_PageDown, Qt::NoModifier, "KeyDown 34 0", nullptr},
      {"Up", Qt::Key_Up, Qt::NoModifier, "KeyDown 38 0", nullptr},
      {"Down", Qt::Key_Down, Qt::NoModifier, "KeyDown 40 0", nullptr},
      {"Delete", Qt::Key_Delete, Qt::NoModifier, "KeyDown 46 0", nullptr},
      {"F11", Qt::Key_F11, Qt::NoModifier, "KeyDown 122 0", nullptr},
      {"Ctrl+F12", Qt::Key_F12, Qt::ControlModifier, "KeyDown 123 2", nullptr},
      {"letter", Qt::Key_A, Qt::NoModifier, "KeyDown 65 0", "KeyPress 97"},
      {"Ctrl+R", Qt::Key_R, Qt::ControlModifier, "KeyDown 82 2", "KeyPress 18"},
      {"Alt+1", Qt::Key_1, Qt::AltModifier, "KeyDown 49 4", nullptr},
      {"Shift+1 gives the digit key", Qt::Key_Exclam, Qt::ShiftModifier, "KeyDown 49 1", "KeyPress 33"},
      {"Ctrl+Shift+Alt+A", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier,
       "KeyDown 65 7", nullptr},
      {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "KeyDown 8 0", "KeyPress 8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    QTest::keyClick(f.Text1.widget(), c.key, c.mods);
    // Modifier keys raise their own KeyDown/KeyUp (16, 17, 18); only the key itself counts.
    EXPECT_TRUE(journal.contains(QLatin1String(c.keyDown))) << journal.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(c.keyPress != nullptr, !journal.filter(QStringLiteral("KeyPress")).isEmpty())
        << journal.join(QStringLiteral(" | ")).toStdString();
    if (c.keyPress) {
      EXPECT_TRUE(journal.contains(QLatin1String(c.keyPress)));
    }
  }
  journal.clear();
  // Shift with a letter gives KeyDown with code 65 and mask 1, KeyPress with the capital's code
  // 65, and a matching KeyUp.
  QTest::keyClick(f.Text1.widget(), 'A', Qt::ShiftModifier);
  EXPECT_TRUE(journal.contains(QStringLiteral("KeyDown 65 1")));
  EXPECT_TRUE(journal.contains(QStringLiteral("KeyPress 65")));
  EXPECT_TRUE(journal.contains(QStringLiteral("KeyUp 65 1")));
}

TEST_F(FormsTest, HandlersCancelOrReplaceKeys) {
  auto& f = shownSample();
  f.Text1.setText(QStringLiteral("abc"));
  EXPECT_EQ(0, f.Text1.selStart());  // setting the text puts the caret at the start
  f.Text1.setSelStart(1);
  // Zeroing Delete in KeyDown cancels it, so the text stays abc with the caret at 1.
  f.onKeyDown = [](int& k, int) {
    if (k == Key::Delete) k = 0;
  };
  QTest::keyClick(f.Text1.widget(), Qt::Key_Delete);
  EXPECT_EQ(QStringLiteral("abc"), f.Text1.text());

  // In KeyPress, 0 drops the character and another code replaces it. Typing x y at caret 1: x is
  // dropped, the blank becomes U+3000 at 1, and y follows at 2, giving a, U+3000, y, bc.
  f.onKeyPress = [](int& a) {
    if (a == 'x') a = 0;
    if (a == ' ') a = 0x3000;  // full-width blank
  };
  QTest::keyClicks(f.Text1.widget(), QStringLiteral("x y"));
  EXPECT_EQ(QStringLiteral("a\u3000ybc"), f.Text1.text());
}

// A handler touching a missing array item or status bar panel runs to its end; each missing index
// is reported once through the fault sink, however often the handler runs.
TEST_F(FormsTest, AMissingArrayItemInAHandlerIsReportedAndHarmless) {
  auto& f = shownSample();
  QStringList faults;
  setUiFaultSink([&faults](const QString& t) { faults << t; });
  f.onKeyPress = [&f](int& a) {
    // The caption set on the missing item 7 reads back as seven within the handler, in both runs.
    f.Option1[7].setValue(true);
    f.Option1[7].setCaption(QStringLiteral("seven"));
    f.StatusBar1.panel(9).text = QStringLiteral("nine");
    journal << QStringLiteral("handler ended, item 7 reads \"%1\"").arg(f.Option1[7].caption());
    // Dropping the typed letter keeps Text1 as it was.
    a = 0;
  };
  QTest::keyClick(f.Text1.widget(), Qt::Key_A);
  QTest::keyClick(f.Text1.widget(), Qt::Key_B);
  setUiFaultSink({});

  EXPECT_EQ(2, journal.count(QStringLiteral("handler ended, item 7 reads \"seven\"")));
  // Said once per missing index, however often the handler runs.
  EXPECT_EQ(QStringList({QStringLiteral("control array Option1 has no item 7"),
                         QStringLiteral("status bar StatusBar1 has no panel 9")}),
            faults);
  // Nothing joined the window: the array, its group and the status bar are as they were.
  EXPECT_EQ(3, f.Option1.count());
  EXPECT_FALSE(f.Option1.contains(7));
  // Item 1 keeps its selection, so setValue on item 7 cleared nothing.
  EXPECT_TRUE(f.Option1[1].value());
  EXPECT_FALSE(journal.contains(QStringLiteral("Option1 7")));
  EXPECT_EQ(3, f.Frame1.widget()->findChildren<QRadioButton*>().size());
  EXPECT_EQ(1, f.StatusBar1.panelCount());
  EXPECT_EQ(QString(), f.StatusBar1.panelText(1));
}

// Moving focus inside KeyPress still lets the typed q land in Text1 first; LostFocus then reports
// the text as q, before Text2's GotFocus.
TEST_F(FormsTest, FocusMovedByAKeyHandlerFollowsTheTypedCharacter) {
  auto& f = shownSample();
  f.onKeyPress = [&f](int&) { f.Text2.setFocus(); };
  QTest::keyClick(f.Text1.widget(), 'q');
  EXPECT_EQ((QStringList{"KeyDown 81 0", "KeyPress 113", "LostFocus Text1 \"q\"", "GotFocus Text2"}),
            journal.mid(0, 4));
  EXPECT_EQ(QStringLiteral("q"), f.Text1.text());
  EXPECT_TRUE(f.Text2.hasFocus());
}

// With KeyPreview on, the window's Form_KeyDown sees each key before the control does; zeroing F12
// there keeps it from Text1's KeyDown, while F11 passes through.
TEST_F(FormsTest, KeyPreviewRunsFirstAndCanSwallowTheKey) {
  class Preview : public Sample {
   protected:
    void Form_KeyDown(int& keyCode, int) override {
      journal << QStringLiteral("Form_KeyDown %1").arg(keyCode);
      if (keyCode == Key::F12) keyCode = 0;
    }
  };
  auto& f = formInstance<Preview>();
  f.setKeyPreview(true);
  QTest::keyClick(f.Text1.widget(), Qt::Key_F11);
  QTest::keyClick(f.Text1.widget(), Qt::Key_F12);
  EXPECT_EQ((QStringList{"Form_KeyDown 122", "KeyDown 122 0", "Form_KeyDown 123"}),
            journal.filter(QStringLiteral("KeyDown")));
}

// Return clicks the default button and Esc the cancel button, and the Return raises no KeyPress 13
// in Text1.
TEST_F(FormsTest, EnterAndEscPressTheDefaultAndCancelButtons) {
  auto& f = shownSample();
  f.Command1.setDefault(true);
  f.Command2.setCancel(true);
  QTest::keyClick(f.Text1.widget(), Qt::Key_Return);
  QTest::keyClick(f.Text1.widget(), Qt::Key_Escape);
  EXPECT_EQ((QStringList{"Command1", "Command2"}), journal.filter(QStringLiteral("Command")));
  EXPECT_TRUE(journal.filter(QStringLiteral("KeyPress 13")).isEmpty());
}

// Ctrl+V, Shift+Insert and a middle click each leave Text1 empty while its paste is blocked;
// Text2, which is not blocked, takes the same Ctrl+V.
TEST_F(FormsTest, PasteIsBlockedOnlyWhereAsked) {
  auto& f = shownSample();
  f.Text1.setPasteBlocked(true);
  for (auto [key, mods] : {std::pair{Qt::Key_V, Qt::KeyboardModifiers(Qt::ControlModifier)},
                           std::pair{Qt::Key_Insert, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
    // Set again on each round so every route has text to paste.
    setClipboardText(QStringLiteral("貼上"));
    QTest::keyClick(f.Text1.widget(), key, mods);
    QTest::mouseClick(f.Text1.widget(), Qt::MiddleButton);
    EXPECT_EQ(QString(), f.Text1.text());
  }
  // The handlers still see the key, so a window can empty the clipboard in them.
  EXPECT_TRUE(journal.contains(QStringLiteral("KeyDown 86 2")));

  QTest::keyClick(f.Text2.widget(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(QStringLiteral("貼上"), f.Text2.text());

  // Sends a context menu request straight to Text1, then finds the menu it opened among the
  // visible top-level widgets.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), f.Text1.widget()->mapToGlobal(QPoint(5, 5)));
  QCoreApplication::sendEvent(f.Text1.widget(), &menuEvent);
  QMenu* menu = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
  ASSERT_NE(nullptr, menu);
  bool pasteSeen = false;
  for (QAction* a : menu->actions())
    if (a->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) {
      pasteSeen = true;
      EXPECT_FALSE(a->isEnabled());
    }
  EXPECT_TRUE(pasteSeen);
  menu->close();
}

// After clearClipboard, clipboardText reads as an empty string.
TEST_F(FormsTest, ClearedClipboardHasNothingToPaste) {
  setClipboardText(QStringLiteral("x"));
  clearClipboard();
  EXPECT_EQ(QString(), clipboardText());
}

TEST_F(FormsTest, FontKeepsItsCharsetAndShowsAnInstalledFace) {
  auto& f = formInstance<Sample>();
  Font& font = f.Text1.font();
  font.setName(QStringLiteral("細明體"));
  font.setCharset(Charset::Big5);
  font.setSize(12);
  font.setBold(true);
  // The charset reads back as the number 136 for Big5, and the name reads back as set.
  EXPECT_EQ(136, f.Text1.font().charset());
  EXPECT_EQ(QStringLiteral("細明體"), f.Text1.font().name());
  const QFont shown = f.Text1.widget()->font();
  // Size 12 shows as a 16 pixel bold font in an installed family whose name contains CJK.
  EXPECT_EQ(16, shown.pixelSize());
  EXPECT_TRUE(shown.bold());
  EXPECT_TRUE(QFontInfo(shown).family().contains(QStringLiteral("CJK"))) << QFontInfo(shown).family().toStdString();
  // An empty name with the default charset resolves to no face.
  EXPECT_EQ(QString(), installedFace(QString(), Charset::Default));
}

// At interval 100, 1000 of clock time gives 10 ticks; before enabling, and after setting interval
// 0, advancing gives none.
TEST_F(FormsTest, TimerTicksOnTheClockOnlyWhileEnabled) {
  auto& f = formInstance<Sample>();
  clock.advance(1000);
  EXPECT_EQ(0, f.ticks);
  f.Timer1.setEnabled(true);
  clock.advance(1000);
  EXPECT_EQ(10, f.ticks);
  f.Timer1.setInterval(0);
  clock.advance(1000);
  EXPECT_EQ(10, f.ticks);
}

// Qt quits by itself when a dialog box closes in the running loop while no main window is
// shown, and a tool window never counts as one. Here that would take the window down as if
// by its close box and end the loop; the program ends by endProgram alone.
TEST_F(FormsTest, ADialogClosingOverAToolWindowEndsNothing) {
  auto& f = formInstance<Sample>();
  // Keeping it out of the taskbar makes it a tool window, the case the comment above describes.
  f.setShowInTaskbar(false);
  f.show();
  journal.clear();
  // Runs on the first turn of exec: a dialog box shows and closes, then the loop is ended with 7
  // on a later turn.
  QTimer::singleShot(0, [] {
    QDialog box;
    box.show();
    box.accept();
    QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
  });
  // exec returning 7 shows that the loop ended only at the explicit exit; the window is still
  // shown and no unload was journaled.
  EXPECT_EQ(7, QApplication::exec());
  EXPECT_TRUE(f.visible());
  EXPECT_TRUE(journal.filter(QStringLiteral("nload")).isEmpty()) << journal.join(u'|').toStdString();
}

TEST_F(FormsTest, EndProgramGoesThroughTheHook) {
  int code = -1;
  // endProgram passes its code to the hook; clearing the hook afterwards keeps it from reaching
  // later tests.
  setEndProgramHook([&](int c) { code = c; });
  endProgram(3);
  setEndProgramHook({});
  EXPECT_EQ(3, code);
}

}  // namespace
