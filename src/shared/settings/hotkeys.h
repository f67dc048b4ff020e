#pragma once
// Phrases that the typing rows insert for a key pressed with Shift, Ctrl and/or Alt
// (Alt+1 "┌", Ctrl+R "『』"): built-in defaults, overridden by "Key.Ini".
#include <QString>

#include <cstdint>

namespace Module3 {

// Slots are the modifier mask (Shift 1, Ctrl 2, Alt 4) minus 1.
enum HotkeySlot : std::int16_t {
  SlotShift = 0,
  SlotCtrl = 1,
  SlotCtrlShift = 2,
  SlotAlt = 3,
  SlotShiftAlt = 4,
  SlotCtrlAlt = 5,
  SlotCtrlShiftAlt = 6,  // no word reaches it, so it never has a text
};

// Empties the table and stores the defaults.
void InitHotkeys();

// `word` is a modifier word as written in Key.Ini ("CTRL", "ALTSHIFT", ...; any case; an
// unknown word means Shift); `key` one key character as written there ("A", "1", "=", "\").
// A key that is not on the table stores nothing.
void StoreHotkeyText(const QString& word, const QString& key, const QString& text);

// The phrase for `slot` and the key number (65 for A, 49 for 1, 187 for "=" ...);
// "" when there is none.
QString GetHotkeyText(std::int16_t slot, std::int16_t keyCode);

// Applies "Key.Ini" of the program folder (lines like CTRL+R=『』; texts cut to key 2299
// characters). A missing file shows the missing-file box and keeps the defaults.
void LoadKeyIni();

// One Key.Ini line, as LoadKeyIni applies it.
void ApplyKeyIniLine(const QString& line);

}  // namespace Module3
