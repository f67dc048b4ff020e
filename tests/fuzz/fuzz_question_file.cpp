// The question-file loader and pager.
#include "fuzzsupport.h"
#include "hearkey/testwindow/questionbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  // The low bit of the first byte picks the "T01.TXT" name over "T01.txt".
  bool encoded = size > 0 && (data[0] & 1);
  QString path = fuzz::writeScratch(encoded ? QStringLiteral("T01.TXT") : QStringLiteral("T01.txt"),
                                    fuzz::bytes(data, size));
  hearkey::QuestionBook book;
  hearkey::QuestionLoadOptions options;
  // The second byte picks one of three audio modes; inputs shorter than two bytes use mode 0.
  options.audioMode = size > 1 ? data[1] % 3 : 0;
  book.load(path, options);
  return 0;
}
