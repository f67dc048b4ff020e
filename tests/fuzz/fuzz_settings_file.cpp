// A whole settings file, plain or encoded, through the loader.
#include "fuzzsupport.h"
#include "shared/settings/settingsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  bool encoded = size > 0 && (data[0] & 1);
  QString path = fuzz::writeScratch(encoded ? QStringLiteral("Jex.ixi") : QStringLiteral("Jex.ini"),
                                    fuzz::bytes(data, size));
  Module3::LoadSettingsFile(path);
  return 0;
}
