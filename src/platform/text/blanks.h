#pragma once
// Cutting the half-width blanks (U+0020) off a text's ends. Fixed-width fields are padded
// with them and lines of the settings and record files may end in them; a full-width blank,
// a tab or a line end is part of the text and stays.
#include <QByteArray>
#include <QString>

namespace platform::text {

QString trimBlanks(const QString& text);
QString trimLeadingBlanks(const QString& text);
QString trimTrailingBlanks(const QString& text);
// The same on a line's code-page bytes, before any decoding.
QByteArray trimTrailingBlanks(const QByteArray& bytes);

}  // namespace platform::text
