/*
 * Tests the platform file layer that maps DOS-style names onto the local file system and writes
 * files without leaving partial results behind. The path helpers cut at the last slash or
 * backslash. localPath resolves letter case and drive letters through the drive map, and
 * isPlainName and fileNamePart check and rewrite names typed by users. The file functions report
 * failures as a FileResult whose errorNumber is 53 for a missing file, 61 for a full disk and 70
 * for a read-only file system or a path readFileInFolder refuses. The full-disk tests depend on a
 * mount namespace and a small disk from testsupport.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "testsupport/smalldisk.h"
#include "testsupport/tempfolder.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace platform::fs;

TEST(Wildcards, MatchLikeTheOriginalListing) {
  struct Case {
    const char* pattern;
    const char* name;
    bool want;
  } cases[] = {
      {"T*.txt", "T1.TXT", true},   {"T*.txt", "t-a.txt", true}, {"T*.txt", "X1.txt", false},
      {"~T*.T*", "~T01.TMP", true}, {"*.R*", "a.R01", true},     {"h*.ini", "hearkey.Ini", true},
      {"*.*", "README", true},      {"?.txt", "ab.txt", false},  {"*", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
    EXPECT_EQ(c.want, wildcardMatch(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)));
  }
}

TEST(PathParts, CutAtTheLastSeparatorOfEitherKind) {
  struct Case {
    const char* name;
    const char* path;
    const char* fileName;
    const char* folder;         // separator kept
    const char* folderDropped;  // separator dropped
    const char* stem;
    const char* extension;
    const char* withoutExtension;
  } cases[] = {
      {"backslashes", "C:\\Data\\T1.TXT", "T1.TXT", "C:\\Data\\", "C:\\Data", "T1", ".TXT", "C:\\Data\\T1"},
      {"slashes", "/srv/q/T1.TXT", "T1.TXT", "/srv/q/", "/srv/q", "T1", ".TXT", "/srv/q/T1"},
      {"mixed, slash last", "Data\\sub/T1.TXT", "T1.TXT", "Data\\sub/", "Data\\sub", "T1", ".TXT", "Data\\sub/T1"},
      {"mixed, backslash last", "/app/Data\\T1.TXT", "T1.TXT", "/app/Data\\", "/app/Data", "T1", ".TXT",
       "/app/Data\\T1"},
      {"no folder", "T1.TXT", "T1.TXT", "", "", "T1", ".TXT", "T1"},
      {"no extension", "Data\\README", "README", "Data\\", "Data", "README", "", "Data\\README"},
      {"dot in folder name only", "Data.1\\README", "README", "Data.1\\", "Data.1", "README", "", "Data.1\\README"},
      {"dot in folder and name", "/a.b/T1.x.TXT", "T1.x.TXT", "/a.b/", "/a.b", "T1.x", ".TXT", "/a.b/T1.x"},
      {"trailing separator", "C:\\Data.1\\", "", "C:\\Data.1\\", "C:\\Data.1", "", "", "C:\\Data.1\\"},
      {"name ends in a dot", "Data\\T1.", "T1.", "Data\\", "Data", "T1", ".", "Data\\T1"},
      {"name is all extension", "/q/.TXT", ".TXT", "/q/", "/q", "", ".TXT", "/q/"},
      {"root only", "/T1.TXT", "T1.TXT", "/", "/", "T1", ".TXT", "/T1"},
      {"empty", "", "", "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = QString::fromUtf8(c.path);
    EXPECT_EQ(QString::fromUtf8(c.fileName), fileName(path));
    EXPECT_EQ(QString::fromUtf8(c.folder), folderOf(path));
    EXPECT_EQ(QString::fromUtf8(c.folderDropped), folderOf(path, TrailingSeparator::Drop));
    EXPECT_EQ(QString::fromUtf8(c.stem), stem(path));
    EXPECT_EQ(QString::fromUtf8(c.extension), extension(path));
    EXPECT_EQ(QString::fromUtf8(c.withoutExtension), withoutExtension(path));
  }
}

TEST(LocalPath, FindsNamesWhateverTheirCaseAndEitherSeparator) {
  testsupport::TempFolder t;
  t.write(QStringLiteral("Data/T1.TXT"), "x");
  // Existing entries are found whatever their case and returned with their on-disk spelling, with
  // backslashes turned into slashes.
  QString p = localPath(t.path() + QStringLiteral("data\\t1.txt"));
  EXPECT_EQ(t.path() + QStringLiteral("Data/T1.TXT"), p);
  EXPECT_TRUE(exists(t.path() + QStringLiteral("DATA\\T1.txt")));
  // A missing tail keeps its letters as written.
  EXPECT_EQ(t.path() + QStringLiteral("Data/New.txt"), localPath(t.path() + QStringLiteral("DATA\\New.txt")));
  // ".." is resolved by the text alone, since neither a nor b exists on disk.
  EXPECT_EQ(QStringLiteral("a/c"), localPath(QStringLiteral("a\\b\\..\\c")));
}

TEST(LocalPath, DriveAIsTheConfiguredRemovableFolder) {
  testsupport::TempFolder t;
  // Drive A maps to the configured folder, which does not exist yet when the mapping is set.
  setDriveFolder(u'A', t.path() + QStringLiteral("floppy"));
  QDir().mkpath(t.path() + QStringLiteral("floppy"));
  EXPECT_EQ(t.path() + QStringLiteral("floppy/SCORE.R01"), localPath(QStringLiteral("A:\\SCORE.R01")));
  setDriveFolder(u'A', QString());
}

// Another drive letter goes where the map puts it, and is dropped where the map has none.
TEST(LocalPath, OtherDrivesFollowTheMapWhenItHasThem) {
  testsupport::TempFolder t;
  setDriveFolder(u'C', t.path() + QStringLiteral("c"));
  // The lower-case drive letter still uses the mapping set for 'C'.
  EXPECT_EQ(t.path() + QStringLiteral("c/aaa/Davuz.R00"), localPath(QStringLiteral("c:\\aaa\\Davuz.R00")));
  setDriveFolder(u'C', QString());
  // D has no mapping, so the drive letter and colon are dropped and the path starts at the root.
  EXPECT_EQ(QStringLiteral("/aaa/Davuz.R00"), localPath(QStringLiteral("D:\\aaa\\Davuz.R00")));
}

TEST(PlainNames, RefuseAnythingThatCouldLeaveItsFolder) {
  // Refused are an empty name, either separator, a drive colon, "..", a leading "-", and ".."
  // anywhere inside a name.
  for (const char* bad : {"", "../x", "a/b", "a\\b", "C:x", "..", "-rf", "a..b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(isPlainName(QString::fromUtf8(bad)));
  }
  EXPECT_TRUE(isPlainName(QStringLiteral("T0001.TXT")));
  EXPECT_TRUE(isPlainName(QStringLiteral("題目一.txt")));
}

TEST(PlainNames, TypedNamesBecomeFileNamePartsByRule) {
  struct Case {
    const char* typed;
    const char* joined;
    const char* numbered;
  } cases[] = {
      {"王小明", "王小明", "王小明"},
      {"../../etc/x", "_.__._etc_x", ".._.._etc_x"},
      {"a\\b", "a_b", "a_b"},
      {"C:x", "C_x", "C_x"},
      {"..", "_.", ".."},
      {"a\nb", "a_b", "a_b"},
      {"n\x01\x7f", "n__", "n__"},
      {"a*b?.txt", "a*b?.txt", "a_b_.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(QString::fromUtf8(c.joined), fileNamePart(QString::fromUtf8(c.typed), NameRule::Joined));
    EXPECT_EQ(QString::fromUtf8(c.numbered), fileNamePart(QString::fromUtf8(c.typed), NameRule::Numbered));
  }
  // The embedded NUL is built by hand because a C string literal would end at it.
  const QString nul = QString(u'a') + QChar(u'\0') + u'b';
  EXPECT_EQ(QStringLiteral("a_b"), fileNamePart(nul, NameRule::Joined));
  EXPECT_EQ(QStringLiteral("a_b"), fileNamePart(nul, NameRule::Numbered));
}

TEST(Files, AtomicWriteReplacesAndFailuresCarryTheirNumber) {
  testsupport::TempFolder t;
  ASSERT_TRUE(writeFileAtomic(t.file(QStringLiteral("r.txt")), "one").ok);
  // A second write replaces the first contents entirely.
  ASSERT_TRUE(writeFileAtomic(t.file(QStringLiteral("r.txt")), "two").ok);
  EXPECT_EQ(QByteArray("two"), t.read(QStringLiteral("r.txt")));
  // A name that fills the file system's limit still gets written, temporary name and all.
  const QString longest = QString(251, u'9') + QStringLiteral(".S01");
  ASSERT_TRUE(writeFileAtomic(t.file(longest), "three").ok);
  EXPECT_EQ(QByteArray("three"), t.read(longest));
  // A missing parent folder makes the write fail.
  FileResult missing = writeFileAtomic(t.file(QStringLiteral("no/such/r.txt")), "x");
  EXPECT_FALSE(missing.ok);
  QByteArray data;
  FileResult r = readFile(t.file(QStringLiteral("absent.txt")), data);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(53, r.errorNumber);
  // errorNumberForErrno turns ENOSPC into 61 and EROFS into 70.
  EXPECT_EQ(61, errorNumberForErrno(ENOSPC));
  EXPECT_EQ(70, errorNumberForErrno(EROFS));
}

TEST(Files, RenameReplacesTheTargetOrLeavesBothAsTheyWere) {
  testsupport::TempFolder t;
  t.write(QStringLiteral("Data/new.htm"), "new");
  t.write(QStringLiteral("page.htm"), "old");
  // Backslash names as settings and records write them reach the files whatever their case.
  ASSERT_TRUE(renameFile(t.path() + QStringLiteral("DATA\\NEW.HTM"), t.path() + QStringLiteral("PAGE.htm")).ok);
  EXPECT_EQ(QByteArray("new"), t.read(QStringLiteral("page.htm")));
  EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Data/new.htm"))));

  // A failed rename leaves the target as it was, and its message names the missing source.
  const FileResult missing = renameFile(t.file(QStringLiteral("absent.htm")), t.file(QStringLiteral("page.htm")));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(53, missing.errorNumber);
  EXPECT_TRUE(missing.message.contains(QStringLiteral("absent.htm")));
  EXPECT_EQ(QByteArray("new"), t.read(QStringLiteral("page.htm")));
}

// TMP and XDG_RUNTIME_DIR pointed at test folders for one test, put back afterwards.
class TmpFolderTest : public ::testing::Test {
 protected:
  // The fallback folder is named after the effective uid under XDG_RUNTIME_DIR. SetUp does not
  // create it, so the tests can tell whether tmpFolder did.
  void SetUp() override {
    savedTmp = qgetenv("TMP");
    savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    runtime = t.path() + QStringLiteral("run");
    QDir().mkpath(runtime);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    fallback = runtime + QStringLiteral("/typing-exam-%1").arg(::geteuid());
  }
  void TearDown() override {
    qputenv("TMP", savedTmp);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
  }
  // Creates the folder, sets its mode and returns its path without a trailing slash.
  QString folder(const QString& name, QFile::Permissions mode) {
    QDir().mkpath(t.file(name));
    QFile::setPermissions(t.file(name), mode);
    return t.file(name);
  }
  testsupport::TempFolder t;
  QByteArray savedTmp, savedRuntime;
  QString runtime, fallback;
};

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

TEST_F(TmpFolderTest, TmpOnlyWhenItIsThisUsersPrivateFolder) {
  const QString mine = folder(QStringLiteral("mine"), kOwnerOnly);
  // A TMP with a trailing slash is accepted, and the result has none. When TMP is used, the
  // fallback is not created.
  qputenv("TMP", (mine + u'/').toLocal8Bit());
  EXPECT_EQ(mine, tmpFolder().value_or(QString()));
  EXPECT_FALSE(QFileInfo::exists(fallback));

  // Open to others, a link to our own folder, another user's folder: the private one instead.
  const QString shared = folder(QStringLiteral("shared"), kOwnerOnly | QFile::ReadOther | QFile::ExeOther);
  const QString link = t.file(QStringLiteral("link"));
  ASSERT_TRUE(QFile::link(mine, link));
  QStringList refused = {shared, link};
  // Only root can chown to uid 65534, so the other-user case runs only under root.
  if (::geteuid() == 0) {
    const QString others = folder(QStringLiteral("others"), kOwnerOnly);
    ASSERT_EQ(0, ::chown(QFile::encodeName(others).constData(), 65534, 65534));
    refused << others;
  }
  for (const QString& tmp : refused) {
    SCOPED_TRACE(tmp.toStdString());
    qputenv("TMP", tmp.toLocal8Bit());
    QString err;
    EXPECT_EQ(fallback, tmpFolder(&err).value_or(QString())) << err.toStdString();
    // The fallback is created owner-only. The mask removes Qt's User bits, which describe the
    // current user rather than the file's mode.
    EXPECT_EQ(kOwnerOnly, QFile::permissions(fallback) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser));
  }
  qunsetenv("TMP");
  // With no TMP at all, the fallback is used directly.
  EXPECT_EQ(fallback, tmpFolder().value_or(QString()));
}

TEST_F(TmpFolderTest, NoPrivateFolderWhenItsNameIsTakenOrALink) {
  qunsetenv("TMP");
  // A link to a folder of ours is still refused: whoever planted it chose where it points.
  const QString elsewhere = folder(QStringLiteral("elsewhere"), kOwnerOnly);
  ASSERT_TRUE(QFile::link(elsewhere, fallback));
  QString err;
  EXPECT_FALSE(tmpFolder(&err).has_value());
  EXPECT_TRUE(err.contains(fallback)) << err.toStdString();
  ASSERT_TRUE(QFile::remove(fallback));

  // A plain file in its place: the name is taken, whoever runs the test.
  ASSERT_TRUE(QFile(fallback).open(QIODevice::WriteOnly));
  err.clear();
  EXPECT_FALSE(tmpFolder(&err).has_value());
  EXPECT_FALSE(err.isEmpty());
  ASSERT_TRUE(QFile::remove(fallback));

  // Another user's folder can only be made by root, which is how CI runs.
  if (::geteuid() == 0) {
    QDir().mkdir(fallback);
    ASSERT_EQ(0, ::chown(QFile::encodeName(fallback).constData(), 65534, 65534));
    err.clear();
    EXPECT_FALSE(tmpFolder(&err).has_value());
    EXPECT_FALSE(err.isEmpty());
  }
}

TEST(Files, PrivateFilesAreOwnerOnlyAndOthersKeepTheirMode) {
  testsupport::TempFolder t;  // 0700: a private folder
  ASSERT_TRUE(writeFileAtomic(t.file(QStringLiteral("p.txt")), "x").ok);
  // 0x7077 keeps the owner, group and other bits and drops Qt's User bits. A new file in a private
  // folder comes out as 0600.
  EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner, QFile::permissions(t.file(QStringLiteral("p.txt"))) & 0x7077);
  QDir().mkdir(t.file(QStringLiteral("open")));
  QFile::setPermissions(t.file(QStringLiteral("open")), kOwnerOnly | QFile::ReadOther | QFile::ExeOther);
  const QString shared = t.write(QStringLiteral("open/s.txt"), "old");
  QFile::setPermissions(shared, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
  // Replacing a file in a folder open to others keeps the file's existing 0660 mode.
  ASSERT_TRUE(writeFileAtomic(shared, "new").ok);
  EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup,
            QFile::permissions(shared) & 0x7077);
}

TEST(Files, LinksAtTheTargetAreReplacedNeverFollowed) {
  testsupport::TempFolder t;
  const QString victim = t.write(QStringLiteral("victim.txt"), "examinee's own");
  const QString planted = t.file(QStringLiteral("~T032400.tXt"));
  ASSERT_TRUE(QFile::link(victim, planted));
  // The link is replaced by a regular file rather than written through, so its target keeps its
  // own contents.
  ASSERT_TRUE(writeFileAtomic(planted, "record").ok);
  EXPECT_EQ(QByteArray("examinee's own"), t.read(QStringLiteral("victim.txt")));
  EXPECT_FALSE(QFileInfo(planted).isSymLink());
  EXPECT_EQ(QByteArray("record"), t.read(QStringLiteral("~T032400.tXt")));

  // A dangling link: its target is never created, neither by a write nor by an append.
  const QString dangling = t.file(QStringLiteral("~TEMP.Dat"));
  const QString aimed = t.file(QStringLiteral("aimed"));
  ASSERT_TRUE(QFile::link(aimed, dangling));
  ASSERT_TRUE(writeFileAtomic(dangling, "lines").ok);
  EXPECT_FALSE(QFileInfo::exists(aimed));
  ASSERT_TRUE(QFile::remove(dangling));
  ASSERT_TRUE(QFile::link(aimed, dangling));
  // appendFile fails on a dangling link instead of creating the file it points at.
  EXPECT_FALSE(appendFile(dangling, "line").ok);
  EXPECT_FALSE(QFileInfo::exists(aimed));
}

// A record may name any path; only a regular file directly in the folder it belongs to is
// read, however the name is written.
TEST(Files, ReadInFolderReadsOnlyARegularFileOfThatFolder) {
  testsupport::TempFolder t;
  const QString folder = t.file(QStringLiteral("Scores"));
  t.write(QStringLiteral("Scores/A.S01"), "report");
  t.write(QStringLiteral("Scores/sub/B.S01"), "below");
  const QString secret = t.write(QStringLiteral("secret.txt"), "secret");
  ASSERT_TRUE(QFile::link(secret, t.file(QStringLiteral("Scores/out.S01"))));
  ASSERT_TRUE(QFile::link(t.file(QStringLiteral("Scores/A.S01")), t.file(QStringLiteral("Scores/in.S01"))));
  ASSERT_EQ(0, ::mkfifo(QFile::encodeName(t.file(QStringLiteral("Scores/pipe.S01"))).constData(), 0600));
  struct Case {
    const char* name;
    QString path;
    int errorNumber;  // 0: read
    const char* read;
  };
  // Refused paths give 70: a ".." anywhere in the written path, even one that resolves back
  // inside; a link whose target is outside; anything in a subfolder; a folder; and a pipe. A
  // missing or empty path gives 53. On failure data keeps "untouched" and file stays empty.
  const Case cases[] = {
      {"plain", folder + QStringLiteral("/A.S01"), 0, "A.S01"},
      {"backslashes and another case", t.path() + QStringLiteral("SCORES\\a.s01"), 0, "A.S01"},
      {"link staying inside", folder + QStringLiteral("/in.S01"), 0, "A.S01"},
      {"\"..\" even back inside", folder + QStringLiteral("\\sub\\..\\A.S01"), 70, nullptr},
      {"\"..\" climbing out", folder + QStringLiteral("/../secret.txt"), 70, nullptr},
      {"elsewhere", secret, 70, nullptr},
      {"link leading out", folder + QStringLiteral("/out.S01"), 70, nullptr},
      {"a folder below", folder + QStringLiteral("/sub/B.S01"), 70, nullptr},
      {"the folder below itself", folder + QStringLiteral("/sub"), 70, nullptr},
      {"a pipe", folder + QStringLiteral("/pipe.S01"), 70, nullptr},
      {"missing", folder + QStringLiteral("/none.S01"), 53, nullptr},
      {"empty", QString(), 53, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray data("untouched");
    QString file;
    // On success, file receives the canonical path of the file actually read, so a link inside the
    // folder reports A.S01.
    const FileResult r = readFileInFolder(folder, c.path, data, &file);
    EXPECT_EQ(c.errorNumber == 0, r.ok) << r.message.toStdString();
    EXPECT_EQ(c.errorNumber, r.errorNumber);
    if (c.read) {
      EXPECT_EQ(QByteArray("report"), data);
      EXPECT_EQ(QFileInfo(t.file(QStringLiteral("Scores/") + QLatin1String(c.read))).canonicalFilePath(), file);
    } else {
      EXPECT_EQ(QByteArray("untouched"), data);
      EXPECT_TRUE(file.isEmpty());
    }
  }
}

TEST(Files, FullDiskFailsAndLeavesEveryFileAsItWas) {
  // The test runs in its own mount namespace so that a small disk can be mounted for it.
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::TempFolder t;
  testsupport::SmallDisk disk(t.file(QStringLiteral("disk")), 64);
  REQUIRE_SMALL_DISK(disk);
  const QString kept = disk.path() + QStringLiteral("/kept.txt");
  ASSERT_TRUE(writeFileAtomic(kept, "whole old contents").ok);
  // fill uses up the free space by writing the .filler file seen in the listing below.
  ASSERT_TRUE(disk.fill());

  // Replacing, creating, appending and adding a record all fail with 61 on the full disk.
  const FileResult replaced = writeFileAtomic(kept, QByteArray(8192, 'n'));
  EXPECT_FALSE(replaced.ok);
  EXPECT_EQ(61, replaced.errorNumber);
  const FileResult created = writeFileAtomic(disk.path() + QStringLiteral("/new.txt"), QByteArray(8192, 'n'));
  EXPECT_FALSE(created.ok);
  EXPECT_EQ(61, created.errorNumber);
  const FileResult appended = appendFile(kept, QByteArray(8192, 'a'));
  EXPECT_FALSE(appended.ok);
  EXPECT_EQ(61, appended.errorNumber);
  const FileResult record = appendRecord(kept, QByteArray(8192, 'r'));
  EXPECT_FALSE(record.ok);
  EXPECT_EQ(61, record.errorNumber);

  EXPECT_EQ(QByteArray("whole old contents"), t.read(QStringLiteral("disk/kept.txt")));
  // Hidden files are listed as well, so any leftover dot-named temporary file would show up here.
  EXPECT_EQ((QStringList{QStringLiteral(".filler"), QStringLiteral("kept.txt")}),
            QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name));
}

TEST(Files, FailedRecordPutsBackTheBytesItCovered) {
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::TempFolder t;
  testsupport::SmallDisk disk(t.file(QStringLiteral("disk")), 64);
  REQUIRE_SMALL_DISK(disk);
  // 4000 bytes: the record at 3990 crosses into a page the full disk no longer has.
  QByteArray old(4000, 'o');
  old[3995] = 't';
  const QString path = disk.path() + QStringLiteral("/S.R01");
  ASSERT_TRUE(writeFileAtomic(path, old).ok);
  ASSERT_TRUE(disk.fill());
  // The callback gets the file's length and returns where the record starts: 4000 − 10 = 3990. The
  // 252-byte record would cover the last 10 bytes, including the 't' at 3995, and run to 4242. On
  // failure all 4000 old bytes are back, including that 't'.
  const FileResult r = appendRecord(path, QByteArray(252, 'r'), [](qint64 length) { return length - 10; });
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(61, r.errorNumber);
  EXPECT_EQ(old, t.read(QStringLiteral("disk/S.R01")));

  disk.unfill();
  ASSERT_TRUE(appendRecord(path, QByteArray(252, 'r'), [](qint64 length) { return length - 10; }).ok);
  // Once space is free, the same call succeeds: the first 3990 old bytes followed by the record,
  // 4242 bytes in all.
  EXPECT_EQ(old.left(3990) + QByteArray(252, 'r'), t.read(QStringLiteral("disk/S.R01")));
  // Without a callback, appendRecord writes at the end of the file.
  ASSERT_TRUE(appendRecord(path, "end").ok);
  EXPECT_TRUE(t.read(QStringLiteral("disk/S.R01")).endsWith(QByteArray(252, 'r') + "end"));
}
