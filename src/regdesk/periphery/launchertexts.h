#pragma once
// The launcher's texts, options and folders as this library's windows and services read them.
#include <QString>

namespace Periphery {

// A UI text by number, with its built-in wording.
QString text(int key, const char* defaultText);
// An option as text (empty when unset).
QString option(int key);
// The program folder with one trailing "/".
QString appPath();
// The program's title for message boxes.
QString appTitle();

// Keys of the settings file that this library reads beyond the window texts.
namespace Keys {
inline constexpr int NewsPage = 974;
inline constexpr int HelpPage = 976;
inline constexpr int MailHost = 981;        // "host" or "host:port"
inline constexpr int MailToName = 982;
inline constexpr int MailToAddress = 983;
inline constexpr int StationOn = 984;       // 1 lets the control station listen
inline constexpr int StationHeadquarters = 985;
}  // namespace Keys

// Their defaults, the same as the settings file ships.
inline constexpr const char* kDefaultMailHost = "mail.example.com";
inline constexpr const char* kDefaultMailToName = "Registration Desk";
inline constexpr const char* kDefaultMailToAddress = "registration@example.com";
inline constexpr const char* kDefaultHelpPage = "http://www.example.com/note/Qabrul__/readme.htm";

}  // namespace Periphery
