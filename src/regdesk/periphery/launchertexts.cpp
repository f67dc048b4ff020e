#include "regdesk/periphery/launchertexts.h"

#include "platform/fs/paths.h"

namespace Periphery {

QString text(int, const char* defaultText) { return QString::fromUtf8(defaultText); }
QString option(int) { return {}; }
QString appPath() { return platform::fs::appPath(); }
QString appTitle() { return {}; }

}  // namespace Periphery
