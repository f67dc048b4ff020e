#include "hearkey/testwindow/handoffrecord.h"

#include <cmath>

#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"

namespace hearkey {
namespace {

QString cutTrailingBlanks(QString s) {
  qsizetype n = s.size();
  while (n > 0 && s[n - 1] == QLatin1Char(' ')) --n;
  s.truncate(n);
  return s;
}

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

}  // namespace

QByteArray formatHandoffRecord(const RecordHeaders& headers, const QStringList& typedLines) {
  QString out;
  for (const auto& [key, value] : headers) out += QLatin1Char('[') + key + QStringLiteral("]=") + value + QStringLiteral("\r\n");
  for (const QString& line : typedLines) out += line + QStringLiteral("\r\n");
  return platform::text::toCp950(out);
}

QByteArray encodeRecordLines(const QByteArray& plain) {
  QByteArray out;
  for (const QByteArray& raw : splitLines(plain)) {
    const QString line = cutTrailingBlanks(platform::text::fromCp950(raw));
    if (!line.isEmpty()) out += Module3::EncodeLine6(line).toLatin1();
    out += "\r\n";
  }
  return out;
}

QString ParsedRecord::value(const QString& key, const QString& chineseKey) const {
  QString v;
  for (const auto& [k, val] : headers) {
    if (k == key || (!chineseKey.isEmpty() && k == chineseKey)) v = val;
  }
  return v;
}

ParsedRecord parseHandoffRecord(const QByteArray& bytes, bool encoded) {
  ParsedRecord rec;
  bool inHeaders = true;
  for (const QByteArray& raw : splitLines(bytes)) {
    QString line = cutTrailingBlanks(encoded ? QString::fromLatin1(raw) : platform::text::fromCp950(raw));
    if (encoded) line = Module3::DecodeLine6(line);
    if (inHeaders && line.startsWith(QLatin1Char('['))) {
      const qsizetype mark = line.indexOf(QStringLiteral("]="), 1);
      if (mark > 0) {
        const QString key = line.mid(1, mark - 1);
        rec.headers.append({key, line.mid(mark + 2)});
        if (key == QStringLiteral("SYST_VER")) inHeaders = false;
        continue;
      }
    }
    inHeaders = false;
    rec.typedLines << line;
    if (rec.typedLines.size() >= 240) break;
  }
  return rec;
}

QString sixDigitTime(double seconds) {
  long long s = std::llround(seconds);
  s %= 86400;
  if (s < 0) s += 86400;
  return QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0'));
}

}  // namespace hearkey
