// Start's checks in their order, each with its box; the probe file; the names handed on.
#include <gtest/gtest.h>

#include "hearkey/entry/startcheck.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/smalldisk.h"
#include "testsupport/tempfolder.h"

using namespace hearkey::entry;
using platform::sys::Msg::AnsCancel;
using platform::sys::Msg::AnsOk;

namespace {

// Every test starts from one valid examinee with options 901, 902, 917, 932 and 933 at 0, so a
// refusal traces back to the one field or option that the test changes.
class StartChecks : public ::testing::Test {
 protected:
  // Records the text, title and style of each box shown and answers it with what answer() has
  // queued.
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  // The examinee data that checkEntryData reads; the checks may rewrite it, as the upper-cased ID
  // in a later test shows.
  EntryData d;

  void SetUp() override {
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::SetOptionDefaults();
    // Each text a check can show becomes "T" followed by its key, so a box's text names the key it
    // came from: key 10152 shows as T10152.
    for (int k : {10150, 10151, 10152, 10153, 10154, 10155, 10156, 10157, 10158, 10159, 10160, 10161, 10162,
                  10163, 10164, 10165, 10166, 10167, 10168, 10169, 10170, 10180, 10181, 10182, 14001}) {
      SystemIni::AutoSetTing(static_cast<std::int16_t>(k), QStringLiteral("T%1").arg(k));
    }
    for (auto [k, v] : {std::pair{901, "0"}, {902, "0"}, {917, "0"}, {932, "0"}, {933, "0"}}) {
      Module3::ApplySetting(static_cast<std::int16_t>(k), QString::fromLatin1(v));
    }
    d.name = QStringLiteral("王小明");
    d.id = QStringLiteral("a123456789");
    d.year = QStringLiteral("1990");
    d.month = QStringLiteral("05");
    d.day = QStringLiteral("03");
    d.minutes = QStringLiteral("10");
    // A real file, so the question check passes unless a test clears or changes the path.
    d.questionPath = dir.write(QStringLiteral("T001.txt"), "q\r\n");
    d.questionName = QStringLiteral("T001.txt");
  }

  // The default 9 * 3600 = 32400 seconds is far from the midnight limit. The last argument false
  // means the question was not downloaded at start, so an empty path is refused.
  CheckResult run(double seconds = 9 * 3600) { return checkEntryData(d, seconds, false); }
};

TEST_F(StartChecks, ValidDataGoesOnWithoutAnyBox) {
  EXPECT_EQ(CheckResult::Go, run());
  EXPECT_TRUE(prompter.texts().isEmpty());
}

// All cases share one fixture, so each clears the prompter and queues an OK only when a box is
// expected. The year-0 case also has a bad month and a bad day, which shows that the year is
// checked first.
TEST_F(StartChecks, BirthdayRangesInOrder) {
  struct Case {
    const char* name;
    QString y, m, d;
    QString box;  // empty: accepted
  };
  const Case cases[] = {
      {"year 0", "0", "1", "1", "T10152"},
      {"year of letters", "abc", "1", "1", "T10152"},
      {"year 10000", "10000", "1", "1", "T10152"},
      {"year 1911 passes", "1911", "1", "1", ""},
      {"year 9999 passes", "9999", "12", "31", ""},
      {"month 13", "1990", "13", "1", "T10153"},
      {"day 32", "1990", "1", "32", "T10154"},
      {"year is checked before month", "0", "13", "32", "T10152"},
      {"all empty pass", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    d.year = c.y;
    d.month = c.m;
    d.day = c.d;
    if (!c.box.isEmpty()) prompter.answer(AnsOk);
    EXPECT_EQ(c.box.isEmpty() ? CheckResult::Go : CheckResult::Refused, run());
    EXPECT_EQ(c.box.isEmpty() ? QStringList() : QStringList{c.box}, prompter.texts());
    if (!c.box.isEmpty()) {
      // Every refusal in this table has the title from key 14001.
      EXPECT_EQ(QStringLiteral("T14001"), prompter.prompts().at(0).title);
    }
  }
}

// With 932 at 0 an empty day is accepted. At 1 the same data is refused with box 10159, not with
// the range box 10154.
TEST_F(StartChecks, EmptyBirthdayRefusedOnlyWhenRequired) {
  d.day.clear();
  EXPECT_EQ(CheckResult::Go, run());
  Module3::ApplySetting(932, QStringLiteral("1"));
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10159")}, prompter.texts());
}

// With 917 at 1, a bad check digit asks an OK/Cancel question instead of refusing outright. Cancel
// refuses, and OK lets the same data go.
TEST_F(StartChecks, IdNumberQuestionCanBeOverridden) {
  Module3::ApplySetting(917, QStringLiteral("1"));
  d.id = QStringLiteral("a123456788");  // wrong check digit
  prompter.answer(AnsCancel);
  EXPECT_EQ(CheckResult::Refused, run());
  ASSERT_EQ(1, prompter.prompts().size());
  // The question's text ends with texts 10155 and 10156, each after a \n\r pair.
  EXPECT_TRUE(prompter.prompts()[0].text.endsWith(QStringLiteral("\n\rT10155\n\rT10156")));
  EXPECT_EQ(platform::sys::Msg::OkCancel | platform::sys::Msg::Question, prompter.prompts()[0].style);
  EXPECT_EQ(QStringLiteral("A123456788"), d.id);  // upper-cased, kept after the refusal
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Go, run());
}

// With 902 at 3 the two-character ID is refused and left as typed. With 901 at 4 the
// three-character name fails first, although the ID still fails. With 901 at 0 and 902 at 1, an
// empty name passes and the ID comes back upper-cased.
TEST_F(StartChecks, LengthsOfNameAndId) {
  Module3::ApplySetting(902, QStringLiteral("3"));
  d.id = QStringLiteral("ab");
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10158")}, prompter.texts());
  EXPECT_EQ(QStringLiteral("ab"), d.id);  // not upper-cased with key 902 above 1

  prompter.clear();
  Module3::ApplySetting(901, QStringLiteral("4"));
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10157")}, prompter.texts());  // the name comes first

  prompter.clear();
  Module3::ApplySetting(901, QStringLiteral("0"));
  Module3::ApplySetting(902, QStringLiteral("1"));
  d.name.clear();
  EXPECT_EQ(CheckResult::Go, run());
  EXPECT_EQ(QStringLiteral("AB"), d.id);
}

// Forty minutes are 2400 seconds. A start at 83990 seconds ends at 86390, and this is the last
// start accepted; one second later is refused.
TEST_F(StartChecks, TestMustEndBeforeMidnight) {
  d.minutes = QStringLiteral("40");
  const double lastStart = 23 * 3600 + 19 * 60 + 50;
  EXPECT_EQ(CheckResult::Go, run(lastStart));
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run(lastStart + 1));
  EXPECT_EQ(QStringList{QStringLiteral("T101602400T10161")}, prompter.texts());
}

// The last argument true stands for a question downloaded at start, and it lets the empty path
// through.
TEST_F(StartChecks, QuestionMustBeNamedUnlessDownloadedAtStart) {
  d.questionPath.clear();
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10169")}, prompter.texts());
  EXPECT_EQ(CheckResult::Go, checkEntryData(d, 3600, true));
}

// With 933 at 1 a confirmation lists the data, and Cancel refuses. After text 10162, each line is
// a caption text with its value, joined by \n\r. The birthday parts are joined by slashes, and the
// ID line uses the part of the ID caption after the bar.
TEST_F(StartChecks, ConfirmationShowsTheDataAndCanBeDeclined) {
  Module3::ApplySetting(933, QStringLiteral("1"));
  Module3::OptIdCaption(QStringLiteral("ID|證號："));
  d.seat = QStringLiteral("301-12");
  prompter.answer(AnsCancel);
  EXPECT_EQ(CheckResult::Refused, run());
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("T10162\n\rT10163王小明\n\rT101641990/05/03\n\r證號：a123456789\n\rT10166301-12\n\rT10167T001.txt"),
            prompter.prompts()[0].text);
  EXPECT_EQ(QStringLiteral("T10168"), prompter.prompts()[0].title);
}

// Destination checks run before the birthday check. A chosen host gets 10151 ahead of the bad
// year, and a chosen folder gets 10150 ahead of both.
TEST_F(StartChecks, DestinationsComeFirst) {
  d.hostChosen = true;
  d.year = QStringLiteral("0");
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10151")}, prompter.texts());

  prompter.clear();
  d.folderChosen = true;
  prompter.answer(AnsOk);
  EXPECT_EQ(CheckResult::Refused, run());
  EXPECT_EQ(QStringList{QStringLiteral("T10150")}, prompter.texts());
}

// The score folder is given with a trailing backslash. The probe TESTSCORE.TXT is read as CP950
// and holds text 10180, text 10181, then the name before text 10182, each line ending in CRLF.
TEST_F(StartChecks, ProbeFileIsLeftInTheScoreFolder) {
  QDir().mkpath(dir.file(QStringLiteral("scores")));
  Module3::OptRemoteFolder(dir.file(QStringLiteral("scores")) + u'\\');
  d.folderChosen = true;
  d.name = QStringLiteral("A");
  EXPECT_EQ(CheckResult::Go, run());
  EXPECT_EQ(QStringLiteral("T10180\r\nT10181\r\nAT10182\r\n"), dir.readCp950(QStringLiteral("scores/TESTSCORE.TXT")));
}

// FolderUnusable comes without a box, so the caller decides what to show. The check does not
// create the missing folder.
TEST_F(StartChecks, UnusableScoreFolderAsksForTheReminder) {
  RUN_IN_MOUNT_NAMESPACE();
  Module3::OptRemoteFolder(dir.file(QStringLiteral("missing")));
  d.folderChosen = true;
  EXPECT_EQ(CheckResult::FolderUnusable, run());
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_FALSE(platform::fs::exists(dir.file(QStringLiteral("missing"))));

  // A folder that takes no write, even though the probe of an earlier start is still there.
  testsupport::SmallDisk disk(dir.file(QStringLiteral("ro")), 64);
  REQUIRE_SMALL_DISK(disk);
  // A probe from an earlier start, written before the disk turns read-only. It must stay
  // unchanged, so an existing probe does not count as a successful write.
  ASSERT_TRUE(platform::fs::writeFileAtomic(disk.path() + QStringLiteral("/TESTSCORE.TXT"), "old probe").ok);
  ASSERT_TRUE(disk.setReadOnly(true));
  Module3::OptRemoteFolder(disk.path() + u'\\');
  EXPECT_EQ(CheckResult::FolderUnusable, run());
  EXPECT_EQ(QByteArray("old probe"), dir.read(QStringLiteral("ro/TESTSCORE.TXT")));
  EXPECT_TRUE(prompter.texts().isEmpty());
}

// checkQuestionPresent returns true only when it shows no box. An empty path gets 10169, while a
// missing file and a folder path ending in a backslash both get 10170.
TEST_F(StartChecks, QuestionPresence) {
  struct Case {
    const char* name;
    QString path;
    QString box;
  };
  QDir().mkpath(dir.file(QStringLiteral("Data")));
  const Case cases[] = {
      {"present", d.questionPath, ""},
      {"empty", "", "T10169"},
      {"missing", dir.file(QStringLiteral("T999.txt")), "T10170"},
      {"folder only", dir.file(QStringLiteral("Data\\")), "T10170"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.clear();
    if (!c.box.isEmpty()) prompter.answer(AnsOk);
    EXPECT_EQ(c.box.isEmpty(), checkQuestionPresent(c.path));
    EXPECT_EQ(c.box.isEmpty() ? QStringList() : QStringList{c.box}, prompter.texts());
  }
}

// handoffRecordPath pads the seconds to six digits after "~T", so 45124.2 gives 045124. A last
// argument of 0 gives .txt, and 2 or 3 give .ttt. answerReportBase takes the name for 1 and the ID
// for 2. It takes the question file's name for 0 or when the chosen value is empty.
TEST(StartNames, RecordPathAndReportBase) {
  EXPECT_EQ(QStringLiteral("/tmp/~T045124.txt"), handoffRecordPath(QStringLiteral("/tmp"), 45124.2, 0));
  EXPECT_EQ(QStringLiteral("/tmp/~T000007.ttt"), handoffRecordPath(QStringLiteral("/tmp"), 7, 3));
  EXPECT_EQ(QStringLiteral("/tmp/~T000007.ttt"), handoffRecordPath(QStringLiteral("/tmp"), 7, 2));
  EXPECT_EQ(QStringLiteral("A"), answerReportBase(1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T.txt")));
  EXPECT_EQ(QStringLiteral("B"), answerReportBase(2, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T.txt")));
  EXPECT_EQ(QStringLiteral("T.txt"), answerReportBase(1, QString(), QStringLiteral("B"), QStringLiteral("T.txt")));
  EXPECT_EQ(QStringLiteral("T.txt"), answerReportBase(0, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("T.txt")));
  // Cleaned as the record's headers are; nothing left counts as empty.
  EXPECT_EQ(QStringLiteral("A]B"), answerReportBase(1, QStringLiteral("[A]B"), QString(), QStringLiteral("T.txt")));
  // Leading brackets are dropped and a line break becomes a blank, so "[B\n1" gives "B 1". "[["
  // leaves nothing and falls back to the question name.
  EXPECT_EQ(QStringLiteral("B 1"), answerReportBase(2, QString(), QStringLiteral("[B\n1"), QStringLiteral("T.txt")));
  EXPECT_EQ(QStringLiteral("T.txt"), answerReportBase(1, QStringLiteral("[["), QString(), QStringLiteral("T.txt")));
}

}  // namespace
