/*
 * Wraps a QTemporaryDir removed with the object, placed under the system temp folder or under /tmp
 * with a short name. Files are written and read by names relative to it, and copyTree copies a
 * folder with everything below it.
 */
#include "testsupport/tempfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "platform/text/codepage.h"

namespace testsupport {

TempFolder::TempFolder(Place place)
    : dir_(place == Place::Short ? QTemporaryDir(QStringLiteral("/tmp/ts-XXXXXX")) : QTemporaryDir()) {
  dir_.setAutoRemove(true);
}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
  QString p = file(name);
  // Parent folders are made first, so a name like "a/b.txt" works; a file that cannot be opened is
  // left unwritten, but its path is still returned.
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return p;
}

QString TempFolder::writeCp950(const QString& name, const QString& text) const {
  return write(name, platform::text::toCp950(text));
}

QByteArray TempFolder::read(const QString& name) const {
  QFile f(file(name));
  // An unreadable or missing file reads the same as an empty one.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TempFolder::readCp950(const QString& name) const {
  return platform::text::fromCp950(read(name));
}

void copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    // With from "/s" and src "/s/a/b", this gives to + "/a/b".
    const QString dst = to + u'/' + QDir(from).relativeFilePath(src);
    if (it.fileInfo().isDir()) QDir().mkpath(dst);
    else QFile::copy(src, dst);
  }
}

}  // namespace testsupport
