/*
 * Tests the single-instance lock: acquire reports Held or OtherRunning, the lock file lives in the
 * folder named by TMP, and the lock is freed when its object is destroyed. A lock file naming a
 * process that is gone must not block a new run.
 */
#include "tallyboard/engine/singleinstance.h"

#include <QFileInfo>
#include <QSysInfo>

#include "platform/fs/paths.h"

#include <gtest/gtest.h>

namespace tallytest {
namespace {

using tallyboard::InstanceLock;

TEST(InstanceLock, SecondInstanceEndsUntilTheFirstIsGone) {
  auto first = std::make_unique<InstanceLock>();
  ASSERT_EQ(InstanceLock::State::Held, first->acquire()) << first->error().toStdString();
  EXPECT_TRUE(QFileInfo(first->path()).isFile());
  // Both paths are made absolute before they are compared.
  EXPECT_EQ(QFileInfo(first->path()).absolutePath(), QFileInfo(QString::fromLocal8Bit(qgetenv("TMP"))).absoluteFilePath());
  InstanceLock second;
  EXPECT_EQ(InstanceLock::State::OtherRunning, second.acquire());
  // Destroying the first lock frees it, so the second object's retry succeeds.
  first.reset();
  EXPECT_EQ(InstanceLock::State::Held, second.acquire());
}

TEST(InstanceLock, LockOfADeadProcessIsTakenOver) {
  QString path;
  {
    InstanceLock probe;
    ASSERT_EQ(InstanceLock::State::Held, probe.acquire());
    // Only the path is kept, because the probe lock is released at the end of the block.
    path = probe.path();
  }
  // What a crashed run leaves: the lock file naming a process that no longer exists.
  ASSERT_TRUE(platform::fs::writeFileAtomic(path, QByteArrayLiteral("4194303\ntallyboard\n") +
                                                      QSysInfo::machineHostName().toUtf8() + "\n").ok);
  InstanceLock next;
  // The stale file is taken over rather than reported as OtherRunning.
  EXPECT_EQ(InstanceLock::State::Held, next.acquire());
}

}  // namespace
}  // namespace tallytest
