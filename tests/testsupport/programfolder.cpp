#include "testsupport/programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"

namespace testsupport {

QByteArray cp950Lines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += platform::text::toCp950(l) + "\r\n";
  return out;
}

void makeExecutable(const QString& path) {
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void writeStandIn(const QString& path, const QString& note) {
  QFile s(path);
  ASSERT_TRUE(s.open(QIODevice::WriteOnly)) << path.toStdString();
  // printf '%s' writes the argument with no added newline; with note "called", running the script
  // with "x" leaves exactly "x" in called beside it.
  s.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/" + note.toUtf8() + "\"\n");
  s.close();
  makeExecutable(path);
}

bool copyProgram(const QString& exe, const QString& to) {
  // QFile::copy does not overwrite, so the old file is removed first; the same holds for each
  // library below.
  QFile::remove(to);
  if (!QFile::copy(exe, to)) return false;
  makeExecutable(to);
  const QDir from = QFileInfo(exe).absoluteDir();
  const QString into = QFileInfo(to).absolutePath() + QLatin1Char('/');
  for (const QString& lib : from.entryList({QStringLiteral("libhk_*.so")}, QDir::Files)) {
    QFile::remove(into + lib);
    if (!QFile::copy(from.filePath(lib), into + lib)) return false;
  }
  return true;
}

bool waitForEnd(QProcess& p, int ms) {
  const bool ended = waitFor([&] { return p.state() == QProcess::NotRunning; }, ms);
  if (!ended) {
    p.kill();
    // After a kill the process is given at most 5 s to be reaped.
    p.waitForFinished(5000);
  }
  return ended;
}

ProgramFolder::ProgramFolder(const QString& shipped) {
  copyTree(shipped, app);
  QDir().mkpath(tmp);
  // The programs take TMP only as a private folder.
  makeExecutable(tmp);
}

void ProgramFolder::install(const QString& exe, const QString& name) const {
  ASSERT_TRUE(copyProgram(exe, app + name)) << exe.toStdString();
}

void ProgramFolder::appendSettings(const QString& lines, const QString& file) const {
  QFile ini(app + file);
  ASSERT_TRUE(ini.open(QIODevice::Append)) << ini.fileName().toStdString();
  ini.write(platform::text::toCp950(lines));
}

QProcessEnvironment ProgramFolder::environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TMP"), tmp);
  // dir.path() already ends in "/", so this gives <folder>/config.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("config"));
  return env;
}

QString ProgramFolder::errorLog() const {
  QByteArray bytes;
  platform::fs::readFile(app + QStringLiteral("JexError.Txt"), bytes);
  return platform::text::fromCp950(bytes);
}

}  // namespace testsupport
