#pragma once
// The numbered-key store: every setting that is not a module option, and every
// user-visible text, lives under a 16-bit key and is read and written through
// AutoSetTing.
#include <QString>

#include <cstdint>

#include "shared/settings/keytable.h"
#include "shared/settings/optionkeys.h"

namespace SystemIni {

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

}  // namespace SystemIni
