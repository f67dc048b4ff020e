#include "hearkey/entry/settingsupdate.h"

#include "hearkey/entry/downloadpages.h"
#include "hearkey/testwindow/testrun.h"
#include <QRegularExpression>

#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace hearkey::entry {

namespace {

QString firstLine(const QString& path, bool& exists) {
  QByteArray bytes;
  exists = platform::fs::readFile(platform::fs::localPath(path), bytes).ok;
  if (!exists) return {};
  const QString t = platform::text::fromCp950(bytes);
  const qsizetype end = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? t : t.left(end);
}

// The version stamp's work file, in the private folder ("" when there is none).
QString workFile() {
  const auto tmp = platform::fs::tmpFolder();
  return tmp ? *tmp + QStringLiteral("/CopyFil.tmp") : QString();
}

}  // namespace

PageWriter downloadPageWriter() {
  return [](const QString& address, const QString& path) { hearkey::pages::WriteFile(address, path); };
}

QString versionFileOf(const QString& nameOrAddress) {
  if (nameOrAddress.isEmpty()) return {};
  return nameOrAddress.left(nameOrAddress.size() - 1) + u'x';
}

void UpdateFileByStamp(const QString& address, const QString& filePath, const PageWriter& writeFile) {
  const QString work = workFile();
  if (work.isEmpty()) return;
  platform::fs::removeFile(work);
  writeFile(versionFileOf(address), work);
  bool have = false;
  QString remote = firstLine(work, have);
  if (!have) remote = QStringLiteral("1");
  QString local = firstLine(versionFileOf(filePath), have);
  if (!have) local = QStringLiteral("2");
  if (remote != local && !remote.isEmpty()) {
    writeFile(address, filePath);
    writeFile(versionFileOf(address), versionFileOf(filePath));
  }
  platform::fs::removeFile(work);
}

void UpdateSettingsFile(const PageWriter& writeFile) {
  QString path = Module3::AppPath() + QStringLiteral("NOTE/Jex.ixi");
  const QString address = Module3::OptSettingsUrl();
  QString folder = Module3::PathPart(2, path);
  // Making the folder also makes it the current one; relative question paths chosen at
  // start-up must keep meaning what they meant, so the current folder is given back.
  const QString current = platform::fs::currentFolder();
  Module3::EnsureFolder(folder);
  platform::fs::setCurrentFolder(current);
  if (!address.isEmpty()) UpdateFileByStamp(address, path, writeFile);
  if (platform::fs::exists(platform::fs::localPath(path))) Module3::LoadSettingsFile(path);
}

void EnterWWW() {
  // The address goes to the desktop's opener; a shell never sees it.
  platform::sys::openUrl(SystemIni::text(SystemIni::Key::ExitPage));
  platform::sys::beep();
}

void ExitSteps() {
  const bool scored = !Module2::OptDavuzName().isEmpty();
  const int totals = Module3::OptTotalsMode();
  const bool startTotals = scored && (totals == 1 || (totals == 2 && Module3::OptTestNumber() > 2));
  // The totals program reads the record and the score file after this program is gone: it is
  // started first, and the clean-up spares what it reads.
  if (startTotals) {
    Module2::StartNextProgram(0);
    const QString record = platform::fs::localPath(Module2::RecordPath());
    const QString score = platform::fs::localPath(Module2::OptDavuzName());
    Module3::SetCleanUpKeeper([record, score](const QString& path) { return path == record || path == score; });
  }
  if (SystemIni::number(SystemIni::Key::CleanUpWorkFiles) == 1) {
    // The record this run came back with is the only one the clean-up may take; any other
    // is a test of its own (with no record, every record stays).
    Module3::SetCleanUpOwnRecord(Module2::RecordPath());
    std::uint8_t f[6] = {1, 1, 1, 1, 1, 1};
    Module3::CleanUpFiles(f[0], f[1], f[2], f[3], f[4], f[5]);
  }
  if (!scored && SystemIni::number(SystemIni::Key::OpenExitPage) == 1) EnterWWW();
}

}  // namespace hearkey::entry
