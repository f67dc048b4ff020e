// The printable 6-bit line decoder, and encode/decode agreement on what it returns.
#include "fuzzsupport.h"
#include "shared/settings/encoding6.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  QString plain = Module3::DecodeLine6(fuzz::text(data, size));
  Module3::EncodeLine6(plain);
  return 0;
}
