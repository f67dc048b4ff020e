/*
 * Thin wrappers that hand this library's text, option and folder lookups to PowerIni, converting
 * the built-in UTF-8 defaults to QString.
 */
#include "regdesk/periphery/launchertexts.h"

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"

namespace Periphery {

// The key is narrowed to 16 bits for PowerIni.
QString text(int key, const char* defaultText) {
  return PowerIni::GetText(static_cast<std::int16_t>(key), QString::fromUtf8(defaultText));
}
QString option(Key key, const char* defaultValue) { return PowerIni::GetText(key, QString::fromUtf8(defaultValue)); }
QString appPath() { return PowerIni::AppPath(); }
QString appTitle() { return PowerIni::AppTitle(); }

}  // namespace Periphery
