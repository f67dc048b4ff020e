/*
 * Exercises saving a run's result and record, a settlement and the remembered destinations into a
 * temporary folder. Drive A is mapped to a folder, a clock is moved by the test, and answers to
 * prompt boxes are given in advance. A save runs its writing steps in order. For a disk that is
 * not ready, full or write-protected, the user gets an OK/Cancel box: OK retries, with at most two
 * retries over the whole save, and Cancel ends the save. Other errors get an OK box, and the next
 * step runs. Files are read back in the CP950 code page.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "keytest/results/saving.h"
#include "platform/fs/drives.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/smalldisk.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace keytest;
namespace Msg = platform::sys::Msg;

// Text lookup that returns the built-in fallback, so prompts and labels carry the default wording.
QString defaults(int, const QString& fallback) { return fallback; }

const QString kDiskFull = QStringLiteral("磁碟己滿,請插入一塊新的磁片，確定儲存請按下「確定」鈕？");
const QString kNotReady = QStringLiteral("磁碟尚未就緒，確定儲存請按下「確定」鈕？");

RunValues run1() {
  RunValues r;
  r.questionFile = QStringLiteral("E001.txt");
  r.usedTime = QStringLiteral("01:00");
  r.ticks = 200;
  r.accuracy = 1;
  r.score = 40;
  r.answerMinutes = QStringLiteral("1");
  return r;
}

SaveInputs inputs(const QString& programFolder) {
  SaveInputs in;
  in.programFolder = programFolder;
  in.who.name = QStringLiteral("王小明");
  in.who.idNumber = QStringLiteral("A123456789");
  in.who.birthday = QStringLiteral("1990/1/2");
  in.when = QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7));
  return in;
}

class KeytestSaving : public ::testing::Test {
 protected:
  // Unmapping drive A after each test keeps a mapping from leaking; a test that never maps it
  // finds the drive not ready.
  void TearDown() override { platform::fs::setDriveFolder(u'A', QString()); }
  testsupport::TempFolder dir;
  testsupport::ScriptedPrompter prompts;
  testsupport::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7))};  // the time the save begins
};

TEST_F(KeytestSaving, RunFilesAndCopiesByName) {
  QDir().mkpath(dir.file(QStringLiteral("floppy")));
  QDir().mkpath(dir.file(QStringLiteral("save")));
  platform::fs::setDriveFolder(u'A', dir.file(QStringLiteral("floppy")));
  SaveInputs in = inputs(dir.path());
  // The first flag turns on the drive-A copies and the second the copies into the folder that
  // follows.
  in.destinations = {true, true, dir.file(QStringLiteral("save"))};
  ASSERT_EQ(saveRunResult(run1(), QStringLiteral("成績\r\n第二行"), in, defaults), SaveOutcome::Done);
  // The result text gets a final CR-LF, and the disk copy's 07 is the clock's second at the moment
  // of copying.
  EXPECT_EQ(dir.readCp950(QStringLiteral("A123456789'王小明.S01")), QStringLiteral("成績\r\n第二行\r\n"));
  const QString record = dir.readCp950(QStringLiteral("A123456789'王小明'01.sco"));
  EXPECT_TRUE(record.startsWith(QStringLiteral("Wexlot__|英文打字檢定|E001.txt|王小明|A123456789|")));
  EXPECT_TRUE(record.endsWith(QStringLiteral("2026/12/12 09:05:07\r\n")));
  EXPECT_EQ(dir.readCp950(QStringLiteral("floppy/07'A123456789'王小明.S01")), QStringLiteral("成績\r\n第二行\r\n"));
  EXPECT_EQ(dir.readCp950(QStringLiteral("floppy/12'A123456789'王小明'01.sco")), record);
  EXPECT_EQ(dir.readCp950(QStringLiteral("save/A123456789'王小明.S01")), QStringLiteral("成績\r\n第二行\r\n"));
  EXPECT_EQ(dir.readCp950(QStringLiteral("save/12'A123456789'王小明'01.sco")), record);
  // No box is shown when every write succeeds.
  EXPECT_TRUE(prompts.prompts().isEmpty());

  // Launcher mode switches the record to the launcher layout, ending in a bar before the CR-LF.
  in.launcherMode = true;
  ASSERT_EQ(saveRunResult(run1(), QStringLiteral("x"), in, defaults), SaveOutcome::Done);
  EXPECT_TRUE(dir.readCp950(QStringLiteral("A123456789'王小明'01.sco")).endsWith(QStringLiteral("|否|English (American)|\r\n")));
}

TEST_F(KeytestSaving, MissingDiskAsksAndRetriesTwiceInAll) {
  SaveInputs in = inputs(dir.path());
  in.destinations = {true, false, {}};
  // Not ready: OK, OK (two retries), OK (skipped); the record copy's error is skipped at once after OK.
  for (int i = 0; i < 4; ++i) prompts.answer(Msg::AnsOk);
  ASSERT_EQ(saveRunResult(run1(), QStringLiteral("x"), in, defaults), SaveOutcome::Done);
  ASSERT_EQ(prompts.prompts().size(), 4);
  for (const auto& p : prompts.prompts()) {
    EXPECT_EQ(p.text, kNotReady);
    EXPECT_EQ(p.style, Msg::OkCancel | Msg::Question);
  }
  // The copy in the program folder is still written; only the drive-A copies are skipped.
  EXPECT_FALSE(dir.read(QStringLiteral("A123456789'王小明.S01")).isEmpty());
}

// Whoever stands at a disk-error box: does `meanwhile`, then answers as scripted.
class AtTheBox : public platform::sys::Prompter {
 public:
  // While it lives, it is the global prompter; its destructor puts the scripted prompter back.
  AtTheBox(testsupport::ScriptedPrompter& script, std::function<void()> meanwhile)
      : script_(script), meanwhile_(std::move(meanwhile)) {
    platform::sys::setPrompter(this);
  }
  ~AtTheBox() override { platform::sys::setPrompter(&script_); }
  int message(const QString& prompt, int style, const QString& title) override {
    // Runs before the answer is taken, so its change is in place when the save retries.
    meanwhile_();
    return script_.message(prompt, style, title);
  }
  std::optional<QString> input(const QString& prompt, const QString& title, const QString& text) override {
    return script_.input(prompt, title, text);
  }
  void notice(const QString& prompt, int style, const QString& title) override { script_.notice(prompt, style, title); }

 private:
  testsupport::ScriptedPrompter& script_;
  std::function<void()> meanwhile_;
};

// The disk copy of the result file is named by the second it is made at: here the disk goes
// in while the not-ready box is open, four seconds after the save began.
TEST_F(KeytestSaving, DiskCopyIsNamedByTheSecondItIsMadeAt) {
  QDir().mkpath(dir.file(QStringLiteral("floppy")));
  SaveInputs in = inputs(dir.path());
  in.destinations = {true, false, {}};
  AtTheBox proctor(prompts, [&] {
    // Four seconds on, the clock reads second 11, and the drive is mapped before OK retries the
    // copy.
    clock.advance(4000);
    platform::fs::setDriveFolder(u'A', dir.file(QStringLiteral("floppy")));
  });
  prompts.answer(Msg::AnsOk);
  ASSERT_EQ(saveRunResult(run1(), QStringLiteral("x"), in, defaults), SaveOutcome::Done);
  EXPECT_EQ(prompts.texts(), QStringList{kNotReady});
  EXPECT_EQ(dir.readCp950(QStringLiteral("floppy/11'A123456789'王小明.S01")), QStringLiteral("x\r\n"));
  // Only the retried copy exists, named by second 11.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("floppy/07'A123456789'王小明.S01"))));
  // The record keeps the time the save began.
  EXPECT_TRUE(dir.readCp950(QStringLiteral("floppy/12'A123456789'王小明'01.sco"))
                  .endsWith(QStringLiteral("2026/12/12 09:05:07\r\n")));
}

TEST_F(KeytestSaving, FullDiskCancelLeavesTheRestUndone) {
  RUN_IN_MOUNT_NAMESPACE();
  // The program folder is put on a small file system, so filling it makes the result write fail as
  // a full disk.
  testsupport::SmallDisk disk(dir.file(QStringLiteral("full")), 64);
  REQUIRE_SMALL_DISK(disk);
  QDir().mkpath(dir.file(QStringLiteral("save")));
  SaveInputs in = inputs(disk.path());
  in.destinations = {false, true, dir.file(QStringLiteral("save"))};
  ASSERT_TRUE(disk.fill());
  prompts.answer(Msg::AnsCancel);
  // Cancel at the full-disk box ends the save, so no folder copy is made and the save folder stays
  // empty.
  EXPECT_EQ(saveRunResult(run1(), QString(2000, u'x'), in, defaults), SaveOutcome::Cancelled);
  ASSERT_EQ(prompts.prompts().size(), 1);
  EXPECT_EQ(prompts.prompts().first().text, kDiskFull);
  // Information style here, unlike the Question style of the not-ready box.
  EXPECT_EQ(prompts.prompts().first().style, Msg::OkCancel | Msg::Information);
  EXPECT_TRUE(QDir(dir.file(QStringLiteral("save"))).isEmpty());

  // OK after room was made: the retry writes the file and the save goes on.
  prompts.clear();
  prompts.answer(Msg::AnsOk);
  int calls = 0;
  // The step fails with code 61 on its first call and writes after making room on the second. OK
  // answers the one box, the same step runs again, and the retry counter reaches 1.
  std::vector<SaveStep> steps{[&] {
    if (++calls == 1) return platform::fs::FileResult{false, 61, QStringLiteral("full")};
    disk.unfill();
    return writeTextFile(disk.path() + QStringLiteral("/after.txt"), QStringLiteral("ok"));
  }};
  int retries = 0;
  EXPECT_EQ(runSaveSteps(steps, defaults, retries), SaveOutcome::Done);
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(calls, 2);
}

TEST_F(KeytestSaving, ReadOnlyFolderAsksWithTheProtectionText) {
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::SmallDisk disk(dir.file(QStringLiteral("ro")), 64);
  REQUIRE_SMALL_DISK(disk);
  ASSERT_TRUE(disk.setReadOnly(true));
  SaveInputs in = inputs(disk.path());
  prompts.answer(Msg::AnsCancel);
  // Cancel at the write-protection box ends the save like at the full-disk box.
  EXPECT_EQ(saveRunResult(run1(), QStringLiteral("x"), in, defaults), SaveOutcome::Cancelled);
  ASSERT_EQ(prompts.prompts().size(), 1);
  EXPECT_TRUE(prompts.prompts().first().text.startsWith(QStringLiteral("寫到有防寫保護的磁碟")));
}

TEST_F(KeytestSaving, OtherErrorsAreToldAndTheSaveGoesOn) {
  int second = 0;
  // Code 5 gets a plain OK box naming the code, yet the next step still runs once and the save
  // ends Done.
  std::vector<SaveStep> steps{[] { return platform::fs::FileResult{false, 5, QStringLiteral("odd")}; },
                              [&] {
                                ++second;
                                return platform::fs::FileResult{};
                              }};
  prompts.answer(Msg::AnsOk);
  int retries = 0;
  EXPECT_EQ(runSaveSteps(steps, defaults, retries), SaveOutcome::Done);
  EXPECT_EQ(second, 1);
  ASSERT_EQ(prompts.prompts().size(), 1);
  EXPECT_EQ(prompts.prompts().first().text, QStringLiteral("錯誤代碼: 5"));
  EXPECT_EQ(prompts.prompts().first().style, Msg::Ok | Msg::Exclamation);
}

TEST_F(KeytestSaving, SettlementFilesAndRememberedDestinations) {
  RunTotals t;
  t.score = 80;
  t.accuracy = 1.9f;
  t.ticks = 600;
  t.answerMinutes = 2;
  t.usedTime = QStringLiteral("1:70");
  Settlement s;
  // Mode 1 with 3 settles two runs: score 80 to 40, ticks 600 to 300, answer minutes 2 to 1. Used
  // time 1:70 gives 00:35, as the minute halves down to 0 and 70 seconds to 35.
  ASSERT_TRUE(s.settle(t, 1, 3));
  QDir().mkpath(dir.file(QStringLiteral("save")));
  SaveInputs in = inputs(dir.path());
  in.destinations = {false, true, dir.file(QStringLiteral("save"))};
  int retries = 0;
  ASSERT_EQ(saveSettlement(s, QStringLiteral("L1\r\nL2\r\n"), in, defaults, retries), SaveOutcome::Done);
  // One more CR-LF is added after the report's last line.
  EXPECT_EQ(dir.readCp950(QStringLiteral("E王小明'成績結算.SFN")), QStringLiteral("L1\r\nL2\r\n\r\n"));
  const QString record = dir.readCp950(QStringLiteral("E王小明'成績結算.sco"));
  // The settlement record uses the standalone layout, with the mode's label as question file and
  // the settled run count as run number.
  EXPECT_TRUE(record.startsWith(QStringLiteral("Wexlot__|英文打字檢定|測驗平均|王小明|A123456789|1990/1/2|0|40.00|00:35|1|否|2|300|")))
      << record.toStdString();
  EXPECT_EQ(dir.readCp950(QStringLiteral("save/E12王小明'成績結算.sco")), record);
  EXPECT_FALSE(dir.read(QStringLiteral("save/E王小明'成績結算.SFN")).isEmpty());

  // A receiver host is stored first; remembering an empty one leaves it in place, while the folder
  // and web address are stored.
  platform::sys::saveUserSetting(QStringLiteral("TovkTest"), QStringLiteral("setting"), QStringLiteral("SetSaveServer"),
                                 QStringLiteral("10.0.0.9"));
  ASSERT_EQ(rememberDestinations({QStringLiteral("/s/"), QString(), QStringLiteral("http://x/")}, defaults, retries),
            SaveOutcome::Done);
  const RememberedDestinations back = loadRememberedDestinations();
  EXPECT_EQ(back.saveFolder, QStringLiteral("/s/"));
  EXPECT_EQ(back.receiverHost, QStringLiteral("10.0.0.9"));
  EXPECT_EQ(back.webAddress, QStringLiteral("http://x/"));
}

}  // namespace
