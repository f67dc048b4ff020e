#pragma once
// The launcher's texts, options and folders as this library's windows and services read them.
#include <QString>

#include "launcher/settings/launcherkeys.h"

namespace Periphery {

using Key = PowerIni::Key;

// A UI text by number, with its built-in wording.
QString text(int key, const char* defaultText);
// An option as text, or `defaultValue` when it is unset or empty.
QString option(Key key, const char* defaultValue = "");
// The program folder with one trailing "/".
QString appPath();
// The program's title for message boxes.
QString appTitle();

// Defaults of the options this library reads, the same as the settings file ships.
inline constexpr const char* kDefaultMailHost = "mail.example.com";
inline constexpr const char* kDefaultMailToName = "Registration Desk";
inline constexpr const char* kDefaultMailToAddress = "registration@example.com";
inline constexpr const char* kDefaultHelpPage = "http://www.example.com/note/Qabrul__/readme.htm";

}  // namespace Periphery
