/*
 * Brings the settings up at start. InitSettings stores the option and numbered-key defaults, loads
 * the cipher tables and hot-keys, then finds the settings file and runs applyFile over it.
 * applyFile splits the bytes into lines, converts them from code page 950, optionally decodes each
 * one, parses it and routes it through ApplySetting. The defaults are stored before any file line
 * is applied. LoadSettingsFile applies further files the same way, and LoadTextDisplayMode and
 * UseLauncherValues read keys once files are loaded.
 */
#include "shared/settings/settingsfile.h"

#include "platform/text/blanks.h"
#include "platform/text/settingsline.h"

#include <QByteArray>
#include <QList>

#include <functional>

#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/cipher.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/hotkeys.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module3 {
namespace {

const QString kLogPrefix = QStringLiteral("取得INI>");

using SystemIni::Key;

// Numbered-key defaults, stored in this order.
void storeKeyDefaults() {
  // The address is fetched once, so ExitPage and OfferedPage get the same text.
  const QString web = DefaultWebAddress();
  const std::pair<Key, QString> defaults[] = {
      {Key::DeleteTypingFilesAtStart, QStringLiteral("1")},
      {Key::OpenExitPage, QStringLiteral("1")},
      {Key::ExitPage, web},
      {Key::OfferPageWithoutCommandLine, QStringLiteral("1")},
      {Key::OfferedPage, web},
      {Key::AutoDelivery, QStringLiteral("10")},
      {Key::ServerPort, QStringLiteral("5568")},
      {Key::ImeChooserStaysOpen, QStringLiteral("0")},
      {Key::MonitorEqualIntervals, QStringLiteral("26")},
      {Key::HotkeyTextLength, QStringLiteral("2")},
      {Key::CipherDownloadRequests, QStringLiteral("1")},
      {Key::SkipQuestionSetRequest, QStringLiteral("0")},
      {Key::TypingMonitor, QStringLiteral("1")},
      {Key::FileEncoding, QStringLiteral("3")},
      {Key::MonitorFirstWarning, QStringLiteral("1")},
      {Key::MonitorSecondWarning, QStringLiteral("0")},
      {Key::ResultFiles, QStringLiteral("0")},
      {Key::CleanUpWorkFiles, QStringLiteral("1")},
      {Key::ReportButtons, QStringLiteral("100010")},
      {Key::LauncherMode, QStringLiteral("0")},
  };
  // A store the key table refuses is not reported here; its returned Value is discarded.
  for (const auto& [key, value] : defaults) SystemIni::AutoSetTing(key, value);
}

// Reads and applies the file at `path`; `decode` is asked before every line, since a line
// of the start-up file may itself switch decoding on. False when it could not be read.
bool applyFile(const QString& path, const std::function<bool()>& decode) {
  QByteArray data;
  const platform::fs::FileResult read = platform::fs::readFile(path, data);
  if (!read.ok) {
    // The reader's message goes to the error log. Both callers then show the missing-file box on
    // false.
    WriteErrorLog(kLogPrefix + path + QStringLiteral(" ") + read.message);
    return false;
  }
  for (const QByteArray& bytes : platform::text::settingsFileLines(data)) {
    // Conversion and trimming happen before decoding, so DecodeLine6 gets the trimmed code page
    // 950 text.
    QString line = platform::text::trimTrailingBlanks(platform::text::fromCp950(bytes));
    if (decode()) line = DecodeLine6(line);
    // Emptiness is tested after decoding, so a line that decodes to nothing is skipped as well.
    if (line.isEmpty()) continue;
    SettingsLine parsed;
    if (!ParseSettingsLine(line, parsed)) continue;
    // A key text beyond the 16-bit range names no key: the line is dropped.
    auto key = platform::text::toWhole(platform::text::numberOfText(parsed.keyText), -32768, 32767);
    if (!key) continue;
    // The cast cannot overflow, since toWhole has already bounded the key to 16 bits.
    ApplySetting(static_cast<std::int16_t>(*key), parsed.value);
  }
  return true;
}

// `path` with the letter case of what is on disk (settings are named "hearkey.Ini" but may
// be shipped in any case).
QString onDisk(const QString& path) { return platform::fs::localPath(path); }

bool isFile(const QString& path) {
  // A folder carrying the settings name does not count as a file.
  return platform::fs::exists(path) && !platform::fs::isFolder(path);
}

// Only exactly 1 means launcher mode; every other number counts as off.
bool launcherMode() { return SystemIni::AutoSetTing(Key::LauncherMode).toInt() == 1; }

}  // namespace

QString AppPath() {
  QString p = platform::fs::appPath();
  while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
  return p.endsWith(u'/') ? p : p + u'/';
}

bool ParseSettingsLine(const QString& line, SettingsLine& out) {
  auto scanned = platform::text::scanSettingsLine(line, platform::text::kListeningDialect);
  if (!scanned) return false;
  out.keyText = scanned->keyText;
  out.value = scanned->value;
  return true;
}

void ApplySetting(std::int16_t key, const QString& value) {
  // A key with an option rule is consumed here and never reaches the numbered-key store.
  if (ApplyOptionSetting(key, value)) return;
  SystemIni::AutoSetTing(key, value);
}

InitResult InitSettings() {
  SetOptionDefaults();
  storeKeyDefaults();
  encryption::LoadCipherTables();
  InitHotkeys();

  const QString folder = AppPath();
  if (OptReturnProgram().isEmpty()) {
    QStringList found = platform::fs::listFiles(folder, QStringLiteral("h*.ini"));
    if (found.isEmpty()) found = platform::fs::listFiles(folder, QStringLiteral("h*.ixi"));
    if (found.isEmpty()) {
      ShowMissingFile(folder + QStringLiteral("hearkey.Ini"));
      return InitResult::MustEnd;
    }
    // chopped(4) strips ".ini" or ".ixi" from the listed name, leaving the base that ".Ixi" and
    // ".Ini" are appended to below.
    OptReturnProgram(folder + found.first().chopped(4));
  }

  QString path = onDisk(OptReturnProgram() + QStringLiteral(".Ixi"));
  // The encoded form is tried first. The key set here is what applyFile's decode lambda reads for
  // every line.
  if (isFile(path)) {
    SystemIni::AutoSetTing(Key::EncodedSettingsFile, QStringLiteral("1"));
  } else {
    path = onDisk(OptReturnProgram() + QStringLiteral(".Ini"));
    SystemIni::AutoSetTing(Key::EncodedSettingsFile, QStringLiteral("0"));
  }
  WriteErrorLog(kLogPrefix + path);
  if (!isFile(path)) {
    ShowMissingFile(path);
    return InitResult::MustEnd;
  }
  // The start-up file carries no UI texts yet, so a read failure shows the same box as a
  // missing file: the program cannot run without its settings.
  if (!applyFile(path, [] { return SystemIni::AutoSetTing(Key::EncodedSettingsFile).toInt() == 1; })) {
    ShowMissingFile(path);
    return InitResult::MustEnd;
  }
  return InitResult::Ready;
}

bool LoadSettingsFile(const QString& path) {
  WriteErrorLog(kLogPrefix + path);
  const QString local = onDisk(path);
  if (!isFile(local)) {
    ShowMissingFile(path);
    return false;
  }
  // Only the last three characters decide: "a.ixi" and "A.IXI" are decoded, but "a.ini" is not.
  const bool encoded = path.right(3).toUpper() == QStringLiteral("IXI");
  if (!applyFile(local, [encoded] { return encoded; })) {
    ShowMissingFile(path);
    return false;
  }
  return true;
}

void LoadTextDisplayMode() {
  const QString mode = SystemIni::AutoSetTing(Key::TextDisplayPolicy).toText();
  QChar pick;
  // "" gives 0 and "4" gives 4. "2,7" gives 7 in launcher mode and 2 otherwise, while "2," in
  // launcher mode gives 0.
  if (mode.size() < 2) {
    if (!mode.isEmpty()) pick = mode.at(0);
  } else if (mode.at(1) == u',' && launcherMode()) {
    if (mode.size() > 2) pick = mode.at(2);
  } else {
    pick = mode.at(0);
  }
  // Only ASCII digits count. Anything else, including the null QChar of an unset pick, gives 0.
  const std::uint8_t value = pick.isDigit() && pick.unicode() < 128
                                 ? static_cast<std::uint8_t>(pick.unicode() - u'0')
                                 : 0;
  OptTextDisplay(value);
}

void UseLauncherValues() {
  if (!launcherMode()) return;
  const QString comma = QStringLiteral(",");
  // "a,b,c" becomes "c,b", dropping field 0. "a,b" has no field 2 and stays as it is.
  for (Key key : {Key::SystemAttributes, Key::PathValues, Key::NetworkValues}) {
    const QString text = SystemIni::AutoSetTing(key).toText();
    const QString third = GetField(2, text, comma);
    if (!third.isEmpty()) SystemIni::AutoSetTing(key, third + comma + GetField(1, text, comma));
  }
}

}  // namespace Module3
