#pragma once
// A folder on a tmpfs of its own, so a test can fill a disk or make it read-only for real.
// Mounting needs root: a test that mounts one starts with RUN_IN_MOUNT_NAMESPACE(), which
// runs it where the process is root over a mount namespace of its own, for every user. A
// test that gets no mount as root fails; only where no namespace can be made and the user
// is not root does it skip, saying why (REQUIRE_SMALL_DISK).
#include <QString>

#include <gtest/gtest.h>
#include <unistd.h>

#include "testsupport/mountnamespace.h"

namespace testsupport {

class SmallDisk {
 public:
  // Mounts a tmpfs of `kib` KiB on `folder` (created when missing).
  SmallDisk(const QString& folder, int kib);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  const QString& error() const { return error_; }
  QString path() const { return folder_; }
  // Takes every free block with a filler file; true when the disk is full afterwards.
  bool fill();
  // Lets go of the filler file.
  void unfill();
  // Remounts read-only (true) or writable (false).
  bool setReadOnly(bool readOnly);

 private:
  QString folder_;
  QString error_;
  bool mounted_ = false;
};

}  // namespace testsupport

#define REQUIRE_SMALL_DISK(disk)                                                   \
  do {                                                                             \
    if (!(disk).mounted()) {                                                       \
      FAIL() << "no small disk (tmpfs needs root or a mount namespace): "           \
             << (disk).error().toStdString();                                      \
    }                                                                              \
  } while (0)
