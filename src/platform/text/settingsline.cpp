/*
 * Scans one settings line character by character through three parts (key, label, value), each
 * switched by the dialect's rules. A single collected buffer is reset at each "," that ends the
 * key and at each "=" that starts the value. settingsFileLines splits raw file bytes into lines at
 * CR before any decoding.
 */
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
      // Under CommentBeforeKey, a ';' before the key ends rejects the line; afterwards it is
      // collected as plain text.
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
      // Under Comma::Every a later ',' replaces the key text with whatever was collected since,
      // and collection starts again.
      keyText = collected;
      collected.clear();
      part = Label;
      continue;
    }
    if (!bracket && c == u'=' && (d.everyEquals || part == Label)) {
      // The label collected so far is dropped; the value is only the text after this '='.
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

QList<QByteArray> settingsFileLines(const QByteArray& data) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  const qsizetype n = data.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (data.at(i) != '\r') continue;
    lines.append(data.mid(start, i - start));
    // A CR LF pair is taken as one line end.
    if (i + 1 < n && data.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < n) lines.append(data.mid(start));
  return lines;
}

}  // namespace platform::text
