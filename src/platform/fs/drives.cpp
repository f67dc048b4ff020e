/*
 * Maps drive letters to local folders. A per-process table filled by setDriveFolder is checked
 * first, then the environment variable for the letter, and for A alone the first mounted removable
 * device. That device is found by reading the removable flag of each device under /sys/block and
 * matching those names against the device fields of /proc/self/mounts. The CD and system folders
 * come only from environment variables, with trailing separators trimmed.
 */
#include "platform/fs/drives.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace platform::fs {
namespace {
// Function-local static, made on first use; keys are always upper case because both writer and
// reader call toUpper.
QHash<QChar, QString>& configured() {
  static QHash<QChar, QString> map;
  return map;
}

// /proc/self/mounts escapes blanks and the like as octal "\040".
QString unescapeMount(const QByteArray& field) {
  QByteArray out;
  for (int i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      // "\040" reads as base-8 40, which is 32, a blank; i then skips the three digits.
      out.append(static_cast<char>(field.mid(i + 1, 3).toInt(nullptr, 8)));
      i += 3;
    } else {
      out.append(field[i]);
    }
  }
  return QString::fromUtf8(out);
}

QString environmentFolder(const char* name) {
  QString folder = qEnvironmentVariable(name);
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  return folder;
}
}  // namespace

QString cdromFolder() { return environmentFolder("HK_CDROM"); }

QString windowsFolder() { return environmentFolder("HK_WINDOWS_DIR"); }

void setDriveFolder(QChar letter, const QString& folder) {
  configured()[letter.toUpper()] = folder;
}

QStringList removableMounts() {
  QStringList removable;
  QDir block(QStringLiteral("/sys/block"));
  for (const QString& dev : block.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(block.filePath(dev) + QStringLiteral("/removable"));
    if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == "1") removable << dev;
  }
  QStringList mounts;
  if (removable.isEmpty()) return mounts;
  QFile m(QStringLiteral("/proc/self/mounts"));
  if (!m.open(QIODevice::ReadOnly)) return mounts;
  for (const QByteArray& line : m.readAll().split('\n')) {
    QList<QByteArray> f = line.split(' ');
    // Only "/dev/..." sources with a mount-point field count; "/dev/sdb1" becomes "sdb1".
    if (f.size() < 2 || !f[0].startsWith("/dev/")) continue;
    QString dev = QString::fromUtf8(f[0].mid(5));
    for (const QString& r : removable) {
      // A partition counts with its disk: removable "sdb" matches "sdb1".
      if (dev == r || (dev.startsWith(r) && dev.size() > r.size())) {
        mounts << unescapeMount(f[1]);
        break;
      }
    }
  }
  return mounts;
}

QString driveFolder(QChar letter) {
  QChar up = letter.toUpper();
  // A letter set to an empty folder still wins over the environment.
  if (configured().contains(up)) return configured().value(up);
  QByteArray env = qgetenv(QStringLiteral("HK_DRIVE_%1").arg(up).toLatin1().constData());
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  if (up == u'A') {
    QStringList m = removableMounts();
    if (!m.isEmpty()) return m.first();
  }
  return {};
}

}  // namespace platform::fs
