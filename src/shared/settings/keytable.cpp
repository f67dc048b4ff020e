/*
 * Stores typed settings values by 16-bit key number. KeyTable is built once from key lists, each
 * of which gives a slot kind to inclusive ranges of keys. read hands a slot back as a Value of its
 * kind, store parses text into the slot, and clear empties every slot while keeping its key and
 * kind. Value converts between byte, integer and text when asked.
 */
#include "shared/settings/keytable.h"

#include <cmath>
#include <limits>

#include "platform/text/number.h"

namespace SystemIni {

double Value::toNumber() const {
  // An empty Value, which read gives for an unknown key, counts as 0 here and as "" in toText.
  if (isByte()) return std::get<std::uint8_t>(data_);
  if (isInteger()) return std::get<std::int16_t>(data_);
  if (isText()) return platform::text::numberOfText(std::get<QString>(data_));
  return 0;
}

int Value::toInt() const {
  const double r = platform::text::roundHalfEven(toNumber());
  // A NaN result reads as 0.
  if (std::isnan(r)) return 0;
  // A text can hold any number; keep the conversion defined at the ends of int.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

QString Value::toText() const {
  if (isByte()) return QString::number(std::get<std::uint8_t>(data_));
  if (isInteger()) return QString::number(std::get<std::int16_t>(data_));
  if (isText()) return std::get<QString>(data_);
  return {};
}

KeyTable::KeyTable(const std::vector<KeyList>& lists) {
  // Inserting in search order and never overwriting keeps the first list that names a key.
  for (const KeyList& list : lists)
    for (const KeyRange& r : list.keys)
      for (int k = r.from; k <= r.to; ++k) {
        const auto key = static_cast<std::int16_t>(k);
        // New slots start at 0 and an empty text, whatever their kind; a range whose from exceeds
        // its to adds no key.
        if (!slots_.contains(key)) slots_.insert(key, Slot{list.kind, 0, 0, {}});
      }
}

Value KeyTable::read(std::int16_t key) const {
  auto it = slots_.constFind(key);
  if (it == slots_.cend()) return {};
  switch (it->kind) {
    case SlotKind::Byte: return Value::byte(it->byte);
    case SlotKind::Integer: return Value::integer(it->integer);
    case SlotKind::Text: return Value::text(it->text);
  }
  return {};
}

KeyTable::Store KeyTable::store(std::int16_t key, const QString& value) {
  auto it = slots_.find(key);
  if (it == slots_.end()) return Store::NoKey;
  Slot& s = *it;
  switch (s.kind) {
    case SlotKind::Byte: {
      // Byte and Integer slots take only what toWhole accepts within their range, 0..255 or
      // -32768..32767. A refused store keeps the slot's old value.
      auto v = platform::text::toWhole(platform::text::numberOfText(value), 0, 255);
      if (!v) return Store::Refused;
      s.byte = static_cast<std::uint8_t>(*v);
      break;
    }
    case SlotKind::Integer: {
      auto v = platform::text::toWhole(platform::text::numberOfText(value), -32768, 32767);
      if (!v) return Store::Refused;
      s.integer = static_cast<std::int16_t>(*v);
      break;
    }
    // Text slots take the value as given, with no check.
    case SlotKind::Text: s.text = value; break;
  }
  return Store::Stored;
}

void KeyTable::clear() {
  for (Slot& s : slots_) {
    s.byte = 0;
    s.integer = 0;
    // All three fields are reset, so a slot reads as 0 or "" whatever its kind.
    s.text.clear();
  }
}

}  // namespace SystemIni
