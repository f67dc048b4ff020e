/*
 * Mounts a size-limited tmpfs over a folder for the object's life. The constructor records either
 * success or the errno text. fill() and unfill() create and drop one filler file; setReadOnly()
 * remounts the same tmpfs. The destructor detaches the mount.
 */
#include "testsupport/smalldisk.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>

namespace testsupport {

SmallDisk::SmallDisk(const QString& folder, int kib) : folder_(folder) {
  while (folder_.size() > 1 && folder_.endsWith(u'/')) folder_.chop(1);
  QDir().mkpath(folder_);
  const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
  if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", 0, options.constData()) == 0) {
    mounted_ = true;
  } else {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
  }
}

SmallDisk::~SmallDisk() {
  // A detaching unmount goes through even while files under it are still open.
  if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool SmallDisk::fill() {
  const QByteArray path = QFile::encodeName(folder_ + QStringLiteral("/.filler"));
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const QByteArray block(4096, 'f');
  // Whole 4096-byte blocks until a write fails or writes nothing.
  while (::write(fd, block.constData(), block.size()) > 0) {
  }
  // tmpfs hands out whole pages: a last partly used page may still take single bytes.
  while (::write(fd, "f", 1) > 0) {
  }
  // Only running out of space counts as full; any other error from the last write gives false.
  const bool full = errno == ENOSPC;
  ::close(fd);
  return full;
}

void SmallDisk::unfill() { ::unlink(QFile::encodeName(folder_ + QStringLiteral("/.filler")).constData()); }

bool SmallDisk::setReadOnly(bool readOnly) {
  const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
  return ::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", flags, nullptr) == 0;
}

}  // namespace testsupport
