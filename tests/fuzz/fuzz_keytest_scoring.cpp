// The English typing scoring on a fuzzed model text and typed box text: the input is the
// model text, a NUL byte, then the typed text, both in code page 950. The used time and the
// error-rate rule come from the input's length, so both branches of the score are reached.
#include "fuzzsupport.h"
#include "keytest/scoring/scoringrun.h"
#include "keytest/scoring/scoringsettings.h"

#include <QDate>
#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setUp();
  QByteArray in = fuzz::bytes(data, size);
  qsizetype cut = in.indexOf('\0');
  QByteArray model = cut < 0 ? in : in.left(cut);
  QByteArray typed = cut < 0 ? QByteArray() : in.mid(cut + 1);
  QString modelText = fuzz::text(reinterpret_cast<const uint8_t*>(model.constData()), static_cast<size_t>(model.size()));
  modelText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList modelLines = modelText.isEmpty() ? QStringList() : modelText.split(u'\n');
  QString box = fuzz::text(reinterpret_cast<const uint8_t*>(typed.constData()), static_cast<size_t>(typed.size()));

  static KeyScoring::MapScoringSettings settings;
  settings.set(801, (size & 1) ? QStringLiteral("1") : QStringLiteral("0"));
  settings.set(881, QString::number(size % 101));
  const int seconds = static_cast<int>(size % 700);
  KeyScoring::RunResult run = KeyScoring::calscore(box, modelLines, seconds / 60, seconds % 60, settings);
  KeyScoring::resultHeader(run, {}, settings);
  KeyScoring::RunTotals totals;
  totals.add(run, 1 + static_cast<int>(size % 3), 10, 10);
  return 0;
}
