// Parts of the test window on their own: row layouts, the close request, the end-test
// dialog's layouts, the input-method chooser and the typing monitor's warning.
#include "windowfixture.h"

#include <QFile>
#include <QTimer>

using namespace testwindow_test;
using platform::ui::formInstance;
using testsupport::ime;
using testsupport::plainKeyboard;

// Checks pieces of the test window one at a time on WindowFixture. Each case writes settings with
// setUpProgram, opens the window with startTest and inspects one form. Cases that run more than
// one round call platform::ui::resetForms between rounds, so each round's formInstance calls build
// the forms again under the new settings. Time moves only through the fixture's clock, so timers
// fire at exactly the advanced milliseconds. Message-box answers are queued on the prompter before
// the code that asks for them, and TearDown expects none to be left unanswered.
class TestWindowParts : public WindowFixture {};

TEST_F(TestWindowParts, RowsFollowTheLayout) {
  // Each case puts its layout value in setting 208 and names a row and the top that row must have;
  // every row is expected to be 7900 wide whatever the layout.
  struct Case {
    const char* layout;
    int row, top;
  } cases[] = {{"1", 8, 200}, {"1", 0, 550}, {"2", 7, 2650}, {"2", 8, 3000}, {"3", 0, 3000},
               {"4", 8, 1600}, {"5", 0, 1600}, {"6", 0, 900},  {"7", 15, 5450}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("layout ") + c.layout + " row " + std::to_string(c.row));
    // Settings 705 and 906 are the same in every case, so only the layout changes from one case to
    // the next.
    setUpProgram({{"208", c.layout}, {"705", "0"}, {"906", "2"}});
    auto& w = startTest();
    EXPECT_EQ(c.top, w.TB[c.row].top());
    EXPECT_EQ(7900, w.TB[c.row].width());
    EXPECT_FALSE(w.TbX[c.row].visible());  // hint labels only in layout 0
    // Without this reset, the next case's startTest would get the window already built under the
    // previous layout.
    platform::ui::resetForms();
  }
}

TEST_F(TestWindowParts, FreeRowsGetHintLabelsWhenAsked) {
  setUpProgram({{"208", "0"}, {"705", "0"}, {"906", "2"}});
  auto& w = startTest();
  // Rows are 7900 wide and centred, so the block starts at half the window width less 3950; with
  // hint labels the row sits 600 to the right of that edge and its label 750 to the left.
  const int centred = w.width() / 2 - 3950;
  EXPECT_EQ(centred + 600, w.TB[3].left());
  EXPECT_EQ(centred - 750, w.TbX[3].left());
  EXPECT_TRUE(w.TbX[3].visible());
  EXPECT_EQ(w.TB[3].top(), w.TbX[3].top());
  EXPECT_EQ(QStringLiteral("　第"), w.TbX[0].caption());
  EXPECT_EQ(QStringLiteral("題目第"), w.TbX[1].caption());
}

// The same close request is tried with setting 215 at 0 and then at 1; the end button's visibility
// follows it.
TEST_F(TestWindowParts, CloseRequestFollowsTheEndButtonSetting) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"215", "0"}});
  auto& w = startTest();
  EXPECT_FALSE(w.Command2.visible());
  // unload returns false in both rounds; what differs is what is left behind: state 1 and no
  // dialog when the button is hidden, state 8 and the end-test dialog when it is shown.
  EXPECT_FALSE(w.unload());
  EXPECT_EQ(1, Module3::OptTestState());
  EXPECT_FALSE(formInstance<是否暫離>().visible());
  platform::ui::resetForms();

  setUpProgram({{"208", "1"}, {"705", "0"}, {"215", "1"}});
  auto& w2 = startTest();
  EXPECT_TRUE(w2.Command2.visible());
  EXPECT_FALSE(w2.unload());
  EXPECT_EQ(8, Module3::OptTestState());
  EXPECT_TRUE(formInstance<是否暫離>().visible());
}

TEST_F(TestWindowParts, EndTestDialogLayouts) {
  struct Case {
    const char* key;
    int height;
    bool question;
    int buttonTop;
  } cases[] = {{"", 1400, true, 500}, {"1", 1500, false, 1000}, {"2", 0, true, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    setUpProgram(QString::fromLatin1(c.key).isEmpty() ? QList<QPair<QString, QString>>{}
                                                       : QList<QPair<QString, QString>>{{"2398", c.key}});
    // Only setUpProgram runs before the dialog is fetched, so its layout comes from the settings
    // alone, with no test started.
    auto& d = formInstance<是否暫離>();
    if (c.height) {
      EXPECT_EQ(c.height, d.height());
    }
    EXPECT_EQ(c.question, d.Label1.visible());
    EXPECT_EQ(c.buttonTop, d.Command1.top());
    EXPECT_EQ(QStringLiteral("聽打測驗"), d.caption());
    // The question's caption is set even for key 1, where Label1 is hidden.
    EXPECT_EQ(QStringLiteral("確定要結束測驗嗎？"), d.Label1.caption());
    platform::ui::resetForms();
  }
}

TEST_F(TestWindowParts, ChooserCountsTheActiveInputMethodWhileHidden) {
  setUpProgram({{"208", "1"}, {"705", "0"}});
  // Four methods are installed, with index 1, the first named input method, active when the test
  // starts.
  ims.set({plainKeyboard(), ime(QStringLiteral("新注音")), ime(QStringLiteral("倉頡")), ime(QStringLiteral("倉頡輸入法"))}, 1);
  startTest();
  auto& chooser = formInstance<frmIME>();
  EXPECT_FALSE(chooser.visible());
  EXPECT_TRUE(chooser.Timer1.enabled());
  // 5000 ms pass with the chooser hidden; the count of 6 for the first slot matches one check at
  // load plus one for each 1000 ms.
  clock.advance(5000);
  EXPECT_EQ(QStringLiteral("新注音"), chooser.TeQ.text());
  EXPECT_EQ(QStringLiteral("新注音"), chooser.Te[0].text());
  EXPECT_EQ(QStringLiteral("6"), chooser.Te_a[0].text());  // the load's check and five more
  ims.setCurrent(2);  // a name of two characters is not counted
  clock.advance(1000);
  ims.setCurrent(3);
  // The call count is read after switching to the third method, so the next 2000 ms must add
  // exactly one list call per second.
  const int calls = ims.listCalls();
  clock.advance(2000);
  EXPECT_EQ(calls + 2, ims.listCalls());
  EXPECT_EQ(QStringLiteral("倉頡輸入法"), chooser.Te[1].text());
  // Counts are kept per name: the new name gets slot 1 with 2, and slot 0 keeps its 6 after the
  // switch.
  EXPECT_EQ(QStringLiteral("2"), chooser.Te_a[1].text());
  EXPECT_EQ(QStringLiteral("6"), chooser.Te_a[0].text());
  EXPECT_EQ(4, chooser.Combo1.listCount());
}

TEST_F(TestWindowParts, ChooserStaysToAskOnlyWhenSetToAndNothingIsKnown) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"1147", "1"}});
  startTest();
  auto& chooser = formInstance<frmIME>();
  // With setting 1147 at 1 and no method known, the chooser stays on screen to ask, with Combo1 at
  // 350.
  EXPECT_TRUE(chooser.visible());
  EXPECT_EQ(350, chooser.Combo1.top());
  platform::ui::resetForms();

  setUpProgram({{"208", "1"}, {"705", "0"}, {"1147", "1"}, {"4445", "注音輸入"}});  // a record named one
  startTest();
  EXPECT_FALSE(formInstance<frmIME>().visible());
}

TEST_F(TestWindowParts, TimeRunsOutWhileTheDialogIsOpenWhenTheClockRunsThere) {
  // Setting 399 at 1 keeps the test clock running while the end-test dialog is open. The dialog is
  // opened 50 s in, Timer1 stays on, and 15.5 s later time is up with the dialog still shown
  // beside the saving window.
  setUpProgram({{"208", "1"}, {"705", "0"}, {"215", "1"}, {"399", "1"}, {"181", "0"}});
  auto& w = startTest();
  clock.advance(50000);
  w.Command2.click();
  EXPECT_TRUE(w.Timer1.enabled());
  clock.advance(15500);
  auto& dialog = formInstance<是否暫離>();
  EXPECT_TRUE(dialog.visible());
  EXPECT_TRUE(formInstance<處理下>().visible());
  dialog.Command2.click();  // going on is no longer possible
  // Command2 normally goes back to the test, but after time-up the state must not return to 3 and
  // the test window stays disabled.
  EXPECT_NE(3, Module3::OptTestState());
  EXPECT_FALSE(w.isEnabled());
  // 40 ticks of 300 ms, 12000 ms, are enough for the saving window to finish; the scorer starts
  // exactly once.
  clock.advance(300 * 40);
  EXPECT_EQ(1, started.size());
}

TEST_F(TestWindowParts, InjectedTypingIsWarnedAndTheRowErased) {
  setUpProgram({{"208", "1"}, {"705", "0"}});
  auto& w = startTest();
  // The warning is a message box, so its answer is queued before any key is pressed.
  prompter.answer(platform::sys::Msg::AnsOk);
  // Thirty presses with no clock advance between them are what the typing monitor treats as
  // injected input.
  for (int i = 0; i < 30; ++i) {
    QTest::keyPress(focused(), 'a');
    QTest::keyRelease(focused(), 'a');
  }
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("偵測到\n不正常的輸入\n本列已清除"), prompter.prompts()[0].text);
  EXPECT_EQ(QStringLiteral("警告"), prompter.prompts()[0].title);
  // The row is erased when the warning fires, so fewer than 5 of the 30 characters may remain.
  EXPECT_LT(w.TB[0].text().size(), 5);
}

TEST_F(TestWindowParts, ChooserAskingAtTheSaveGivesTheKeyboardBackAndTheSavingGoesOn) {
  // Desktop events are handled between the steps, as in the running program.
  setUpProgram({{"208", "1"}, {"705", "0"}, {"1147", "1"}, {"181", "0"}, {"215", "1"}});
  // The plain keyboard is active and setting 1147 is 1, so the chooser asks at the start.
  ims.set({plainKeyboard(), ime(QStringLiteral("新注音"))}, 0);
  auto& w = startTest();
  auto& chooser = formInstance<frmIME>();
  ASSERT_TRUE(chooser.visible());
  chooser.Combo1.setListIndex(1);  // the examinee picks an input method
  QApplication::processEvents();
  EXPECT_FALSE(chooser.visible());
  // After the pick, the test window must be active again, or the typed keys would not reach TB[0].
  EXPECT_EQ(&w, QApplication::activeWindow());
  type(QStringLiteral("abc"));
  EXPECT_EQ(QStringLiteral("abc"), w.TB[0].text());

  // The click handlers are called directly, with processEvents after each, so queued events run
  // between steps as they would in the running program.
  w.Command2_Click();
  QApplication::processEvents();
  formInstance<是否暫離>().Command1_Click();
  auto& saving = formInstance<處理下>();
  QApplication::processEvents();
  // 21 ticks of 300 ms bring the saving window up to the save; the tick after them shows the
  // chooser modally.
  for (int i = 0; i < 21; ++i) {
    clock.advance(300);
    QApplication::processEvents();
  }
  bool asked = false;
  // A zero-delay single shot queued before that tick runs inside the chooser's nested event loop.
  // It records whether the chooser is shown modally, then picks index 1 so the modal call returns
  // and the save can go on.
  QTimer::singleShot(0, [&] {  // inside the chooser's modal display at the save
    QApplication::processEvents();
    asked = chooser.visible() && chooser.isModalShown();
    chooser.Combo1.setListIndex(1);
  });
  clock.advance(300);
  QApplication::processEvents();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(QFile::exists(recordPath));
  // Once the modal chooser closes, activation must go back to the saving window, not to the
  // disabled test window.
  EXPECT_EQ(&saving, platform::ui::Form::activeForm());
  EXPECT_EQ(&saving, QApplication::activeWindow());
  // At most 12 more ticks, so a save that never finishes ends the loop instead of hanging the
  // test.
  for (int i = 0; i < 12 && started.isEmpty(); ++i) {
    clock.advance(300);
    QApplication::processEvents();
  }
  EXPECT_EQ(1, started.size());
  EXPECT_EQ(1, ended);
}
