#pragma once
// Start-up of the settings: option and key defaults, then the program's settings file
// (plain ".Ini" or line-encoded ".Ixi", code page 950) applied line by line.
//
// A settings line: key text "," label "=" value. ";" ends the line anywhere (also inside
// brackets); "[" and "]" are dropped and toggle a state in which "," and "=" are plain
// characters of the key text and label. Lines end at CR or CR LF; a lone LF stays in the
// line. Nothing here ever writes a settings file.
#include <QString>

#include <cstdint>

namespace Module3 {

// The program folder with exactly one trailing "/".
QString AppPath();

// What start-up asks of its caller.
enum class InitResult {
  Ready,        // defaults set and the settings file applied
  MustEnd,      // the missing-file box was shown: the program ends now
};

// Defaults, cipher tables and hot-keys, then the settings file named after
// OptReturnProgram (or the first "h*.ini" / "h*.ixi" of the program folder when it is
// empty). The encoded ".Ixi" form wins when both exist (key 4498 says which was read).
[[nodiscard]] InitResult InitSettings();

// One settings line: keys with an option rule go to their option, every other key to the
// numbered-key store.
void ApplySetting(std::int16_t key, const QString& value);

// Applies one further settings file; it is decoded when its name ends in "IXI" (any case).
// A missing or unreadable file shows the missing-file box and returns false; the program
// goes on with the settings it has.
bool LoadSettingsFile(const QString& path);

// OptTextDisplay from key 305: one digit, or "a,b" with b taken in launcher mode.
void LoadTextDisplayMode();

// In launcher mode (key 4494 = 1) keys 291, 292 and 293 become field 2 "," field 1 when
// their field 2 is not empty.
void UseLauncherValues();

// The scan of one settings line: true with the key text and value when the line is applied.
struct SettingsLine {
  QString keyText;
  QString value;
};
bool ParseSettingsLine(const QString& line, SettingsLine& out);

}  // namespace Module3
