/*
 * Reads scoring options and UI texts from a settings store, with a fallback for texts left empty.
 */
#include "keytest/scoring/scoringsettings.h"

#include "platform/text/number.h"

namespace KeyScoring {

QString ScoringSettings::text(int key, const QString& fallback) const {
  QString t = storedText(key);
  return t.isEmpty() ? fallback : t;
}

int MapScoringSettings::option(Option key) const {
  // A value that toWhole does not give back reads as 0.
  auto v = platform::text::toWhole(platform::text::numberOfText(values_.value(key)), -32768, 32767);
  return v ? static_cast<int>(*v) : 0;
}

}  // namespace KeyScoring
