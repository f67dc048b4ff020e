#include "platform/fs/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/drives.h"

namespace platform::fs {
namespace {
QString& appPathOverride() {
  static QString p;
  return p;
}

QString withSlash(QString p) {
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p + u'/';
}

FileResult failure(int err, const QString& what) {
  FileResult r;
  r.ok = false;
  r.errorNumber = errorNumberForErrno(err);
  r.message = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
  return r;
}

// QFile reports its own error kinds; the cause we map is the errno of the last call.
FileResult fromQFile(const QFileDevice& f, const QString& what) {
  int err = errno ? errno : EIO;
  FileResult r = failure(err, what);
  if (!f.errorString().isEmpty()) r.message = what + QStringLiteral(": ") + f.errorString();
  return r;
}
}  // namespace

QString appPath() {
  if (!appPathOverride().isEmpty()) return appPathOverride();
  return withSlash(QCoreApplication::applicationDirPath());
}

void setAppPath(const QString& folder) {
  appPathOverride() = folder.isEmpty() ? QString() : withSlash(localPath(folder));
}

QString programName() {
  if (!QCoreApplication::instance()) return {};
  return stem(QCoreApplication::applicationFilePath());
}

QString currentFolder() { return QDir::currentPath(); }

bool setCurrentFolder(const QString& localFolder) { return QDir::setCurrent(localFolder); }

QString absolutePath(const QString& path) { return QDir::current().absoluteFilePath(path); }

qsizetype lastSeparator(const QString& path) { return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/')); }

namespace {
// The dot that starts the file name's extension, or -1.
qsizetype extensionDot(const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  return dot > lastSeparator(path) ? dot : -1;
}
}  // namespace

QString fileName(const QString& path) { return path.mid(lastSeparator(path) + 1); }

QString folderOf(const QString& path, TrailingSeparator separator) {
  const qsizetype sep = lastSeparator(path);
  if (sep < 0) return {};
  if (separator == TrailingSeparator::Keep || sep == 0) return path.left(sep + 1);
  return path.left(sep);
}

QString stem(const QString& path) {
  const QString name = fileName(path);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}

QString extension(const QString& path) {
  const qsizetype dot = extensionDot(path);
  return dot < 0 ? QString() : path.mid(dot);
}

QString withoutExtension(const QString& path) {
  const qsizetype dot = extensionDot(path);
  return dot < 0 ? path : path.left(dot);
}

QString fitNameLeaving(QString name, int room) {
  while (!name.isEmpty() && QFile::encodeName(name).size() > NAME_MAX - room) {
    name.chop(1);
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return name;
}

QString fileNamePart(const QString& name, NameRule rule) {
  QString out = name;
  for (QChar& c : out) {
    const bool unsafe = c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f ||
                        (rule == NameRule::Numbered && (c == u'*' || c == u'?'));
    if (unsafe) c = u'_';
  }
  if (rule == NameRule::Joined)
    while (out.contains(QStringLiteral(".."))) out.replace(QStringLiteral(".."), QStringLiteral("_."));
  return out;
}

namespace {
// A folder only this user can enter: a real folder (not a link), ours, no access for others.
bool isPrivateFolder(const QByteArray& native) {
  struct stat st {};
  return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 077) == 0;
}

QString withoutTrailingSlash(QString t) {
  while (t.size() > 1 && t.endsWith(u'/')) t.chop(1);
  return t;
}

// `dir` made when missing (mode 0700) and then accepted only as a real folder of this user
// that no other user may enter.
std::optional<QString> privateFolderAt(const QString& dir, QString* error) {
  const QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = QStringLiteral("cannot create %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    return std::nullopt;
  }
  struct stat st {};
  // lstat: a planted link must not redirect our private files.
  if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    if (error) *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
    return std::nullopt;
  }
  // Ours and a real folder: only the mode can be wrong, and only we could have set it.
  if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0) {
    if (error) *error = QStringLiteral("%1 cannot be made private").arg(dir);
    return std::nullopt;
  }
  return dir;
}
}  // namespace

std::optional<QString> tmpFolder(QString* error) {
  const QByteArray tmp = qgetenv("TMP");
  if (!tmp.isEmpty()) {
    // Another user's folder, a shared one or a link would hand our records to others.
    const QString t = withoutTrailingSlash(QString::fromLocal8Bit(tmp));
    if (isPrivateFolder(QFile::encodeName(t))) return t;
  }
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const QString base = runtime.isEmpty() ? QStringLiteral("/tmp") : withoutTrailingSlash(QString::fromLocal8Bit(runtime));
  return privateFolderAt(base + QStringLiteral("/typing-exam-%1").arg(::geteuid()), error);
}

std::optional<QString> privateTmpSubfolder(const QString& name, QString* error) {
  if (!isPlainName(name)) {
    if (error) *error = QStringLiteral("%1 is no plain folder name").arg(name);
    return std::nullopt;
  }
  const std::optional<QString> tmp = tmpFolder(error);
  if (!tmp) return std::nullopt;
  return privateFolderAt(*tmp + u'/' + name, error);
}

QString findName(const QString& folder, const QString& name) {
  QDir d(folder.isEmpty() ? QStringLiteral(".") : folder);
  if (QFileInfo::exists(d.filePath(name))) return name;
  const QStringList entries = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

QString localPath(const QString& windowsPath) {
  QString p = windowsPath;
  p.replace(u'\\', u'/');
  QString root;
  if (p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter()) {
    QChar letter = p.at(0).toUpper();
    p = p.mid(2);
    root = driveFolder(letter);
    if (!root.isEmpty()) {
      root += u'/';
    } else if (letter == u'A' || letter == u'B') {
      root = QStringLiteral("/nonexistent-drive-") + letter + u'/';
    } else {
      root = QStringLiteral("/");
    }
    while (p.startsWith(u'/')) p.remove(0, 1);
  } else if (p.startsWith(u'/')) {
    root = QStringLiteral("/");
  }
  bool trailing = p.endsWith(u'/');
  const QStringList parts = p.split(u'/', Qt::SkipEmptyParts);
  QStringList out;
  for (const QString& part : parts) {
    if (part == QStringLiteral(".")) continue;
    if (part == QStringLiteral("..")) {
      if (!out.isEmpty() && out.last() != QStringLiteral("..")) out.removeLast();
      else if (root.isEmpty()) out << part;
      continue;
    }
    out << part;
  }
  // Match each existing component whatever its letter case.
  QString current = root;
  QStringList matched;
  bool stillExisting = true;
  for (const QString& part : out) {
    QString folder = current.isEmpty() ? QStringLiteral(".") : current;
    QString name = part;
    if (stillExisting && part != QStringLiteral("..")) {
      QString found = findName(folder, part);
      if (found.isEmpty()) stillExisting = false;
      else name = found;
    }
    matched << name;
    current = root + matched.join(u'/') + u'/';
  }
  QString result = root + matched.join(u'/');
  if (trailing && !result.endsWith(u'/')) result += u'/';
  return result;
}

bool wildcardMatch(const QString& pattern, const QString& name) {
  // Iterative "*" matcher with back-tracking to the last star.
  const QString p = pattern.toLower(), s = name.toLower();
  int pi = 0, si = 0, star = -1, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p.at(pi) == u'?' || p.at(pi) == s.at(si))) {
      ++pi;
      ++si;
    } else if (pi < p.size() && p.at(pi) == u'*') {
      star = pi++;
      mark = si;
    } else if (star >= 0) {
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p.at(pi) == u'*') ++pi;
  if (pi == p.size()) return true;
  // "*.*" and "name.*" also match names without an extension: the masks are written to
  // mean "any extension or none", and a sample or question file may come without one.
  const QString rest = p.mid(pi);
  return (rest == QStringLiteral(".") || rest == QStringLiteral(".*")) && !s.contains(u'.');
}

QStringList listFiles(const QString& folder, const QString& pattern) {
  QDir d(folder.isEmpty() ? QStringLiteral(".") : localPath(folder));
  QStringList out;
  const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& e : entries)
    if (wildcardMatch(pattern, e)) out << e;
  return out;
}

bool isPlainName(const QString& name) {
  if (name.trimmed().isEmpty()) return false;
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
  if (name == QStringLiteral(".") || name == QStringLiteral("..") || name.contains(QStringLiteral("..")))
    return false;
  if (name.startsWith(u'-')) return false;
  for (QChar c : name)
    if (c.unicode() < 32) return false;
  return true;
}

bool exists(const QString& path) { return !path.isEmpty() && QFileInfo::exists(localPath(path)); }

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(localPath(path)).isDir(); }

int errorNumberForErrno(int err) {
  switch (err) {
    case ENOSPC: return 61;
    case ENODEV:
    case ENXIO: return 68;
    case EACCES:
    case EROFS:
    case EPERM: return 70;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return 71;
#endif
    case ENOENT:
    case ENOTDIR: return 53;
    case EIO: return 57;
    default: return 75;  // path/file access error
  }
}

namespace {

struct Fd {
  int fd = -1;
  explicit Fd(int f) : fd(f) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  // Closes and reports the result: on some network file systems a failed write shows only here.
  int release() {
    const int r = ::close(fd);
    fd = -1;
    // After EINTR the descriptor is gone on Linux and the data was handed over.
    return (r != 0 && errno == EINTR) ? 0 : r;
  }
};

// Writes all of `data` at `offset` (or at the current position when offset < 0); 0 or errno.
int writeAll(int fd, const char* data, qint64 size, qint64 offset = -1) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = offset < 0 ? ::write(fd, data + done, static_cast<size_t>(size - done))
                                 : ::pwrite(fd, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    done += n;
  }
  return 0;
}

int readAll(int fd, char* data, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, static_cast<size_t>(size - done), offset + done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    done += n;
  }
  return 0;
}

int syncFd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    // A file system that cannot sync (some FUSE mounts) still holds the written data.
    if (errno == EINVAL || errno == EROFS) return 0;
    return errno;
  }
  return 0;
}

}  // namespace

FileResult writeFileAtomic(const QString& path, const QByteArray& data) {
  const QString local = localPath(path);
  const QByteArray target = QFile::encodeName(local);
  QString folder = folderOf(local, TrailingSeparator::Drop);
  if (folder.isEmpty()) folder = QStringLiteral(".");
  const QByteArray folderNative = QFile::encodeName(folder);
  struct stat folderSt {};
  if (::stat(folderNative.constData(), &folderSt) != 0) return failure(errno, QStringLiteral("open %1").arg(local));
  if (!S_ISDIR(folderSt.st_mode)) return failure(ENOTDIR, QStringLiteral("open %1").arg(local));

  // The replaced file's mode stays; a link at the target is replaced, so its own mode does not count.
  mode_t mode = 0666;
  bool keepMode = false;
  struct stat old {};
  if ((folderSt.st_mode & 077) == 0 && folderSt.st_uid == ::geteuid()) {
    mode = 0600;
  } else if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 0777;
    keepMode = true;
  }

  // The temporary name carries the target's name for whoever looks into the folder, cut so
  // that a target whose own name nearly fills the file system's limit can still be written.
  const QString name = fitNameLeaving(fileName(local), 16);
  QByteArray temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const QString suffix = QString::number(QRandomGenerator::global()->generate() % 0xFFFFFFu, 36);
    temp = QFile::encodeName(folder + u'/' + u'.' + name + u'.' + suffix + QStringLiteral(".new"));
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) return failure(errno, QStringLiteral("create %1").arg(local));
  }
  if (fd < 0) return failure(EEXIST, QStringLiteral("create %1").arg(local));
  Fd file(fd);
  auto fail = [&](int err, const char* step) {
    if (file.fd >= 0) {
      ::close(file.fd);
      file.fd = -1;
    }
    ::unlink(temp.constData());
    return failure(err, QStringLiteral("%1 %2").arg(QLatin1String(step), local));
  };

  if (keepMode && ::fchmod(fd, mode) != 0) return fail(errno, "chmod");
  if (int err = writeAll(fd, data.constData(), data.size())) return fail(err, "write");
  if (int err = syncFd(fd)) return fail(err, "sync");
  struct stat written {};
  if (::fstat(fd, &written) != 0) return fail(errno, "check");
  if (written.st_size != data.size()) return fail(EIO, "check size of");
  if (file.release() != 0) return fail(errno, "close");
  if (::rename(temp.constData(), target.constData()) != 0) return fail(errno, "rename to");
  // The new name is durable once the folder is synced; a folder that refuses changes nothing.
  const int dirFd = ::open(folderNative.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return {};
}

FileResult appendFile(const QString& path, const QByteArray& data) {
  const QString local = localPath(path);
  Fd file(::open(QFile::encodeName(local).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.fd < 0) return failure(errno, QStringLiteral("open %1").arg(local));
  struct stat st {};
  if (::fstat(file.fd, &st) != 0) return failure(errno, QStringLiteral("open %1").arg(local));
  if (int err = writeAll(file.fd, data.constData(), data.size())) {
    // No half line stays behind.
    if (::ftruncate(file.fd, st.st_size) != 0)
      return failure(err, QStringLiteral("write %1 (its end could not be cut back)").arg(local));
    return failure(err, QStringLiteral("write %1").arg(local));
  }
  if (file.release() != 0) return failure(errno, QStringLiteral("close %1").arg(local));
  return {};
}

namespace {

// A write lock on the whole file, taken through the open file description where the
// kernel has that kind (it stays with this descriptor alone), else as a process lock.
int lockForWriting(int fd) {
  struct flock lk {};
  lk.l_type = F_WRLCK;
  lk.l_whence = SEEK_SET;
  lk.l_start = 0;
  lk.l_len = 0;
#ifdef F_OFD_SETLKW
  for (;;) {
    if (::fcntl(fd, F_OFD_SETLKW, &lk) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EINVAL) return errno;
    break;
  }
#endif
  for (;;) {
    if (::fcntl(fd, F_SETLKW, &lk) == 0) return 0;
    if (errno == EINTR) continue;
    return errno;
  }
}

}  // namespace

FileResult appendRecord(const QString& path, const QByteArray& record, const RecordPlace& place) {
  const QString local = localPath(path);
  const QByteArray native = QFile::encodeName(local);
  // Several tries: the file may be removed or replaced by another station while we wait
  // for its lock, and a lock on a file that is no longer there protects nothing.
  for (int attempt = 0; attempt < 20; ++attempt) {
    Fd file(::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (file.fd < 0) return failure(errno, QStringLiteral("open %1").arg(local));
    if (int err = lockForWriting(file.fd)) return failure(err, QStringLiteral("lock %1").arg(local));
    struct stat held {}, named {};
    if (::fstat(file.fd, &held) != 0) return failure(errno, QStringLiteral("open %1").arg(local));
    if (::lstat(native.constData(), &named) != 0 || named.st_ino != held.st_ino || named.st_dev != held.st_dev)
      continue;

    const qint64 length = held.st_size;
    const qint64 offset = place ? place(length) : length;
    if (offset == kNoRecordNeeded) return {};
    if (offset < 0) return failure(EINVAL, QStringLiteral("place in %1").arg(local));
    // Bytes the record covers are kept so a failure can put them back.
    QByteArray covered;
    if (offset < length) {
      covered.resize(static_cast<qsizetype>(std::min<qint64>(record.size(), length - offset)));
      if (int err = readAll(file.fd, covered.data(), covered.size(), offset))
        return failure(err, QStringLiteral("read %1").arg(local));
    }
    auto restore = [&](int err, const char* step) {
      if (!covered.isEmpty()) writeAll(file.fd, covered.constData(), covered.size(), offset);
      if (::ftruncate(file.fd, length) == 0) ::fsync(file.fd);
      return failure(err, QStringLiteral("%1 %2").arg(QLatin1String(step), local));
    };
    if (int err = writeAll(file.fd, record.constData(), record.size(), offset)) return restore(err, "write");
    if (int err = syncFd(file.fd)) return restore(err, "sync");
    QByteArray back(record.size(), '\0');
    if (int err = readAll(file.fd, back.data(), back.size(), offset)) return restore(err, "read back");
    if (back != record) return restore(EIO, "verify");
    // Closing releases the lock only after the data is on disk.
    if (file.release() != 0) return failure(errno, QStringLiteral("close %1").arg(local));
    return {};
  }
  return failure(EBUSY, QStringLiteral("lock %1").arg(local));
}

FileResult createExclusive(const QString& path, bool* alreadyThere) {
  if (alreadyThere) *alreadyThere = false;
  const QString local = localPath(path);
  Fd file(::open(QFile::encodeName(local).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (file.fd < 0) {
    if (errno == EEXIST && alreadyThere) *alreadyThere = true;
    return failure(errno, QStringLiteral("create %1").arg(local));
  }
  if (file.release() != 0) return failure(errno, QStringLiteral("close %1").arg(local));
  return {};
}

FileResult readFile(const QString& path, QByteArray& data) {
  QString local = localPath(path);
  QFile f(local);
  errno = 0;
  if (!f.open(QIODevice::ReadOnly)) return fromQFile(f, QStringLiteral("open %1").arg(local));
  data = f.readAll();
  if (f.error() != QFileDevice::NoError) return fromQFile(f, QStringLiteral("read %1").arg(local));
  return {};
}

FileResult readFileInFolder(const QString& localFolder, const QString& windowsPath, QByteArray& data,
                            QString* localFile) {
  const QString what = QStringLiteral("read %1 in %2").arg(windowsPath, localFolder);
  const auto refused = [&](const char* why) {
    return FileResult{false, errorNumberForErrno(EACCES), what + QStringLiteral(": ") + QLatin1String(why)};
  };
  // Judged as written: folding ".." away first could turn a name that climbs out into one
  // that merely looks inside.
  if (QString(windowsPath).replace(u'\\', u'/').split(u'/').contains(QStringLiteral(".."))) return refused("\"..\"");
  const QString folder = QFileInfo(absolutePath(localFolder)).canonicalFilePath();
  const QString file =
      windowsPath.isEmpty() ? QString() : QFileInfo(absolutePath(localPath(windowsPath))).canonicalFilePath();
  if (folder.isEmpty() || file.isEmpty()) return failure(ENOENT, what);
  if (QFileInfo(file).path() != folder) return refused("outside the folder");
  // A link or a pipe put in the file's place after the check is not followed or waited on.
  Fd fd(::open(QFile::encodeName(file).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.fd < 0) return failure(errno, what);
  struct stat st {};
  if (::fstat(fd.fd, &st) != 0) return failure(errno, what);
  if (!S_ISREG(st.st_mode)) return refused("not a regular file");
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failure(errno, what);
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  data = bytes;
  if (localFile) *localFile = file;
  return {};
}

FileResult copyFile(const QString& from, const QString& to) {
  QByteArray data;
  FileResult r = readFile(from, data);
  if (!r.ok) return r;
  return writeFileAtomic(to, data);
}

FileResult renameFile(const QString& from, const QString& to) {
  const QString localFrom = localPath(from), localTo = localPath(to);
  if (::rename(QFile::encodeName(localFrom).constData(), QFile::encodeName(localTo).constData()) != 0)
    return failure(errno, QStringLiteral("rename %1 to %2").arg(localFrom, localTo));
  return {};
}

FileResult removeFile(const QString& path) {
  QString local = localPath(path);
  errno = 0;
  if (::unlink(QFile::encodeName(local).constData()) != 0)
    return failure(errno, QStringLiteral("remove %1").arg(local));
  return {};
}

QString claimPrivateTempFile(const QString& stem) {
  const std::optional<QString> tmp = tmpFolder();
  if (!tmp) return {};
  for (int i = 0; i < 100; ++i) {
    const QString name = *tmp + u'/' + stem + u'-' +
                         QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".tmp");
    bool taken = false;
    if (createExclusive(name, &taken).ok) return name;
    if (!taken) return {};
  }
  return {};
}

bool moveIntoPlace(const QString& from, const QString& to) {
  if (renameFile(from, to).ok) return true;
  const bool copied = copyFile(from, to).ok;
  removeFile(from);
  return copied;
}

}  // namespace platform::fs
