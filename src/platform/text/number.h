#pragma once
// How the system reads numbers out of texts, rounds them and writes them back.
#include <QString>

#include <optional>

namespace platform::text {

// The number of a text: read from the start; blanks, tabs and line feeds are skipped
// wherever they stand; an optional sign, digits with at most one decimal point and an
// optional exponent; "&H" / "&O" read a hexadecimal / octal whole number. Reading stops
// at the first character that cannot continue the number; no number gives 0.
double numberOfText(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// Rounded (half to even) into [lo, hi], or nothing when it does not fit.
std::optional<long long> toWhole(double value, long long lo, long long hi);

// Number patterns such as "00", "0.0", "##0.0", "##0.00", "#0.00" and "0.00". The value
// is taken in its decimal form at 15 significant digits and rounded half away from zero,
// so 6.25 gives "6.3" with "##0.0" and 2.675 gives "2.68" with "0.00".
QString format(double value, const QString& pattern);

// General text form: up to `digits` significant digits, no padding, no trailing zeros,
// no thousands separator ("85", "2.5", "0.5", "-3"); exponent form only for very large
// or very small magnitudes. Seven digits is the single-precision form.
QString generalText(double value, int digits = 7);

}  // namespace platform::text
