#include "shared/settings/encoding6.h"

#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"

namespace Module3 {
namespace {

// One code page character made of `bytes` (one or two), or nothing when the bytes make no
// character: the converter writes "?" for those, and a real "?" is only ever the byte 0x3F.
QString characterOf(const QByteArray& bytes) {
  if (bytes.size() == 1 && static_cast<unsigned char>(bytes[0]) < 0x80) return QString(QChar(bytes[0]));
  QString c = platform::text::fromCp950(bytes);
  if (c.isEmpty() || c.contains(u'?') || c.contains(QChar(0xFFFD))) return {};
  return c;
}

// A file's lines, ended by CR LF, CR or LF, since settings and question files come from
// editors of every kind; a line break at the very end adds no empty line, so a file saved
// with or without one reads as the same lines.
QList<QByteArray> splitLines(const QByteArray& data) {
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < data.size(); ++i) {
    char c = data[i];
    if (c != '\r' && c != '\n') continue;
    lines << data.mid(start, i - start);
    if (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) lines << data.mid(start);
  return lines;
}

QString encodeBytes(const QByteArray& bytes) {
  const QList<std::uint8_t> groups = SixBitGroups(bytes);
  QString out;
  out.reserve(groups.size());
  for (std::uint8_t g : groups) out += QChar(33 + g);
  return out;
}

}  // namespace

QList<std::uint8_t> SixBitGroups(const QByteArray& bytes) {
  QList<std::uint8_t> groups;
  groups.reserve(bytes.size() * 4 / 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  for (char b : bytes) {
    acc = (acc << 8) | static_cast<unsigned char>(b);
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      groups << static_cast<std::uint8_t>((acc >> bits) & 63);
    }
    acc &= (1u << bits) - 1;
  }
  if (bits > 0) groups << static_cast<std::uint8_t>((acc << (6 - bits)) & 63);
  // Two trailing bytes leave four bits of padding; the extra group keeps the encoded length
  // a multiple of four for such lines, as files already written have it.
  if (bytes.size() % 3 == 2) groups << 0;
  return groups;
}

QString TextFromSixBitGroups(const QList<std::uint8_t>& groups) {
  QByteArray bytes;
  bytes.reserve(groups.size() * 3 / 4 + 1);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::uint8_t g : groups) {
    acc = (acc << 6) | (g & 63);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((acc >> bits) & 0xFF);
      acc &= (1u << bits) - 1;
    }
  }
  // Bits left over count as a byte whose missing low bits are zero.
  if (bits > 0) bytes += static_cast<char>((acc << (8 - bits)) & 0xFF);

  QString out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    auto b = static_cast<unsigned char>(bytes[i]);
    QByteArray unit(1, static_cast<char>(b));
    if (b >= 0xA0) {
      // A lead byte takes the next byte with it even when that is padding, so a cut-off
      // double-byte character is dropped instead of turning into a stray byte.
      unit += (i + 1 < bytes.size()) ? bytes[i + 1] : '\0';
      ++i;
    } else if (b == 0) {
      continue;
    }
    out += characterOf(unit);
  }
  return out;
}

QString EncodeLine6(const QString& line) {
  if (line.isEmpty()) return {};
  return encodeBytes(platform::text::toCp950(line));
}

QString DecodeLine6(const QString& line) {
  QList<std::uint8_t> groups;
  groups.reserve(line.size());
  for (QChar c : line) {
    ushort u = c.unicode();
    if (u >= 33 && u <= 96) groups << static_cast<std::uint8_t>(u - 33);
  }
  if (groups.isEmpty()) return {};
  return TextFromSixBitGroups(groups);
}

platform::fs::FileResult EncodeFile6(const QString& source, const QString& target) {
  QByteArray data;
  platform::fs::FileResult read = platform::fs::readFile(source, data);
  if (!read.ok) return read;
  // The file's own bytes are encoded as they stand: no round trip through Unicode can
  // change a byte the code page does not know.
  QByteArray out;
  int encoded = 0;
  for (const QByteArray& raw : splitLines(data)) {
    const QByteArray line = platform::text::trimTrailingBlanks(raw);
    if (!line.isEmpty()) {
      out += encodeBytes(line).toLatin1();
      ++encoded;
    }
    out += "\r\n";
  }
  if (encoded == 0) {
    if (platform::fs::exists(target)) platform::fs::removeFile(target);
    return {};
  }
  return platform::fs::writeFileAtomic(target, out);
}

}  // namespace Module3
