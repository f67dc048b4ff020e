/*
 * Checks the launcher's error log and its file-error boxes against the fixture's log file, fixed
 * clock and scripted prompter. WriteErrorLog with switch 0 starts the file over with a header,
 * switch 1 appends a timestamped line, switch 7 appends the text and a comma, and switch 3 writes
 * nothing. ShowFileError and CheckFileExists turn error numbers and missing files into boxes, with
 * titles and texts taken from keys the tests set.
 */
#include "launcher_fixture.h"

#include "launcher/settings/launcherlog.h"

using namespace PowerIni;

namespace {

class LauncherLogTest : public LauncherStoreTest {};

TEST_F(LauncherLogTest, ResetWritesTheHeaderThenEvents) {
  AutoSetTing(997, QStringLiteral("報名系統"));
  WriteErrorLog(QString(), 0);
  WriteErrorLog(QStringLiteral("abc"), 7);
  WriteErrorLog(QStringLiteral("seen"), 3);  // its switch is on no list
  WriteErrorLog(QStringLiteral("event"), 1);
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 19);
  EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("報名系統 錯誤報告記錄 版本:[")));
  EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("作業系統:")));
  EXPECT_EQ(lines.at(12), QStringLiteral("感謝您"));
  EXPECT_EQ(lines.at(14), folder.path() + QStringLiteral(" regdesk  2026/12/12 12:34:56"));
  EXPECT_EQ(lines.at(16), QStringLiteral("12:34:56>"));
  EXPECT_EQ(lines.at(17), QStringLiteral("abc,"));
  EXPECT_EQ(lines.at(18), QStringLiteral("12:34:56>event"));

  // A second reset starts the file again.
  WriteErrorLog(QStringLiteral("again"), 0);
  // 17 is the same 16 header lines plus the one line for "again".
  EXPECT_EQ(logLines().size(), 17);
}

TEST_F(LauncherLogTest, AppendingToAMissingFileWritesNoHeader) {
  // Called with the text alone, it appends, and a missing file gets no header.
  WriteErrorLog(QStringLiteral("first"));
  EXPECT_EQ(logLines(), QStringList{QStringLiteral("12:34:56>first")});
}

TEST_F(LauncherLogTest, FileErrorBoxes) {
  struct Case {
    int number;
    const char* text;
    const char* title;
  };
  // 61, 75 and 482 each have their own text and add the number to the title taken from key 997.
  // Any other number gets a generic text that holds the number, under the bare title.
  const Case cases[] = {
      {61, "磁碟己滿,請插入一塊新的磁片.", "T 61"},
      {75, "磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片!", "T 75"},
      {482, "印表機錯誤 (錯誤代碼 482)", "T 482"},
      {5, "請檢查其他原因，錯誤代碼:5", "T"},
  };
  AutoSetTing(997, QStringLiteral("T"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    prompter.clear();
    prompter.answer(platform::sys::Msg::AnsOk);
    ShowFileError(c.number);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().at(0).text, QString::fromUtf8(c.text));
    EXPECT_EQ(prompter.prompts().at(0).title, QString::fromUtf8(c.title));
    EXPECT_EQ(prompter.prompts().at(0).style, platform::sys::Msg::Information);
  }
}

TEST_F(LauncherLogTest, MissingFileIsLoggedAndShown) {
  folder.write(QStringLiteral("There.Ini"), "1");
  // The file exists under another case, so it is found: the result is 0 and nothing is logged.
  EXPECT_EQ(CheckFileExists(folder.path() + QStringLiteral("THERE.INI")), 0);
  EXPECT_TRUE(logLines().isEmpty());

  const QString gone = folder.path() + QStringLiteral("gone.Ini");
  // Without a text that holds the mark nothing can be shown: the caller gets the error.
  EXPECT_EQ(CheckFileExists(gone, QStringLiteral("tag")), 5);

  AutoSetTing(14006, QStringLiteral("找不到 x"));
  AutoSetTing(14002, QStringLiteral("錯誤"));
  prompter.answer(platform::sys::Msg::AnsOk);
  // With both texts set, the box is shown and the result is 1. The text is 14006 with its "x"
  // replaced by the path, and the title is 14002 followed by the tag.
  EXPECT_EQ(CheckFileExists(gone, QStringLiteral("tag")), 1);
  ASSERT_EQ(prompter.prompts().size(), 1);
  EXPECT_EQ(prompter.prompts().at(0).text, QStringLiteral("找不到 ") + gone);
  EXPECT_EQ(prompter.prompts().at(0).title, QStringLiteral("錯誤 tag"));
  EXPECT_EQ(prompter.prompts().at(0).style, platform::sys::Msg::Exclamation);
  // Two lines for two failed checks: the first check logged the missing file even though it could
  // show no box.
  EXPECT_EQ(logLines(), (QStringList{QStringLiteral("12:34:56>") + gone + QStringLiteral(" tag"),
                                     QStringLiteral("12:34:56>") + gone + QStringLiteral(" tag")}));
}

}  // namespace
