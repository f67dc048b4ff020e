#include "platform/fs/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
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

QString tmpFolder(QString* error) {
  QByteArray tmp = qgetenv("TMP");
  if (!tmp.isEmpty()) {
    QString t = QString::fromLocal8Bit(tmp);
    while (t.size() > 1 && t.endsWith(u'/')) t.chop(1);
    return t;
  }
  QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  QString base = runtime.isEmpty() ? QStringLiteral("/tmp") : QString::fromLocal8Bit(runtime);
  QString dir = base + QStringLiteral("/typing-exam-%1").arg(::getuid());
  QByteArray native = QFile::encodeName(dir);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = QStringLiteral("cannot create %1: %2").arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    return {};
  }
  struct stat st {};
  // lstat: a planted symbolic link must not redirect our private files.
  if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    if (error) *error = QStringLiteral("%1 is not a private folder of this user").arg(dir);
    return {};
  }
  if ((st.st_mode & 077) != 0) ::chmod(native.constData(), 0700);
  return dir;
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
    if (letter == u'A' || letter == u'B') {
      root = driveFolder(letter);
      if (root.isEmpty()) root = QStringLiteral("/nonexistent-drive-") + letter;
      root += u'/';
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
  // "*.*" and "name.*" also match names without an extension, as on the original system.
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

FileResult writeFileAtomic(const QString& path, const QByteArray& data) {
  QString local = localPath(path);
  QSaveFile f(local);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) return fromQFile(f, QStringLiteral("open %1").arg(local));
  if (f.write(data) != data.size()) {
    FileResult r = fromQFile(f, QStringLiteral("write %1").arg(local));
    f.cancelWriting();
    return r;
  }
  if (!f.commit()) return fromQFile(f, QStringLiteral("save %1").arg(local));
  return {};
}

FileResult appendFile(const QString& path, const QByteArray& data) {
  QString local = localPath(path);
  QFile f(local);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
    return fromQFile(f, QStringLiteral("open %1").arg(local));
  if (f.write(data) != data.size() || !f.flush())
    return fromQFile(f, QStringLiteral("write %1").arg(local));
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

FileResult copyFile(const QString& from, const QString& to) {
  QByteArray data;
  FileResult r = readFile(from, data);
  if (!r.ok) return r;
  return writeFileAtomic(to, data);
}

FileResult removeFile(const QString& path) {
  QString local = localPath(path);
  errno = 0;
  if (::unlink(QFile::encodeName(local).constData()) != 0)
    return failure(errno, QStringLiteral("remove %1").arg(local));
  return {};
}

}  // namespace platform::fs
