#include "platform/text/settingsline.h"

namespace platform::text {

std::optional<SettingsLine> scanSettingsLine(const QString& line, const SettingsLineDialect& d) {
  using Comma = SettingsLineDialect::Comma;
  enum { Key, Label, Value } part = Key;
  bool bracket = false;
  QString collected;
  QString keyText;
  for (QChar c : line) {
    if (c == u';') {
      if (d.semicolon == SettingsLineDialect::Semicolon::EndsLine) break;
      if (part == Key) return std::nullopt;
    }
    if (d.brackets && (c == u'[' || c == u']')) {
      bracket = !bracket;
      continue;
    }
    const bool endsKey = d.comma == Comma::Every          ? true
                         : d.comma == Comma::WhileKeyEmpty ? keyText.isEmpty()
                                                           : part == Key;
    if (!bracket && c == u',' && endsKey) {
      keyText = collected;
      collected.clear();
      part = Label;
      continue;
    }
    if (!bracket && c == u'=' && (d.everyEquals || part == Label)) {
      collected.clear();
      part = Value;
      continue;
    }
    collected.append(c);
  }
  if (d.applies == SettingsLineDialect::Applies::AfterEquals) {
    if (part != Value) return std::nullopt;
  } else if (collected.isEmpty()) {
    return std::nullopt;
  }
  return SettingsLine{keyText, collected};
}

}  // namespace platform::text
