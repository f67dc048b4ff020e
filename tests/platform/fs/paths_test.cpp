#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "testsupport/tempfolder.h"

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

TEST(LocalPath, FindsNamesWhateverTheirCaseAndEitherSeparator) {
  testsupport::TempFolder t;
  t.write(QStringLiteral("Data/T1.TXT"), "x");
  QString p = localPath(t.path() + QStringLiteral("data\\t1.txt"));
  EXPECT_EQ(t.path() + QStringLiteral("Data/T1.TXT"), p);
  EXPECT_TRUE(exists(t.path() + QStringLiteral("DATA\\T1.txt")));
  // A missing tail keeps its letters as written.
  EXPECT_EQ(t.path() + QStringLiteral("Data/New.txt"), localPath(t.path() + QStringLiteral("DATA\\New.txt")));
  EXPECT_EQ(QStringLiteral("a/c"), localPath(QStringLiteral("a\\b\\..\\c")));
}

TEST(LocalPath, DriveAIsTheConfiguredRemovableFolder) {
  testsupport::TempFolder t;
  setDriveFolder(u'A', t.path() + QStringLiteral("floppy"));
  QDir().mkpath(t.path() + QStringLiteral("floppy"));
  EXPECT_EQ(t.path() + QStringLiteral("floppy/SCORE.R01"), localPath(QStringLiteral("A:\\SCORE.R01")));
  setDriveFolder(u'A', QString());
}

TEST(PlainNames, RefuseAnythingThatCouldLeaveItsFolder) {
  for (const char* bad : {"", "../x", "a/b", "a\\b", "C:x", "..", "-rf", "a..b"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(isPlainName(QString::fromUtf8(bad)));
  }
  EXPECT_TRUE(isPlainName(QStringLiteral("T0001.TXT")));
  EXPECT_TRUE(isPlainName(QStringLiteral("題目一.txt")));
}

TEST(Files, AtomicWriteReplacesAndFailuresCarryTheirNumber) {
  testsupport::TempFolder t;
  ASSERT_TRUE(writeFileAtomic(t.file(QStringLiteral("r.txt")), "one").ok);
  ASSERT_TRUE(writeFileAtomic(t.file(QStringLiteral("r.txt")), "two").ok);
  EXPECT_EQ(QByteArray("two"), t.read(QStringLiteral("r.txt")));
  FileResult missing = writeFileAtomic(t.file(QStringLiteral("no/such/r.txt")), "x");
  EXPECT_FALSE(missing.ok);
  QByteArray data;
  FileResult r = readFile(t.file(QStringLiteral("absent.txt")), data);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(53, r.errorNumber);
  EXPECT_EQ(61, errorNumberForErrno(ENOSPC));
  EXPECT_EQ(70, errorNumberForErrno(EROFS));
}

TEST(TmpFolder, IsTheTmpVariableWhenSet) {
  QByteArray old = qgetenv("TMP");
  qputenv("TMP", "/some/where/");
  EXPECT_EQ(QStringLiteral("/some/where"), tmpFolder());
  qunsetenv("TMP");
  QString err;
  QString priv = tmpFolder(&err);
  EXPECT_FALSE(priv.isEmpty()) << err.toStdString();
  EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser,
            QFile::permissions(priv));
  qputenv("TMP", old);
}
