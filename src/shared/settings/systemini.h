#pragma once
// The numbered-key store: every setting that is not a module option, and every
// user-visible text, lives under a 16-bit key and is read and written through
// AutoSetTing.
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

#include "shared/settings/optionkeys.h"

namespace SystemIni {

// What AutoSetTing returns: Empty for an unlisted key or a refused value, else the
// key's slot in its list's type.
class Value {
 public:
  Value() = default;
  static Value byte(std::uint8_t v) { return Value(Data(v)); }
  static Value integer(std::int16_t v) { return Value(Data(v)); }
  static Value text(QString v) { return Value(Data(std::move(v))); }

  bool isEmpty() const { return std::holds_alternative<std::monostate>(data_); }
  bool isByte() const { return std::holds_alternative<std::uint8_t>(data_); }
  bool isInteger() const { return std::holds_alternative<std::int16_t>(data_); }
  bool isText() const { return std::holds_alternative<QString>(data_); }

  // As a number: Empty counts as 0, a text by the number-of-a-text rule.
  double toNumber() const;
  // As a whole number (numbers rounded half to even, Empty 0).
  int toInt() const;
  // As text: a byte or integer gives its decimal digits, Empty the empty text.
  QString toText() const;

  bool operator==(const Value&) const = default;

 private:
  using Data = std::variant<std::monostate, std::uint8_t, std::int16_t, QString>;
  explicit Value(Data d) : data_(std::move(d)) {}
  Data data_;
};

// Reads (empty `value`) or stores and reads the key's slot.
Value AutoSetTing(std::int16_t key, const QString& value = {});
inline Value AutoSetTing(Key key, const QString& value = {}) { return AutoSetTing(keyNumber(key), value); }

// Shorthands used everywhere a caption or message is fetched.
inline QString text(std::int16_t key) { return AutoSetTing(key).toText(); }
inline int number(std::int16_t key) { return AutoSetTing(key).toInt(); }
inline QString text(Key key) { return AutoSetTing(key).toText(); }
inline int number(Key key) { return AutoSetTing(key).toInt(); }

// Puts every slot back to 0 / the empty text (program start; tests).
void ResetStore();

// The key lists of one program's store, searched in this order; the first list that names a
// key gives its type. The programs that share the settings file list different keys, so
// each one hands its lists to the one store instead of keeping a store of its own.
struct KeyRange {
  std::int16_t from;
  std::int16_t to;
};
struct KeyTables {
  std::vector<std::int16_t> byteKeys;
  std::vector<std::int16_t> integerKeys;
  std::vector<std::int16_t> shortTextKeys;
  std::vector<KeyRange> textRanges;  // UI texts
};

// The listening-test family's lists, which the store uses until told otherwise.
const KeyTables& ListeningKeyTables();
// Makes `tables` the store's lists; every slot starts at 0 / the empty text.
void UseKeyTables(const KeyTables& tables);

}  // namespace SystemIni
