#pragma once
// The rules by which a settings line fills a module option, shared by the option tables of
// the programs (hearkey's and davuz's Module3, tallyboard's Module2). A table gives each
// option a row with its variable's type and its line rule; the row's variable is a Slot.
#include <QString>

#include <cstdint>

namespace OptionRules {

enum class Type : std::uint8_t { Byte, Int16, Single, Text };

// What a settings line may store. "The byte value" of a line is its number rounded half
// to even, or 0 when that is no byte (below 0, 255.5 and up).
enum class LineRule : std::uint8_t {
  None,                 // no settings line
  ByteIn,               // the byte value when it lies in lo..hi
  ByteAsAccessor,       // the byte value, refused as the accessor refuses it (the table applies it)
  Whole16In,            // the number rounded to 16 bits when it lies in lo..hi; no 16-bit number: dropped
  ExactWholeIn,         // the number itself, only a whole number in lo..hi (a fraction is no rounding case)
  RoundedInside,        // the number, rounded, when lo < number < hi before rounding
  AnyNumber,            // the number as it is
  PositiveElse,         // the number when above 0, else lo
  TextOfAtLeast,        // a text of lo or more characters
  FolderRule,           // two or more characters: stored; else number 1: stored, number 0: emptied
  FolderWithSeparator,  // two or more characters, stored with one trailing separator
};
struct Line {
  LineRule rule = LineRule::None;
  double lo = 0;
  double hi = 0;
};
constexpr Line byteIn(int lo, int hi) { return {LineRule::ByteIn, double(lo), double(hi)}; }
constexpr Line kAnyByte = byteIn(0, 255);
constexpr Line kByteAsAccessor{LineRule::ByteAsAccessor};
constexpr Line whole16In(int lo, int hi) { return {LineRule::Whole16In, double(lo), double(hi)}; }
constexpr Line kAnyWhole16 = whole16In(-32768, 32767);
constexpr Line exactWholeIn(int lo, int hi) { return {LineRule::ExactWholeIn, double(lo), double(hi)}; }
constexpr Line roundedInside(int lo, int hi) { return {LineRule::RoundedInside, double(lo), double(hi)}; }
constexpr Line kAnyNumber{LineRule::AnyNumber};
constexpr Line positiveElse(double otherwise) { return {LineRule::PositiveElse, otherwise, 0}; }
constexpr Line textOfAtLeast(int n) { return {LineRule::TextOfAtLeast, double(n), 0}; }
constexpr Line kAnyText = textOfAtLeast(1);
constexpr Line kFolderRule{LineRule::FolderRule};
constexpr Line kFolderWithSeparator{LineRule::FolderWithSeparator};
constexpr Line kNoLine{};

// Whether `line` can fill a variable of `type` (checked when a table is compiled).
constexpr bool lineFits(LineRule rule, Type type) {
  switch (rule) {
    case LineRule::None: return true;
    case LineRule::ByteIn: return type == Type::Byte || type == Type::Int16;
    case LineRule::ByteAsAccessor: return type == Type::Byte;
    case LineRule::Whole16In: return type == Type::Int16;
    case LineRule::ExactWholeIn:
    case LineRule::RoundedInside: return type == Type::Byte || type == Type::Int16;
    case LineRule::AnyNumber:
    case LineRule::PositiveElse: return type == Type::Single;
    case LineRule::TextOfAtLeast:
    case LineRule::FolderRule:
    case LineRule::FolderWithSeparator: return type == Type::Text;
  }
  return false;
}

// One option's variable; only the member of the row's type is used.
struct Slot {
  std::uint8_t byte = 0;
  std::int16_t whole = 0;
  float single = 0;
  QString text;
};

// Puts `n` into the member of `type` (the value cut to it).
void putNumber(Type type, Slot& slot, double n);
// The byte value of a settings line's value.
std::uint8_t lineByte(const QString& value);
// Applies one settings line's value to `slot` by `line`. ByteAsAccessor is left to the
// table, which knows its accessor.
void applyLine(Type type, const Line& line, Slot& slot, const QString& value);

}  // namespace OptionRules
