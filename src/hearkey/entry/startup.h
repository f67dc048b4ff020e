#pragma once
// What the command line of hearkey says and where the examinee comes from: nothing (a start
// without the launcher), the launch word (the registration record), a hand-off record (the
// scorer's return for the next test) or examinee fields.
#include <QString>
#include <QStringList>

namespace hearkey::entry {

// The word regdesk passes as the whole command line; compared case-sensitively.
inline const QString kLaunchWord = QStringLiteral("xogUnhqa");
// The data branch keeps seven fields; anything after the seventh is dropped.
inline constexpr int kCommandLineFields = 7;

// The longest examinee name and ID number the entry window takes. The answer report and
// the score files are named after one of them, so the bound also keeps those names short.
inline constexpr int kNameMaxLength = 40;
inline constexpr int kIdMaxLength = 40;

enum class StartKind {
  Empty,       // no command line
  LaunchWord,  // launcher mode: the registration record holds the examinee
  Handoff,     // field 0 a hand-off record, field 1 the score file of the last test
  Data,        // name, ID number, birthday (fields 3 to 6 are carried but unused)
};

struct CommandLine {
  StartKind kind = StartKind::Empty;
  QStringList fields;          // always kCommandLineFields entries
  bool resetTestNumber = false;  // the return line "record,score,123"
  bool overflow = false;         // a non-empty field after the seventh was dropped
};

// The program's arguments joined as the one command line the branches are written for.
QString commandLineOf(const QStringList& arguments);
CommandLine parseCommandLine(const QString& line);

// A birthday as the three boxes show it: year in four digits, month and day in two. Accepts
// year/month/day (also "-" or "."), or a plain number counted in days after 30 December
// 1899 ("123" is 1900/05/02). A text that is no date goes unchanged into each box.
struct BirthdayParts {
  QString year, month, day;
};
BirthdayParts birthdayParts(const QString& text);

}  // namespace hearkey::entry
