/*
 * Checks how settings files are read into SystemIni. ParseSettingsLine splits one line into key
 * text and value. InitSettings finds the start-up file in the application folder, either a plain
 * .Ini in code page 950 or an encoded .Ixi. It applies the file's lines over built-in defaults and
 * logs the file name, or shows a box and asks the program to end. LoadSettingsFile applies an
 * update file later, and LoadTextDisplayMode and UseLauncherValues derive values for the current
 * start from keys 305, 4494 and 291 to 293.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "settings_core_fixture.h"

using namespace Module3;
using SystemIni::AutoSetTing;
using SystemIni::Value;

namespace {

class SettingsFileTest : public SettingsCoreTest {
 protected:
  // Writes a plain settings file in code page 950 with CR LF line ends.
  QString writeIni(const QString& name, const QStringList& lines) {
    // Each line, the last one included, ends in CR LF.
    return folder.writeCp950(name, lines.join("\r\n") + "\r\n");
  }
  // The same file with each line encoded by EncodeLine6, the form read from .Ixi files and from
  // lines after key 4498 turns decoding on.
  QString writeIxi(const QString& name, const QStringList& lines) {
    QStringList encoded;
    for (const QString& l : lines) encoded << EncodeLine6(l);
    return writeIni(name, encoded);
  }
  InitResult init() { return InitSettings(); }
};

// ---- one line ------------------------------------------------------------------------

struct LineCase {
  // applied is whether ParseSettingsLine accepts the line; key and value are compared only when it
  // does.
  const char* name;
  const char* line;
  bool applied;
  const char* key;
  const char* value;
};

// The key is the text before the first comma outside brackets, with its brackets dropped, so
// "[1,0]1" gives "1,01". The label runs to the next = outside brackets. The value is the rest, cut
// at the first ; even inside brackets, with brackets dropped and blanks, tabs and lone LF kept.
TEST(SettingsLineTest, Grammar) {
  const LineCase cases[] = {
      {"plain line", "201,Test time=15", true, "201", "15"},
      {"no label", "201=15", false, "", ""},
      {"no value", "201,15", false, "", ""},
      {"blanks round the key", " 201 ,x=15", true, " 201 ", "15"},
      {"comment ends the value, blank kept", "10101,Caption=Hello ; note", true, "10101", "Hello "},
      {"bracketed = belongs to the label", "10101,[a=b]=c", true, "10101", "c"},
      {"; ends the line inside brackets", "10101,x=[a;b]", true, "10101", "a"},
      {"later , and = are value text", "10101,x=a,b=c", true, "10101", "a,b=c"},
      {"empty value", "10101,x=", true, "10101", ""},
      {"bracketed comma in the key", "[1,0]1,x=v", true, "1,01", "v"},
      {"brackets are dropped from the value", "10101,x=[v]w", true, "10101", "vw"},
      {"comment line", ";201,x=15", false, "", ""},
      {"key text without number", "abc,x=5", true, "abc", "5"},
      {"= before the comma", "201=1,x", false, "", ""},
      {"unclosed bracket hides the =", "10101,[x=5", false, "", ""},
      {"tab kept in the value", "10101,x=\ta\t", true, "10101", "\ta\t"},
      {"lone LF stays in the value", "10101,x=a\nb", true, "10101", "a\nb"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsLine out;
    EXPECT_EQ(ParseSettingsLine(QString::fromUtf8(c.line), out), c.applied);
    if (c.applied) {
      EXPECT_EQ(out.keyText, QString::fromUtf8(c.key));
      EXPECT_EQ(out.value, QString::fromUtf8(c.value));
    }
  }
}

// ---- start-up ------------------------------------------------------------------------

TEST_F(SettingsFileTest, StartUpDefaults) {
  // An empty start-up file still gives Ready and leaves every default in place. Keys 198 and 9902
  // share one built-in text, while 10101 has none.
  writeIni("hearkey.Ini", {});
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(AutoSetTing(181), Value::byte(3));
  EXPECT_EQ(AutoSetTing(5902), Value::text("5568"));
  EXPECT_EQ(AutoSetTing(204), Value::byte(1));
  EXPECT_EQ(AutoSetTing(7499), Value::byte(26));
  EXPECT_EQ(AutoSetTing(5999), Value::byte(10));
  EXPECT_EQ(AutoSetTing(7910), Value::text("100010"));
  EXPECT_EQ(AutoSetTing(4494), Value::byte(0));
  EXPECT_EQ(AutoSetTing(4498), Value::byte(0));
  EXPECT_FALSE(SystemIni::text(198).isEmpty());
  EXPECT_EQ(SystemIni::text(198), SystemIni::text(9902));
  EXPECT_EQ(SystemIni::text(10101), "");  // no built-in wording
  EXPECT_EQ(OptTestMinutes(), 10);
  EXPECT_EQ(AppPath(), folder.path());
  EXPECT_EQ(OptReturnProgram(), folder.path() + "hearkey");
}

TEST_F(SettingsFileTest, FileLinesOverrideDefaultsAndEarlierLines) {
  // 201 keeps 15 because "201=20" and "201,20" are not settings lines, and the later 181 line
  // wins. "abc" lands on key 0. 75637 lies above the 16-bit range and must not fall on 75637 −
  // 65536 = 10101.
  writeIni("hearkey.Ini", {
                              "; a comment",
                              "   ",
                              "201,Test time=15",
                              "201=20",
                              "201,20",
                              "181,x=2",
                              "181,x=1",
                              "10101,Caption=Hello ; note",
                              "10102,x=",
                              "abc,x=5",
                              "211,x=",
                              "12345,unknown=1",
                              "75637,wraps to 10101 if taken modulo=wrong",
                              "10103,中文=考試",
                          });
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(OptTestMinutes(), 15);
  EXPECT_EQ(AutoSetTing(181), Value::byte(1));
  EXPECT_EQ(SystemIni::text(10101), "Hello ");
  EXPECT_EQ(SystemIni::text(10102), "");
  EXPECT_EQ(AutoSetTing(0), Value::byte(5));
  EXPECT_EQ(OptWarnBeeps(), 0);
  EXPECT_EQ(SystemIni::text(10103), QString::fromUtf8("考試"));
}

TEST_F(SettingsFileTest, LineEndsAtCrOrCrLfOnly) {
  // A lone LF stays in the value, a lone CR ends the line like CR LF, trailing blanks are cut, and
  // a last line without CR is still read.
  folder.write("hearkey.Ini", "10101,x=a\nb\r10102,x=c\r\n10103,x=d   \r\n10104,x=e");
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(SystemIni::text(10101), "a\nb");
  EXPECT_EQ(SystemIni::text(10102), "c");
  EXPECT_EQ(SystemIni::text(10103), "d");  // trailing blanks of the line are cut
  EXPECT_EQ(SystemIni::text(10104), "e");  // a last line without CR still counts
}

TEST_F(SettingsFileTest, DamagedFileStillReadsLineForLine) {
  QByteArray data;
  data += "10101,x=\x81\x40\xff" "ok\r\n";     // no code-page character: read as "?"
  data += "\x01\x02garbage\xfe\r\n";            // no comma, no "=": ignored
  data += QByteArray(200000, 'x') + "\r\n";     // an over-long line of nothing
  data += "10102,x=" + QByteArray(100000, 'y') + "\r\n";
  data += "10103,x=after\r\n";
  folder.write("hearkey.Ini", data);
  // Neither the bad bytes nor a 200000-byte line stop the reading: the 100000-character value is
  // kept whole and the line after it is still applied.
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_TRUE(SystemIni::text(10101).endsWith("ok"));
  EXPECT_EQ(SystemIni::text(10102).size(), 100000);
  EXPECT_EQ(SystemIni::text(10103), "after");
}

TEST_F(SettingsFileTest, EncodedFileWinsOverThePlainOne) {
  writeIni("hearkey.Ini", {"10101,x=plain"});
  writeIxi("hearkey.Ixi", {"10101,x=encoded", "201,x=25"});
  ASSERT_EQ(init(), InitResult::Ready);
  // Reading the encoded file sets key 4498 to 1.
  EXPECT_EQ(AutoSetTing(4498), Value::byte(1));
  EXPECT_EQ(SystemIni::text(10101), "encoded");
  EXPECT_EQ(OptTestMinutes(), 25);
}

TEST_F(SettingsFileTest, OnlyAnEncodedFileIsFoundToo) {
  // The lower-case .ixi name is found as well, and the return program still names hearkey.
  writeIxi("hearkey.ixi", {"10101,x=encoded"});
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(OptReturnProgram(), folder.path() + "hearkey");
  EXPECT_EQ(SystemIni::text(10101), "encoded");
}

TEST_F(SettingsFileTest, Key4498SwitchesDecodingForTheFollowingLines) {
  writeIni("hearkey.Ini", {"10101,x=plain", "4498,x=1", EncodeLine6("10102,x=encoded"),
                           "10103,x=not decoded"});
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(SystemIni::text(10101), "plain");
  EXPECT_EQ(SystemIni::text(10102), "encoded");
  // Once 4498 is set to 1, the plain line after it is decoded too, so its text comes out changed.
  EXPECT_NE(SystemIni::text(10103), "not decoded");
}

TEST_F(SettingsFileTest, ScorerNamesItsReturnProgramFirst) {
  // With the return program set, no listing is made: another h*.ini is never read.
  writeIni("aaa.Ini", {"10101,x=mine"});
  writeIni("hother.Ini", {"10101,x=other"});
  // A return program set before start-up names the file to read: the folder plus aaa gives
  // aaa.Ini.
  OptReturnProgram(folder.path() + "aaa");
  ASSERT_EQ(init(), InitResult::Ready);
  EXPECT_EQ(SystemIni::text(10101), "mine");
  EXPECT_EQ(OptReturnProgram(), folder.path() + "aaa");
}

TEST_F(SettingsFileTest, LogsTheFileItReads) {
  writeIni("hearkey.Ini", {"10101,x=a"});
  ASSERT_EQ(init(), InitResult::Ready);
  const QString log = folder.readCp950("JexError.Txt");
  // The file read is logged as the time, a fixed label and the file's full path.
  EXPECT_TRUE(log.contains("09:00:00>" + QString::fromUtf8("取得INI>") + folder.path() + "hearkey.Ini\r\n"))
      << log.toStdString();
  EXPECT_FALSE(log.contains("10101"));  // applied lines are not logged
}

TEST_F(SettingsFileTest, NoSettingsFileEndsTheProgram) {
  prompter.answer(platform::sys::Msg::AnsOk);
  EXPECT_EQ(init(), InitResult::MustEnd);
  ASSERT_EQ(prompter.prompts().size(), 1);
  // No UI text is loaded yet: only the path shows.
  EXPECT_EQ(prompter.prompts()[0].text, " " + folder.path() + "hearkey.Ini ");
  EXPECT_EQ(prompter.prompts()[0].style, platform::sys::Msg::Exclamation);
}

TEST_F(SettingsFileTest, NamedSettingsFileMissingEndsTheProgram) {
  OptReturnProgram(folder.path() + "gone");
  prompter.answer(platform::sys::Msg::AnsOk);
  EXPECT_EQ(init(), InitResult::MustEnd);
  ASSERT_EQ(prompter.texts().size(), 1);
  EXPECT_EQ(prompter.texts()[0], " " + folder.path() + "gone.Ini ");
  // Nothing was read, so 4498 stays at 0.
  EXPECT_EQ(AutoSetTing(4498), Value::byte(0));
}

TEST_F(SettingsFileTest, UnreadableSettingsFileEndsTheProgram) {
  // A folder in place of the file cannot be read as one.
  QDir(folder.path()).mkdir("hearkey.Ini");
  OptReturnProgram(folder.path() + "hearkey");
  prompter.answer(platform::sys::Msg::AnsOk);
  EXPECT_EQ(init(), InitResult::MustEnd);
  EXPECT_EQ(prompter.prompts().size(), 1);
}

// ---- the update file -----------------------------------------------------------------

TEST_F(SettingsFileTest, UpdateFileOverridesAndIsDecodedByItsName) {
  writeIni("hearkey.Ini", {"10101,x=start", "10102,x=start"});
  ASSERT_EQ(init(), InitResult::Ready);
  QDir(folder.path()).mkdir("NOTE");
  writeIxi("NOTE/Jex.ixi", {"10101,x=update"});
  writeIni("NOTE/plain.ini", {"10102,x=plain update", "4498,x=1", "10103,x=still plain"});

  // A backslash path is accepted, and Jex.ixi is decoded because of its .ixi name, without setting
  // 4498.
  EXPECT_TRUE(LoadSettingsFile(AppPath() + "NOTE\\Jex.ixi"));
  EXPECT_EQ(SystemIni::text(10101), "update");
  EXPECT_EQ(AutoSetTing(4498), Value::byte(0));  // not touched by the update file

  EXPECT_TRUE(LoadSettingsFile(AppPath() + "NOTE/plain.ini"));
  EXPECT_EQ(SystemIni::text(10102), "plain update");
  // plain.ini is read plain throughout: its 4498 line does not turn decoding on, and the return
  // program is unchanged.
  EXPECT_EQ(SystemIni::text(10103), "still plain");
  EXPECT_EQ(OptReturnProgram(), folder.path() + "hearkey");
}

TEST_F(SettingsFileTest, MissingUpdateFileShowsTheBoxAndGoesOn) {
  writeIni("hearkey.Ini", {"10101,x=start", "14001,x=T", "14006,x=找不到", "14007,x=檔案"});
  ASSERT_EQ(init(), InitResult::Ready);
  prompter.answer(platform::sys::Msg::AnsOk);
  // With the update file missing, a box is shown with keys 14006 and 14007 round the path and a
  // title from key 14001; then false is returned and earlier values are kept.
  EXPECT_FALSE(LoadSettingsFile(AppPath() + "NOTE\\Jex.ixi"));
  ASSERT_EQ(prompter.prompts().size(), 1);
  EXPECT_EQ(prompter.prompts()[0].text,
            QString::fromUtf8("找不到 ") + AppPath() + "NOTE\\Jex.ixi " + QString::fromUtf8("檔案"));
  EXPECT_EQ(prompter.prompts()[0].title, "T");
  EXPECT_EQ(SystemIni::text(10101), "start");
}

// ---- values for the current start ----------------------------------------------------

struct DisplayCase {
  const char* name;
  const char* key305;
  bool launcher;
  int expected;
};

TEST_F(SettingsFileTest, TextDisplayModeFromKey305) {
  // With a comma, launcher mode (4494 = 1) takes the digit after it and stand-alone mode the one
  // before. Without a comma the first character is used. Anything that is not an ASCII digit, or a
  // missing second value, gives 0.
  const DisplayCase cases[] = {
      {"pair, launcher mode takes the second", "2,5", true, 5},
      {"pair, stand-alone takes the first", "2,5", false, 2},
      {"two digits without comma", "25", true, 2},
      {"two digits stand-alone", "25", false, 2},
      {"one digit", "3", true, 3},
      {"empty key", "", false, 0},
      {"not a digit", "x", false, 0},
      {"comma without a second value", "2,", true, 0},
      {"full-width digit is no digit", "５", false, 0},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemIni::ResetStore();
    // 9 is set first so each case shows that LoadTextDisplayMode overwrites the mode, with zero
    // included.
    OptTextDisplay(9);
    AutoSetTing(305, QString::fromUtf8(c.key305));
    AutoSetTing(4494, c.launcher ? "1" : "0");
    LoadTextDisplayMode();
    EXPECT_EQ(OptTextDisplay(), c.expected);
  }
}

struct LauncherCase {
  const char* name;
  const char* before;
  const char* after;
};

TEST_F(SettingsFileTest, LauncherValuesPutTheThirdFieldFirst) {
  // With 4494 = 1, three or more fields become the third and the second, so "1,,11" gives "11,";
  // two fields or an empty third field stay as they were.
  const LauncherCase cases[] = {
      {"three fields", "a,b,c", "c,b"},
      {"fourth field dropped", "a,b,c,d", "c,b"},
      {"two fields unchanged", "a,b", "a,b"},
      {"empty third field unchanged", "a,b,", "a,b,"},
      {"empty second field", "1,,11", "11,"},
  };
  for (const LauncherCase& c : cases) {
    SCOPED_TRACE(c.name);
    SystemIni::ResetStore();
    AutoSetTing(4494, "1");
    for (std::int16_t key : {291, 292, 293}) AutoSetTing(key, c.before);
    UseLauncherValues();
    for (std::int16_t key : {291, 292, 293}) EXPECT_EQ(SystemIni::text(key), c.after) << key;
  }
}

TEST_F(SettingsFileTest, LauncherValuesNeedLauncherMode) {
  AutoSetTing(4494, "0");
  AutoSetTing(292, "a,b,c");
  UseLauncherValues();
  // With 4494 = 0 the value keeps all three fields.
  EXPECT_EQ(SystemIni::text(292), "a,b,c");
}

}  // namespace
