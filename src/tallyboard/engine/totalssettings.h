#pragma once
// Settings of the totals program. It reads the listening-test family's settings file with
// its own line rules (the last "=" outside brackets holds); the options its own routines
// use are module variables behind SettingByNumber, every other key and every UI text lives
// in the one numbered-key store, given the totals program's key lists.
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

#include "shared/settings/systemini.h"

namespace tallyboard {

// The key lists of the totals program's store.
const SystemIni::KeyTables& TotalsKeyTables();

namespace Module2 {

enum class InitResult {
  Ready,           // defaults set and the settings file applied
  NoSettingsFile,  // the warning box was shown; the defaults stay and the program goes on
};

// Defaults, the store's key lists, then "hearkey.Ixi" (each line decoded) or "hearkey.Ini"
// from the program folder. Runs once at start, before any window reads a setting.
InitResult InitSettings();

// One settings line as the totals program reads it: a key number and a value, or nothing
// when the line sets no key.
struct TotalsLine {
  std::int16_t key = 0;
  QString value;
};
std::optional<TotalsLine> ParseTotalsLine(const QString& line);
// Applies a line as read: unlike SettingByNumber, an empty value given here stores the
// empty text for 997 and 998.
void ApplyTotalsLine(const TotalsLine& line);

// Stores a non-empty value by the key's rule (the table in totalssettings.cpp) and returns
// the key's variable: QString for 202, 294, 880, 915, 916, 918, 997, 998; float for 301,
// 302; qint16 for 701, 800, 881, 882; uchar for 801, 802, 804, 932. Any other key is handed
// to SystemIni::AutoSetTing and the result is qint16 0 (992, 994-996 too). Program logic
// names the key; the settings lines come by number.
QVariant SettingByNumber(std::int16_t key, const QString& value = {});
QVariant SettingByNumber(SystemIni::Key key, const QString& value = {});

// Key 997, the window captions' program title; key 998, the credit text after it.
QString GetAppTitle();
QString GetTitleCredit();

// Every module variable back to its program-start value (0 / empty). Tests.
void ResetSettings();

}  // namespace Module2
}  // namespace tallyboard
