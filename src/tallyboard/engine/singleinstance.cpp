#include "tallyboard/engine/singleinstance.h"

#include <QLockFile>

#include "platform/fs/paths.h"

namespace tallyboard {

InstanceLock::InstanceLock() = default;
InstanceLock::~InstanceLock() = default;

InstanceLock::State InstanceLock::acquire() {
  if (lock_ && lock_->isLocked()) return State::Held;
  const auto folder = platform::fs::tmpFolder(&error_);
  if (!folder) return State::NoPrivateFolder;
  // In the user's private folder, so another user can neither hold nor fake the lock.
  path_ = *folder + QStringLiteral("/tallyboard.lock");
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a lock whose process has died is taken over; a running one is never stale.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return State::Held;
  if (lock_->error() == QLockFile::LockFailedError) return State::OtherRunning;
  error_ = QStringLiteral("cannot create %1").arg(path_);
  return State::NoPrivateFolder;
}

}  // namespace tallyboard
