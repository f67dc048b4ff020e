// The start button's checks without a window: each refusal with its message, beep and the
// field it sends the examinee to, what a stopped start has already written, the ID question,
// the link tests, the question file and the settlement mode.
#include <functional>

#include "keytest/entry/startchecks.h"
#include "typingfixture.h"

namespace {

using keytest::StartFields;
using keytest::StartFocus;
using keytest::StartOutcome;
using keytest::StartServices;
using keytest::StartValues;
namespace Msg = platform::sys::Msg;

// Fixture for the start checks: its fields are what the fake services report and record, and every
// case can set them before it presses start.
class StartChecks : public keytest_test::KeytestFixture {
 protected:
  // Kinds passed to each link test, in call order; 0 is the receiver and 1 the web host, as the
  // destination test's expectations show.
  QList<int> linkTests;
  // What every link test answers; false makes the first tested link fail.
  bool linkAnswers = true;
  // Counts the calls to the input-mode service, so a case can tell whether start reached it.
  int inputModeChecks = 0;
  bool inputModePasses = true;
  // The value the random service returns, used for the random choice of question file.
  float r = 0.0F;

  // The lambdas capture this and read the fields at call time, so a case can change linkAnswers, r
  // or inputModePasses after the services are built.
  StartServices services() {
    StartServices s;
    // Texts come from PowerIni with the key narrowed to 16 bits, so each message is the fallback
    // unless a key is set.
    s.text = [](int key, const QString& fallback) { return PowerIni::GetText(static_cast<std::int16_t>(key), fallback); };
    s.random = [this] { return r; };
    s.linkTest = [this](int kind, const QString&) {
      linkTests << kind;
      return linkAnswers;
    };
    s.inputModeCheck = [this] {
      ++inputModeChecks;
      return inputModePasses;
    };
    return s;
  }
  // A stand-alone examinee every check takes, no destination ticked.
  static StartFields examinee() {
    StartFields f;
    // The folder ends in a slash, so the question file's path is "/exam/Data/" plus its name, e.g.
    // "/exam/Data/E002.TXT".
    f.programFolder = QStringLiteral("/exam/");
    f.name = QStringLiteral("王小明");
    f.id = QStringLiteral("A123456789");
    f.year = QStringLiteral("1990");
    f.month = QStringLiteral("5");
    f.day = QStringLiteral("3");
    f.minutes = QStringLiteral("10");
    f.questionFiles = {QStringLiteral("E001.TXT"), QStringLiteral("E002.TXT")};
    // The selected file is one of the listed ones, so a fixed choice keeps E002.TXT.
    f.selectedFile = QStringLiteral("E002.TXT");
    return f;
  }
  // Each press builds fresh services, but they still share the fixture's fields.
  StartOutcome press(const StartFields& f, StartValues& v) { return keytest::startChecks(f, v, services()); }
};

// Each case changes one field of a passing examinee; the cases follow the order of the checks, so
// the count of values written grows down the table.
TEST_F(StartChecks, EachRefusalSaysWhyBeepsAndSendsTheFocusToTheFieldToMend) {
  const QString tooEarly = QStringLiteral("-");  // a value the start has not written
  const struct {
    const char* name;
    std::function<void(StartFields&)> change;
    const char* message;
    StartFocus focus;
    int written;  // how many of name, ID and birthday the start wrote before it stopped
  } cases[] = {
      {"name empty", [](StartFields& f) { f.name = QStringLiteral("  "); }, "輸入姓名錯誤.", StartFocus::Text1, 0},
      {"ID empty", [](StartFields& f) { f.id.clear(); }, "你的身份証號碼尚未輸入，請繼續...", StartFocus::Text2, 1},
      {"birthday part empty", [](StartFields& f) { f.day.clear(); }, "你的生日尚未輸入，請繼續...", StartFocus::Text4, 2},
      {"year of three digits", [](StartFields& f) { f.year = QStringLiteral("199"); },
       "西元『年』的格式心須為四位數之數字...", StartFocus::Text4, 2},
      {"no such day",
       [](StartFields& f) {
         // February 30 passes the empty and four-digit checks, so the refusal comes from the
         // real-date check, with name and ID already written.
         f.month = QStringLiteral("2");
         f.day = QStringLiteral("30");
       },
       "你的生日日期格式錯誤，請重新依照西元『年／月／日』的格式輸入...", StartFocus::Text4, 2},
      {"minutes above an hour", [](StartFields& f) { f.minutes = QStringLiteral("61"); }, "輸入時間錯誤(超過1小時)",
       StartFocus::Text3, 3},
      {"folder ticked, none chosen", [](StartFields& f) { f.folderTicked = true; }, "測驗路徑尚未指定，請繼續...",
       StartFocus::cmdPath, 3},
      {"receiver ticked, no host", [](StartFields& f) { f.hostTicked = true; }, "測驗成績主機IP位址尚未指定，請繼續...",
       StartFocus::cmdServer, 3},
      {"web ticked, no address",
       [](StartFields& f) {
         // The host is well formed, so its check passes and the missing web address is the one
         // refused.
         f.hostTicked = true;
         f.host = QStringLiteral("exam_room5");
         f.webTicked = true;
       },
       "測驗成績主機WWW位址尚未指定，請繼續...", StartFocus::cmdWWW, 3},
      // From the input-method test on, the focus stays on the field that test gave it.
      {"input method on", [this](StartFields&) { ims.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("新酷音"))}, 1); },
       "您目的預設的中文輸入法為開啟狀態,請點選文字盒後,再按下「Ctrl+空白」鍵關閉輸入法後再繼續.", StartFocus::Text1, 3},
      {"input method on, launcher mode",
       [this](StartFields& f) {
         // Same message as the case above, but launcher mode sends the focus to Text3 instead of
         // Text1.
         f.launcherMode = true;
         ims.set({testsupport::plainKeyboard(), testsupport::ime(QStringLiteral("新酷音"))}, 1);
       },
       "您目的預設的中文輸入法為開啟狀態,請點選文字盒後,再按下「Ctrl+空白」鍵關閉輸入法後再繼續.", StartFocus::Text3, 3},
      {"receiver does not answer",
       [this](StartFields& f) {
         // The host is well formed, so the refusal comes from the failed link test, not from the
         // host's form.
         f.hostTicked = true;
         f.host = QStringLiteral("exam_room5");
         linkAnswers = false;
       },
       "測驗主機IP位址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續...", StartFocus::Text1, 3},
      {"web host does not answer",
       [this](StartFields& f) {
         f.webTicked = true;
         f.webAddress = QStringLiteral("http://h/score/");
         linkAnswers = false;
       },
       "測驗主機WWW網址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續...", StartFocus::Text1, 3},
  };
  // Beeps are never reset between cases, so each refusal must add exactly one.
  int expectedBeeps = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from a plain keyboard, answering links and one queued OK for its single
    // box.
    ims.set({testsupport::plainKeyboard()}, 0);
    linkAnswers = true;
    prompter.clear();
    prompter.answer(Msg::AnsOk);
    StartFields f = examinee();
    c.change(f);
    // Every text value starts as "-", so any value the start did not write shows up unchanged.
    StartValues v{tooEarly, tooEarly, tooEarly, tooEarly, tooEarly, 0};
    const StartOutcome o = press(f, v);
    EXPECT_FALSE(o.start);
    EXPECT_EQ(c.focus, o.focus);
    // ASSERT, so prompts()[0] below is known to exist.
    ASSERT_EQ(QStringList{QString::fromUtf8(c.message)}, prompter.texts());
    EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts()[0].style);
    EXPECT_EQ(++expectedBeeps, beeps);
    EXPECT_EQ(c.written > 0 ? f.name : tooEarly, v.YourName);
    EXPECT_EQ(c.written > 1 ? f.id : tooEarly, v.YourNo);
    // A written birthday is year, month and day joined by slashes, e.g. "1990/5/3".
    EXPECT_EQ(c.written > 2 ? f.year + u'/' + f.month + u'/' + f.day : tooEarly, v.YourBirth);
    // No refusal gets as far as choosing the question file.
    EXPECT_EQ(tooEarly, v.tstFileName);
    EXPECT_FALSE(o.settlementClosed);
    // Every case stops before the input-mode service, even the one where the input method is on.
    EXPECT_EQ(0, inputModeChecks);
  }
}

// In launcher mode, empty name, ID and birthday pass without a box or a beep.
TEST_F(StartChecks, LauncherModeTakesTheRecordAsItIsAndKeysDecideTheIdChecks) {
  StartFields f;
  f.launcherMode = true;
  f.minutes = QStringLiteral("10");
  StartValues v;
  StartOutcome o = press(f, v);
  EXPECT_TRUE(o.start);
  EXPECT_EQ(StartFocus::Text3, o.focus);
  // Three empty birthday parts joined by slashes give "//".
  EXPECT_EQ(QStringLiteral("//"), v.YourBirth);
  EXPECT_EQ(QStringList(), prompter.texts());

  // Key 918 = 0 lets an empty ID pass; key 922 = 1 then asks about it, without a beep.
  set(918, QStringLiteral("0"));
  set(922, QStringLiteral("1"));
  // A passing examinee again, with only the ID emptied, so only the ID question is asked.
  f = examinee();
  f.id.clear();
  // No stops the start and sends the focus back to the ID field.
  prompter.answer(Msg::AnsNo);
  o = press(f, v);
  EXPECT_FALSE(o.start);
  EXPECT_EQ(StartFocus::Text2, o.focus);
  ASSERT_EQ(QStringList{QStringLiteral("身份証號碼有誤,你確定是否要繼續?")}, prompter.texts());
  EXPECT_EQ(Msg::YesNo | Msg::Question, prompter.prompts()[0].style);
  EXPECT_EQ(0, beeps);
  prompter.clear();
  prompter.answer(Msg::AnsYes);
  // Yes lets the start go on, and the empty ID is written as it stands.
  EXPECT_TRUE(press(f, v).start);
  EXPECT_EQ(QString(), v.YourNo);
}

// A malformed destination is told by the destination check, before any peer is asked; good
// ones are each tested, the receiver first.
TEST_F(StartChecks, DestinationsAreCheckedInFormBeforeTheirLinksAreTested) {
  const struct {
    const char* name;
    const char* host;
    const char* web;  // nullptr: not ticked
    // How many "路徑不存在!" boxes the destination check shows; each needs one queued OK.
    int boxes;
    // Link tests in the order they run; empty when a malformed destination stops the start first.
    QList<int> linkTests;
    bool start;
  } cases[] = {
      {"five-part host", "1.2.3.4.5", nullptr, 1, {}, false},
      {"good host, secure web address", "exam_room5", "https://h/score/", 1, {}, false},
      {"both good", "exam_room5", "http://h/score/", 0, {0, 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    linkTests.clear();
    for (int i = 0; i < c.boxes; ++i) prompter.answer(Msg::AnsOk);
    StartFields f = examinee();
    f.hostTicked = true;
    f.host = QString::fromUtf8(c.host);
    // A null web address leaves the web destination unticked and its address empty.
    f.webTicked = c.web != nullptr;
    f.webAddress = c.web ? QString::fromUtf8(c.web) : QString();
    StartValues v;
    const StartOutcome o = press(f, v);
    EXPECT_EQ(c.start, o.start);
    EXPECT_EQ(c.boxes, prompter.texts().size());
    if (c.boxes) {
      EXPECT_EQ(QStringLiteral("路徑不存在!"), prompter.texts().value(0));
    }
    EXPECT_EQ(c.linkTests, linkTests);
    // The focus is on Text1 in every case, refused or started.
    EXPECT_EQ(StartFocus::Text1, o.focus);
    // Form refusals here beep nothing, unlike the refusals in the first test.
    EXPECT_EQ(0, beeps);
  }
}

// Each case sets how the file is chosen, whether settlement is open, its index and the run number,
// then checks the chosen file, the mode and the input-mode call.
TEST_F(StartChecks, QuestionFileSettlementModeAndTheFirstRunsInputModeCheck) {
  const struct {
    const char* name;
    bool random;
    float r;
    QStringList files;
    bool settlementOpen;
    // With settlement open, the mode written is the index plus one: 0 gives 1, 1 gives 2, 2 gives
    // 3.
    int index;
    int run;
    bool inputModePasses;
    const char* chosen;
    int isAvgSunMax;  // 9: left as it was
    int inputModeChecks;
    bool start;
  } cases[] = {
      {"fixed, average", false, 0.0F, {"E001.TXT", "E002.TXT"}, true, 0, 1, true, "E002.TXT", 1, 1, true},
      {"random, lowest", true, 0.0F, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}, true, 1, 1, true, "A.TXT", 2, 1, true},
      {"random, highest", true, 0.9999F, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}, true, 2, 1, true, "E.TXT", 3, 1, true},
      {"random from no files", true, 0.5F, {}, true, 2, 1, true, "", 3, 1, true},
      {"settlement already fixed", false, 0.0F, {"E001.TXT", "E002.TXT"}, false, 0, 1, true, "E002.TXT", 9, 1, true},
      {"input-mode check not passed", false, 0.0F, {"E001.TXT", "E002.TXT"}, true, 1, 1, false, "E002.TXT", 2, 1, false},
      {"second run, no input-mode check", false, 0.0F, {"E001.TXT", "E002.TXT"}, false, 0, 2, false, "E002.TXT", 9, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    inputModeChecks = 0;
    r = c.r;
    inputModePasses = c.inputModePasses;
    StartFields f = examinee();
    f.randomChoice = c.random;
    f.questionFiles = c.files;
    f.settlementOpen = c.settlementOpen;
    f.settlementIndex = c.index;
    f.runNumber = c.run;
    // A random choice shows one information box naming the file, which needs an answer.
    if (c.random) prompter.answer(Msg::AnsOk);
    StartValues v;
    // 9 is never a mode the start writes, so it shows whether the mode was written.
    v.isAvgSunMax = 9;
    const StartOutcome o = press(f, v);
    EXPECT_EQ(c.start, o.start);
    // Settlement is closed in every case, even when the failed input-mode check stops the start.
    EXPECT_TRUE(o.settlementClosed);
    EXPECT_EQ(QString::fromUtf8(c.chosen), v.tstFileName);
    EXPECT_EQ(QStringLiteral("/exam/Data/") + QString::fromUtf8(c.chosen), v.TestFile);
    EXPECT_EQ(c.isAvgSunMax, v.isAvgSunMax);
    // Only the first run calls the input-mode service; on the second run its failing answer does
    // not matter.
    EXPECT_EQ(c.inputModeChecks, inputModeChecks);
    if (c.random) {
      ASSERT_EQ(1, prompter.prompts().size());
      EXPECT_EQ(QStringLiteral("目前隨機選取的題目為：") + QString::fromUtf8(c.chosen) +
                    QStringLiteral("\r\n\r\n請按確定鈕繼續...\r\n"),
                prompter.texts()[0]);
      EXPECT_EQ(Msg::Information, prompter.prompts()[0].style);
    } else {
      EXPECT_EQ(QStringList(), prompter.texts());
    }
  }
}

}  // namespace
