// The audio-length reader on arbitrary bytes: downloaded paragraph audio is outside input.
#include "fuzzsupport.h"
#include "platform/media/audiolength.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  if (auto ms = platform::media::audioLengthMs(fuzz::bytes(data, size))) {
    if (*ms < 0) __builtin_trap();
  }
  return 0;
}
