// Exam-server replies, question-set words, the channel rotation string and the names a
// reply or listing hands the download window.
#include "fuzzsupport.h"
#include "hearkey/entry/downloadprotocol.h"
#include "platform/fs/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  const QString text = fuzz::text(data, size);
  hearkey::download::parseReply(text);
  hearkey::download::listedReply(text);
  for (int n = 0; n < 4; ++n) platform::fs::isPlainName(hearkey::download::DivisionWordS(n, text));
  hearkey::download::FillListFromText(text);
  hearkey::download::Rotation rotation;
  QString line;
  for (int i = 0; i < 64 && !rotation.step(text, &line); ++i) {
  }
  return 0;
}
