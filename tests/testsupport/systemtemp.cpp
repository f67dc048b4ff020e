#include "testsupport/systemtemp.h"

#include <QDir>
#include <QFileInfo>

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

namespace {
constexpr char kVariable[] = "TMPDIR";
constexpr char kFileBytes[] = "not a folder\n";
constexpr uint32_t kChanges =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
}  // namespace

const char* SystemTempFolder::name(Kind kind) {
  switch (kind) {
    case Kind::RegularFile:
      return "TMPDIR names a regular file";
    case Kind::Missing:
      return "TMPDIR names a missing folder";
    case Kind::EmptyFolder:
      return "TMPDIR names an empty folder";
  }
  return "";
}

SystemTempFolder::SystemTempFolder(Kind kind)
    : kind_(kind),
      path_(root_.file(QStringLiteral("tmp"))),
      oldValue_(qgetenv(kVariable)),
      hadValue_(qEnvironmentVariableIsSet(kVariable)) {
  if (kind == Kind::RegularFile) root_.write(QStringLiteral("tmp"), kFileBytes);
  if (kind == Kind::EmptyFolder) QDir().mkpath(path_);
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ >= 0) {
    inotify_add_watch(watch_, QFile::encodeName(root_.path()).constData(), kChanges);
    if (kind == Kind::EmptyFolder) inotify_add_watch(watch_, QFile::encodeName(path_).constData(), kChanges);
    // Qt's temp path is empty when TMPDIR names no existing folder, and names made from it
    // land at the top of the file system.
    inotify_add_watch(watch_, "/", IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
  }
  qputenv(kVariable, QFile::encodeName(path_));
}

SystemTempFolder::~SystemTempFolder() {
  if (hadValue_)
    qputenv(kVariable, oldValue_);
  else
    qunsetenv(kVariable);
  if (watch_ >= 0) ::close(watch_);
}

bool SystemTempFolder::untouched() const {
  if (watch_ < 0) return false;
  // The events wait in the descriptor: a folder made and removed again still left its mark.
  alignas(inotify_event) char events[4096];
  if (::read(watch_, events, sizeof events) > 0) return false;
  const QFileInfo now(path_);
  switch (kind_) {
    case Kind::RegularFile:
      return now.isFile() && root_.read(QStringLiteral("tmp")) == kFileBytes;
    case Kind::Missing:
      return !now.exists() && !now.isSymLink();
    case Kind::EmptyFolder:
      return now.isDir() && QDir(path_).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  return false;
}

}  // namespace testsupport
