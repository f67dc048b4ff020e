// The random question, the registration record's question names, and the save targets.
#include <gtest/gtest.h>

#include "hearkey/entry/questionchoice.h"
#include "platform/fs/paths.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "testsupport/tempfolder.h"

using namespace hearkey::entry;

namespace {

// Each test points the program folder at a fresh temporary folder, resets the settings store and
// options, and clears setting 210 and HK_CDROM.
class QuestionChoice : public ::testing::Test {
 protected:
  testsupport::TempFolder dir;
  void SetUp() override {
    platform::fs::setAppPath(dir.path());
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::SetOptionDefaults();
    Module3::ApplySetting(210, QString());
    qunsetenv("HK_CDROM");
  }
  // The folder is cleared after each test so later tests do not use a deleted path.
  void TearDown() override { platform::fs::setAppPath(QString()); }
};

TEST_F(QuestionChoice, RandomPickFallsBackToTheProgramFolder) {
  // With no match, the pick returns the program folder path itself.
  EXPECT_EQ(dir.path(), Module2::PickRandomQuestion());  // nothing found: the folder alone
  dir.write(QStringLiteral("T1.txt"), "a");
  dir.write(QStringLiteral("T2.txt"), "b");
  dir.write(QStringLiteral("X.txt"), "c");
  QSet<QString> seen;
  Module2::SeedQuestionChoice(7);
  for (int i = 0; i < 40; ++i) seen << Module2::PickRandomQuestion();
  // Over 40 seeded picks only T1.txt and T2.txt appear, so X.txt never matches.
  EXPECT_EQ(QSet<QString>({dir.file(QStringLiteral("T1.txt")), dir.file(QStringLiteral("T2.txt"))}), seen);
}

// Reseeding with the same value repeats the same five picks in order.
TEST_F(QuestionChoice, SeededChoiceRepeats) {
  for (int i = 0; i < 30; ++i) dir.write(QStringLiteral("T%1.txt").arg(i, 3, 10, QLatin1Char('0')), "q");
  Module2::SeedQuestionChoice(42);
  QStringList first;
  for (int i = 0; i < 5; ++i) first << Module2::PickRandomQuestion();
  Module2::SeedQuestionChoice(42);
  QStringList again;
  for (int i = 0; i < 5; ++i) again << Module2::PickRandomQuestion();
  EXPECT_EQ(first, again);
}

// From T000 to T299 every pick numbers 200 or below, so the candidates are the first 201 names.
TEST_F(QuestionChoice, OnlyTheFirst201MatchesCanBeChosen) {
  for (int i = 0; i < 300; ++i) dir.write(QStringLiteral("T%1.txt").arg(i, 3, 10, QLatin1Char('0')), "");
  Module2::SeedQuestionChoice(1);
  for (int i = 0; i < 300; ++i) {
    const QString name = Module2::PickRandomFile(dir.path() + QStringLiteral("T*.txt"));
    ASSERT_LE(name.mid(1, 3).toInt(), 200) << name.toStdString();
  }
}

TEST_F(QuestionChoice, QuestionFolderIsUsedWhenSet) {
  QDir().mkpath(dir.file(QStringLiteral("Data")));
  dir.write(QStringLiteral("Data/T9.txt"), "a");
  dir.write(QStringLiteral("T1.txt"), "a");
  // Setting 210 with a trailing backslash makes Data the question folder, so T1.txt in the program
  // folder is ignored.
  Module3::ApplySetting(210, dir.file(QStringLiteral("Data\\")));
  EXPECT_EQ(dir.file(QStringLiteral("Data/T9.txt")), Module2::PickRandomQuestion());
}

// subjectQuestion takes the 1-based comma field named by the test number and finds it in the
// program folder in any letter case. A missing field, test 0 or a missing file gives an empty path
// without a refusal, while names with path parts are refused.
TEST_F(QuestionChoice, SubjectNamesArePlainNamesOfTheProgramFolder) {
  dir.write(QStringLiteral("t002.TXT"), "q");
  struct Case {
    const char* name;
    QString list;
    int test;
    QString path;
    bool refused;
  };
  const Case cases[] = {
      {"second name, other letter case", "t001.txt,t002.txt", 2, dir.file(QStringLiteral("t002.TXT")), false},
      {"no such field", "t002.txt", 3, "", false},
      {"test number 0", "t002.txt", 0, "", false},
      {"name not on disk", "T404.TXT", 1, "", false},
      {"path outside the folder", "../../etc/passwd", 1, "", true},
      {"absolute path", "/etc/passwd", 1, "", true},
      {"backslash path", "..\\T002.TXT", 1, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SubjectChoice s = subjectQuestion(c.list, c.test);
    EXPECT_EQ(c.path, s.path);
    EXPECT_EQ(c.refused, s.refused);
  }
}

TEST(SaveTargets, ModesOfTheThreeDestinations) {
  // With these inputs the disk options are shown but disabled and still chosen, the folder is
  // enabled and chosen with "/s", and the host is disabled with "host" taken from after the comma.
  SaveTargetDisplay d = saveTargetDisplay(QStringLiteral("3"), QStringLiteral("1,/s"), QStringLiteral("12,host"));
  EXPECT_FALSE(d.diskOptions.enabled);
  EXPECT_TRUE(d.diskOptions.visible);
  EXPECT_TRUE(d.diskChosen);
  EXPECT_TRUE(d.folder.enabled);
  EXPECT_TRUE(d.folderChosen);
  EXPECT_EQ(QStringLiteral("/s"), d.folderPath);
  EXPECT_FALSE(d.host.enabled);
  EXPECT_FALSE(d.hostFrame.enabled);
  EXPECT_FALSE(d.hostChosen);
  EXPECT_TRUE(d.launcherMode);
  EXPECT_EQ(QStringLiteral("host"), d.hostName);

  // With these inputs the disk, folder and host controls are hidden, and both folder and host
  // count as chosen with an empty folder path.
  d = saveTargetDisplay(QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("15,h"));
  EXPECT_FALSE(d.diskOptions.visible);
  EXPECT_FALSE(d.diskChosen);
  EXPECT_FALSE(d.folder.visible);
  EXPECT_TRUE(d.folderChosen);
  EXPECT_EQ(QString(), d.folderPath);
  EXPECT_FALSE(d.host.visible);
  EXPECT_FALSE(d.hostFrame.visible);
  EXPECT_TRUE(d.hostChosen);
}

}  // namespace
