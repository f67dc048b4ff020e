// Hot-key phrase lines of Key.Ini.
#include "fuzzsupport.h"
#include "shared/settings/hotkeys.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  // The static initializer calls InitHotkeys only once per process, before the first input's lines
  // are applied.
  static bool init = (Module3::InitHotkeys(), true);
  (void)init;
  // Each piece between carriage returns is applied as one Key.Ini line.
  for (const QString& line : fuzz::text(data, size).split(QLatin1Char('\r')))
    Module3::ApplyKeyIniLine(line);
  return 0;
}
