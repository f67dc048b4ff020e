/*
 * Tests copying the loaded score file and its Sco file to a removable drive, here mapped to
 * temporary folders. CopyToRemovableDisk returns 1 after a copy and 0 when the user cancels or the
 * disk is full. Each case scripts the message-box answers it expects. Before each case the fixture
 * writes a two-record score file and an Sco file, and stores the Sco path.
 */
#include <QFile>
#include <QFileInfo>

#include "tallyboard/engine/removablecopy.h"
#include "testsupport/smalldisk.h"
#include "totalsfixture.h"

namespace tallytest {
namespace {

class DiskCopy : public TotalsTest {
 protected:
  void SetUp() override {
    TotalsTest::SetUp();
    // Both files sit in the test folder, so each copy can be checked byte for byte against them.
    Module1::OptDavuzName(dir.write(QStringLiteral("A12345678.R03"), QByteArray(2 * DavuzRecord::kSize, 'r')));
    Module1::Store().scoPath = dir.write(QStringLiteral("A12345678_03050303.Sco"), "Qabrut__|\r\n");
  }
};

TEST_F(DiskCopy, BothFilesGoToTheFirstDrive) {
  testsupport::TempFolder a, b;
  platform::fs::setDriveFolder(u'A', a.path());
  // Drive B is mapped too, yet only drive A must receive the files.
  platform::fs::setDriveFolder(u'B', b.path());
  EXPECT_EQ(1, Module1::CopyToRemovableDisk());
  EXPECT_EQ(dir.read(QStringLiteral("A12345678.R03")), a.read(QStringLiteral("A12345678.R03")));
  EXPECT_EQ(dir.read(QStringLiteral("A12345678_03050303.Sco")), a.read(QStringLiteral("A12345678_03050303.Sco")));
  EXPECT_FALSE(QFileInfo::exists(b.file(QStringLiteral("A12345678.R03"))));
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(DiskCopy, MissingScoFileCopiesTheScoreFileAlone) {
  // Removes the Sco file, so only the score file is left to copy.
  QFile::remove(Module1::OptScoName());
  testsupport::TempFolder a;
  platform::fs::setDriveFolder(u'A', a.path());
  EXPECT_EQ(1, Module1::CopyToRemovableDisk());
  EXPECT_TRUE(QFileInfo::exists(a.file(QStringLiteral("A12345678.R03"))));
  EXPECT_FALSE(QFileInfo::exists(a.file(QStringLiteral("A12345678_03050303.Sco"))));
}

TEST_F(DiskCopy, NoDriveAsksUntilCancelled) {
  // No drive is mapped, so each attempt raises a retry box with empty text, and the second answer
  // cancels.
  prompter.answer(Msg::AnsRetry);
  prompter.answer(Msg::AnsCancel);
  EXPECT_EQ(0, Module1::CopyToRemovableDisk());
  ASSERT_EQ(2, prompter.prompts().size());
  for (const auto& p : prompter.prompts()) {
    EXPECT_EQ(QString(), p.text);
    EXPECT_EQ(Msg::RetryCancel | Msg::Critical, p.style);
    EXPECT_EQ(QStringLiteral("訊息"), p.title);
  }
}

TEST_F(DiskCopy, FullDiskEndsWithItsMessageAndNoRetry) {
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::SmallDisk disk(dir.file(QStringLiteral("floppy")), 64);
  REQUIRE_SMALL_DISK(disk);
  // The drive's write test still fits; the score file does not.
  Module1::OptDavuzName(dir.write(QStringLiteral("A12345678.R03"), QByteArray(40 * DavuzRecord::kSize, 'r')));
  ASSERT_TRUE(disk.fill());
  platform::fs::setDriveFolder(u'A', disk.path());
  // Two OK answers are scripted, and the disk-full text from setting 13965 must be the last box
  // shown.
  prompter.answer(Msg::AnsOk);
  prompter.answer(Msg::AnsOk);
  EXPECT_EQ(0, Module1::CopyToRemovableDisk());
  ASSERT_FALSE(prompter.texts().isEmpty());
  EXPECT_EQ(QStringLiteral("磁碟已滿"), prompter.texts().last());
  // No partial score file is left on the full disk.
  EXPECT_FALSE(QFileInfo::exists(disk.path() + QStringLiteral("/A12345678.R03")));
}

}  // namespace
}  // namespace tallytest
