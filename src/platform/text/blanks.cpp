/*
 * Cuts U+0020 blanks from a text's ends by moving an index inward past blanks and copying the span
 * that is left. trimBlanks applies the leading cut first and then the trailing one. An all-blank
 * or empty input gives an empty result.
 */
#include "platform/text/blanks.h"

namespace platform::text {

QString trimBlanks(const QString& text) { return trimTrailingBlanks(trimLeadingBlanks(text)); }

QString trimLeadingBlanks(const QString& text) {
  qsizetype from = 0;
  while (from < text.size() && text.at(from) == u' ') ++from;
  return text.mid(from);
}

QString trimTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  return text.left(end);
}

QByteArray trimTrailingBlanks(const QByteArray& bytes) {
  qsizetype end = bytes.size();
  while (end > 0 && bytes.at(end - 1) == ' ') --end;
  return bytes.left(end);
}

}  // namespace platform::text
