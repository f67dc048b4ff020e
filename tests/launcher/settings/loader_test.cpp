/*
 * Drives the settings loader through ini files written into the fixture's folder, then checks what
 * the store, the prompter and the log hold afterwards. Each test writes a file, calls
 * LoadSettingsFile and reads keys back through GetText or Number. The table-driven tests call
 * ResetStore before every case so that one case's values cannot leak into the next. When run as
 * root, the unreadable-file test runs this same binary again as an unprivileged user and passes
 * the folder through an environment variable, because root can read every file.
 */
#include "launcher_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "shared/settings/encoding6.h"

using PowerIni::AutoSetTing;
using PowerIni::Build;
using PowerIni::GetText;

namespace {

class LoaderTest : public LauncherStoreTest {
 protected:
  // Files always go through the fixture folder's CP950 writer, so Chinese text in a case reaches
  // the loader in that encoding rather than as UTF-8.
  void writeIni(const QString& name, const QString& text) { folder.writeCp950(name, text); }
  // Every test here passes 0 to LoadSettingsFile.
  void load() { PowerIni::LoadSettingsFile(0); }
  void checkUnreadableFile(const QString& dir);
};

// What one regdesk.Ini leaves in the store.
TEST_F(LoaderTest, RegistrationLinesSetWhatTheirTextSays) {
  // The file text is written verbatim, so an embedded \r\n or lone \r splits it into separate
  // lines. key is the key read back after loading.
  struct Case {
    const char* name;
    const char* file;
    std::int16_t key;
    const char* expected;
  };
  // "99" is what key 129 reads when the file set nothing, as the defaults test shows. A line for
  // 18001 reaches 13001 only after an earlier line in the same file set key 105 to 1.
  const Case cases[] = {
      {"label and value", "129,test entry=3", 129, "3"},
      {"label without = stores the label's number", "129,test entry", 129, "0"},
      {"line ending in = stores nothing", "129,test entry=", 129, "99"},
      {"; before the key is a comment", ";129,x=3", 129, "99"},
      {"; in the value is a character", "13001,label=a;b", 13001, "a;b"},
      {"second = stays in the value", "13001,title=a=b", 13001, "a=b"},
      {"second , joins the label", "13001,a,b=c", 13001, "c"},
      {"trailing blanks cut", "974,news=http://x/   ", 974, "http://x/"},
      {"block 1 lands with language 1", "105,lang=1\r\n18001,label=text", 13001, "text"},
      {"block 1 dropped without language", "18001,label=text", 13001, ""},
      {"later line wins", "13001,a=first\r\n13001,a=second", 13001, "second"},
      {"line without , goes to key 0", "7", 0, "7"},
      {"lone CR ends a line too", "129,a=4\r13001,b=c", 13001, "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is emptied before each case; otherwise "later line wins" and the block cases would
    // see values left by earlier cases.
    PowerIni::ResetStore();
    writeIni(QStringLiteral("regdesk.Ini"), QString::fromUtf8(c.file));
    load();
    EXPECT_EQ(GetText(c.key), QString::fromUtf8(c.expected));
    // After a plain ini is loaded, key 444 reads 0; the encoded-file test and the defaults both
    // expect 1. Key 442 holds the full path of the file that was read.
    EXPECT_EQ(PowerIni::Number(444), 0);
    EXPECT_EQ(GetText(442), folder.file(QStringLiteral("regdesk.Ini")));
  }
  // No case raises a box, so the prompter collects nothing across the whole table.
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(LoaderTest, KeyNumberBeyondSixteenBitsEndsTheLoadAfterThreeBoxes) {
  // 70000 does not fit a 16-bit key. The 997 line comes first, so its text is already stored and
  // becomes the boxes' title.
  writeIni(QStringLiteral("regdesk.Ini"), QStringLiteral("997,t=報名\r\n70000,label=1\r\n129,x=5\r\n"));
  // One queued OK per box; the test expects exactly three boxes before the load gives up.
  for (int i = 0; i < 3; ++i) prompter.answer(platform::sys::Msg::AnsOk);
  load();
  ASSERT_EQ(prompter.prompts().size(), 3);
  for (const testsupport::Prompt& p : prompter.prompts()) {
    EXPECT_EQ(p.text, QStringLiteral("Err Number: 6"));
    EXPECT_EQ(p.title, QStringLiteral("報名"));
    EXPECT_EQ(p.style, platform::sys::Msg::Ok | platform::sys::Msg::Exclamation);
  }
  EXPECT_EQ(PowerIni::Number(129), 99);  // the rest of the file was not read
}

TEST_F(LoaderTest, EncodedFileWinsAndIsDecodedLineByLine) {
  writeIni(QStringLiteral("regdesk.Ini"), QStringLiteral("129,x=1"));
  // Both files exist and the encoded one is read instead of the plain one, so 129 reads 7, not 1.
  // Its upper-case name is still found. The empty line between the two encoded lines does not stop
  // the second from being decoded.
  writeIni(QStringLiteral("REGDESK.IXI"),
           Module3::EncodeLine6(QStringLiteral("129,x=7")) + QStringLiteral("\r\n\r\n") +
               Module3::EncodeLine6(QStringLiteral("13001,標題=中文")));
  load();
  EXPECT_EQ(PowerIni::Number(129), 7);
  EXPECT_EQ(GetText(13001), QStringLiteral("中文"));
  // An encoded file leaves key 444 at 1, unlike the plain loads above.
  EXPECT_EQ(PowerIni::Number(444), 1);
}

TEST_F(LoaderTest, PlainFileSwitchesToDecodingWhenALineSetsTheKind) {
  // The first line is plain and sets 444 to 1. The next line is encoded, and decoding it still
  // yields 129 = 8, so lines after the switch are decoded.
  writeIni(QStringLiteral("regdesk.Ini"), QStringLiteral("444,kind=1\r\n") + Module3::EncodeLine6(QStringLiteral("129,x=8")));
  load();
  EXPECT_EQ(PowerIni::Number(129), 8);
}

TEST_F(LoaderTest, WithoutAFileTheDefaultsStay) {
  load();
  struct Case {
    std::int16_t key;
    const char* value;
  };
  // The values every key holds when no ini file exists at all; 900 keeps its default text of
  // digits and a letter.
  for (const Case& c : {Case{129, "99"}, Case{444, "1"}, Case{442, ""}, Case{900, "123456789A"}, Case{907, "0"},
                        Case{906, "1"}, Case{924, "3"}, Case{929, "11100"}, Case{990, "1"}, Case{899, "0"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(GetText(c.key), QString::fromUtf8(c.value));
  }
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(LoaderTest, KeyTestLinesAndLanguageBlocks) {
  // start switches the fixture to the KeyTest build under the name keytest, so the loader reads
  // keytest.Ini.
  start(Build::KeyTest, QStringLiteral("keytest"));
  struct Case {
    const char* name;
    const char* file;
    std::int16_t key;
    const char* expected;
  };
  // Unlike the registration build, a label with no = stores the label text itself. A block line
  // for 15098 lands on 10098 only with language 1. An empty value leaves 201 at its default of 10.
  // 14030 has no slot in this build, so it reads empty.
  const Case cases[] = {
      {"second = stays", "10098,title=a=b", 10098, "a=b"},
      {"second , joins the label", "10098,a,b=c", 10098, "c"},
      {"label alone", "10098,title", 10098, "title"},
      {"; in the value", "10098,x=a;b", 10098, "a;b"},
      {"comment", ";10098,x=a;b", 10098, ""},
      {"block lands with language 1", "105,l=1\r\n15098,x=moved", 10098, "moved"},
      {"block dropped with language 0", "15098,x=moved", 10098, ""},
      {"empty value keeps the default", "201,minutes=", 201, "10"},
      {"leading blank", "201,minutes= 12", 201, "12"},
      {"text outside the lists", "14030,x=never", 14030, ""},
      {"later line wins", "201,a=5\r\n201,a=6", 201, "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerIni::ResetStore();
    writeIni(QStringLiteral("keytest.Ini"), QString::fromUtf8(c.file));
    load();
    EXPECT_EQ(GetText(c.key), QString::fromUtf8(c.expected));
  }
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(LoaderTest, KeyTestSkipsWhatItCannotStoreAndGoesOn) {
  start(Build::KeyTest, QStringLiteral("keytest"));
  // Both 300 for key 201 and the key 70000 are refused, yet no box is raised and the load carries
  // on to the 10098 line.
  writeIni(QStringLiteral("keytest.Ini"),
           QStringLiteral("201,minutes=300\r\n70000,label=1\r\n10098,title=考試\r\n"));
  load();
  EXPECT_TRUE(prompter.prompts().isEmpty());
  EXPECT_EQ(PowerIni::Number(201), 10);
  EXPECT_EQ(GetText(10098), QStringLiteral("考試"));
  // Each refused line is logged as key and value after the fixture's fixed clock time, in the
  // order the lines were read.
  EXPECT_EQ(logLines(), (QStringList{QStringLiteral("12:34:56>AutoSetTing>201 300"),
                                     QStringLiteral("12:34:56>AutoSetTing>70000 1")}));
}

TEST_F(LoaderTest, KeyTestDefaults) {
  start(Build::KeyTest, QStringLiteral("keytest"));
  load();
  struct Case {
    std::int16_t key;
    int value;
  };
  // KeyTest defaults read through Number; a read of 10098 with no value stays an empty text.
  for (const Case& c : {Case{215, 1}, Case{201, 10}, Case{921, 0}, Case{918, 1}, Case{1999, 1}, Case{306, 0}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(PowerIni::Number(c.key), c.value);
  }
  EXPECT_TRUE(AutoSetTing(10098).toText().isEmpty());
}

TEST_F(LoaderTest, WriteSettingRewritesOnlyTheKeysLine) {
  // WriteSetting rewrites only the value on the key's own line and keeps the comment and the other
  // lines. A key absent from the file is appended as a new CRLF line with "[]" as its label.
  writeIni(QStringLiteral("regdesk.Ini"), QStringLiteral("; comment\r\n129,entry=3\r\n13001,x=a\r\n"));
  load();
  ASSERT_TRUE(PowerIni::WriteSetting(129, QStringLiteral("5")));
  ASSERT_TRUE(PowerIni::WriteSetting(974, QStringLiteral("http://h/")));
  EXPECT_EQ(folder.readCp950(QStringLiteral("regdesk.Ini")),
            QStringLiteral("; comment\r\n129,entry=5\r\n13001,x=a\r\n974,[]=http://h/\r\n"));
}

// Root reads every file, so the unreadable file is read by this test run again as an
// unprivileged user; that run finds the folder in kUnreadableDir and does the checking.
constexpr char kUnreadableDir[] = "HK_LAUNCHER_UNREADABLE_DIR";

// Runs in whichever process cannot read the files. The registration load raises three "Permission
// denied" boxes in the Information style and leaves 129 at 99. The keytest load is silent and
// keeps 201 at 10.
void LoaderTest::checkUnreadableFile(const QString& dir) {
  platform::fs::setAppPath(dir);

  // ResetPaths must follow setAppPath, because the program folder is fixed on first use, as the
  // routines test shows.
  PowerIni::UseBuild(Build::Registration);
  PowerIni::ResetPaths();
  PowerIni::AppName(QStringLiteral("regdesk"));
  for (int i = 0; i < 3; ++i) prompter.answer(platform::sys::Msg::AnsOk);
  PowerIni::LoadSettingsFile(0);
  ASSERT_EQ(prompter.texts(), QStringList(3, QStringLiteral("Permission denied")));
  EXPECT_EQ(prompter.prompts().at(0).style, platform::sys::Msg::Information);
  EXPECT_EQ(PowerIni::Number(129), 99);

  // Clearing here lets the keytest check see only the boxes raised by its own load.
  prompter.clear();
  PowerIni::UseBuild(Build::KeyTest);
  PowerIni::ResetPaths();
  PowerIni::AppName(QStringLiteral("keytest"));
  PowerIni::LoadSettingsFile(0);
  EXPECT_TRUE(prompter.prompts().isEmpty());
  EXPECT_EQ(PowerIni::Number(201), 10);
}

TEST_F(LoaderTest, UnreadableFileEndsRegistrationLoadAfterThreeBoxesAndKeyTestGoesOn) {
  // Only the child process has this variable set; there it runs the check and returns before the
  // parent's setup below.
  const QByteArray childDir = qgetenv(kUnreadableDir);
  if (!childDir.isEmpty()) {
    checkUnreadableFile(QString::fromLocal8Bit(childDir));
    return;
  }
  // The folder is made under /tmp and opened to others, so that uid 65534, which is neither its
  // owner nor in its group, can enter it and see the files.
  QTemporaryDir shared(QStringLiteral("/tmp/launcherstore-XXXXXX"));
  ASSERT_TRUE(shared.isValid());
  QFile::setPermissions(shared.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
  for (const char* name : {"regdesk.Ini", "keytest.Ini"}) {
    QFile f(shared.path() + u'/' + QLatin1String(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("129,x=5\r\n201,x=20\r\n");
    f.close();
    // With an empty permission set, only root can still open the files.
    f.setPermissions(QFileDevice::Permissions());
  }
  const QString dir = shared.path() + u'/';
  // A non-root run is already denied, so it checks in-process.
  if (::geteuid() != 0) {
    checkUnreadableFile(dir);
    return;
  }
  // As root, the same test binary is run again through setpriv with uid and gid 65534 and no extra
  // groups, filtered to this one test.
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QLatin1String(kUnreadableDir), dir);
  env.remove(QStringLiteral("TMP"));
  child.setProcessEnvironment(env);
  // Merged channels put the child's whole gtest output into the failure messages below.
  child.setProcessChannelMode(QProcess::MergedChannels);
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  child.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
               QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray output = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << output.constData();
  // Checking the summary catches a filter that matched no test, which would also exit with 0.
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

}  // namespace
