// The table-cipher decoder and header index on arbitrary messages.
#include "fuzzsupport.h"
#include "shared/settings/cipher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  static bool init = (encryption::LoadCipherTables(), true);
  (void)init;
  QString message = fuzz::text(data, size);
  encryption::HeaderTableIndex(message);
  encryption::DecryptText(message);
  return 0;
}
