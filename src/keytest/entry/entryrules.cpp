/*
 * Holds the stateless rules behind the entry window's fields; the window calls them from its
 * key-press, leave and start handlers. leadingNumber is the reader the other field rules share, so
 * a text such as "12ab" counts as 12.
 */
#include "keytest/entry/entryrules.h"

#include <QDate>

#include <cmath>

namespace keytest {

int boxDigit(const QString& keyText, bool launcherMode) {
  // Example: "3,5" gives 5 in launcher mode and 3 otherwise; "7" gives 7; an empty text gives 0
  // because position 0 is past its end.
  const bool twoDigits = keyText.size() >= 2 && keyText.at(1) == u',';
  const int at = twoDigits && launcherMode ? 2 : 0;
  if (at >= keyText.size()) return 0;
  const QChar c = keyText.at(at);
  return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
}

bool isRecordBreaking(int keyAscii) { return keyAscii == '|' || keyAscii == '\r' || keyAscii == '\n'; }

QString withoutRecordBreaks(QString value) {
  value.remove(u'|');
  value.remove(u'\r');
  value.remove(u'\n');
  return value;
}

// Only a sign, digits and dots are read, so "-5x" gives -5, while "1.2.3" fails to convert and
// gives 0.
double leadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int end = 0;
  if (end < t.size() && (t.at(end) == u'-' || t.at(end) == u'+')) ++end;
  while (end < t.size() && (t.at(end).isDigit() || t.at(end) == u'.')) ++end;
  bool ok = false;
  const double v = t.left(end).toDouble(&ok);
  return ok ? v : 0;
}

// Builds the text the key would leave and checks it lies in 1..max. With the caret after "3" in
// "3", '5' gives "35", refused for max 31. With "12" and selStart 1, length 1, '5' gives "1" plus
// '5', "15". With the caret at the front, '3' gives "32"; a leading '0' is always refused.
bool rangedDigitTakes(const QString& text, int selStart, int selLength, QChar c, int max) {
  if (c < u'0' || c > u'9') return false;
  const int len = static_cast<int>(text.size());
  QString v;
  if (selLength == 2) {
    v = c;
  } else if (selLength != 1) {
    v = text + c;
  } else if (selStart > 0) {
    // The characters from position Len - s (from 1), Len - 1 of them, then c.
    v = text.mid(std::max(0, len - selStart - 1), std::max(0, len - 1)) + c;
  } else {
    if (c == u'0') return false;
    v = QString(c) + text.mid(std::max(0, len - 1), std::max(0, len - 1));
  }
  const double n = leadingNumber(v);
  return n >= 1 && n <= max;
}

QString yearOnLeave(const QString& text) {
  // The cast drops any fraction: "2000.7" gives "2000", and "0012" gives "12".
  const auto n = static_cast<long long>(leadingNumber(text));
  return n == 0 ? QString() : QString::number(n);
}

QString rangedOnLeave(const QString& text, int max) {
  // Example: "45" with max 31 gives "31"; "" reads as 0 and gives "1".
  auto n = static_cast<long long>(leadingNumber(text));
  if (n < 1) n = 1;
  if (n > max) n = max;
  return QString::number(n);
}

QString minutesOnLeave(const QString& text, const QString& fallback) {
  if (text.isEmpty()) return fallback;
  const double n = leadingNumber(text);
  // An in-range text is returned as typed, so "5ab" stays "5ab".
  return n < 0 || n > 60 ? fallback : text;
}

bool idVerify(const QString& idnochecked) {
  if (idnochecked.size() != 10) return false;
  bool numeric = false;
  idnochecked.toDouble(&numeric);
  // A text that reads as a whole number has no letter and is refused here.
  if (numeric) return false;
  const QChar second = idnochecked.at(1);
  if (second != u'1' && second != u'2') return false;
  const QChar letter = idnochecked.at(0).toUpper();
  if (letter < u'A' || letter > u'Z') return false;
  for (int i = 1; i < 10; ++i)
    if (!idnochecked.at(i).isDigit() || idnochecked.at(i).unicode() > u'9') return false;
  // Letter codes of the national scheme: in sequence from A = 10, with I, O, W, X, Y, Z
  // out of sequence.
  static const int codes[26] = {10, 11, 12, 13, 14, 15, 16, 17, 34, 18, 19, 20, 21,
                                22, 35, 23, 24, 25, 26, 27, 28, 29, 32, 30, 31, 33};
  const int code = codes[letter.unicode() - u'A'];
  // Example "A123456789": A = 10 gives 1 + 0 = 1; digits 1..8 weighted 8..1 give 120; the check
  // digit adds 9; 130 ends in 0, so it passes.
  int sum = code / 10 + 9 * (code % 10);
  for (int pos = 2; pos <= 9; ++pos) sum += (idnochecked.at(pos - 1).unicode() - u'0') * (10 - pos);
  sum += idnochecked.at(9).unicode() - u'0';
  return sum % 10 == 0;
}

bool isValidDate(const QString& year, const QString& month, const QString& day) {
  bool y = false, m = false, d = false;
  // Each part must read as an integer, and QDate then rejects a day like 2/30.
  const QDate date(year.toInt(&y), month.toInt(&m), day.toInt(&d));
  return y && m && d && date.isValid();
}

}  // namespace keytest
