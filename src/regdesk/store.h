#pragma once
// What the launcher's windows take from the launcher key store: numbered keys, UI texts with
// their built-in defaults, the locale font, the program folder, the error log and the
// identity, e-mail, floppy and folder checks. The windows reach the store only through here.
#include <QString>

#include "launcher/settings/launcherkeys.h"

namespace platform::ui {
class Font;
}

namespace regdesk {

using Key = PowerIni::Key;

namespace store {

// Reads the program settings file named after the executable (defaults first).
void loadSettings();
// An option's value as text ("" for an unset or unlisted key) and as a number (0 when empty).
QString value(Key key);
int number(Key key);
// An empty value changes nothing (the store only reads then).
void setValue(Key key, const QString& v);
// A UI text: the stored one when set, else `builtIn`.
QString text(int key, const QString& builtIn);
void setLocaleFont(platform::ui::Font& font);
// The program folder, ending in "/".
QString appPath();
QString appTitle();
// Mode 0 starts a new log with its header; mode 1 appends a line.
void writeErrorLog(const QString& line, int mode = 1);
// Field n (from 0) of `text` cut at `sep`; empty when there are fewer fields.
QString field(int n, const QString& text, const QString& sep = QStringLiteral(","));
// The birthday as the record holds it: the year without its "(...)" part; sw 1 the year,
// 2 the month, 3 the day, any other "year/month/day".
QString dateOut(const QString& year, const QString& month, const QString& day, int sw);
// "1" and the seconds after midnight in six digits.
QString sysVer(double secondsAfterMidnight);
// Each "[]" becomes a line break.
QString fillPlaceholders(const QString& text);
// Empty when the number or address passes, else the message to show.
QString checkIdNumber(const QString& id);
QString checkEmail(const QString& address);
// "A:\" or "B:\" when a floppy stands ready, else empty.
QString findFloppyDrive();
bool folderExists(const QString& path);

}  // namespace store
}  // namespace regdesk
