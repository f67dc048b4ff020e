/*
 * Writes and reads the hand-off record. A record is "[key]=value" headers followed by the typed
 * lines, each ended by CRLF and in code page 950, or re-encoded line by line by EncodeLine6.
 * Parsing reads encoded bytes as Latin-1 and plain ones as code page 950, decodes when asked and
 * lets Module7 split headers from typed lines, keeping at most 240 typed lines. sixDigitTime gives
 * the record's time in six digits.
 */
#include "hearkey/testwindow/handoffrecord.h"

#include <cmath>
#include <functional>
#include <utility>

#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "shared/scorefile/handoffrecord.h"
#include "shared/settings/encoding6.h"

namespace hearkey {
namespace {

constexpr qsizetype kMostTypedLines = 240;

// Splits on LF and drops one trailing CR from each line. A final newline adds no empty line:
// "a\r\n\r\nb\r\n" gives "a", "" and "b", and empty input gives no lines.
QList<QByteArray> splitLines(const QByteArray& bytes) {
  QList<QByteArray> lines;
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    qsizetype end = bytes.indexOf('\n', pos);
    if (end < 0) end = bytes.size();
    QByteArray raw = bytes.mid(pos, end - pos);
    if (raw.endsWith('\r')) raw.chop(1);
    lines << raw;
    pos = end + 1;
  }
  return lines;
}

// C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
bool isControl(QChar c) {
  const char16_t u = c.unicode();
  return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029;
}

}  // namespace

// Control characters become spaces, so a value stays on its own line, and leading brackets are
// dropped: "[[x\ny" becomes "x y".
QString cleanHeaderValue(const QString& value) {
  QString out = value;
  for (QChar& c : out)
    if (isControl(c)) c = QLatin1Char(' ');
  qsizetype lead = 0;
  while (lead < out.size() && out[lead] == QLatin1Char('[')) ++lead;
  return out.mid(lead);
}

QByteArray formatHandoffRecord(const RecordHeaders& headers, const QStringList& typedLines) {
  QString out;
  for (const auto& [key, value] : headers)
    out += QLatin1Char('[') + key + QStringLiteral("]=") + cleanHeaderValue(value) + QStringLiteral("\r\n");
  for (QString line : typedLines) {
    // A typed line is one line of the file, whatever the box let through.
    for (QChar& c : line)
      if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    out += line + QStringLiteral("\r\n");
  }
  return platform::text::toCp950(out);
}

// Blank lines stay as bare CRLF, so the encoded record keeps the plain record's line count;
// trailing blanks are trimmed before each line is encoded.
QByteArray encodeRecordLines(const QByteArray& plain) {
  QByteArray out;
  for (const QByteArray& raw : splitLines(plain)) {
    const QString line = platform::text::trimTrailingBlanks(platform::text::fromCp950(raw));
    if (!line.isEmpty()) out += Module3::EncodeLine6(line).toLatin1();
    out += "\r\n";
  }
  return out;
}

// The last header matching either key wins, and an empty chineseKey adds no second match.
QString ParsedRecord::value(const QString& key, const QString& chineseKey) const {
  QString v;
  for (const auto& [k, val] : headers) {
    if (k == key || (!chineseKey.isEmpty() && k == chineseKey)) v = val;
  }
  return v;
}

ParsedRecord parseHandoffRecord(const QByteArray& bytes, bool encoded) {
  // An encoded line is plain ASCII; only a plain record is in the code page.
  QStringList lines;
  for (const QByteArray& raw : splitLines(bytes))
    lines << (encoded ? QString::fromLatin1(raw) : platform::text::fromCp950(raw));
  std::function<QString(const QString&)> decode;
  if (encoded) decode = [](const QString& line) { return Module3::DecodeLine6(line); };
  Module7::HandoffLines split = Module7::splitHandoffLines(Module7::prepareLines(lines, decode));
  ParsedRecord rec;
  rec.headers = std::move(split.headers);
  rec.typedLines = split.typedLines.mid(0, kMostTypedLines);
  return rec;
}

QString sixDigitTime(double seconds) {
  // Rounds to the nearest second and wraps into one day: 86399.6 rounds to 86400 and gives
  // "000000", and -1 gives "086399".
  long long s = std::llround(seconds);
  s %= 86400;
  if (s < 0) s += 86400;
  return QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0'));
}

}  // namespace hearkey
