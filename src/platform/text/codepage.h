#pragma once
// Code page 950 (Big5) is the only encoding on disk, on sockets and in mail; QString inside.
#include <QByteArray>
#include <QString>

namespace platform::text {

// Empty when both directions of the code-page conversion are available; otherwise why not.
// Without them every conversion below yields empty text, so a program checks this before
// it reads or writes anything (the failure is also said once on stderr).
QString codePageError();

namespace detail {
// Opens and closes a conversion the way the code page's own are opened, with the same
// report on failure; returns the failure, or empty.
QString checkConversion(const char* to, const char* from);
}  // namespace detail

// Each character with no code-page form becomes one "?", so a line keeps its length in
// characters.
QByteArray toCp950(const QString& text);
// Bytes that are no valid code-page sequence become "?" one byte at a time, so a damaged
// file still reads line for line.
QString fromCp950(const QByteArray& bytes);

// Width of a text in code-page bytes (fixed-width record fields count these).
int cp950Length(const QString& text);

// A fixed-width field: cut at a character boundary so no double-byte character is split,
// then padded with blanks to exactly `width` bytes.
QByteArray fixedField(const QString& text, int width);

// The leftmost characters of `text` whose code-page form fits in `maxBytes`.
QString leftBytes(const QString& text, int maxBytes);

}  // namespace platform::text
