#pragma once
// The launcher store's locale font, for the windows of regdesk and keytest: the character
// set and face that suit the user's locale, or the default set without a face when key 105
// is 9 (then key 105 stays 9); otherwise the locale's language number goes into key 105.
// Key 106 of two or more characters replaces the face.
#include "platform/ui/font.h"

namespace PowerIni {

void SetLocaleFont(platform::ui::Font& font);

}  // namespace PowerIni
