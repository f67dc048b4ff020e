#pragma once
// The scan of one line of a program settings file: key text "," label "=" value.
//
// The programs of the suite read their settings files with slightly different rules; each
// names its rules as a SettingsLineDialect instead of keeping a reader of its own.
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform::text {

struct SettingsLineDialect {
  // What ";" does: end the line anywhere (the text before it is scanned), or, only while
  // no "," has been seen, make the whole line a comment (later it is a plain character).
  enum class Semicolon { EndsLine, CommentBeforeKey } semicolon = Semicolon::EndsLine;
  // "[" and "]" are dropped and toggle a state in which "," and "=" are plain characters.
  bool brackets = true;
  // Which "," outside brackets ends the key text: only the first; any while the key text is
  // still empty (",x,3" has the key text "x"); or every one, also after the "=" (the line
  // then sets nothing).
  enum class Comma { First, WhileKeyEmpty, Every } comma = Comma::First;
  // Every "=" outside brackets starts the value again (the value is the text after the
  // last one, with or without a "," before it), instead of only the first after the key.
  bool everyEquals = false;
  // When the line is a setting: only when a "=" was seen, or whenever the collected text
  // is not empty (a line without "=" then sets its label, one without "," its whole text
  // under the empty key text, and a line ending in "=" sets nothing).
  enum class Applies { AfterEquals, WhenTextNotEmpty } applies = Applies::AfterEquals;
};

// The listening-test family's reader: first "," and first "=" after it, brackets, ";" ends.
inline constexpr SettingsLineDialect kListeningDialect{};
// The totals program's reader of the same file: the last "=" outside brackets holds.
inline constexpr SettingsLineDialect kTotalsDialect{SettingsLineDialect::Semicolon::EndsLine, true,
                                                    SettingsLineDialect::Comma::Every, true,
                                                    SettingsLineDialect::Applies::AfterEquals};
// The launcher store's reader (regdesk and keytest): no brackets, ";" only a comment mark
// before the key, the collected text is set whenever it is not empty.
inline constexpr SettingsLineDialect kLauncherDialect{SettingsLineDialect::Semicolon::CommentBeforeKey, false,
                                                      SettingsLineDialect::Comma::WhileKeyEmpty, false,
                                                      SettingsLineDialect::Applies::WhenTextNotEmpty};

struct SettingsLine {
  QString keyText;  // empty when the line has no ","
  QString value;
};

// The setting a line makes, or nothing when the line sets no key.
std::optional<SettingsLine> scanSettingsLine(const QString& line, const SettingsLineDialect& dialect);

// The lines of a settings file's bytes: a line ends at CR or CR LF; a lone LF stays inside
// the line. A last line without CR still counts.
QList<QByteArray> settingsFileLines(const QByteArray& data);

}  // namespace platform::text
