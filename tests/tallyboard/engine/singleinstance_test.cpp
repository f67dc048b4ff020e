#include "tallyboard/engine/singleinstance.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace tallytest {
namespace {

using tallyboard::InstanceLock;

TEST(InstanceLock, SecondInstanceEndsUntilTheFirstIsGone) {
  auto first = std::make_unique<InstanceLock>();
  ASSERT_EQ(InstanceLock::State::Held, first->acquire()) << first->error().toStdString();
  EXPECT_TRUE(QFileInfo(first->path()).isFile());
  EXPECT_EQ(QFileInfo(first->path()).absolutePath(), QFileInfo(QString::fromLocal8Bit(qgetenv("TMP"))).absoluteFilePath());
  InstanceLock second;
  EXPECT_EQ(InstanceLock::State::OtherRunning, second.acquire());
  first.reset();
  EXPECT_EQ(InstanceLock::State::Held, second.acquire());
}

}  // namespace
}  // namespace tallytest
