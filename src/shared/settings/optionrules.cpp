/*
 * Turns one settings-line value into an option slot by the row's LineRule. applyLine reads the
 * text as a number once and checks it against the row's lo and hi. It passes accepted numbers to
 * putNumber, which casts them to the member of the row's type. The text rules write the slot's
 * text themselves.
 */
#include "shared/settings/optionrules.h"

#include "platform/text/number.h"

namespace OptionRules {

// Text rows ignore numbers. The casts cut without checking, so every caller that can overflow Byte
// or Int16 checks the range first.
void putNumber(Type type, Slot& slot, double n) {
  switch (type) {
    case Type::Byte: slot.byte = static_cast<std::uint8_t>(n); break;
    case Type::Int16: slot.whole = static_cast<std::int16_t>(n); break;
    case Type::Single: slot.single = static_cast<float>(n); break;
    case Type::Text: break;
  }
}

std::uint8_t lineByte(const QString& value) {
  // A value outside 0..255 yields no result from toWhole and so reads as 0. ByteIn then tests that
  // 0 against lo like any other byte.
  auto b = platform::text::toWhole(platform::text::numberOfText(value), 0, 255);
  return b ? static_cast<std::uint8_t>(*b) : 0;
}

void applyLine(Type type, const Line& line, Slot& x, const QString& value) {
  const double lo = line.lo;
  const double hi = line.hi;
  const double n = platform::text::numberOfText(value);
  switch (line.rule) {
    case LineRule::None:
    case LineRule::ByteAsAccessor: return;
    case LineRule::ByteIn: {
      const std::uint8_t b = lineByte(value);
      // With byteIn(1, 9), "12" is refused and the slot is unchanged. "300" reads as 0 and is
      // refused too, but with kAnyByte (lo 0) it would store 0.
      if (b >= lo && b <= hi) putNumber(type, x, b);
      return;
    }
    case LineRule::Whole16In: {
      auto v = platform::text::toWhole(n, -32768, 32767);
      // There are two filters: toWhole drops numbers beyond 16 bits, then lo..hi applies. The
      // value goes straight to whole because lineFits allows only Int16 here.
      if (v && *v >= lo && *v <= hi) x.whole = static_cast<std::int16_t>(*v);
      return;
    }
    case LineRule::ExactWholeIn:
      // The round trip through long long refuses fractions. In 1..5, "2.5" becomes 2, which
      // differs from 2.5, so nothing is stored, while "3" is stored.
      if (n >= lo && n <= hi && n == static_cast<double>(static_cast<long long>(n))) putNumber(type, x, n);
      return;
    case LineRule::RoundedInside:
      // The bounds are strict and are tested before rounding. With roundedInside(0, 10), "9.7"
      // stores 10 although "10" itself is refused.
      if (n > lo && n < hi) putNumber(type, x, platform::text::roundHalfEven(n));
      return;
    case LineRule::AnyNumber: putNumber(type, x, n); return;
    // positiveElse puts the fallback in lo. Both 0 and negative numbers store it.
    case LineRule::PositiveElse: putNumber(type, x, n > 0 ? n : lo); return;
    case LineRule::TextOfAtLeast:
      // Here lo is a minimum length: kAnyText refuses only the empty value.
      if (value.size() >= lo) x.text = value;
      return;
    case LineRule::FolderRule:
      // "1" means the drive's root and "0" (or no number, the empty value too) no folder;
      // any other short value changes nothing.
      if (value.size() >= 2 || n == 1) x.text = value;
      else if (n == 0) x.text.clear();
      return;
    case LineRule::FolderWithSeparator: {
      // An empty or one-character value leaves the slot unchanged.
      if (value.size() < 2) return;
      // Exactly one trailing separator, of the kind the value itself uses.
      QString folder = value;
      if (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
      // A backslash is used unless the folder holds only forward slashes. "a/b\" becomes "a/b/",
      // and "C:" gets a backslash.
      const QChar separator = folder.contains(u'\\') || !folder.contains(u'/') ? u'\\' : u'/';
      x.text = folder + separator;
      return;
    }
  }
}

}  // namespace OptionRules
