// Text and path routines, the CD and system folders, and the clean-up of work files.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "settings_core_fixture.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/textroutines.h"

using namespace Module3;

namespace {

// Mode 1 gives the name without extension, 2 the folder with its trailing separator, 3 the file
// name, 4 the path without extension and 5 the extension with its dot. Mode 0 and any other mode
// give the extension without the dot. Modes 4 and 5 cut at the last dot of the whole path, even
// one inside a folder name, while modes 1 and 3 look only after the last separator. With no dot,
// modes 4 and 5 return the input.
TEST(TextRoutinesTest, PathPartByMode) {
  struct Case {
    int mode;
    QString path;
    QString part;
  } cases[] = {
      {1, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral("readme")},
      {2, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral("C:\\prog\\NOTE\\")},
      {3, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral("readme.htm")},
      {4, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral("C:\\prog\\NOTE\\readme")},
      {5, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral(".htm")},
      {0, QStringLiteral("C:\\prog\\NOTE\\readme.htm"), QStringLiteral("htm")},
      // The last dot lies in a folder name.
      {3, QStringLiteral("C:\\a.b\\c"), QStringLiteral("c")},
      {4, QStringLiteral("C:\\a.b\\c"), QStringLiteral("C:\\a")},
      {5, QStringLiteral("C:\\a.b\\c"), QStringLiteral(".b\\c")},
      {1, QStringLiteral("C:\\a.b\\c"), QStringLiteral("c")},
      // A plain name.
      {1, QStringLiteral("T01.txt"), QStringLiteral("T01")},
      {2, QStringLiteral("T01.txt"), QString()},
      {3, QStringLiteral("T01.txt"), QStringLiteral("T01.txt")},
      {5, QStringLiteral("T01.txt"), QStringLiteral(".txt")},
      {0, QStringLiteral("T01.txt"), QStringLiteral("txt")},
      {9, QStringLiteral("T01.txt"), QStringLiteral("txt")},
      // No dot at all.
      {4, QStringLiteral("C:\\x\\README"), QStringLiteral("C:\\x\\README")},
      {5, QStringLiteral("README"), QStringLiteral("README")},
      // The program folder ends in "/".
      {2, QStringLiteral("/opt/hk/Data/Q1.txt"), QStringLiteral("/opt/hk/Data/")},
      {1, QStringLiteral("/opt/hk/Data/Q1.txt"), QStringLiteral("Q1")},
      {2, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.path.toStdString());
    EXPECT_EQ(PathPart(static_cast<std::uint8_t>(c.mode), c.path), c.part);
  }
}

// Fields count from 0. An empty field, a field past the end (even n = 255) and empty text all give
// an empty string. A separator that is not exactly one character long never splits, so field 0 is
// the whole text and every other field is empty.
TEST(TextRoutinesTest, GetFieldBySeparator) {
  struct Case {
    int n;
    QString text;
    QString sep;
    QString field;
  } cases[] = {
      {0, QStringLiteral("a,,c"), QStringLiteral(","), QStringLiteral("a")},
      {1, QStringLiteral("a,,c"), QStringLiteral(","), QString()},
      {2, QStringLiteral("a,,c"), QStringLiteral(","), QStringLiteral("c")},
      {3, QStringLiteral("a,,c"), QStringLiteral(","), QString()},
      {0, QStringLiteral("1,D:\\Scores"), QStringLiteral(","), QStringLiteral("1")},
      {1, QStringLiteral("1,D:\\Scores"), QStringLiteral(","), QStringLiteral("D:\\Scores")},
      {1, QStringLiteral("a,"), QStringLiteral(","), QString()},
      {0, QStringLiteral("abc"), QStringLiteral(","), QStringLiteral("abc")},
      {0, QString(), QStringLiteral(","), QString()},
      {255, QStringLiteral("a,b"), QStringLiteral(","), QString()},
      // A separator of other than one character never matches.
      {0, QStringLiteral("a,,b"), QStringLiteral(",,"), QStringLiteral("a,,b")},
      {1, QStringLiteral("a,,b"), QStringLiteral(",,"), QString()},
      {0, QStringLiteral("a,b"), QString(), QStringLiteral("a,b")},
      {1, QStringLiteral("名|號|3"), QStringLiteral("|"), QStringLiteral("號")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " of " << c.text.toStdString());
    EXPECT_EQ(GetField(static_cast<std::uint8_t>(c.n), c.text, c.sep), c.field);
  }
}

// Each field, empty ones included, gets a '|' after it, and an empty list gives an empty string.
TEST(TextRoutinesTest, RecordFieldsAreEachFollowedByABar) {
  EXPECT_EQ(JoinRecordFields({QStringLiteral("Qabrut__"), QString(), QStringLiteral("王小明")}),
            QStringLiteral("Qabrut__||王小明|"));
  EXPECT_EQ(JoinRecordFields({QString()}), QStringLiteral("|"));
  EXPECT_EQ(JoinRecordFields({}), QString());
}

TEST(TextRoutinesTest, BarsNulsAndDoubledBackslashes) {
  // SplitAtBar cuts at the last bar: part 1 is the text after it, part 2 the text before it, and
  // part 0 gave the text before a single bar. Without a bar, part 1 is empty.
  EXPECT_EQ(SplitAtBar(QStringLiteral("座號|3"), 1), QStringLiteral("3"));
  EXPECT_EQ(SplitAtBar(QStringLiteral("座號|3"), 0), QStringLiteral("座號"));
  EXPECT_EQ(SplitAtBar(QStringLiteral("a|b|c"), 1), QStringLiteral("c"));
  EXPECT_EQ(SplitAtBar(QStringLiteral("a|b|c"), 2), QStringLiteral("a|b"));
  EXPECT_EQ(SplitAtBar(QStringLiteral("座號"), 1), QString());

  // Everything from the first NUL on is dropped.
  EXPECT_EQ(CutAtNul(QStringLiteral("C:\\WIN") + QChar(0) + QStringLiteral("junk")), QStringLiteral("C:\\WIN"));
  EXPECT_EQ(CutAtNul(QStringLiteral("plain")), QStringLiteral("plain"));

  // FixDoubleBackslash halves only the first doubled backslash, changing the string passed in, and
  // returns it. A UNC prefix loses one backslash too, and a path without doubles comes back
  // unchanged.
  QString p = QStringLiteral("C:\\\\a\\\\b");
  EXPECT_EQ(FixDoubleBackslash(p), QStringLiteral("C:\\a\\\\b"));
  EXPECT_EQ(p, QStringLiteral("C:\\a\\\\b"));  // changed in place
  QString unc = QStringLiteral("\\\\server\\share");
  EXPECT_EQ(FixDoubleBackslash(unc), QStringLiteral("\\server\\share"));
  QString clean = QStringLiteral("C:\\a\\b");
  EXPECT_EQ(FixDoubleBackslash(clean), QStringLiteral("C:\\a\\b"));
}

// Both environment variables are cleared before and after each test so that a value set in one
// test never reaches the next; the current folder is restored as well.
class FolderRoutinesTest : public SettingsCoreTest {
 protected:
  void SetUp() override {
    SettingsCoreTest::SetUp();
    savedCurrent = QDir::currentPath();
    qunsetenv("HK_CDROM");
    qunsetenv("HK_WINDOWS_DIR");
  }
  void TearDown() override {
    QDir::setCurrent(savedCurrent);
    qunsetenv("HK_CDROM");
    qunsetenv("HK_WINDOWS_DIR");
    SettingsCoreTest::TearDown();
  }
  QString savedCurrent;
};

// EnsureFolder answered "1" in every case here. A missing folder one level deep is created while
// the current folder stays put, and a folder that already exists becomes the current folder.
TEST_F(FolderRoutinesTest, EnsureFolderMakesCurrentOrCreatesOneLevel) {
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  QString fresh = folder.path() + QStringLiteral("New");
  EXPECT_EQ(EnsureFolder(fresh), QStringLiteral("1"));
  EXPECT_TRUE(QDir(fresh).exists());
  // After a creation the current folder stays where it was.
  EXPECT_EQ(QDir::currentPath() + u'/', folder.path());
  EXPECT_EQ(EnsureFolder(fresh), QStringLiteral("1"));
  EXPECT_EQ(QDir::currentPath(), QDir(fresh).canonicalPath());
  // Two missing levels: nothing is created and nothing is reported.
  QString deep = folder.path() + QStringLiteral("a/b");
  EXPECT_EQ(EnsureFolder(deep), QStringLiteral("1"));
  EXPECT_FALSE(QDir(deep).exists());
  // The doubled backslash in the argument is halved in place, as the check on doubled afterwards
  // shows.
  QString doubled = folder.path() + QStringLiteral("Data\\\\Sub");
  EXPECT_EQ(EnsureFolder(doubled), QStringLiteral("1"));
  EXPECT_EQ(doubled, folder.path() + QStringLiteral("Data\\Sub"));
}

// Nothing is found until HK_CDROM names the CD and key 209 is set. The setting "1" gives the CD
// root, and a folder name gives that folder with a trailing '/', matched regardless of case since
// "QUEST" finds "Quest". Looking does not change the current folder, and GetWindowsDir drops the
// trailing '/'.
TEST_F(FolderRoutinesTest, CdromAndWindowsFolderOnlyWhenConfigured) {
  EXPECT_EQ(FindCdromPath(), QString());
  EXPECT_EQ(GetWindowsDir(), QString());
  QDir(folder.path()).mkdir(QStringLiteral("Quest"));
  qputenv("HK_CDROM", folder.path().toLocal8Bit());
  // Key 209 empty: no CD question folder even though the CD is there.
  EXPECT_EQ(FindCdromPath(), QString());
  Module3::ApplyOptionSetting(209, QStringLiteral("1"));
  EXPECT_EQ(FindCdromPath(), folder.path());
  Module3::ApplyOptionSetting(209, QStringLiteral("QUEST"));
  EXPECT_EQ(FindCdromPath(), folder.path() + QStringLiteral("Quest/"));
  EXPECT_EQ(QDir::currentPath() + u'/', folder.path());
  qputenv("HK_WINDOWS_DIR", "/opt/win/");
  EXPECT_EQ(GetWindowsDir(), QStringLiteral("/opt/win"));
}

// Work files are placed in the program folder, its Data subfolder and the temporary folder. left()
// lists the survivors as program-folder names in name order, then the "Data/" and "TMP/" entries.
// The flag string set here supplies the default groups.
class CleanUpTest : public SettingsCoreTest {
 protected:
  void SetUp() override {
    SettingsCoreTest::SetUp();
    tmp = platform::fs::tmpFolder().value() + u'/';
    Module3::OptFlagString(QStringLiteral("4312000001010"));
    for (const char* n : {"Data/Q1.txt", "Data/Q2", "~T1.TXT", "X.R01", "X.r99", "X.R00", "notes.Rtf",
                          "X.S05", "Y.Sco", "readme.Sys", "X.S1", "JexError.Txt", "DovError.Txt", "hearkey.Ini"})
      folder.write(QString::fromLatin1(n), "x");
    for (const char* n : {"~T2.TMP", "CopyFil.tmp", "other.tmp"}) write(tmp + QString::fromLatin1(n));
  }
  // The temporary folder is not the fixture's own, so TearDown removes the three files itself. It
  // also clears the keeper so that no other test inherits it.
  void TearDown() override {
    for (const char* n : {"~T2.TMP", "CopyFil.tmp", "other.tmp"}) QFile::remove(tmp + QString::fromLatin1(n));
    SetCleanUpKeeper({});
    SettingsCoreTest::TearDown();
  }
  static void write(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList left() const {
    QStringList out = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    for (const QString& n : QDir(folder.path() + QStringLiteral("Data")).entryList(QDir::Files, QDir::Name))
      out << QStringLiteral("Data/") + n;
    for (const char* n : {"~T2.TMP", "CopyFil.tmp", "other.tmp"})
      if (QFile::exists(tmp + QString::fromLatin1(n))) out << QStringLiteral("TMP/") + QString::fromLatin1(n);
    return out;
  }
  QString tmp;
};

TEST_F(CleanUpTest, DefaultSetFromTheFlagString) {
  // Score files elsewhere: the program folder's numbered files are work files of past tests.
  Module3::OptDavuzFolder(folder.path() + QStringLiteral("Scores"));
  // The six flags are passed as zero and come back filled from the flag string as 1,0,1,1,1,0. The
  // numbered R and S files, the upload record, ~T1.TXT, the Data files and CopyFil.tmp are
  // removed, while X.R00, X.S1 and both error logs stay.
  std::uint8_t f[6] = {0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]).ok);
  EXPECT_EQ(QList<int>({f[0], f[1], f[2], f[3], f[4], f[5]}), QList<int>({1, 0, 1, 1, 1, 0}));
  // Only numbered results and upload records go; other R and S extensions stay.
  EXPECT_EQ(left(), QStringList({"DovError.Txt", "JexError.Txt", "X.R00", "X.S1", "hearkey.Ini", "notes.Rtf",
                                 "readme.Sys", "TMP/~T2.TMP", "TMP/other.tmp"}));
}

TEST_F(CleanUpTest, FlagsChooseTheGroups) {
  // Flags 1 and 5 alone remove the two logs, ~T2.TMP and CopyFil.tmp, and leave every numbered
  // file, the Data files and ~T1.TXT.
  std::uint8_t f[6] = {0, 1, 0, 0, 0, 1};
  EXPECT_TRUE(CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]).ok);
  EXPECT_EQ(left(), QStringList({"X.R00", "X.R01", "X.S05", "X.S1", "X.r99", "Y.Sco", "hearkey.Ini", "notes.Rtf",
                                 "readme.Sys", "~T1.TXT", "Data/Q1.txt", "Data/Q2", "TMP/other.tmp"}));
  // Without the flag-string default nothing but the version-check work file goes.
  Module3::OptFlagString(QStringLiteral("4312000000010"));
  write(tmp + QStringLiteral("CopyFil.tmp"));
  // Even with that digit of the flag string cleared, a 2 in the last flag still removes
  // CopyFil.tmp, while X.R01 stays.
  std::uint8_t g[6] = {0, 0, 0, 0, 0, 2};
  EXPECT_TRUE(CleanUpFiles(g[0], g[1], g[2], g[3], g[4], g[5]).ok);
  EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("CopyFil.tmp")));
  EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("X.R01"))));
}

TEST_F(CleanUpTest, KeeperProtectsTheRecordAnotherProgramWasStartedOn) {
  Module3::OptDavuzFolder(folder.path() + QStringLiteral("Scores"));
  const QString record = QDir(tmp).filePath(QStringLiteral("~T2.TMP"));
  // The keeper returns true for ~T2.TMP, which therefore survives with every flag set while all
  // other groups go.
  SetCleanUpKeeper([record](const QString& path) { return QFileInfo(path) == QFileInfo(record); });
  std::uint8_t f[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]).ok);
  EXPECT_TRUE(QFile::exists(record));
  EXPECT_EQ(left(), QStringList({"X.R00", "X.S1", "hearkey.Ini", "notes.Rtf", "readme.Sys", "TMP/~T2.TMP",
                                 "TMP/other.tmp"}));
}

TEST_F(CleanUpTest, ScoreFilesOfTheScoreFolderAndOtherTestsRecordsStay) {
  // The shipped setting: the program folder is the score folder, shared by the whole room.
  Module3::OptDavuzFolder(QStringLiteral("0"));
  folder.write(QStringLiteral("~T7.TMP"), "[TESTNUMB]=1\r\n[SCORNAME]=B.R01\r\n");
  folder.write(QStringLiteral("~T8.TTT"), platform::text::toCp950(Module3::EncodeLine6(QStringLiteral("[TESTNUMB]=1"))));
  folder.write(QStringLiteral("~T9.TMP"), "[TESTNUMB]=2\r\n");
  // ~T8.TTT holds a line encoded by EncodeLine6 and converted to code page 950. The own-record
  // setting is cleared after the run so that no later test inherits it.
  SetCleanUpOwnRecord(QStringLiteral("/elsewhere/~T9.TMP"));
  std::uint8_t f[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]).ok);
  SetCleanUpOwnRecord({});
  // Results and the records of tests not yet scored stay; this run's own copy of its record,
  // a work file named like a record and the logs go.
  EXPECT_EQ(left(), QStringList({"X.R00", "X.R01", "X.S05", "X.S1", "X.r99", "Y.Sco", "hearkey.Ini", "notes.Rtf",
                                 "readme.Sys", "~T7.TMP", "~T8.TTT", "TMP/other.tmp"}));
}

// In the temporary folder, records of other tests survive byte for byte, whether plain, encoded or
// plain under an encoded name, and so does a plain copy in the program folder. The run's own
// record, a ~T work file that is no record and ~T2.TMP are removed.
TEST_F(CleanUpTest, OnlyThisRunsRecordGoesOfTheRecordsInTheTmpFolder) {
  Module3::OptDavuzFolder(folder.path() + QStringLiteral("Scores"));
  const QByteArray plain = "[TESTNAME]=Data\\T2.TXT\r\n[USERNAME]=B\r\n[SYST_VER]=1\r\nABC\r\n";
  QByteArray encoded;
  // Encoded records are built line by line with EncodeLine6, each line ending in CRLF.
  for (const char* line : {"[TESTNAME]=Data\\T2.TXT", "[SYST_VER]=1", "ABC"})
    encoded += Module3::EncodeLine6(QString::fromLatin1(line)).toLatin1() + "\r\n";
  // Other tests' records: plain, encoded, and the plain copy that keeps the encoded name.
  const QList<QPair<QString, QByteArray>> others = {
      {tmp + QStringLiteral("~T040000.txt"), plain},
      {tmp + QStringLiteral("~T040001.ttt"), encoded},
      {tmp + QStringLiteral("~T040002.ttt"), plain},
      {folder.file(QStringLiteral("~T040003.ttt")), plain},
  };
  for (const auto& [path, bytes] : others) write(path, bytes);
  const QString own = tmp + QStringLiteral("~T032355.ttt");
  write(own, encoded);
  const QString work = tmp + QStringLiteral("~T0009.tmp");
  write(work, "[not a record]\r\n");
  SetCleanUpOwnRecord(own);
  std::uint8_t f[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_TRUE(CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]).ok);
  SetCleanUpOwnRecord({});
  for (const auto& [path, bytes] : others) {
    QFile kept(path);
    EXPECT_TRUE(kept.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(bytes, kept.readAll()) << path.toStdString();
  }
  EXPECT_FALSE(QFile::exists(own));
  EXPECT_FALSE(QFile::exists(work));
  EXPECT_FALSE(QFile::exists(tmp + QStringLiteral("~T2.TMP")));
  // These files are outside the fixture's fixed list, so the test removes them itself.
  for (const auto& [path, bytes] : others) QFile::remove(path);
}

}  // namespace
