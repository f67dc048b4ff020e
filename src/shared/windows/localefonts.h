#pragma once
// Fonts that suit the user's locale: character set and face for Traditional Chinese,
// Simplified Chinese, Japanese and Korean desktops. The locale found is kept in key 105
// (0 Traditional Chinese, 1 Simplified Chinese, 5 Japanese, 4 Korean, 2 other); a 9 put
// there by the settings file fixes the default character set with no face. Keys 106 and
// 107 (two or more characters) replace the face of window fonts and of typing lines.
#include "platform/ui/font.h"

namespace SystemIni {

// For the fonts of windows and their controls.
void SetLocaleFont(platform::ui::Font& font);
// For the typing lines of the test window.
void SetTypingFont(platform::ui::Font& font);

}  // namespace SystemIni
