// Numbered result names: gaps, letter case, the full numbering and the answer report name.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/fs/drives.h"
#include "settings_core_fixture.h"
#include "shared/settings/numberednames.h"

using Module3::MakeAnswerFileName;
using Module3::NextSequenceName;
using platform::sys::Msg::AnsCancel;
using platform::sys::Msg::AnsRetry;

namespace {

// Tests that change the current folder rely on SetUp saving it and on TearDown restoring it before
// the base fixture tears down.
class NumberedNamesTest : public SettingsCoreTest {
 protected:
  void SetUp() override {
    SettingsCoreTest::SetUp();
    savedCurrent = QDir::currentPath();
  }
  void TearDown() override {
    QDir::setCurrent(savedCurrent);
    SettingsCoreTest::TearDown();
  }
  // touch makes a one-byte file in the fixture folder, and base() is that folder's path plus "X",
  // since folder.path() already ends in a separator.
  void touch(const QString& name) { folder.write(name, "x"); }
  QString base() const { return folder.path() + QStringLiteral("X"); }

  QString savedCurrent;
};

// Mode 1 names the highest existing number for the base and letter, and mode 0 names the one after
// it. Only names with the same base, the same letter in either case and two digits count. X.Sco,
// X.S, X.R30, Y.S50 and XX.S60 therefore leave the .S numbering at 07.
TEST_F(NumberedNamesTest, NextNumberAfterTheHighestAcrossGaps) {
  for (const char* n : {"X.S01", "X.S02", "X.s07", "X.Sco", "X.R30", "Y.S50", "XX.S60", "X.S"}) touch(QString::fromLatin1(n));
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 1), base() + QStringLiteral(".S07"));
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 0), base() + QStringLiteral(".S08"));
  // The letter of the name passed in counts in either case; the result is upper case.
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".r00"), 0), base() + QStringLiteral(".R31"));
  // When no file has the letter, mode 1 names number 00 and mode 0 starts at 01.
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".E00"), 1), base() + QStringLiteral(".E00"));
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".E00"), 0), base() + QStringLiteral(".E01"));
}

TEST_F(NumberedNamesTest, EachNameIsClaimedByCreatingIt) {
  // Two stations in one folder: each claim holds its number before the next one looks.
  touch(QStringLiteral("X.S04"));
  // Mode 0 creates the empty file it names, so the second call finds .S05 taken and gives .S06.
  const QString first = NextSequenceName(base() + QStringLiteral(".S00"), 0);
  const QString second = NextSequenceName(base() + QStringLiteral(".S00"), 0);
  EXPECT_EQ(base() + QStringLiteral(".S05"), first);
  EXPECT_EQ(base() + QStringLiteral(".S06"), second);
  EXPECT_TRUE(QFileInfo(first).isFile());
  EXPECT_EQ(0, QFileInfo(second).size());
  // The answer report of one station never lands on the name of another's.
  const QString scores = folder.path() + QStringLiteral("Shared");
  Module3::OptDavuzFolder(scores);
  folder.write(QStringLiteral("Shared/T001.S07"), "station 1's report");
  // MakeAnswerFileName claims names the same way in the score folder, and the existing .S07 keeps
  // its content.
  EXPECT_EQ(scores + QStringLiteral("/T001.S08"), MakeAnswerFileName(QStringLiteral("T001.txt")));
  EXPECT_EQ(scores + QStringLiteral("/T001.S09"), MakeAnswerFileName(QStringLiteral("T001.txt")));
  EXPECT_EQ(QByteArray("station 1's report"), folder.read(QStringLiteral("Shared/T001.S07")));
  // Look-ups claim nothing.
  EXPECT_EQ(scores + QStringLiteral("/T001.S09"), NextSequenceName(scores + QStringLiteral("/T001.S00"), 1));
  // Mode 2 ignores the base and names the highest .S file of any base in the folder; none of these
  // calls created .S10.
  EXPECT_EQ(scores + QStringLiteral("/T001.S09"), NextSequenceName(scores + QStringLiteral("/A.S00"), 2));
  EXPECT_FALSE(QFileInfo::exists(scores + QStringLiteral("/T001.S10")));
}

TEST_F(NumberedNamesTest, UploadRecordDoesNotMoveTheNumbering) {
  touch(QStringLiteral("X.Sco"));
  // The ".Sco" extension carries no number, so the first claim is .S01.
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 0), base() + QStringLiteral(".S01"));
}

// With .S99 present, mode 0 asks before going on. A Cancel answer restarts at .S01 and a Retry
// answer gives an empty name, and each of the two calls records its own prompt.
TEST_F(NumberedNamesTest, FullNumberingAsksTheUser) {
  touch(QStringLiteral("X.S99"));
  prompter.answer(AnsCancel);
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 0), base() + QStringLiteral(".S01"));
  prompter.answer(AnsRetry);
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 0), QString());
  ASSERT_EQ(prompter.prompts().size(), 2);
  const testsupport::Prompt& p = prompter.prompts().first();
  EXPECT_EQ(p.text, QStringLiteral("滿了99個檔案,是否蓋上.S01檔案"));
  EXPECT_EQ(p.title, QStringLiteral("警告"));
  EXPECT_EQ(p.style, platform::sys::Msg::RetryCancel | platform::sys::Msg::Critical);
  // Mode 1 at 99 just names the newest file.
  EXPECT_EQ(NextSequenceName(base() + QStringLiteral(".S00"), 1), base() + QStringLiteral(".S99"));
}

// Mode 2 on a folder without matching files returns the folder itself. With files present it
// returns C.R05: D.r05 has the same number but does not replace it, and notes.Rtf and E.S09 do not
// count.
TEST_F(NumberedNamesTest, HighestFileOfAnyBaseInTheFolder) {
  QDir(folder.path()).mkdir(QStringLiteral("davuz"));
  const QString dir = folder.path() + QStringLiteral("davuz/");
  EXPECT_EQ(NextSequenceName(dir + QStringLiteral("A.R00"), 2), dir);
  for (const char* n : {"davuz/B.R03", "davuz/C.R05", "davuz/D.r05", "davuz/notes.Rtf", "davuz/E.S09"})
    touch(QString::fromLatin1(n));
  EXPECT_EQ(NextSequenceName(dir + QStringLiteral("A.R00"), 2), dir + QStringLiteral("C.R05"));
}

// Drive A is mapped to the Scores folder, and results keep the "A:\" form of the name passed in.
TEST_F(NumberedNamesTest, WindowsStylePathsAndDrives) {
  QDir(folder.path()).mkdir(QStringLiteral("Scores"));
  touch(QStringLiteral("Scores/T.S04"));
  platform::fs::setDriveFolder(u'A', folder.path() + QStringLiteral("Scores"));
  EXPECT_EQ(NextSequenceName(QStringLiteral("A:\\X.S00"), 2), QStringLiteral("A:\\T.S04"));
  EXPECT_EQ(NextSequenceName(QStringLiteral("A:\\T.S00"), 0), QStringLiteral("A:\\T.S05"));
  // No disk behind "A:\": the folder cannot be searched.
  platform::fs::setDriveFolder(u'A', QString());
  EXPECT_EQ(NextSequenceName(QStringLiteral("A:\\T.S00"), 0), QString());
  // A missing folder (an unmounted share) cannot be searched either.
  EXPECT_EQ(NextSequenceName(folder.path() + QStringLiteral("Share/TESTSCORE.TXT"), 0), QString());
  // A name without extension letter names nothing.
  EXPECT_EQ(NextSequenceName(base(), 0), QString());
}

// With no score folder set, and again with the setting "0", the name is a bare relative name in
// the current folder, with the question file's extension replaced by the numbered one.
TEST_F(NumberedNamesTest, AnswerReportInTheCurrentFolderWithoutScoreFolder) {
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("T01.txt")), QStringLiteral("T01.S01"));
  touch(QStringLiteral("T01.S01"));
  Module3::OptDavuzFolder(QStringLiteral("0"));
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("T01.txt")), QStringLiteral("T01.S02"));
}

// The score folder is created when the first name is made in it.
TEST_F(NumberedNamesTest, AnswerReportInTheScoreFolder) {
  const QString scores = folder.path() + QStringLiteral("Scores");
  Module3::OptDavuzFolder(scores);
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("王小明")), scores + QStringLiteral("/王小明.S01"));
  EXPECT_TRUE(QDir(scores).exists());
  // A folder with a trailing separator gives no doubled one.
  Module3::OptDavuzFolder(scores + u'/');
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("A123456789")), scores + QStringLiteral("/A123456789.S01"));
  // A relative score folder is taken from the current folder, which stays where it was.
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  Module3::OptDavuzFolder(QStringLiteral("Rel"));
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("T1.txt")), QStringLiteral("Rel/T1.S01"));
  folder.write(QStringLiteral("Rel/T1.S01"), "x");
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("T1.txt")), QStringLiteral("Rel/T1.S02"));
  EXPECT_EQ(QDir::currentPath() + u'/', folder.path());
  Module3::OptDavuzFolder(scores);
  // What the examinee typed names a file, never a place.
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("a/b\\c*d")), scores + QStringLiteral("/a_b_c_d.S01"));
  EXPECT_EQ(MakeAnswerFileName(QStringLiteral("a\r\nb\tc")), scores + QStringLiteral("/a__b_c.S01"));
}

// Each over-long base is cut to a prefix so that the longest name built on it, the upload
// record's, encodes to between 251 and 255 bytes. The lower bound shows that no more was cut than
// needed. The cases cover one-byte, three-byte and four-byte characters.
TEST_F(NumberedNamesTest, OverLongNamesAreCutSoEveryResultFileCanBeCreated) {
  const QString scores = folder.path() + QStringLiteral("Scores");
  Module3::OptDavuzFolder(scores);
  struct Case {
    const char* name;
    QString base;
  };
  const Case cases[] = {
      {"ID of 300 characters", QStringLiteral("A") + QString(299, u'9')},
      {"name of 200 Chinese characters (600 bytes)", QString(200, u'王')},
      {"question file of 255 bytes", QString(251, u'q') + QStringLiteral(".txt")},
      {"characters outside the basic plane", QStringLiteral("\U00020000").repeated(100)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString made = MakeAnswerFileName(c.base);
    ASSERT_TRUE(made.endsWith(QStringLiteral(".S01"))) << made.toStdString();
    const QString stem = QFileInfo(made).completeBaseName();
    EXPECT_TRUE(c.base.startsWith(stem));
    // The longest name made from the stem, the upload file's, still fits.
    const QString longest = stem + QStringLiteral("_12310399.Sco");
    EXPECT_LE(QFile::encodeName(longest).size(), 255);
    EXPECT_GT(QFile::encodeName(longest).size(), 250);
    // Actually creating the file shows the file system accepts the name.
    folder.write(QStringLiteral("Scores/") + longest, "x");
    EXPECT_TRUE(QFileInfo::exists(scores + u'/' + longest));
  }
}

}  // namespace
