#pragma once
// One totals program per user at a time: a lock file in the user's private TMP folder.
#include <QString>

#include <memory>

class QLockFile;

namespace tallyboard {

class InstanceLock {
 public:
  enum class State {
    Held,             // this process runs alone; the lock lasts as long as this object
    OtherRunning,     // another instance holds it: end at once
    NoPrivateFolder,  // no private TMP folder to hold a lock in (see error())
  };
  InstanceLock();
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Takes the lock (once); a lock left by a process that died is taken over.
  State acquire();
  const QString& error() const { return error_; }
  // The lock file's path (empty before acquire or without a private folder).
  QString path() const { return path_; }

 private:
  std::unique_ptr<QLockFile> lock_;
  QString path_;
  QString error_;
};

}  // namespace tallyboard
