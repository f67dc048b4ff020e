// The start-up window without a command line: the refusal, and the manual run over the
// records waiting in the TMP folder.
#include <QTest>

#include "windowfixture.h"
#include "platform/ui/keys.h"

namespace davuz_run_test {
namespace {

namespace Msg = platform::sys::Msg;
using platform::ui::formInstance;

class StartWindow : public WindowRunFixture {
 public:
  輸入資料& startByHand() { return formInstance<輸入資料>(); }
  QString scoreFile() { return dir.write(QStringLiteral("X.R01"), QByteArray()); }
};

TEST_F(StartWindow, StartedByHandItSaysSoAndEnds) {
  for (int answer : {int(Msg::AnsYes), int(Msg::AnsNo)}) {
    SCOPED_TRACE(answer);
    // Both answers are tried in one test, so each round first clears the windows, the prompter and
    // the counters that the previous round left behind.
    platform::ui::resetForms();
    prompter.clear();
    opened.clear();
    ended = 0;
    beeps = 0;
    // The answer is queued before the window loads because the prompt comes up during the load.
    prompter.answer(answer);
    // Loads the start-up window with no command line from startWith, which these tests call
    // starting by hand; its prompts are checked right after the call.
    startByHand();
    ASSERT_EQ(1, prompter.prompts().size());
    EXPECT_EQ(SystemIni::text(12306) + QStringLiteral("\r\n") + SystemIni::text(12307), prompter.prompts()[0].text);
    EXPECT_EQ(Msg::YesNo | Msg::Exclamation, prompter.prompts()[0].style);
    EXPECT_EQ(SystemIni::text(12308), prompter.prompts()[0].title);
    // The program ends whichever answer is given; only Yes opens the item named by text 198 and
    // beeps once.
    EXPECT_EQ(1, ended);
    EXPECT_EQ(answer == Msg::AnsYes ? QStringList{SystemIni::text(198)} : QStringList{}, opened);
    EXPECT_EQ(answer == Msg::AnsYes ? 1 : 0, beeps);
  }
}

TEST_F(StartWindow, ListsTheWaitingRecordsAndTakesTheChosenOne) {
  writeSettings({{"7999", "1"}, {"199", "0"}});
  writeLines(tmp.file(QStringLiteral("~T1.txt")),
             {QStringLiteral("[測驗檔名]=C:\\Data\\T1.TXT"), QStringLiteral("[檢定姓名]=王小明"),
              QStringLiteral("[檢定生日]=1990/5/3"), QStringLiteral("[檢定編號]=A1"), QStringLiteral("[測驗次數]=02"),
              QStringLiteral("ABC")});
  writeLines(tmp.file(QStringLiteral("~T2.txt")), {QStringLiteral("[TESTNAME]=x"), QStringLiteral("ABC")});
  writeRecord(QStringLiteral("~T3.txt"), {QStringLiteral("ABC")});
  auto& w = startByHand();
  EXPECT_TRUE(w.enabled());
  EXPECT_TRUE(w.visible());
  ASSERT_EQ(3, w.Combo1.listCount());
  // The entry joins these parts with '-': the test file name without its folder, the name, the
  // birthday, the id, the test count without its leading zero (02 becomes 2) and the record's file
  // name.
  EXPECT_EQ(QStringLiteral("T1.TXT-王小明-1990/5/3-A1-2-~T1.txt"), w.Combo1.list(0));
  // The English headers of ~T2 fill none of these fields, so all five are empty and only the file
  // name remains.
  EXPECT_EQ(QStringLiteral("-----~T2.txt"), w.Combo1.list(1));
  // The record box starts on ~T3.txt, not on the first entry of the list.
  EXPECT_EQ(tmp.file(QStringLiteral("~T3.txt")), w.TFILE.text());
  w.Combo1.setListIndex(0);
  EXPECT_EQ(tmp.file(QStringLiteral("~T1.txt")), w.TFILE.text());
  EXPECT_EQ(SystemIni::text(12304), w.Command7.caption());
}

TEST_F(StartWindow, TheCloseBoxEndsTheProgramAsTheEndButtonDoes) {
  writeSettings({{"7999", "1"}, {"199", "0"}});
  writeRecord(QStringLiteral("~T1.txt"), {QStringLiteral("ABC")});
  auto& w = startByHand();
  ASSERT_TRUE(w.visible());
  // Cleared after loading, so only what the close does is counted.
  ended = 0;
  w.close();
  EXPECT_EQ(1, ended);
}

TEST_F(StartWindow, RunButtonNeedsAllThreeFiles) {
  writeSettings({{"7999", "1"}, {"199", "0"}});
  const QString record = writeRecord(QStringLiteral("~T1.txt"), {QStringLiteral("ABC")});
  auto& w = startByHand();
  w.SFILE.setText(modelPath);
  w.TFILE.setText(record);
  w.Command7.click();
  // While the score-file box is empty, the click loads no run window.
  EXPECT_FALSE(platform::ui::isFormLoaded<Form3>());
  w.FFILE.setText(scoreFile());
  w.Command7.click();
  ASSERT_TRUE(platform::ui::isFormLoaded<Form3>());
  EXPECT_TRUE(formInstance<Form3>().scored());
  EXPECT_FALSE(w.visible());
}

TEST_F(StartWindow, EachManualRunStartsFromFreshHeaderValues) {
  // 149 = 0: the first run's clean-up would take the model text of the second.
  writeSettings({{"7999", "1"}, {"199", "0"}, {"149", "0"}});
  // The first record has a class header and id A1; its name 王小明 comes from writeRecord's default
  // headers.
  const QString first = writeRecord(QStringLiteral("~T1.txt"), {QStringLiteral("ABC")}, {QStringLiteral("[CLASSDAT]=三年二班")},
                                    QStringLiteral("A1"));
  const QString second = writeLines(tmp.file(QStringLiteral("~T2.txt")),
                                    {QStringLiteral("[TESTNAME]=") + modelPath, QStringLiteral("[IDENTITY]=B2"),
                                     QStringLiteral("[SYST_VER]=1"), QStringLiteral("ABC")});
  auto& w = startByHand();
  w.SFILE.setText(modelPath);
  w.FFILE.setText(scoreFile());
  w.TFILE.setText(first);
  w.Command7.click();
  EXPECT_EQ(QStringLiteral("王小明"), Module7::State().report.name);
  ticks(12);
  expectReportCard();

  w.show();
  w.TFILE.setText(second);
  w.Command7.click();
  ASSERT_TRUE(platform::ui::isFormLoaded<Form3>());
  EXPECT_TRUE(formInstance<Form3>().scored());
  // The second record has no name, class or test number, so the empty values and the 0 show that
  // nothing was carried over from the first run; the answer name comes from its IDENTITY B2.
  ASSERT_EQ(99, Module7::RunStatus());
  EXPECT_EQ(QString(), Module7::State().report.name);
  EXPECT_EQ(QString(), Module7::State().report.classSeat);
  EXPECT_EQ(dir.file(QStringLiteral("B2.S01")), Module7::OptAnswerName());
  EXPECT_EQ(0, Module3::OptTestNumber());
}

TEST_F(StartWindow, RecordOfTheProgramFolderWhenTmpHasNone) {
  writeSettings({{"7999", "1"}, {"199", "0"}});
  writeLines(dir.file(QStringLiteral("~T9.txt")), {QStringLiteral("ABC")});
  auto& w = startByHand();
  ASSERT_EQ(1, w.Combo1.listCount());
  EXPECT_EQ(dir.file(QStringLiteral("~T9.txt")), w.TFILE.text());
  w.Combo1.setListIndex(0);
  EXPECT_EQ(dir.file(QStringLiteral("~T9.txt")), w.TFILE.text());
}

TEST_F(StartWindow, HiddenKeysShowTheCredits) {
  writeSettings({{"199", "0"}});
  auto creditsShown = [] { return platform::ui::isFormLoaded<我是誰>() && formInstance<我是誰>().visible(); };
  auto& w = startByHand();
  // F11 alone shows nothing; F12 after it opens the credits without making them modal; once they
  // are hidden, F11 in the record box brings them back.
  QTest::keyClick(w.SFILE.widget(), Qt::Key_F11);
  EXPECT_FALSE(creditsShown());
  QTest::keyClick(w.SFILE.widget(), Qt::Key_F12);
  ASSERT_TRUE(creditsShown());
  EXPECT_FALSE(formInstance<我是誰>().isModalShown());
  formInstance<我是誰>().hide();
  QTest::keyClick(w.TFILE.widget(), Qt::Key_F11);
  EXPECT_TRUE(creditsShown());
}

TEST_F(StartWindow, PickersFillTheirBoxesAndKeepThemWhenCancelled) {
  writeSettings({{"199", "0"}});
  QStringList titles;
  std::optional<QString> next = QStringLiteral("/x/T1.TXT");
  // The stubbed picker notes each title and returns next; an empty next stands for a cancelled
  // picker, which leaves the box's typed path in place.
  platform::sys::setFilePicker([&](const QString&, const QString& title, const QString&) {
    titles << title;
    return next;
  });
  auto& w = startByHand();
  w.Command1.click();
  EXPECT_EQ(QStringLiteral("/x/T1.TXT"), w.SFILE.text());
  next.reset();
  w.TFILE.setText(QStringLiteral("/r/~T1.txt"));
  w.Command2.click();
  EXPECT_EQ(QStringLiteral("/r/~T1.txt"), w.TFILE.text());
  // The model picker's title comes first, then the record picker's.
  EXPECT_EQ((QStringList{SystemIni::text(12309), SystemIni::text(12310)}), titles);
}

}  // namespace
}  // namespace davuz_run_test
