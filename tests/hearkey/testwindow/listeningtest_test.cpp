// The listening test on the fake player: paragraphs in order after the delay, waiting for
// Play, the audio following the caret, and a pause through the end-test dialog.
#include "windowfixture.h"

using namespace testwindow_test;
using platform::media::ModePaused;
using platform::media::ModePlaying;
using platform::ui::formInstance;

// Each test configures the program through setUpListening, starts the test window and drives the
// fake clock, reading the most recently made fake player through players.last().
class ListeningTest : public WindowFixture {
 protected:
  void SetUp() override {
    // Every fake player reports 5000 ms of audio unless a test replaces players.setup before
    // starting, as the missing-file and unplayable-file tests do.
    players.setup = [](testsupport::FakePlayer& p) { p.setDefaultLength(5000); };
  }
  void setUpListening(const QList<QPair<QString, QString>>& more) {
    // The extra pairs are appended after these, and tests pass 705 or 701 again to change a base
    // value, so the later pair has to take effect.
    QList<QPair<QString, QString>> s = {{"208", "1"}, {"701", "1"}, {"705", "0"}, {"704", "3"},
                                        {"707", "wav"}, {"181", "0"}, {"211", "0"}, {"212", "0"}, {"215", "1"}};
    setUpProgram(s + more);
    hearkey::entryFieldStore().setText(hearkey::EntryBox::Text4, QStringLiteral("5"));
  }
  // Paragraph n's file with a two-digit number, so audio(1) is Data/T002-01.wav inside the test
  // folder.
  QString audio(int n) const { return dir.file(QStringLiteral("Data/T002-%1.wav").arg(n, 2, 10, QLatin1Char('0'))); }
  // Monotonic time since the test window's clock started, in ms.
  void advanceTo(正式測驗& w, qint64 ms) { clock.advance(static_cast<qint64>(w.StartTime * 1000) + ms - clock.monotonicMs()); }
};

TEST_F(ListeningTest, ParagraphsPlayInOrderAfterTheDelay) {
  setUpListening({});
  auto& w = startTest();
  auto& p = *players.last();
  EXPECT_TRUE(w.Timer1.enabled());
  // Playback begins between 2.9 s and 3.3 s after the clock's start, with the file already opened
  // and waiting.
  advanceTo(w, 2900);
  EXPECT_EQ(audio(1), p.fileName());  // opened at the first tick, ready
  EXPECT_NE(ModePlaying, p.mode());
  advanceTo(w, 3300);
  EXPECT_EQ(ModePlaying, p.mode());
  EXPECT_EQ(1, w.AudioParagraph);

  // 5 s of paragraph 1; the status update that finds it over rewinds it and makes 2 due.
  advanceTo(w, 8500);
  // Starting near 3 s, 5 s of audio ends near 8 s. At 8.5 s paragraph 2 is open but held, and by
  // 11.5 s it plays, so each paragraph gets the same wait.
  EXPECT_EQ(2, w.AudioParagraph);
  EXPECT_EQ(audio(2), p.fileName());
  EXPECT_NE(ModePlaying, p.mode());
  advanceTo(w, 11500);
  EXPECT_EQ(ModePlaying, p.mode());
  EXPECT_EQ(audio(2), p.fileName());

  // Through the last paragraph: nothing further becomes due.
  advanceTo(w, 60000);
  EXPECT_EQ(5, w.AudioParagraph);
  EXPECT_FALSE(w.ParagraphDue);
  EXPECT_EQ(audio(5), p.fileName());
  // One OPEN per paragraph, so no paragraph was opened twice in 60 s.
  EXPECT_EQ(p.commands().count(QStringLiteral("OPEN")), 5);
}

TEST_F(ListeningTest, ClockWaitsForTheFirstPlay) {
  setUpListening({{"705", "1"}});
  auto& w = startTest();
  auto& p = *players.last();
  // With 705 at 1 the timer stays off and the file is prepared but not played: after the last
  // CLOSE come OPEN, a rewind and a stop.
  EXPECT_FALSE(w.Timer1.enabled());
  EXPECT_EQ(QString(), w.StatusBar1.panelText(6));
  EXPECT_EQ(audio(1), p.fileName());
  EXPECT_EQ(QStringList({"CLOSE", "OPEN", "prev", "stop"}), p.commands().mid(p.commands().indexOf("CLOSE")));
  clock.advance(10000);
  EXPECT_NE(ModePlaying, p.mode());
  EXPECT_EQ(0, w.ElapsedSeconds);

  w.Play.click();
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(ModePlaying, p.mode());
  clock.advance(2000);
  w.Play.click();  // a second Play does not restart the clock
  clock.advance(1000);
  // Only the 3 s since the first Play count, shown in panel 6 as minutes and seconds; the 10 s
  // before it add nothing.
  EXPECT_NEAR(3.0, w.ElapsedSeconds, 0.15);
  EXPECT_EQ(QStringLiteral("00:03"), w.StatusBar1.panelText(6));
}

TEST_F(ListeningTest, EndBeforeTheFirstPlayThenContinueStartsTheClockFromNothing) {
  setUpListening({{"705", "1"}});
  auto& w = startTest();
  clock.advance(4000);
  w.Command2.click();
  clock.advance(4000);
  formInstance<是否暫離>().Command2.click();
  // Neither the 4 s before End nor the 4 s in the dialog are counted: Continue starts the clock
  // and playback as a first Play would, so 2 s later ElapsedSeconds is about 2.
  EXPECT_TRUE(w.Timer1.enabled());
  EXPECT_EQ(ModePlaying, players.last()->mode());
  clock.advance(2000);
  EXPECT_NEAR(2.0, w.ElapsedSeconds, 0.15);
}

TEST_F(ListeningTest, PauseAndResumeThroughTheEndTestDialogKeepTheTime) {
  setUpListening({});
  auto& w = startTest();
  auto& p = *players.last();
  advanceTo(w, 5000);
  ASSERT_EQ(ModePlaying, p.mode());
  const qint64 heard = p.position();
  const double played = w.PlayedMs;

  // End pauses the player and stops the timer, and during the 20 s in the dialog neither the play
  // position nor PlayedMs moves.
  w.Command2.click();
  EXPECT_EQ(ModePaused, p.mode());
  EXPECT_FALSE(w.Timer1.enabled());
  const double elapsed = w.ElapsedSeconds;
  clock.advance(20000);
  EXPECT_EQ(heard, p.position());
  EXPECT_EQ(played, w.PlayedMs);

  // Continue resumes from the same position, and both the elapsed time and the position grow by
  // the 1 s that follows.
  formInstance<是否暫離>().Command2.click();
  EXPECT_EQ(3, Module3::OptTestState());
  EXPECT_EQ(ModePlaying, p.mode());
  clock.advance(1000);
  EXPECT_NEAR(elapsed + 1.0, w.ElapsedSeconds, 0.15);
  EXPECT_NEAR(heard + 1000, p.position(), 5);

  // End now closes the player; no paragraph starts again after that.
  w.Command2.click();
  formInstance<是否暫離>().Command1.click();
  EXPECT_EQ(QStringLiteral("CLOSE"), p.commands().last());
  // 6 s is longer than one 5 s paragraph, so a reopened player would have sent a command after
  // CLOSE.
  clock.advance(6000);
  EXPECT_EQ(QStringLiteral("CLOSE"), p.commands().last());
}

TEST_F(ListeningTest, AudioFollowsTheCaretInModeTwo) {
  setUpListening({{"701", "2"}, {"702", "1"}});
  auto& w = startTest();
  auto& p = *players.last();
  advanceTo(w, 4000);
  ASSERT_EQ(ModePlaying, p.mode());
  p.clearCommands();

  QTest::mouseClick(w.TB[5].widget(), Qt::LeftButton);  // line 6: paragraph 2
  EXPECT_EQ(QStringLiteral("2"), w.Label4.caption());
  EXPECT_EQ(2, w.AudioParagraph);
  // A change of paragraph only rewinds and stops the player; 3.3 s later the new paragraph's file
  // plays.
  EXPECT_EQ(QStringList({"prev", "stop"}), p.commands());
  EXPECT_NE(ModePlaying, p.mode());
  QTest::mouseClick(w.TB[6].widget(), Qt::LeftButton);  // the same paragraph: nothing changes
  EXPECT_EQ(QStringList({"prev", "stop"}), p.commands());
  clock.advance(3300);
  EXPECT_EQ(ModePlaying, p.mode());
  EXPECT_EQ(audio(2), p.fileName());
}

TEST_F(ListeningTest, SequenceModeIgnoresTheCaret) {
  setUpListening({});
  auto& w = startTest();
  advanceTo(w, 4000);
  type(QStringLiteral("a"));
  for (int i = 0; i < 5; ++i) key(Qt::Key_Down);
  // With 701 at 1 the paragraph follows the clock alone, so five lines down leave it at 1.
  EXPECT_EQ(1, w.AudioParagraph);
}

TEST_F(ListeningTest, MissingAudioFileIsToldOnceAndTypingGoesOn) {
  players.setup = [](testsupport::FakePlayer& p) { p.setDefaultLength(-1); };
  setUpListening({});
  auto& w = startTest();
  clock.advance(4000);
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("找不到檔案 ") + audio(1) + QStringLiteral(" 請檢查"), prompter.prompts()[0].text);
  EXPECT_EQ(QStringLiteral("注意"), prompter.prompts()[0].title);
  // Told without waiting for its OK: the download of later parts goes on under it.
  EXPECT_TRUE(prompter.prompts()[0].isNotice);
  type(QStringLiteral("still typing"));
  // Ten more seconds bring no second prompt, and the typed row keeps its text.
  clock.advance(10000);
  EXPECT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("still typing"), w.TB[0].text());
}

TEST_F(ListeningTest, AudioThatCannotBePlayedIsSaidSoOnceWithoutStoppingAnything) {
  players.setup = [this](testsupport::FakePlayer& p) {
    p.setDefaultLength(5000);
    p.setUnplayable(audio(1));
    p.setUnplayable(audio(2));
  };
  // Settings 10229 and 10230 supply the two parts of the message, which is joined with CRLF around
  // the file path.
  setUpListening({{"10229", "無法播放語音檔："}, {"10230", "不是可以播放的聲音檔。"}});
  // The files exist and hold non-audio bytes, so the not-found message must not be chosen.
  dir.write(QStringLiteral("Data/T002-01.wav"), "not audio at all");
  dir.write(QStringLiteral("Data/T002-02.wav"), "neither");
  auto& w = startTest();
  advanceTo(w, 3300);
  ASSERT_EQ(1, prompter.prompts().size());
  const auto& told = prompter.prompts()[0];
  EXPECT_EQ(QStringLiteral("無法播放語音檔：") + audio(1) + QStringLiteral("\r\n不是可以播放的聲音檔。"), told.text);
  EXPECT_FALSE(told.text.contains(QStringLiteral("找不到檔案")));
  EXPECT_TRUE(told.isNotice);
  // The next paragraph is no better; nothing more is said, and the test runs on.
  type(QStringLiteral("typing on"));
  advanceTo(w, 30000);
  EXPECT_EQ(1, prompter.prompts().size());
  EXPECT_GE(w.AudioParagraph, 2);
  EXPECT_EQ(QStringLiteral("typing on"), w.TB[0].text());
}
