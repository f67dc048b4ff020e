// The hand-off record reader of the test program, plain and encoded.
#include "fuzzsupport.h"
#include "hearkey/testwindow/handoffrecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  QByteArray in = fuzz::bytes(data, size);
  hearkey::parseHandoffRecord(in, false);
  hearkey::parseHandoffRecord(in, true);
  return 0;
}
