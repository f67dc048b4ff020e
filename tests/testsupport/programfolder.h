#pragma once
// A program folder for the tests that start the programs as processes: the shipped files in
// app/, a private TMP and the user's settings inside the test's own folder.
//
//   testsupport::ProgramFolder f{QStringLiteral(HK_DIST_DIR)};
//   f.install(QStringLiteral(DAVUZ_TESTDRIVE_EXE), QStringLiteral("davuz"));
//   f.appendSettings(QStringLiteral("201,minutes=1\r\n"));
//   QProcess p;
//   p.setProcessEnvironment(f.environment());
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "testsupport/tempfolder.h"

namespace testsupport {

// `lines` in code page 950, each ended by CR LF, as the programs write their records.
QByteArray cp950Lines(const QStringList& lines);

// Makes `path` runnable (by its owner only).
void makeExecutable(const QString& path);

// A shell script at `path` that notes its first argument in `note` beside itself.
void writeStandIn(const QString& path, const QString& note);

// Copies the program `exe` to `to` (replacing it) with the plugin libraries lying beside it
// (libhk_*.so), which the program loads from its own folder. False when something failed.
bool copyProgram(const QString& exe, const QString& to);

// Waits for the started `p` to end while this thread's events (a peer's replies) run; kills
// it after `ms`. False when it had to be killed.
bool waitForEnd(QProcess& p, int ms);

class ProgramFolder {
 public:
  // `shipped`: the folder of the shipped files (HK_DIST_DIR).
  explicit ProgramFolder(const QString& shipped);

  TempFolder dir;
  QString app = dir.path() + QStringLiteral("app/");
  QString tmp = dir.path() + QStringLiteral("tmp");

  // Copies `exe` into app/ as `name`, in place of whatever stood there, with its plugins.
  void install(const QString& exe, const QString& name) const;
  // Appends `lines` to the settings file `file` in app/.
  void appendSettings(const QString& lines, const QString& file = QStringLiteral("hearkey.Ini")) const;
  // Offscreen, with this folder's TMP and user settings.
  QProcessEnvironment environment() const;
  // The programs' error log in app/.
  QString errorLog() const;
};

}  // namespace testsupport
