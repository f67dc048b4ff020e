#pragma once
// A numbered-key table: typed key lists searched in order, each paired with its slots; a
// key belongs to the first list that names it. Each program's store is one set of lists
// with its own rules around it (language shift, logging of refused values).
#include <QHash>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace SystemIni {

// What a store read returns: Empty for an unlisted key or a refused value, else the key's
// slot in its list's type.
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

enum class SlotKind {
  Byte,     // 0..255, the text's leading number rounded half to even
  Integer,  // -32768..32767, the same way
  Text,     // the text unchanged
};

struct KeyRange {
  std::int16_t from;
  std::int16_t to;  // included
};

struct KeyList {
  SlotKind kind;
  std::vector<KeyRange> keys;
};

class KeyTable {
 public:
  // The lists in search order.
  explicit KeyTable(const std::vector<KeyList>& lists);

  bool holds(std::int16_t key) const { return slots_.contains(key); }
  // The key's slot, Empty when no list holds the key.
  Value read(std::int16_t key) const;

  enum class Store { Stored, NoKey, Refused };
  // Converts and stores `value` (a non-empty text); a value the slot's type cannot hold is
  // refused and the slot keeps its value.
  Store store(std::int16_t key, const QString& value);

  // Every slot back to 0 / the empty text.
  void clear();

 private:
  struct Slot {
    SlotKind kind;
    std::uint8_t byte = 0;
    std::int16_t integer = 0;
    QString text;
  };
  QHash<std::int16_t, Slot> slots_;
};

}  // namespace SystemIni
