// A whole typing test through the windows: real key events into the rows, the clock run
// to time-up and past the grace seconds, the saving window's steps, the record and the
// scorer's command line.
#include "hearkey/testwindow/handoffrecord.h"
#include "shared/settings/encoding6.h"
#include "testsupport/smalldisk.h"
#include "windowfixture.h"

#include <QFile>

using namespace testwindow_test;
using platform::ui::formInstance;

namespace {

// Reads the whole record and parses it; encoded picks the encoded form. If the open fails, the
// expectation reports the path and readAll passes empty data to the parser.
hearkey::ParsedRecord readRecord(const QString& path, bool encoded) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return hearkey::parseHandoffRecord(f.readAll(), encoded);
}

}  // namespace

class TypingTest : public WindowFixture {};

TEST_F(TypingTest, RunsFromTheFirstKeyToTheScorer) {
  setUpProgram({{"208", "0"}, {"705", "0"}, {"181", "0"}, {"215", "1"}, {"211", "0"}, {"212", "0"}}, 40);
  auto& w = startTest();
  EXPECT_EQ(1, Module3::OptTestState());
  EXPECT_TRUE(w.Timer1.enabled());
  // Without setting 281, panel 6 counts up from 00:00; ContinueResumesWithTheTimeAlreadyUsed shows
  // the count-down form.
  EXPECT_EQ(QStringLiteral("00:00"), w.StatusBar1.panelText(6));
  ASSERT_EQ(0, focusedRow(w));

  type(QStringLiteral("abc"));
  EXPECT_EQ(QStringLiteral("abc"), w.TB[0].text());
  EXPECT_EQ(QStringLiteral("03,01"), w.StatusBar1.panelText(1));

  // A 31st character in a full row starts the next line.
  key(Qt::Key_Down);
  ASSERT_EQ(1, focusedRow(w));
  type(QString(30, QLatin1Char('x')) + QStringLiteral("y"));
  EXPECT_EQ(QString(30, QLatin1Char('x')), w.TB[1].text());
  EXPECT_EQ(QStringLiteral("y"), w.TB[2].text());
  EXPECT_EQ(2, focusedRow(w));

  // Enter splits at the caret, Delete at the end joins the next line back.
  type(QStringLiteral("zw"));
  // The caret goes back one place from the end of "yzw", so Enter splits before "w".
  key(Qt::Key_Left);
  key(Qt::Key_Return);
  EXPECT_EQ(QStringLiteral("yz"), w.TB[2].text());
  EXPECT_EQ(QStringLiteral("w"), w.TB[3].text());
  ASSERT_EQ(3, focusedRow(w));
  key(Qt::Key_Up);
  ASSERT_EQ(2, focusedRow(w));
  key(Qt::Key_End);
  key(Qt::Key_Delete);
  EXPECT_EQ(QStringLiteral("yzw"), w.TB[2].text());
  EXPECT_EQ(QString(), w.TB[3].text());

  // A hot-key phrase, and pasting refused with the clipboard emptied.
  key(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(QStringLiteral("yzw『』"), w.TB[2].text());
  platform::ui::setClipboardText(QStringLiteral("PASTED"));
  // Ctrl+V and Shift+Insert are both refused, and the clipboard is emptied.
  key(Qt::Key_V, Qt::ControlModifier);
  key(Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_EQ(QStringLiteral("yzw『』"), w.TB[2].text());
  EXPECT_EQ(QString(), platform::ui::clipboardText());

  // Next page: row 0 is line 17; the first page's lines are kept.
  key(Qt::Key_PageDown);
  EXPECT_EQ(16, Module2::Book().pageTop());
  EXPECT_EQ(0, focusedRow(w));
  type(QStringLiteral("page two"));
  key(Qt::Key_PageUp);
  EXPECT_EQ(0, Module2::Book().pageTop());
  EXPECT_EQ(QStringLiteral("abc"), w.TB[0].text());
  EXPECT_EQ(QStringLiteral("page two"), Module2::Book().answerLine(16));

  // The clock: one minute, then the grace seconds, then the saving window.
  clock.advance(static_cast<qint64>(w.StartTime * 1000) + 30000 - clock.monotonicMs());
  EXPECT_EQ(QStringLiteral("00:30"), w.StatusBar1.panelText(6));
  // 30.1 s more passes the one-minute limit. The state becomes 8 and the questions are hidden, but
  // the saving window waits out the grace seconds, and 5 s later it shows and the test window is
  // disabled.
  clock.advance(30100);
  EXPECT_EQ(8, Module3::OptTestState());
  EXPECT_TRUE(Module2::Book().questionsHidden());
  EXPECT_FALSE(formInstance<處理下>().visible());
  clock.advance(5000);
  auto& saving = formInstance<處理下>();
  EXPECT_TRUE(saving.visible());
  EXPECT_FALSE(w.isEnabled());

  // Closing the saving window before the record is written is refused.
  EXPECT_FALSE(saving.unload());
  // The saving window works in 300 ms ticks. After 5 ticks the caption says it is saving and no
  // file exists yet. By tick 25 the record is written, and within 13 more ticks the scorer starts.
  clock.advance(300 * 5);
  EXPECT_EQ(QStringLiteral("資料儲存中，請稍候"), saving.Label1.caption());
  EXPECT_FALSE(QFile::exists(recordPath));
  clock.advance(300 * 20);
  EXPECT_TRUE(QFile::exists(recordPath));
  EXPECT_TRUE(started.isEmpty());
  clock.advance(300 * 13);
  ASSERT_EQ(1, started.size());
  EXPECT_EQ(dir.file(QStringLiteral("davuz")), started[0].program);
  // The scorer gets a single argument: the record path, a comma, then the program folder followed
  // by the program name.
  EXPECT_EQ(QStringList{recordPath + QLatin1Char(',') + dir.path() + Module2::ProgramName()}, started[0].args);
  // State 9 follows the scorer's start, and the program is ended once through the end hook.
  EXPECT_EQ(9, Module3::OptTestState());
  EXPECT_EQ(1, ended);

  const auto rec = readRecord(recordPath, false);
  EXPECT_EQ(questionPath, rec.value("TESTNAME"));
  EXPECT_EQ(recordPath, rec.value("USERFILE"));
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.S00")), rec.value("DTATNAME"));
  EXPECT_EQ(dir.file(QStringLiteral("A123456789.R00")), rec.value("SCORNAME"));
  EXPECT_EQ(QStringLiteral("王小明"), rec.value("USERNAME"));
  EXPECT_EQ(QStringLiteral("1990/5/3"), rec.value("BIRTHDAY"));
  EXPECT_EQ(QStringLiteral("A123456789"), rec.value("IDENTITY"));
  // The times count seconds since midnight, six digits with leading zeros: 032400 is 9:00:00, and
  // the end one minute later is 032460.
  EXPECT_EQ(QStringLiteral("032400"), rec.value("STARTIME"));
  EXPECT_EQ(QStringLiteral("032460"), rec.value("END_TIME"));
  EXPECT_EQ(QStringLiteral("1"), rec.value("TESTNUMB"));
  EXPECT_EQ(QStringLiteral("1"), rec.value("TESTTIME"));
  EXPECT_EQ(QStringLiteral("English (American)(Err)"), rec.value("IME_MODE"));
  EXPECT_EQ(QStringLiteral("0,"), rec.value("PATHFILE"));
  EXPECT_EQ(QStringLiteral("0,"), rec.value("NET_WORK"));
  EXPECT_EQ(QStringLiteral("0,1,0,0,0,1,0,3"), rec.value("SYST_ATT"));
  EXPECT_TRUE(rec.value("SYST_VER").startsWith(QStringLiteral("聽打測驗[")));
  EXPECT_EQ(16, rec.headers.size());  // no class-and-seat line
  EXPECT_EQ(QStringList({"abc", QString(30, QLatin1Char('x')), "yzw『』", "page two"}), rec.typedLines);
}

TEST_F(TypingTest, EndNowWritesTheEncodedRecordAndRemovesThePlainOne) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "3"}, {"215", "1"}});
  // Setting 181 at 3 selects the encoded record, written under the .ttt name.
  const QString record = platform::fs::tmpFolder().value() + QStringLiteral("/~T032400.ttt");
  auto& w = startTest(record);
  type(QStringLiteral("　第1段"));
  w.Command2.click();
  EXPECT_EQ(8, Module3::OptTestState());
  EXPECT_FALSE(w.isEnabled());
  auto& dialog = formInstance<是否暫離>();
  ASSERT_TRUE(dialog.visible());
  dialog.Command1.click();
  EXPECT_FALSE(dialog.visible());
  ASSERT_TRUE(formInstance<處理下>().visible());
  clock.advance(300 * 40);
  ASSERT_EQ(1, started.size());
  EXPECT_EQ(QStringList{record + QLatin1Char(',') + dir.path() + Module2::ProgramName()}, started[0].args);

  // The plain record under the .tXt name must be gone once the encoded one is written.
  EXPECT_FALSE(QFile::exists(platform::fs::tmpFolder().value() + QStringLiteral("/~T032400.tXt")));
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  for (char c : bytes) {
    if (c != '\r' && c != '\n') {
      // Every byte other than CR and LF in the encoded file must lie in the range 33 to 96.
      ASSERT_TRUE(c >= 33 && c <= 96) << int(c);
    }
  }
  const auto rec = hearkey::parseHandoffRecord(bytes, true);
  const QStringList keys = {"TESTNAME", "USERFILE", "DTATNAME", "SCORNAME", "USERNAME", "BIRTHDAY", "IDENTITY", "STARTIME",
                            "END_TIME", "TESTNUMB", "TESTTIME", "IME_MODE", "PATHFILE", "NET_WORK", "SYST_ATT", "SYST_VER"};
  ASSERT_EQ(keys.size(), rec.headers.size());
  for (int i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], rec.headers[i].first);
  // There is no SYST_VER value, so the loop below checks only the first fifteen headers.
  const QStringList values = {questionPath, record, dir.file("A123456789.S00"), dir.file("A123456789.R00"), "王小明",
                              "1990/5/3", "A123456789", "032400", "032401", "1", "1", "English (American)(Err)",
                              "0,", "0,", "0,1,0,1,0,1,0,3"};
  for (int i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], rec.headers[i].second) << keys[i].toStdString();
  EXPECT_EQ(QStringList{QStringLiteral("　第1段")}, rec.typedLines);

  // The next run of the program takes the examinee back out of it.
  hearkey::entryFieldStore() = hearkey::EntryFieldStore();
  ASSERT_TRUE(Module2::ReadHandoffRecord(record).ok);
  EXPECT_EQ(QStringLiteral("王小明"), hearkey::entryFieldStore().text(hearkey::EntryBox::Text1));
  // The birth month comes back from "1990/5/3" as "05", and the test number goes up from 1 to 2.
  EXPECT_EQ(QStringLiteral("05"), hearkey::entryFieldStore().text(hearkey::EntryBox::Text6B));
  EXPECT_EQ(2, Module3::OptTestNumber());
}

TEST_F(TypingTest, FullDiskKeepsTheTypedLinesAndSavesOnceThereIsRoom) {
  RUN_IN_MOUNT_NAMESPACE();
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"215", "1"}});
  testsupport::SmallDisk disk(dir.file(QStringLiteral("tmpdisk")), 64);
  REQUIRE_SMALL_DISK(disk);
  const QString record = disk.path() + QStringLiteral("/~T032400.txt");
  auto& w = startTest(record);
  type(QStringLiteral("abc"));
  w.Command2.click();
  formInstance<是否暫離>().Command1.click();
  auto& saving = formInstance<處理下>();
  ASSERT_TRUE(saving.visible());
  // The disk is filled after the saving window opens, so it is the save's write that fails.
  ASSERT_TRUE(disk.fill());
  prompter.answer(platform::sys::Msg::AnsOk);
  clock.advance(300 * 40);
  // Nothing half-written passes for the record: the box says why and the scorer waits.
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("61"))) << prompter.prompts()[0].text.toStdString();
  EXPECT_FALSE(QFile::exists(record));
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(saving.saved());
  EXPECT_EQ(0, ended);
  // JexError.Txt must not hold the 儲存所有資料 line while nothing has been saved.
  EXPECT_FALSE(dir.readCp950(QStringLiteral("JexError.Txt")).contains(QStringLiteral("儲存所有資料")));

  // With room freed, the next 40 ticks save and start the scorer without another prompt.
  disk.unfill();
  clock.advance(300 * 40);
  EXPECT_TRUE(saving.saved());
  ASSERT_EQ(1, started.size());
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QStringList{QStringLiteral("abc")}, hearkey::parseHandoffRecord(f.readAll(), false).typedLines);
}

TEST_F(TypingTest, ContinueResumesWithTheTimeAlreadyUsed) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"215", "1"}, {"281", "0"}});
  auto& w = startTest();
  EXPECT_EQ(QStringLiteral("01:00"), w.StatusBar1.panelText(6));  // counting down
  clock.advance(20000);
  w.Command2.click();
  // While the dialog is open the 30 s do not count, and Timer1 is off.
  clock.advance(30000);  // the dialog stands open; the clock does not run
  EXPECT_FALSE(w.Timer1.enabled());
  formInstance<是否暫離>().Command2.click();
  EXPECT_EQ(3, Module3::OptTestState());
  EXPECT_TRUE(w.isEnabled());
  clock.advance(10000);
  // 20 s before the dialog plus 10 s after it make 30 s used, so 00:30 is left.
  EXPECT_NEAR(30.0, w.ElapsedSeconds, 0.2);
  EXPECT_EQ(QStringLiteral("00:30"), w.StatusBar1.panelText(6));
  // Closing the dialog with its close box goes on the same way.
  w.Command2.click();
  // unload returns true here, and closing this way puts the state back to 3, as Command2 does.
  EXPECT_TRUE(formInstance<是否暫離>().unload());
  EXPECT_EQ(3, Module3::OptTestState());
}

TEST_F(TypingTest, MidnightAndAClockSetBackLoseNothing) {
  // The test starts at 23:59:30, 30 s before midnight.
  clock.setWallClock(QDateTime(QDate(2026, 12, 12), QTime(23, 59, 30)));
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"211", "0"}, {"212", "0"}});
  auto& w = startTest();
  type(QStringLiteral("late"));
  clock.advance(20000);
  clock.setWallClock(clock.now().addSecs(-3600));  // the system time is set back
  clock.advance(20000);
  EXPECT_EQ(1, Module3::OptTestState());
  // Elapsed time follows the monotonic clock, not the wall clock: 4 characters at 130 ms give 0.52
  // s, plus 40 s of advances, about 40.5 s.
  EXPECT_NEAR(40.5, w.ElapsedSeconds, 0.2);
  // Advances the remaining 19.5 s past the minute, then the grace seconds and the saving ticks.
  clock.advance(30000 + 300 * 40);
  ASSERT_EQ(1, started.size());
  const auto rec = readRecord(recordPath, false);
  EXPECT_EQ(QStringLiteral("086370"), rec.value("STARTIME"));
  // 086370 is 23:59:30 as seconds since midnight, and 000030 is 00:00:30 after the count wraps at
  // midnight.
  EXPECT_EQ(QStringLiteral("000030"), rec.value("END_TIME"));  // a minute later, past midnight
  EXPECT_EQ(QStringList{QStringLiteral("late")}, rec.typedLines);
}

TEST_F(TypingTest, ClockPanelNeverShowsAWrongMinute) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"281", "0"}, {"211", "0"}, {"212", "0"}});
  auto& w = startTest();
  struct Case {
    qint64 advanceMs;
    const char* shown;
  } cases[] = {{400, "01:00"}, {100, "01:00"}, {200, "00:59"}, {29000, "00:30"}, {30300, "00:00"}};
  for (const auto& c : cases) {
    clock.advance(c.advanceMs);
    EXPECT_EQ(QString::fromLatin1(c.shown), w.StatusBar1.panelText(6)) << c.advanceMs;
  }
}

TEST_F(TypingTest, WarningBeepsBeforeTheEnd) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"211", "3"}, {"212", "10"}});
  // Text4 is set to 10 after setUpProgram, so the test lasts ten minutes, 600 s.
  hearkey::entryFieldStore().setText(hearkey::EntryBox::Text4, QStringLiteral("10"));
  startTest();
  clock.advance(538900);
  EXPECT_EQ(0, beeps);
  clock.advance(1000);  // 539.9 s: every tick past 539 s beeps four times
  // The counts match a 100 ms tick: nine ticks from 539.1 to 539.9 s at four beeps each make 36.
  EXPECT_EQ(4 * 9, beeps);
  clock.advance(2000);
  EXPECT_EQ(4 * 19, beeps);  // and none from 541 s on
  beeps = 0;
  // Moves from 541.9 s to 590.5 s, which is five ticks past 590 s.
  clock.advance(590500 - 541900);
  EXPECT_EQ(5, beeps);  // the final warning: one beep per tick past 590 s
}

TEST_F(TypingTest, RecordFolderThatCannotBeWrittenLosesNothing) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"215", "1"}});
  // A file where the record's folder should be: no user, root included, can write there.
  const QString locked = dir.write(QStringLiteral("locked"), "not a folder");
  const QString record = locked + QStringLiteral("/~T032400.txt");
  auto& w = startTest(record);
  type(QStringLiteral("keep me"));
  w.Command2.click();
  formInstance<是否暫離>().Command1.click();
  prompter.answer(platform::sys::Msg::AnsOk);
  // After 23 ticks the failed write has prompted once, the scorer has not started, and the typed
  // line is still in the book.
  clock.advance(300 * 23);
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_TRUE(prompter.prompts()[0].text.startsWith(QStringLiteral("發生錯誤：")));
  EXPECT_TRUE(started.isEmpty());
  EXPECT_EQ(0, ended);
  EXPECT_EQ(QStringLiteral("keep me"), Module2::Book().answerLine(0));

  // The folder is put right: the next round saves and the scorer starts.
  QFile::remove(locked);
  // With the folder in place, the next 40 ticks save the record and start the scorer.
  QDir().mkpath(locked);
  clock.advance(300 * 40);
  ASSERT_EQ(1, started.size());
  EXPECT_EQ(QStringList{QStringLiteral("keep me")}, readRecord(record, false).typedLines);
}

TEST_F(TypingTest, ScorerThatCannotStartIsToldAndTheRecordKept) {
  setUpProgram({{"208", "1"}, {"705", "0"}, {"181", "0"}, {"215", "1"}});
  // The start hook returns false, so the scorer's launch fails.
  startFails = true;
  auto& w = startTest();
  w.Command2.click();
  formInstance<是否暫離>().Command1.click();
  prompter.answer(platform::sys::Msg::AnsOk);
  clock.advance(300 * 40);
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("找不到檔案")));
  EXPECT_TRUE(QFile::exists(recordPath));
  // The program still ends once after the failure has been told.
  EXPECT_EQ(1, ended);
}
