#pragma once
// Program name, folders, path parts, the locale's language and small text routines of the
// launcher store's windows. Paths may be written with "\" or "/"; both count as separators.
#include <QString>

#include <cstdint>
#include <optional>

namespace PowerIni {

// A non-empty argument replaces the value; an empty one returns it, first fixing it on the
// first call: the executable's name without extension; the program folder with one trailing
// "/"; the private TMP folder with one trailing "/" (empty when there is none).
QString AppName(const QString& name = {});
QString AppPath(const QString& path = {});
QString TempPath(const QString& path = {});
// Forgets the three values (tests; a program fixes them once).
void ResetPaths();

// A part of a path: 1 base name (between the last separator and the last "."; empty without
// either), 2 folder with its trailing separator, 3 file name, 4 path without extension,
// 5 extension with its dot, any other the extension without dot. Modes 4, 1 with no usable
// "." give the empty text.
QString PathPart(std::uint8_t mode, const QString& path);

// Removes the first backslash of the first pair of adjacent backslashes, in place.
QString FixDoubleBackslash(QString& path);
// Makes the folder exist (after FixDoubleBackslash on the argument); the current folder is
// the program folder afterwards. Failures go unnoticed. Always "1".
QString EnsureFolder(QString& path);
// Field n (from 0) of `text` cut at every `separator` (one character; a longer one never
// matches); empty when there are fewer fields.
QString GetField(std::uint8_t n, const QString& text, const QString& separator);

// The text with the first `mark` (one character) replaced; nothing when it does not occur.
std::optional<QString> ReplaceMark(const QString& text, const QString& mark, const QString& replacement);
// The text with its first five "[]" marks replaced by the values in order; later marks dropped.
QString FillPlaceholders(const QString& text, const QString& v1 = {}, const QString& v2 = {},
                         const QString& v3 = {}, const QString& v4 = {}, const QString& v5 = {});

// Key 105 from the user's locale: 1028 0, 2052 1, 1041 3, 1042 4, any other 8.
void LanguageFromLocale();

// The registration window's date: the year up to its first "(" ("1990(79)" gives 1990);
// sw 1 the year, 2 the month text, 3 the day text, any other "year/month/day".
QString DateOut(const QString& yearText, const QString& monthText, const QString& dayText, std::uint8_t sw);
// The registration record's time stamp: "1" and the seconds after midnight, rounded to the
// nearest whole second, in six digits (12:34:56 gives "1045296").
QString SysVer(double secondsAfterMidnight);

}  // namespace PowerIni
