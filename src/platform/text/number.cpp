/*
 * Reads, rounds and writes numbers. numberOfText copies the characters it accepts into a plain
 * ASCII string and lets strtod convert it, or sums hexadecimal and octal digits itself. format
 * goes through decimalForm and roundedParts, which round a 15-digit decimal digit string rather
 * than the binary double, so halves are judged on the printed digits. roundHalfEven and toWhole
 * round through nearbyint, which halves to even under the default rounding mode. generalText
 * leaves the digits to printf's %g and only rewrites the exponent.
 */
#include "platform/text/number.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::text {
namespace {

// Only blank, tab and line feed are skipped; a carriage return ends a number like any other
// character.
bool skippable(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

// Decimal digits of |value| rounded to 15 significant digits, and the decimal exponent
// of the first digit: value ~= 0.d1d2...d15 * 10^(exp+1).
struct Decimal {
  std::string digits;  // exactly 15 digits
  int exp = 0;         // power of ten of the first digit
  bool negative = false;
  // Stays true for zero and for infinities and NaN, so those are all written as zero.
  bool zero = true;
};

Decimal decimalForm(double value) {
  Decimal d;
  // A negative zero does not count as negative, so it never gets a minus sign.
  d.negative = std::signbit(value) && value != 0.0;
  if (value == 0.0 || !std::isfinite(value)) return d;
  char buf[64];
  // %.14e gives one digit before the point and 14 after it, 15 significant in all; 2.675 prints as
  // 2.67500000000000e+00, giving the digits 267500000000000 and exp 0.
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  // buf: D.DDDDDDDDDDDDDDe[+-]XX
  d.digits.push_back(buf[0]);
  const char* p = buf + 2;
  while (*p && *p != 'e') d.digits.push_back(*p++);
  // Reads the exponent after the 'e', sign included, such as "+00" or "-03".
  d.exp = std::atoi(p + 1);
  d.zero = false;
  return d;
}

// Integer and fraction digit strings of |value| rounded half away from zero to `decimals`
// places on its 15-digit decimal form.
void roundedParts(double value, int decimals, std::string& intPart, std::string& fracPart,
                  bool& negative) {
  Decimal d = decimalForm(value);
  negative = d.negative;
  // Build a digit string with an implied decimal point after position (exp + 1).
  std::string digits = d.zero ? std::string("0") : d.digits;
  // Example: 0.05 has exp -2, so pointPos is -1; two zeros are put in front, giving "00500…" with
  // pointPos 1, which reads as 0.0500….
  int pointPos = d.zero ? 1 : d.exp + 1;  // digits before the point
  if (pointPos <= 0) {
    digits.insert(0, static_cast<size_t>(-pointPos) + 1, '0');
    pointPos = 1;
  }
  while (static_cast<int>(digits.size()) < pointPos + decimals + 1) digits.push_back('0');
  int keep = pointPos + decimals;
  // Only the first dropped digit decides. With 2.675 and 2 decimals, keep is 3 and digits[3] is
  // '5', so "267" becomes "268": int "2", fraction "68".
  bool roundUp = digits[static_cast<size_t>(keep)] >= '5';
  digits.resize(static_cast<size_t>(keep));
  if (roundUp) {
    int i = keep - 1;
    while (i >= 0) {
      if (digits[static_cast<size_t>(i)] == '9') {
        digits[static_cast<size_t>(i)] = '0';
        --i;
      } else {
        ++digits[static_cast<size_t>(i)];
        break;
      }
    }
    // The carry ran past the first digit. Example: 9.96 with 1 decimal turns "99" into "00", then
    // gets a leading '1' and pointPos 2, giving int "10" and fraction "0".
    if (i < 0) {
      digits.insert(digits.begin(), '1');
      ++pointPos;
    }
  }
  intPart = digits.substr(0, static_cast<size_t>(pointPos));
  fracPart = digits.substr(static_cast<size_t>(pointPos));
  size_t nz = intPart.find_first_not_of('0');
  // Leading zeros are dropped, so 0.5 has an empty integer part; format pads it back to the
  // pattern's minimum.
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

}  // namespace

double numberOfText(const QString& text) {
  int i = 0;
  const int n = static_cast<int>(text.size());
  auto skip = [&] {
    while (i < n && skippable(text.at(i))) ++i;
  };
  skip();
  // "&" needs at least one following character. Any letter other than H or O falls through to the
  // decimal path, where the '&' stops reading, so the result is 0.
  if (i + 1 < n && text.at(i) == u'&') {
    QChar k = text.at(i + 1).toUpper();
    int base = k == u'H' ? 16 : (k == u'O' ? 8 : 0);
    if (base) {
      i += 2;
      double v = 0;
      for (; i < n; ++i) {
        QChar c = text.at(i);
        // Blanks inside the digits are skipped, so "&H 1 F" reads 31. "&H" with no digits gives 0,
        // and no sign is accepted here.
        if (skippable(c)) continue;
        int dv = -1;
        if (c >= u'0' && c <= u'9') dv = c.unicode() - u'0';
        else if (base == 16 && c.toUpper() >= u'A' && c.toUpper() <= u'F')
          dv = c.toUpper().unicode() - u'A' + 10;
        if (dv < 0 || dv >= base) break;
        // Accumulates in a double, so very long digit strings lose precision instead of wrapping
        // around.
        v = v * base + dv;
      }
      return v;
    }
  }
  std::string s;
  // The sign must come right after the leading blanks. Blanks after it are skipped by the digit
  // loop, so "- 1 2" reads -12.
  if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
    s.push_back(static_cast<char>(text.at(i).unicode()));
    ++i;
  }
  bool digits = false, point = false;
  for (; i < n; ++i) {
    QChar c = text.at(i);
    if (skippable(c)) continue;
    if (c >= u'0' && c <= u'9') {
      s.push_back(static_cast<char>(c.unicode()));
      digits = true;
    } else if (c == u'.' && !point) {
      s.push_back('.');
      point = true;
    } else {
      break;
    }
  }
  if (i < n && digits && (text.at(i) == u'E' || text.at(i) == u'e' || text.at(i) == u'D' ||
                          text.at(i) == u'd')) {
    // An exponent counts only when digits follow it.
    int j = i + 1;
    // A 'D' exponent is rewritten as 'e' for strtod, so "1.5D 3" becomes "1.5e3", which is 1500.
    std::string e = "e";
    while (j < n && skippable(text.at(j))) ++j;
    if (j < n && (text.at(j) == u'+' || text.at(j) == u'-')) {
      e.push_back(static_cast<char>(text.at(j).unicode()));
      ++j;
    }
    bool expDigits = false;
    for (; j < n; ++j) {
      QChar c = text.at(j);
      if (skippable(c)) continue;
      if (c < u'0' || c > u'9') break;
      e.push_back(static_cast<char>(c.unicode()));
      expDigits = true;
    }
    // Without exponent digits the letter is ignored, so "2E" reads 2.
    if (expDigits) s += e;
  }
  // A lone sign or point, such as "-" or ".", has no digits and gives 0.
  if (!digits) return 0.0;
  double v = std::strtod(s.c_str(), nullptr);
  // An overflowing text such as "1e999" gives 0 instead of infinity.
  return std::isfinite(v) ? v : 0.0;
}

double roundHalfEven(double value) { return std::nearbyint(value); }

std::optional<long long> toWhole(double value, long long lo, long long hi) {
  if (!std::isfinite(value)) return std::nullopt;
  double r = roundHalfEven(value);
  // Any value outside the range after rounding gives nothing; NaN and infinities were already
  // turned away above.
  if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) return std::nullopt;
  return static_cast<long long>(r);
}

QString format(double value, const QString& pattern) {
  // Example "##0.00": intPat "##0" gives minInt 1; fracPat "00" gives 2 decimals, both mandatory.
  // Only '0', '#' and the first '.' matter, and no other pattern character reaches the output.
  int dot = static_cast<int>(pattern.indexOf(u'.'));
  QString intPat = dot < 0 ? pattern : pattern.left(dot);
  QString fracPat = dot < 0 ? QString() : pattern.mid(dot + 1);
  int decimals = static_cast<int>(fracPat.count(u'0') + fracPat.count(u'#'));
  int minInt = static_cast<int>(intPat.count(u'0'));
  int fracZeros = static_cast<int>(fracPat.count(u'0'));
  std::string ip, fp;
  bool negative = false;
  // Example: 6.25 with "##0.0" rounds on "625…", where the dropped '5' rounds up, giving int "6"
  // and fraction "3", so "6.3".
  roundedParts(value, decimals, ip, fp, negative);
  while (static_cast<int>(ip.size()) < minInt) ip.insert(ip.begin(), '0');
  // Optional fraction digits ("#") drop trailing zeros down to the mandatory ones.
  while (static_cast<int>(fp.size()) > fracZeros && !fp.empty() && fp.back() == '0') fp.pop_back();
  // A value that rounds to all zeros gets no minus, so -0.001 with "0.00" gives "0.00".
  bool allZero = ip.find_first_not_of('0') == std::string::npos &&
                 fp.find_first_not_of('0') == std::string::npos;
  std::string out = (negative && !allZero) ? "-" : "";
  out += ip;
  // The point is written only if fraction digits remain, or if the pattern ends in a bare point.
  // So 2.0 with "#.##" strips "00" to nothing and gives "2".
  if (dot >= 0 && (!fp.empty() || fracPat.isEmpty())) {
    out += '.';
    out += fp;
  }
  return QString::fromStdString(out);
}

QString generalText(double value, int digits) {
  // Negative zero and non-finite values also give "0".
  if (value == 0.0 || !std::isfinite(value)) return QStringLiteral("0");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*g", digits, value);
  QString s = QString::fromLatin1(buf);
  // %g switches to an exponent when the exponent is below -4 or at least `digits`. 1e-5 becomes
  // "1E-05", with the exponent always at least two digits.
  int e = static_cast<int>(s.indexOf(u'e'));
  if (e >= 0) {
    // "1.5e+20" -> "1.5E+20"
    QString mant = s.left(e);
    int exp = s.mid(e + 1).toInt();
    return mant + QStringLiteral("E") + (exp < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
           QStringLiteral("%1").arg(std::abs(exp), 2, 10, QLatin1Char('0'));
  }
  return s;
}

}  // namespace platform::text
