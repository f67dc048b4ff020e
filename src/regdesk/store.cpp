/*
 * Forwards each call the launcher's windows make to PowerIni, narrowing integer keys, modes and
 * indexes to the widths PowerIni takes. Beyond those casts, appTitle, fillPlaceholders and
 * checkEmail each add a step of their own: a title fallback, fixed line-break arguments and a
 * private copy of the address.
 */
#include "regdesk/store.h"

#include "launcher/settings/launcherchecks.h"
#include "launcher/settings/launcherlog.h"
#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"

namespace regdesk::store {

namespace {
// Narrows a UI text key to the 16-bit form that GetText takes.
std::int16_t k(int key) { return static_cast<std::int16_t>(key); }
}  // namespace

void loadSettings() { PowerIni::LoadSettingsFile(0); }
QString value(Key key) { return PowerIni::AutoSetTing(key).toText(); }
int number(Key key) { return PowerIni::Number(key); }
void setValue(Key key, const QString& v) { PowerIni::AutoSetTing(key, v); }
QString text(int key, const QString& builtIn) { return PowerIni::GetText(k(key), builtIn); }
void setLocaleFont(platform::ui::Font& font) { PowerIni::SetLocaleFont(font); }
QString appPath() { return PowerIni::AppPath(); }
// An empty AppTitle falls back to AppName.
QString appTitle() {
  const QString t = PowerIni::AppTitle();
  return t.isEmpty() ? PowerIni::AppName() : t;
}
void writeErrorLog(const QString& line, int mode) { PowerIni::WriteErrorLog(line, static_cast<std::int16_t>(mode)); }
QString field(int n, const QString& text, const QString& sep) {
  return PowerIni::GetField(static_cast<std::uint8_t>(n), text, sep);
}
QString dateOut(const QString& year, const QString& month, const QString& day, int sw) {
  return PowerIni::DateOut(year, month, day, static_cast<std::uint8_t>(sw));
}
QString sysVer(double secondsAfterMidnight) { return PowerIni::SysVer(secondsAfterMidnight); }
QString fillPlaceholders(const QString& text) {
  // The same CR LF pair goes to all five break arguments of FillPlaceholders.
  const QString crlf = QStringLiteral("\r\n");
  return PowerIni::FillPlaceholders(text, crlf, crlf, crlf, crlf, crlf);
}
QString checkIdNumber(const QString& id) { return PowerIni::CheckIdNumber(id); }
QString checkEmail(const QString& address) {
  // CheckEmail gets a copy, so anything it does with its argument never reaches the caller's
  // string.
  QString copy = address;
  return PowerIni::CheckEmail(copy);
}
QString findFloppyDrive() { return PowerIni::FindFloppyDrive(); }
bool folderExists(const QString& path) { return PowerIni::FolderExists(path); }

}  // namespace regdesk::store
