/*
 * Checks the error log JexError.Txt in the application folder. The first line written creates a
 * 20-line header, and each entry is the fixture clock's hh:mm:ss, then ">" and the text, in code
 * page 950 with CR LF ends. CreateErrorLog replaces the file at once, while CreateErrorLogSoon
 * waits for a painted window unless a line is logged first. The error box and the missing-file box
 * are checked through the scripted prompter.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/settingsfile.h"
#include "settings_core_fixture.h"

using namespace Module3;

namespace {

class ErrorLogTest : public SettingsCoreTest {
 protected:
  // Requires the file to end in CR LF, drops that end and splits on CR LF, so the header plus one
  // entry gives 21 items.
  QStringList logLines() {
    QString text = folder.readCp950("JexError.Txt");
    EXPECT_TRUE(text.endsWith("\r\n"));
    text.chop(2);
    return text.split("\r\n");
  }
};

TEST_F(ErrorLogTest, FirstLineCreatesTheHeader) {
  ASSERT_TRUE(WriteErrorLog("步驟>1").ok);
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[0], QString::fromUtf8("Pemlo 錯誤報告記錄"));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[3], SupportMailAddress() + QString::fromUtf8("。"));
  EXPECT_EQ(lines[12], QString::fromUtf8("考生檔,請找你電腦內\\windows\\temp\\~T*.Txt "));
  EXPECT_EQ(lines[16], QString::fromUtf8("感謝您"));
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  // This header line names AppPath, the running program's base name, and the fixture clock's date
  // and time.
  EXPECT_EQ(lines[18], AppPath() + " " + program + "  2026/12/12 09:00:00");
  EXPECT_EQ(lines[19], "");
  EXPECT_EQ(lines[20], QString::fromUtf8("09:00:00>步驟>1"));
}

TEST_F(ErrorLogTest, LinesAreAppendedWithTheClocksTime) {
  WriteErrorLog("one");
  // 61 seconds after 09:00:00 gives 09:01:01; an empty text still writes the time and ">".
  clock.advance(61 * 1000);
  WriteErrorLog("");
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 22);
  EXPECT_EQ(lines[20], "09:00:00>one");
  EXPECT_EQ(lines[21], "09:01:01>");
}

TEST_F(ErrorLogTest, CreateReplacesAnOldFile) {
  WriteErrorLog("old");
  ASSERT_TRUE(CreateErrorLog().ok);
  const QStringList lines = logLines();
  // Only the 20 header lines remain.
  EXPECT_EQ(lines.size(), 20);
  EXPECT_FALSE(folder.readCp950("JexError.Txt").contains("old"));
}

// The fresh log of a start is written once a window has been painted; until then the old
// file stays, unless a line is logged, which starts the fresh file itself.
TEST_F(ErrorLogTest, FreshLogSoonWaitsForThePaintAndNeverDropsALine) {
  WriteErrorLog("old");
  CreateErrorLogSoon();
  QCoreApplication::processEvents();
  EXPECT_TRUE(folder.readCp950("JexError.Txt").contains("old"));

  QWidget window;
  window.resize(40, 30);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.repaint();
  QCoreApplication::processEvents();
  EXPECT_EQ(logLines().size(), 20);

  // A line logged while the fresh log is pending starts the fresh file itself, and the later paint
  // leaves it alone, so only the header and "new" remain.
  WriteErrorLog("old");
  CreateErrorLogSoon();
  WriteErrorLog("new");
  window.repaint();
  QCoreApplication::processEvents();
  const QStringList lines = logLines();
  ASSERT_EQ(lines.size(), 21);
  EXPECT_EQ(lines[20], "09:00:00>new");
}

TEST_F(ErrorLogTest, FileIsCodePage950) {
  WriteErrorLog("考");
  const QByteArray raw = folder.read("JexError.Txt");
  EXPECT_TRUE(raw.endsWith(">" + platform::text::toCp950("考") + "\r\n"));
}

TEST_F(ErrorLogTest, UnwritableFolderIsReportedNotThrown) {
  // An AppPath with a missing subfolder makes the write fail; the failure comes back in the result
  // with a nonzero error number.
  platform::fs::setAppPath(folder.path() + "missing/");
  const platform::fs::FileResult r = WriteErrorLog("x");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.errorNumber, 0);
}

TEST_F(ErrorLogTest, ErrorBoxTexts) {
  SystemIni::AutoSetTing(14002, "錯誤:");
  SystemIni::AutoSetTing(14003, "代碼:");
  SystemIni::AutoSetTing(14004, "請重試");
  prompter.answer(platform::sys::Msg::AnsOk);
  ShowErrorBox(61, "Disk full");
  ASSERT_EQ(prompter.prompts().size(), 1);
  EXPECT_EQ(prompter.prompts()[0].text,
            QString::fromUtf8("錯誤:Disk full\r\n代碼:61\r\n請重試"));
  EXPECT_EQ(prompter.prompts()[0].style, platform::sys::Msg::Ok);
  EXPECT_EQ(prompter.prompts()[0].title, "");
  EXPECT_FALSE(QFile::exists(folder.file("JexError.Txt")));  // the box logs nothing
}

TEST_F(ErrorLogTest, MissingFileBoxWithUnsetTexts) {
  prompter.answer(platform::sys::Msg::AnsOk);
  ShowMissingFile("Key.Ini");
  ASSERT_EQ(prompter.prompts().size(), 1);
  // With its texts unset, only the file name shows, framed by blanks.
  EXPECT_EQ(prompter.prompts()[0].text, " Key.Ini ");
  EXPECT_EQ(prompter.prompts()[0].style, platform::sys::Msg::Ok | platform::sys::Msg::Exclamation);
  EXPECT_EQ(prompter.prompts()[0].title, "");
}

}  // namespace
