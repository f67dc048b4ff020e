// The scorer's whole comparison on a fuzzed record and model text: the input is the record,
// a NUL byte, then the model text, both in code page 950.
#include "fuzzsupport.h"
#include "shared/scorefile/handoffrecord.h"
#include "davuz/engine/scoringengine.h"
#include "shared/settings/encoding6.h"

#include <QStringList>

namespace {
QStringList linesOf(const QByteArray& bytes) {
  QString t = fuzz::text(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
  return t.split(QLatin1Char('\r'));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  QByteArray in = fuzz::bytes(data, size);
  qsizetype cut = in.indexOf('\0');
  QByteArray record = cut < 0 ? in : in.left(cut);
  QByteArray model = cut < 0 ? QByteArray() : in.mid(cut + 1);
  bool encoded = !record.isEmpty() && (record.at(0) & 0x80) == 0 && (size & 1);
  auto rec = Module7::parseHandoffRecord(linesOf(record),
      encoded ? std::function<QString(const QString&)>(Module3::DecodeLine6) : std::function<QString(const QString&)>());
  static Module7::ScoringEngine engine;
  engine.setTestTimes(3600, 3600 + static_cast<float>(size % 7200));
  if (engine.load(rec.typedLines, linesOf(model)).ok) engine.ComparePasses();
  return 0;
}
