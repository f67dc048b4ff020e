#pragma once
// The printable 6-bit line encoding of settings files (".Ixi"), question files and hand-off
// records. It takes no key and hides nothing: it only keeps every encoded line inside the
// characters "!" (33) to "`" (96), so files already written keep decoding to the same text.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

#include "platform/fs/paths.h"

namespace Module3 {

// The line's code page 950 bytes as 6-bit groups, each written as the character 33 + value,
// with one more "!" when the byte count leaves remainder 2 on division by 3. "" gives "".
QString EncodeLine6(const QString& line);

// The reverse: characters outside 33..96 are ignored, NUL characters dropped, and bytes
// that make no code page character are skipped, so a damaged line never stops a reader.
QString DecodeLine6(const QString& line);

// Writes the encoded form of the plain file `source` to `target`, one encoded line per line
// (trailing blanks cut; a blank line stays empty), CR LF line ends. A missing or unreadable
// source leaves `target` alone; a source without any non-blank line leaves no target. The
// result is that of reading the source and writing the target: the caller keeps the plain
// file when it failed.
[[nodiscard]] platform::fs::FileResult EncodeFile6(const QString& source, const QString& target);

// The shared core of this encoding and the table cipher: bytes as 6-bit groups (padded with
// zero bits, plus one 0 group when the byte count leaves remainder 2 on division by 3) ...
QList<std::uint8_t> SixBitGroups(const QByteArray& bytes);
// ... and 6-bit groups back to text: 8 bits at a time, a byte of 0xA0 or more taking the
// next byte as its second, NULs dropped, unconvertible characters skipped.
QString TextFromSixBitGroups(const QList<std::uint8_t>& groups);

}  // namespace Module3
