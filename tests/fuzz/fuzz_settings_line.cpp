// One settings line through the line grammar and into the store and options.
#include "fuzzsupport.h"
#include "shared/settings/settingsfile.h"
#include "platform/text/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  Module3::SettingsLine line;
  if (Module3::ParseSettingsLine(fuzz::text(data, size), line)) {
    auto key = platform::text::toWhole(platform::text::numberOfText(line.keyText), -32768, 32767);
    if (key) Module3::ApplySetting(static_cast<std::int16_t>(*key), line.value);
  }
  return 0;
}
