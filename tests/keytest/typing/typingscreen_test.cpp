// The typing window through its runs: countdown on the fake clock, warnings and beeps,
// the caret panel and hint line, the compute-score question, pasting, and the hand-off of
// each run with what was typed.
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include "keytest/delivery/resultwindow.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/typing/background.h"
#include "keytest/typing/runhandoff.h"
#include "keytest/typing/typingscreen.h"
#include "platform/sys/usersettings.h"
#include "testsupport/screenshots.h"
#include "typingfixture.h"

namespace {

using keytest::frmInput;
using keytest::frmMain;
using keytest::frmMsg;
using platform::ui::formInstance;
using platform::ui::isFormLoaded;
namespace Msg = platform::sys::Msg;

// A run as the result window got it: the typing box behind it, the model lines, the run's
// values and the result text.
struct HandedRun {
  QString box;
  QStringList modelLines;
  keytest::RunValues values;
  QString resultText;
};

class TypingScreen : public keytest_test::KeytestFixture {
 protected:
  testsupport::TempFolder store;
  QList<HandedRun> runs;
  int prepared = 0;
  bool hints = true;
  // The examinee at the windows around the runs: the entry window gets the run's question
  // file, one minute and the hints, with no destination and no printout, and lets the run
  // start; each result window is read and continued.
  QTimer desk;

  void SetUp() override {
    KeytestFixture::SetUp();
    platform::sys::setUserSettingsFolder(store.path());
    dir.write(QStringLiteral("keytest"), "#!/bin/sh\n");
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    dir.write(QStringLiteral("Data/E001.TXT"), "The first line.\r\nThe second line.\r\n");
    QObject::connect(&desk, &QTimer::timeout, [this] {
      auto& m = formInstance<frmMain>();
      if (isFormLoaded<frmInput>() && formInstance<frmInput>().isModalShown()) {
        ++prepared;
        auto& in = formInstance<frmInput>();
        m.TestFile = dir.file(QStringLiteral("Data/E001.TXT"));
        m.tstFileName = QStringLiteral("E001.TXT");
        in.Text3.setText(QStringLiteral("1"));
        in.Check2.setValue(hints ? 1 : 0);
        for (auto* box : {&in.Check1, &in.Check4, &in.Check5, &in.Check6, &in.Check7}) box->setValue(0);
        in.hide();
      } else if (isFormLoaded<frmMsg>() && formInstance<frmMsg>().isModalShown()) {
        auto& msg = formInstance<frmMsg>();
        runs << HandedRun{m.RichTextBox1.text(), m.ansLines, msg.run, msg.Text1.text()};
        prompter.answer(Msg::AnsOk);  // the result is recorded
        msg.Command1.click();
      }
    });
    desk.start(1);
  }
  void TearDown() override {
    desk.stop();
    KeytestFixture::TearDown();
    platform::sys::setUserSettingsFolder(QString());
  }

  // The raw answer of run `n` as the answer file keeps it, after its six header lines.
  QString rawAnswer(const QString& examinee, int n) const {
    const QString file = dir.readCp950(QStringLiteral("E%1'作答暫存%2.TMP").arg(examinee).arg(n, 2, 10, QLatin1Char('0')));
    return file.section(QStringLiteral("\r\n"), 6).chopped(2);
  }

  frmMain& start() {
    auto& m = formInstance<frmMain>();
    m.programStart({});
    QApplication::processEvents();
    return m;
  }
  static QWidget* box(frmMain& m) { return m.RichTextBox1.editor(); }
};

TEST_F(TypingScreen, OneMinuteRunCountsDownWarnsAndHandsOnWhatWasTyped) {
  frmMain& m = start();
  EXPECT_EQ(1, prepared);
  EXPECT_TRUE(m.visible());
  EXPECT_EQ(QStringLiteral("( 1, 1)"), m.StatusBar1.panelText(1));
  EXPECT_EQ(QStringLiteral("剩餘時間：01:00"), m.StatusBar1.panelText(6));
  typeKeys(box(m), QStringLiteral("The first\nThe"));
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("剩餘時間：00:59"), m.StatusBar1.panelText(6));
  clock.advance(48000);
  EXPECT_EQ(0, beeps);
  clock.advance(1000);  // second 50
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(QStringLiteral("結束[&E]"), m.Command2.caption());
  clock.advance(1000);  // second 51
  EXPECT_EQ(2, beeps);
  EXPECT_EQ(QString(), m.Command2.caption());
  clock.advance(8000);  // second 59
  EXPECT_EQ(0, runs.size());
  clock.advance(1000);
  ASSERT_EQ(1, runs.size());
  EXPECT_EQ(10, beeps);
  EXPECT_EQ(QStringLiteral("The first\r\nThe"), rawAnswer(QString(), 1));
  EXPECT_EQ(QStringList({QStringLiteral("The first line."), QStringLiteral("The second line.")}), runs[0].modelLines);
  EXPECT_EQ(1, runs[0].values.runNumber);
  EXPECT_EQ(QStringLiteral("01:00"), runs[0].values.usedTime);
  // The next run begins at once after the entry window, with an empty box and a fresh clock.
  EXPECT_EQ(2, m.TestTime);
  EXPECT_EQ(2, prepared);
  EXPECT_EQ(QString(), m.RichTextBox1.text());
  EXPECT_EQ(QStringLiteral("剩餘時間：01:00"), m.StatusBar1.panelText(6));
  EXPECT_EQ(QStringLiteral("計算成績[&S]"), m.Command2.caption());
}

TEST_F(TypingScreen, CaretPanelAndHintFollowTheTyping) {
  frmMain& m = start();
  EXPECT_EQ(QStringLiteral("The first line."), m.Label1.caption());
  typeKeys(box(m), QStringLiteral("ab"));
  // The panel is read as each character is pressed, before it lands.
  EXPECT_EQ(QStringLiteral("( 2, 1)"), m.StatusBar1.panelText(1));
  QTest::keyClick(box(m), Qt::Key_Return);
  EXPECT_EQ(QStringLiteral("( 1, 2)"), m.StatusBar1.panelText(1));
  EXPECT_EQ(QStringLiteral("The second line."), m.Label1.caption());
  QTest::keyClick(box(m), Qt::Key_Return);
  EXPECT_EQ(QString(), m.Label1.caption());  // beyond the last model line
  QTest::keyClick(box(m), Qt::Key_Up);
  QTest::keyClick(box(m), Qt::Key_Up);
  EXPECT_EQ(QStringLiteral("( 1, 1)"), m.StatusBar1.panelText(1));
  EXPECT_EQ(QStringLiteral("The first line."), m.Label1.caption());
}

TEST_F(TypingScreen, InsertPanelSaysReplaceWhenItIsNotEnabledAtTheStart) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    platform::ui::resetForms();
    auto& m = formInstance<frmMain>();
    m.StatusBar1.panel(5).enabled = enabled;
    start();
    EXPECT_EQ(enabled ? QStringLiteral("插入狀態") : QStringLiteral("置換狀態"), m.StatusBar1.panelText(5));
    if (!enabled) testsupport::saveScreenshot(m, QStringLiteral("keytest-typing-replace.png"));
  }
}

TEST_F(TypingScreen, HintsOffLeaveTheHintLineEmpty) {
  hints = false;
  frmMain& m = start();
  typeKeys(box(m), QStringLiteral("a\nb"));
  EXPECT_EQ(QString(), m.Label1.caption());
}

TEST_F(TypingScreen, ComputeScoreAskedNoResumesTheClockYesScoresAtOnce) {
  frmMain& m = start();
  EXPECT_TRUE(m.Command2.visible());
  clock.advance(10000);
  prompter.answer(Msg::AnsNo);
  m.Command2.click();
  EXPECT_EQ(QStringLiteral("你確定要結束測驗嗎?"), prompter.texts().value(0));
  EXPECT_EQ(QString(), prompter.prompts().value(0).title);  // no title unless the settings give one
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("剩餘時間：00:49"), m.StatusBar1.panelText(6));
  prompter.answer(Msg::AnsYes);
  m.Command2.click();
  ASSERT_EQ(1, runs.size());
  EXPECT_EQ(QStringLiteral("00:11"), runs[0].values.usedTime);
}

TEST_F(TypingScreen, ComputeScoreButtonHiddenByTheSetting) {
  set(215, QStringLiteral("0"));
  frmMain& m = start();
  EXPECT_FALSE(m.Command2.visible());
}

// Only Ctrl+V alone empties the clipboard; every paste key inserts nothing.
TEST_F(TypingScreen, PasteInsertsNothingAndCtrlVEmptiesTheClipboard) {
  frmMain& m = start();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool emptied;
  } cases[] = {
      {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier, false},
      {"Ctrl+Shift+V", Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTest::keyClick(box(m), c.key, c.modifiers);
    EXPECT_EQ(QString(), m.RichTextBox1.text());
    EXPECT_EQ(c.emptied ? QString() : QStringLiteral("pasted"), QApplication::clipboard()->text());
  }
}

TEST_F(TypingScreen, WithoutTheProgramInItsFolderTheProgramEnds) {
  QFile::remove(dir.file(QStringLiteral("keytest")));
  prompter.answer(Msg::AnsOk);
  formInstance<frmMain>().programStart({});
  EXPECT_EQ(QStringList({QStringLiteral("執行路徑錯誤,請重新安裝.")}), prompter.texts());
  EXPECT_EQ(1, ended);
  EXPECT_EQ(0, prepared);
}

TEST_F(TypingScreen, KeyPressStaysQuickWithALongText) {
  frmMain& m = start();
  QString longText;
  for (int i = 0; i < 200; ++i) longText += QStringLiteral("The quick brown fox jumps over the lazy dog again.\n");
  m.RichTextBox1.setText(longText);
  m.RichTextBox1.setSelStart(m.RichTextBox1.length());
  QElapsedTimer t;
  t.start();
  typeKeys(box(m), QStringLiteral("The quick brown fox jumps over the lazy dog."));
  // A box that copied its whole text at every key would still pass this on a fast machine,
  // but not one that re-laid it out: 44 keys over 10000 characters in well under a second.
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_EQ(QStringLiteral("( 44, 201)"), m.StatusBar1.panelText(1));
  EXPECT_EQ(201, m.RichTextBox1.lineCount());
}

TEST_F(TypingScreen, ScreenshotWithTheShippedTexts) {
  loadShippedSettings();
  frmMain& m = start();
  typeKeys(box(m), QStringLiteral("The first line.\nThe sec"));
  clock.advance(3000);
  m.StatusBar1.refresh();
  testsupport::saveScreenshot(m, QStringLiteral("keytest-typing.png"));
  EXPECT_EQ(QStringLiteral("英文打字測驗"), m.caption());
}

TEST_F(TypingScreen, TimeUpScoresTheRunAndHandsOnItsResult) {
  frmMain& m = start();
  typeKeys(box(m), QStringLiteral("The first"));
  clock.advance(60000);
  ASSERT_EQ(1, runs.size());
  EXPECT_EQ(QStringLiteral("The first"), rawAnswer(QString(), 1));
  EXPECT_EQ(9, runs[0].values.ticks);
  EXPECT_TRUE(runs[0].resultText.contains(QStringLiteral("E001.TXT"))) << runs[0].resultText.toStdString();
  EXPECT_EQ(QStringLiteral("評分中..."), formInstance<keytest::frmProcess>().caption());
  EXPECT_FALSE(formInstance<keytest::frmProcess>().visible());
}

// The scoring's changes to the typed text (trailing blanks and line ends cut, a marker where
// a line that ran two model lines together was split) stay in the typing box, which shows
// them behind the result; the raw answer is what was typed.
TEST_F(TypingScreen, TheBoxKeepsTheTrailingCutAndTheSplitMarkerOfTheScoring) {
  frmMain& m = start();
  typeKeys(box(m), QStringLiteral("The first line. The second line.\nx  \n\n"));
  clock.advance(60000);
  ASSERT_EQ(1, runs.size());
  EXPECT_EQ(QStringLiteral("The first line.*  The second line.\r\nx"), runs[0].box);
  const QString typed = rawAnswer(QString(), 1);
  EXPECT_EQ(QStringLiteral("The first line. The second line.\r\nx  \r\n\r\n"), typed);
  // The raw answer scored directly gives the same report: the box takes what the scoring
  // worked on, nothing more.
  const KeyScoring::RunResult direct =
      KeyScoring::calscore(typed, runs[0].modelLines, 1, 0, keytest::StoreScoringSettings());
  EXPECT_EQ(3, direct.scan.tstLineNum);
  ASSERT_FALSE(direct.reportLines.isEmpty());
  EXPECT_TRUE(runs[0].resultText.contains(direct.reportLines.join(QStringLiteral("\r\n"))))
      << runs[0].resultText.toStdString();
  EXPECT_EQ(direct.counters.tstTick, runs[0].values.ticks);
  EXPECT_EQ(QString(), m.RichTextBox1.text());  // the next run starts empty
}

// Each run's raw answer is kept in the program folder as typed, trailing blanks and all,
// under the run's number; a file that cannot be written is logged and the run is scored.
TEST_F(TypingScreen, AnswerTempFileKeepsEachRawAnswerAndAFailedWriteIsLogged) {
  frmMain& m = start();
  m.YourName = QStringLiteral("王小明");
  m.YourNo = QStringLiteral("A123456789");
  m.YourBirth = QStringLiteral("1990/5/3");
  typeKeys(box(m), QStringLiteral("The first  \n"));
  clock.advance(60000);
  ASSERT_EQ(1, runs.size());
  EXPECT_EQ(dir.readCp950(QStringLiteral("E王小明'作答暫存01.TMP")),
            QStringLiteral("姓　　名:王小明\r\n身 份 証:A123456789\r\n生　　日:1990/5/3\r\n試題名稱:E001.TXT\r\n"
                           "測 驗 別:1\r\n使用時間:01:00\r\nThe first  \r\n\r\n"));

  // A folder in the way of the second run's file.
  const QString blocked = QStringLiteral("E王小明'作答暫存02.TMP");
  ASSERT_TRUE(QDir().mkpath(dir.file(blocked)));
  typeKeys(box(m), QStringLiteral("The"));
  clock.advance(60000);
  ASSERT_EQ(2, runs.size());
  EXPECT_EQ(3, runs[1].values.ticks);
  const QString log = dir.readCp950(QStringLiteral("JexError.Txt"));
  EXPECT_TRUE(log.contains(QStringLiteral(">calscore>") + dir.file(blocked))) << log.toStdString();
  EXPECT_TRUE(dir.readCp950(QStringLiteral("E王小明'作答暫存01.TMP")).endsWith(QStringLiteral("The first  \r\n\r\n")));
}

}  // namespace
