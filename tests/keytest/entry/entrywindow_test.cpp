// The entry window: its start checks in their order with their messages, the ID check's
// question, the launcher record's prefill, the box keys, the field keys, and a picture.
#include <QClipboard>
#include <QTimer>

#include <functional>

#include "keytest/entry/entrywindow.h"
#include "keytest/typing/inputmodecheck.h"
#include "keytest/typing/typingscreen.h"
#include "platform/sys/usersettings.h"
#include "testsupport/screenshots.h"
#include "typingfixture.h"

namespace {

using keytest::frmInput;
using keytest::frmMain;
using platform::ui::formInstance;
namespace Msg = platform::sys::Msg;

// Adds a private settings folder and a Data folder with two test files to the typing fixture, and
// opens the entry window through frmMain.
class EntryWindow : public keytest_test::KeytestFixture {
 protected:
  // Becomes the user settings folder in SetUp, so registrations written by a test stay inside it.
  // TearDown points the settings back to an empty path.
  testsupport::TempFolder store;

  void SetUp() override {
    KeytestFixture::SetUp();
    platform::sys::setUserSettingsFolder(store.path());
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    // The files are written with mixed-case names and in reverse order. The window lists them
    // upper-cased and sorted, as E001.TXT then E002.TXT.
    dir.write(QStringLiteral("Data/e002.txt"), "Second.\r\n");
    dir.write(QStringLiteral("Data/E001.txt"), "First.\r\n");
  }
  void TearDown() override {
    KeytestFixture::TearDown();
    platform::sys::setUserSettingsFolder(QString());
  }

  // nowdir and xx3 must be set on frmMain before the window shows, because its setup reads them.
  // Mode 1 is the launcher mode. processEvents lets the showing finish before the caller inspects
  // the window.
  frmInput& open(int mode = 0) {
    auto& m = formInstance<frmMain>();
    m.nowdir = dir.path();
    m.xx3 = mode;
    auto& w = formInstance<frmInput>();
    w.show();
    QApplication::processEvents();
    return w;
  }
  // Writes one value under fixed section names; the launcher mode reads its record (L1 to L4 and
  // the Save keys) from there.
  void registration(const char* name, const QString& value) {
    platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QString::fromLatin1(name), value);
  }
  // An examinee the start checks take.
  static void fillExaminee(frmInput& w) {
    w.Text1.setText(QStringLiteral("王小明"));
    w.Text2.setText(QStringLiteral("A123456789"));
    w.Text4.setText(QStringLiteral("1990"));
    w.Text5.setText(QStringLiteral("5"));
    w.Text6.setText(QStringLiteral("3"));
  }
  // A start that should have been refused ends at the input-mode check, should it come.
  static void leaveInputModeCheckSoon() {
    // The zero timer runs inside the modal loop that the click starts. isFormLoaded keeps the
    // callback from creating the check form when a refused start never showed it.
    QTimer::singleShot(0, [] {
      if (platform::ui::isFormLoaded<keytest::FrmTest>() && formInstance<keytest::FrmTest>().visible())
        formInstance<keytest::FrmTest>().cmdCancel.click();
    });
  }
  // Answers the input-mode check that the start shows before the first run.
  static void passInputModeCheckSoon() {
    // The input-mode check is modal, so its answer must be queued before the click that shows it.
    QTimer::singleShot(0, [] {
      auto& check = formInstance<keytest::FrmTest>();
      check.ABCDEFGHIJ.setText(QStringLiteral("a"));
      check.cmdOk.click();
    });
  }
};

// Each mend clears the fault of the step before and leaves the next fault standing. Each refusal
// must then show exactly one OK-and-exclamation message, beep once, keep the window open and put
// the focus on the field at fault.
TEST_F(EntryWindow, StartChecksRefuseInTheirOrderWithTheirMessages) {
  set(921, QStringLiteral("1"));
  set(290, QStringLiteral("1"));
  frmInput& w = open();
  EXPECT_EQ(QStringList({QStringLiteral("E001.TXT"), QStringLiteral("E002.TXT")}),
            QStringList({w.Combo1.list(0), w.Combo1.list(1)}));
  // The minutes field opens with 10, which is also the fallback used by minutesOnLeave.
  EXPECT_EQ(QStringLiteral("10"), w.Text3.text());
  const struct {
    const char* name;
    std::function<void()> mend;
    const char* message;
    platform::ui::Control* focus;
  } steps[] = {
      {"name empty", [] {}, "輸入姓名錯誤.", &w.Text1},
      {"ID empty", [&] { w.Text1.setText(QStringLiteral("王小明")); }, "你的身份証號碼尚未輸入，請繼續...", &w.Text2},
      {"birthday part empty", [&] { w.Text2.setText(QStringLiteral("A123456789")); }, "你的生日尚未輸入，請繼續...", &w.Text4},
      {"year of three digits",
       [&] {
         w.Text4.setText(QStringLiteral("199"));
         w.Text5.setText(QStringLiteral("5"));
         w.Text6.setText(QStringLiteral("3"));
       },
       "西元『年』的格式心須為四位數之數字...", &w.Text4},
      {"no such day",
       [&] {
         w.Text4.setText(QStringLiteral("1990"));
         w.Text5.setText(QStringLiteral("2"));
         w.Text6.setText(QStringLiteral("30"));
       },
       "你的生日日期格式錯誤，請重新依照西元『年／月／日』的格式輸入...", &w.Text4},
      {"minutes above an hour",
       [&] {
         w.Text6.setText(QStringLiteral("3"));
         w.Text3.setText(QStringLiteral("75"));
       },
       "輸入時間錯誤(超過1小時)", &w.Text3},
      {"receiver ticked without a host", [&] { w.Text3.setText(QStringLiteral("1")); },
       "測驗成績主機IP位址尚未指定，請繼續...", &w.cmdServer},
      {"input method on",
       [&] {
         w.Check6.setValue(0);
         ims.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("新酷音"))}, 1);
       },
       "您目的預設的中文輸入法為開啟狀態,請點選文字盒後,再按下「Ctrl+空白」鍵關閉輸入法後再繼續.", nullptr},
  };
  // Counts refusals; one beep per refusal keeps it equal to beeps.
  int step = 0;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    s.mend();
    prompter.clear();
    // The prompt is modal, so its answer is queued before the click.
    prompter.answer(Msg::AnsOk);
    w.cmdStart.click();
    ASSERT_EQ(QStringList({QString::fromUtf8(s.message)}), prompter.texts());
    EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts()[0].style);
    EXPECT_EQ(++step, beeps);
    EXPECT_TRUE(w.visible());
    if (s.focus) {
      EXPECT_TRUE(s.focus->hasFocus()) << s.focus->name().toStdString();
    }
  }
  // Making the plain keyboard current clears the last fault, so the start goes through.
  ims.setCurrent(0);
  prompter.clear();
  passInputModeCheckSoon();
  w.cmdStart.click();
  EXPECT_EQ(QStringList(), prompter.texts());
  // A passing start hides the window and copies the fields to frmMain. The birthday is joined as
  // year/month/day without padding, and the first listed file becomes the test file under the Data
  // folder.
  EXPECT_FALSE(w.visible());
  auto& m = formInstance<frmMain>();
  EXPECT_EQ(QStringLiteral("王小明"), m.YourName);
  EXPECT_EQ(QStringLiteral("A123456789"), m.YourNo);
  EXPECT_EQ(QStringLiteral("1990/2/3"), m.YourBirth);
  EXPECT_EQ(QStringLiteral("E001.TXT"), m.tstFileName);
  EXPECT_EQ(dir.path() + QStringLiteral("Data/E001.TXT"), m.TestFile);
  EXPECT_EQ(3, m.isAvgSunMax);
  // Once the start has gone through, the file box and Check3 are disabled.
  EXPECT_FALSE(w.Combo2.enabled());
  EXPECT_FALSE(w.Check3.enabled());
}

// With the minutes field hidden, the over-an-hour refusal still comes. The focus stays on Text6
// because the hidden field cannot take it.
TEST_F(EntryWindow, HiddenMinutesAndDisabledDestinationsKeepTheFocusWhereItIs) {
  set(201, QStringLiteral("75"));
  frmInput& w = open();
  EXPECT_FALSE(w.Text3.visible());
  w.Text1.setText(QStringLiteral("王小明"));
  w.Text2.setText(QStringLiteral("A123456789"));
  w.Text4.setText(QStringLiteral("1990"));
  w.Text5.setText(QStringLiteral("5"));
  w.Text6.setText(QStringLiteral("3"));
  w.Text6.setFocus();
  prompter.answer(Msg::AnsOk);
  w.cmdStart.click();
  EXPECT_EQ(QStringList({QStringLiteral("輸入時間錯誤(超過1小時)")}), prompter.texts());
  EXPECT_TRUE(w.Text6.hasFocus());
}

// A failing ID does not refuse the start outright. It asks a yes/no question and does not beep.
// "No" stops with the focus on the ID field.
TEST_F(EntryWindow, IdCheckAsksAndNoStopsAtTheIdField) {
  set(922, QStringLiteral("1"));
  frmInput& w = open();
  w.Text1.setText(QStringLiteral("王小明"));
  w.Text2.setText(QStringLiteral("A123456788"));
  prompter.answer(Msg::AnsNo);
  w.cmdStart.click();
  ASSERT_EQ(QStringList({QStringLiteral("身份証號碼有誤,你確定是否要繼續?")}), prompter.texts());
  EXPECT_EQ(Msg::YesNo | Msg::Question, prompter.prompts()[0].style);
  EXPECT_EQ(0, beeps);
  EXPECT_TRUE(w.Text2.hasFocus());
  prompter.clear();
  prompter.answer(Msg::AnsYes);
  prompter.answer(Msg::AnsOk);
  // "Yes" lets the checks go on. The question is message 0 and the missing-birthday refusal is
  // message 1.
  w.cmdStart.click();
  EXPECT_EQ(QStringLiteral("你的生日尚未輸入，請繼續..."), prompter.texts().value(1));
}

// The name loses its bar. The birthday splits into a year and a zero-padded month and day, and L3
// fills the ID. A host ticks Check6, and a web address gains a trailing slash, ticks Check7 and
// enables cmdWWW. An empty DriveABSave leaves Check4 unticked.
TEST_F(EntryWindow, LauncherRecordFillsTheWindowCleanedOfRecordBreaks) {
  registration("L1", QStringLiteral("王|小明"));
  registration("L2", QStringLiteral("1990/5/3"));
  registration("L3", QStringLiteral("A123456789"));
  registration("L4", QStringLiteral("12"));
  registration("DriveABSave", QString());
  registration("IPSave", QStringLiteral("127.0.0.1"));
  registration("URLSave", QStringLiteral("http://127.0.0.1/score"));
  frmInput& w = open(1);
  auto& m = formInstance<frmMain>();
  EXPECT_EQ(QStringLiteral("王小明"), w.Text1.text());
  EXPECT_EQ(QStringLiteral("1990"), w.Text4.text());
  EXPECT_EQ(QStringLiteral("05"), w.Text5.text());
  EXPECT_EQ(QStringLiteral("03"), w.Text6.text());
  EXPECT_EQ(QStringLiteral("A123456789"), w.Text2.text());
  EXPECT_EQ(0, w.Check4.value());
  EXPECT_EQ(1, w.Check6.value());
  EXPECT_EQ(QStringLiteral("127.0.0.1"), m.SetSaveServer1);
  EXPECT_EQ(1, w.Check7.value());
  EXPECT_EQ(QStringLiteral("http://127.0.0.1/score/"), m.SetSaveWWW);
  EXPECT_TRUE(w.cmdWWW.enabled());
}

// With the seat-number key set, the ID field takes L4 instead of L3.
TEST_F(EntryWindow, LauncherWithSeatNumberKeyTakesL4) {
  set(959, QStringLiteral("1"));
  registration("L3", QStringLiteral("A123456789"));
  registration("L4", QStringLiteral("12"));
  EXPECT_EQ(QStringLiteral("12"), open(1).Text2.text());
}

// The test-type key decides whether random choice is ticked and which of the file box, the options
// and Frame1 are enabled or shown. "2,5" follows boxDigit: 5 in launcher mode and 2 in stand-alone
// mode.
TEST_F(EntryWindow, TestTypeKeyDecidesTheBox) {
  const struct {
    const char* key;
    int mode;
    bool random, comboOn, optionsOn, optionsShown, frameOn;
  } cases[] = {
      {"1", 0, true, false, true, true, true},   {"2", 0, false, false, true, true, true},
      {"3", 0, true, false, false, true, false}, {"4", 0, false, true, false, true, true},
      {"5", 0, true, false, true, false, true},  {"2,5", 1, true, false, true, false, true},
      {"2,5", 0, false, false, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.mode ? " launcher" : " stand-alone"));
    set(304, QString::fromLatin1(c.key));
    frmInput& w = open(c.mode);
    EXPECT_EQ(c.random, w.Option1.value());
    EXPECT_EQ(c.comboOn, w.Combo1.enabled());
    EXPECT_EQ(c.optionsOn, w.Option1.enabled());
    EXPECT_EQ(c.optionsShown, w.Option1.visible());
    if (c.optionsShown) {
      EXPECT_EQ(c.frameOn, w.Frame1.enabled());
    }
    // Destroys the forms so the next case shows a window built afresh.
    platform::ui::resetForms();
  }
}

// The name keeps at most 12 characters once the bar is dropped. In the minutes field '6' replaces
// the selected "10" and '5' is refused, since 65 is too much.
TEST_F(EntryWindow, FieldKeysKeepTheValuesInRange) {
  set(921, QStringLiteral("1"));
  frmInput& w = open();
  w.Text1.setFocus();
  typeKeys(w.Text1.widget(), QStringLiteral("Ab|cdefghijklmnop"));
  EXPECT_EQ(QStringLiteral("Abcdefghijkl"), w.Text1.text());
  w.Text3.setFocus();  // selects all of "10"
  typeKeys(w.Text3.widget(), QStringLiteral("65"));
  EXPECT_EQ(QStringLiteral("6"), w.Text3.text());
  w.Text5.setFocus();
  // Leaving the empty month gives it 1. The year refuses 'a' and drops its leading zero when left.
  w.Text4.setFocus();  // leaving an empty month makes it 1
  EXPECT_EQ(QStringLiteral("1"), w.Text5.text());
  typeKeys(w.Text4.widget(), QStringLiteral("a0199"));
  w.Text1.setFocus();
  EXPECT_EQ(QStringLiteral("199"), w.Text4.text());
}

// Name, ID and year take pasted text, without the characters that would split a record;
// the two-digit fields keep to their typed-key rule. Ctrl+V types a control character,
// which the year field refuses as it refuses every key but a digit; Shift+Insert (as the
// edit menu) types none.
TEST_F(EntryWindow, PasteReachesNameIdAndYearWithoutRecordBreaks) {
  set(921, QStringLiteral("1"));
  frmInput& w = open();
  const struct {
    const char* name;
    platform::ui::TextBox* box;
    bool ctrlV;
    const char* pasted;
    const char* result;
  } cases[] = {
      {"name", &w.Text1, true, "王|小\r\n明", "王小明"},
      {"ID", &w.Text2, false, "a12345|6789", "a123456789"},
      {"year", &w.Text4, false, "1990\n", "1990"},
      {"year by Ctrl+V", &w.Text4, true, "1990", ""},
      {"minutes", &w.Text3, false, "45", ""},
      {"month", &w.Text5, true, "7", ""},
      {"day", &w.Text6, false, "21", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty field, so the result shows only what the paste added.
    c.box->setText(QString());
    c.box->setFocus();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.pasted));
    if (c.ctrlV) QTest::keyClick(c.box->widget(), Qt::Key_V, Qt::ControlModifier);
    else QTest::keyClick(c.box->widget(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(QString::fromUtf8(c.result), c.box->text());
  }
  // Clearing the clipboard stops this text from reaching later pastes.
  QGuiApplication::clipboard()->clear();
  // The caret stays behind what was pasted, so typing goes on there.
  w.Text1.setText(QStringLiteral("王明"));
  w.Text1.setFocus();
  // The paste goes in at position 1. The bar is dropped, so one character arrives and the caret
  // ends at 2.
  w.Text1.setSelStart(1);
  QGuiApplication::clipboard()->setText(QStringLiteral("小|"));
  QTest::keyClick(w.Text1.widget(), Qt::Key_V, Qt::ControlModifier);
  QGuiApplication::clipboard()->clear();
  EXPECT_EQ(QStringLiteral("王小明"), w.Text1.text());
  EXPECT_EQ(2, w.Text1.selStart());
}

// A random choice names the chosen file in an information message, and the chosen file is one of
// the listed files.
TEST_F(EntryWindow, RandomChoiceIsToldAndComesFromTheList) {
  set(304, QStringLiteral("1"));
  frmInput& w = open(1);
  prompter.answer(Msg::AnsOk);
  passInputModeCheckSoon();
  w.cmdStart.click();
  ASSERT_EQ(1, prompter.texts().size());
  const QString chosen = formInstance<frmMain>().tstFileName;
  EXPECT_TRUE(chosen == QStringLiteral("E001.TXT") || chosen == QStringLiteral("E002.TXT")) << chosen.toStdString();
  EXPECT_EQ(QStringLiteral("目前隨機選取的題目為：") + chosen + QStringLiteral("\r\n\r\n請按確定鈕繼續...\r\n"),
            prompter.texts()[0]);
  EXPECT_EQ(Msg::Information, prompter.prompts()[0].style);
}

// Before each link test the start checks the form of every ticked destination; a malformed
// one stops the start with its message before any peer is asked.
TEST_F(EntryWindow, DestinationFormsAreCheckedBeforeEachLinkTest) {
  frmInput& w = open();
  fillExaminee(w);
  QList<int> linkTests;
  // Replaces the peer check with one that records each kind asked and always answers true. The
  // hook is emptied at the end.
  frmInput::linkTest = [&linkTests](int kind, const QString&) {
    linkTests << kind;
    return true;
  };
  auto& m = formInstance<frmMain>();
  const QString malformed = QStringLiteral("路徑不存在!");
  const struct {
    const char* name;
    const char* host;
    const char* web;  // nullptr: the web box is not ticked
    QStringList boxes;
    QList<int> linkTests;
  } cases[] = {
      {"five parts", "1.2.3.4.5", nullptr, {malformed}, {}},
      {"three parts", "10.0.0", nullptr, {malformed}, {}},
      {"good host, secure web address", "exam_room5", "https://h/score/", {malformed}, {}},
      {"both good", "exam_room5", "http://h/score/", {}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    linkTests.clear();
    // One OK is queued for each message expected in the case.
    for (int i = 0; i < c.boxes.size(); ++i) prompter.answer(Msg::AnsOk);
    m.SetSaveServer1 = QString::fromUtf8(c.host);
    m.SetSaveWWW = c.web ? QString::fromUtf8(c.web) : QString();
    w.Check6.setValue(1);
    w.Check7.setValue(c.web ? 1 : 0);
    // Only the passing case reaches the input-mode check and answers it. In the refused cases the
    // helper finds no visible check form.
    if (c.boxes.isEmpty()) passInputModeCheckSoon();
    else leaveInputModeCheckSoon();
    w.cmdStart.click();
    // Runs the queued timer when the start was refused before showing the check, so it does not
    // fire in a later case.
    QApplication::processEvents();
    EXPECT_EQ(c.boxes, prompter.texts());
    EXPECT_EQ(c.linkTests, linkTests);
    EXPECT_EQ(!c.boxes.isEmpty(), w.visible());
    // The check leaves the destinations as they were typed.
    EXPECT_EQ(QString::fromUtf8(c.host), m.SetSaveServer1);
  }
  frmInput::linkTest = {};
}

// The input method is asked at the press: one switched off a moment ago lets the start on.
TEST_F(EntryWindow, InputMethodIsAskedAtThePress) {
  // As the desktop's service does: list() answers from the last background check, so a
  // switch shows only a check later; listNow() asks the desktop.
  struct LaggingInputMethods : platform::sys::InputMethods {
    // on is the desktop's true state; lastChecked is what the last background check saw.
    bool on = true, lastChecked = true;
    QList<platform::sys::InputMethod> state(bool imeOn) {
      auto ime = testsupport::ime(QStringLiteral("新酷音"));
      auto plain = testsupport::plainKeyboard();
      (imeOn ? ime : plain).isCurrent = true;
      return {plain, ime};
    }
    // Answers with the previous snapshot, then takes a new one. Just after a switch, list() still
    // reports the old state.
    QList<platform::sys::InputMethod> list() override {
      const bool answer = lastChecked;
      lastChecked = on;
      return state(answer);
    }
    // Reads the current state and updates the snapshot.
    QList<platform::sys::InputMethod> listNow() override {
      lastChecked = on;
      return state(on);
    }
    bool activate(int) override { return false; }
  } desktop;
  platform::sys::setInputMethods(&desktop);
  frmInput& w = open();
  fillExaminee(w);
  w.Check6.setValue(0);
  prompter.answer(Msg::AnsOk);
  w.cmdStart.click();
  EXPECT_EQ(QStringList({QStringLiteral("您目的預設的中文輸入法為開啟狀態,請點選文字盒後,再按下「Ctrl+空白」鍵關閉輸入法後再繼續.")}),
            prompter.texts());
  desktop.on = false;
  prompter.clear();
  passInputModeCheckSoon();
  w.cmdStart.click();
  // Puts the fixture's service back before the assertions, so a failing check cannot leave the
  // local desktop installed after it goes out of scope.
  platform::sys::setInputMethods(&ims);
  EXPECT_EQ(QStringList(), prompter.texts());
  EXPECT_FALSE(w.visible());
}

// Without a caption text in the settings, the first showing names version 1.53 and every
// later one 1.51; a settings text stands for both.
TEST_F(EntryWindow, CaptionNamesItsVersionPerRun) {
  // Here the window is not opened directly. prepareRun shows it for the run number set in
  // TestTime, and the queued callback records the caption and hides the window to end each
  // showing.
  frmInput::install();
  auto& m = formInstance<frmMain>();
  m.nowdir = dir.path();
  QStringList captions;
  const auto showing = [&](int run) {
    m.TestTime = run;
    QTimer::singleShot(0, [&captions] {
      auto& w = formInstance<frmInput>();
      captions << w.caption();
      w.hide();
    });
    frmMain::prepareRun(m);
  };
  showing(1);
  showing(2);
  showing(3);
  set(10097, QStringLiteral("打字測驗"));
  showing(1);
  showing(2);
  // Empties the hook so later tests do not call it with the captured list.
  frmMain::prepareRun = {};
  EXPECT_EQ((QStringList{QStringLiteral("英文打字測驗 V1.53"), QStringLiteral("英文打字測驗 V1.51"),
                         QStringLiteral("英文打字測驗 V1.51"), QStringLiteral("打字測驗"), QStringLiteral("打字測驗")}),
            captions);
}

// With the run-limit key set, opening the window on the second run calls exitTest exactly once.
TEST_F(EntryWindow, RunLimitEndsAtOnce) {
  set(306, QStringLiteral("1"));
  int exits = 0;
  frmInput::exitTest = [&exits] { ++exits; };
  formInstance<frmMain>().TestTime = 2;
  open();
  frmInput::exitTest = {};
  EXPECT_EQ(1, exits);
}

// Uses the shipped settings and NOTE texts with a filled examinee. The enabled frame and the
// visible minutes field confirm the layout before the picture is saved.
TEST_F(EntryWindow, ScreenshotWithTheShippedTexts) {
  loadShippedSettings();
  testsupport::copyTree(QStringLiteral(HK_DIST_DIR "/NOTE"), dir.file(QStringLiteral("NOTE")));
  frmInput& w = open();
  w.setCaption(PowerIni::GetText(10097));
  w.Text1.setText(QStringLiteral("王小明"));
  w.Text2.setText(QStringLiteral("A123456789"));
  w.Text4.setText(QStringLiteral("1990"));
  w.Text5.setText(QStringLiteral("5"));
  w.Text6.setText(QStringLiteral("3"));
  EXPECT_TRUE(w.Frame2.enabled());
  EXPECT_TRUE(w.Text3.visible());
  testsupport::saveScreenshot(w, QStringLiteral("keytest-entry.png"));
}

}  // namespace
