#pragma once
// The user's locale as the number the key-105 rules map to a language and a window font
// (1028 Chinese-Taiwan, 2052 Chinese-PRC, 1041 Japanese, 1042 Korean; 0 for anything else),
// taken from the POSIX locale variables LC_ALL, LC_MESSAGES and LANG in that order. Read
// anew at every call.
namespace platform::sys {

int userDefaultLcid();

}  // namespace platform::sys
