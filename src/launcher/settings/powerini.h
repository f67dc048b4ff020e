#pragma once
// The launcher's numbered-key store: every option and UI text of regdesk (and, with its own
// key lists, of keytest) under a 16-bit key, filled by the built-in defaults and then by the
// program settings file (<program>.Ixi line-encoded, else <program>.Ini; code page 950).
//
// The store differs from the test programs' store in its key lists and in the language
// shift: keys 15000-29999 of the settings file land in the UI texts 10000-14999 when the
// language number (key 105) names their block. One process uses one build of the store.
#include <QString>

#include <cstdint>

#include "launcher/settings/launcherkeys.h"
#include "shared/settings/keytable.h"

namespace PowerIni {

using Value = SystemIni::Value;

// Which program's key lists, defaults and loader rules the store follows.
enum class Build {
  Registration,  // regdesk, regdesk2, regdesk3 (the default)
  KeyTest,       // keytest
};
// Chooses the build and empties every slot (program start; tests).
void UseBuild(Build build);
Build CurrentBuild();
// Every slot back to 0 / the empty text, same build.
void ResetStore();

// Reads (empty `value`) or stores and then reads a key. The result is the slot in its list's
// type; Empty for a key on no list, for 9999, for a text key outside the text list, and for
// a value its key's type cannot hold (that store is logged as "AutoSetTing>key value" and
// the slot keeps its value). An empty value never clears a key.
Value AutoSetTing(std::int16_t key, const QString& value = {});
// The key as text, or `defaultText` when that text is empty (a number gives its digits).
QString GetText(std::int16_t key, const QString& defaultText = {});
// GetText for the windows, which hold their text keys as int.
QString text(int key, const QString& defaultText);
// Shorthand for an option read as a whole number (Empty 0).
inline int Number(std::int16_t key) { return AutoSetTing(key).toInt(); }
// The same for a named option key.
inline Value AutoSetTing(Key key, const QString& value = {}) { return AutoSetTing(keyNumber(key), value); }
inline QString GetText(Key key, const QString& defaultText = {}) { return GetText(keyNumber(key), defaultText); }
inline int Number(Key key) { return AutoSetTing(key).toInt(); }
// The program title (key 997, read without language shift); empty while unset and always
// in keytest, whose lists hold no title key.
QString AppTitle();

// The built-in defaults of the current build.
void SetDefaultSettings();

// Mode 0: defaults, program name, folder and TMP folder, then the program settings file.
// regdesk's loader traps run-time errors: a box per error (title AppTitle), the failed step
// run again, and the third error ends the load where it stands (a key number outside the
// 16-bit range is such an error: "Err Number: 6" three times, the rest of the file unread).
// keytest's loader traps nothing: an unreadable file or a line whose key number does not fit
// is logged and skipped, and the load goes on. Other modes find no file (nothing passes them).
void LoadSettingsFile(std::int16_t mode = 0);

// The printable 6-bit line codec of settings files.
QString DecodeSettingsLine(const QString& line);
QString EncodeSettingsLine(const QString& line);

// Rewrites (or appends) the key's line in the settings file that was read (key 442), in that
// file's kind, through a temporary file and a rename. No file read: nothing happens.
// False when the file could not be written (it is then left as it was).
bool WriteSetting(std::int16_t key, const QString& value);

}  // namespace PowerIni
