/*
 * Starts programs and opens addresses or files for the desktop; each function returns false and
 * writes a cause to the optional error. While test hooks are installed, startProgram, openUrl and
 * beep pass their already checked arguments to the hooks instead of acting. openFile goes through
 * startProgram, so a start hook also sees the opener and its argument.
 */
#include "platform/sys/process.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "platform/fs/paths.h"

namespace platform::sys {
namespace {
// Not owned: the hooks must stay alive for every call made while they are installed.
const ProcessHooks* hooks = nullptr;
}

void setProcessHooks(const ProcessHooks* h) { hooks = h; }

QString withoutExe(const QString& program) {
  // Example: "Setup.EXE" loses its last four characters and becomes "Setup"; "exe" alone does not
  // end in ".exe" and stays.
  if (program.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) return program.left(program.size() - 4);
  return program;
}

bool startProgram(const QString& program, const QStringList& args, QString* error) {
  QString local = fs::localPath(withoutExe(program));
  // The hook gets the name after localPath but before the existence check, so a test needs no real
  // file.
  if (hooks && hooks->start) return hooks->start(local, args);
  QFileInfo fi(local);
  if (!fi.exists() || !fi.isExecutable()) {
    if (error) *error = QStringLiteral("%1: no such program").arg(local);
    return false;
  }
  // The program is started in its own folder, not the caller's working folder.
  if (!QProcess::startDetached(fi.absoluteFilePath(), args, fi.absolutePath())) {
    if (error) *error = QStringLiteral("%1: could not be started").arg(local);
    return false;
  }
  return true;
}

bool openUrl(const QString& address, QString* error) {
  // StrictMode makes a malformed address invalid instead of repairing it, so the check below
  // refuses it.
  QUrl url(address.trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || !(scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
                          scheme == QStringLiteral("ftp") || scheme == QStringLiteral("mailto"))) {
    if (error) *error = QStringLiteral("refused address: %1").arg(address);
    return false;
  }
  // The hook receives the address as parsed, trimmed and re-serialised, not as it was typed.
  if (hooks && hooks->open) return hooks->open(url.toString());
  if (!QDesktopServices::openUrl(url)) {
    if (error) *error = QStringLiteral("no program opens %1").arg(address);
    return false;
  }
  return true;
}

bool openFile(const QString& path, QString* error) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (error) *error = QStringLiteral("xdg-open?");
    return false;
  }
  // Absolute, so a file name that begins with "-" cannot pass for one of the opener's options.
  return startProgram(opener, {QFileInfo(path).absoluteFilePath()}, error);
}

void beep() {
  if (hooks && hooks->beep) return hooks->beep();
  QApplication::beep();
}

}  // namespace platform::sys
