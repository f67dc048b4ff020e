#pragma once
// Choosing the question file: a random pick among the question files, a named file on the
// question CD, the file the registration record assigns to a test; and what the entry
// window shows of the three score destinations.
#include <QString>

#include <cstdint>

namespace Module2 {

// A question file at random: from the question CD, else the question folder (key 210),
// else the program folder; the program folder alone when none is found.
QString PickRandomQuestion();
// One of the first 201 files matching `pattern` (a path with wildcards), chosen at random,
// trimmed; "" when none.
QString PickRandomFile(const QString& pattern);
// The question CD path followed by `name` when that file exists, else "".
QString FindQuestionFile(const QString& name);

// The random choice is seeded at program start; tests fix the seed.
void SeedQuestionChoice(std::uint32_t seed);

}  // namespace Module2

namespace hearkey::entry {

// The question file of test `testNumber` in the registration record's "Subject" list:
// the name must be a plain name; it is looked for in the program folder (any letter
// case), then on the question CD.
struct SubjectChoice {
  QString name;     // field testNumber - 1 of the list, in upper case; "" when none
  QString path;     // the file found; "" when refused or not found
  bool refused = false;  // a name that is not a plain name
};
SubjectChoice subjectQuestion(const QString& subjectList, int testNumber);

// How the three score destinations are shown, from keys 291, 292 and 293.
struct ControlState {
  bool enabled = true;
  bool visible = true;
};
struct SaveTargetDisplay {
  // Removable disk: Option3/Option4 and Frame2.
  ControlState diskOptions, diskFrame;
  bool diskChosen = false;
  // Remote folder: Check1 and Command7.
  ControlState folder;
  bool folderChosen = false;
  QString folderPath;  // field 1 of key 292 (stored only when not empty)
  // Score receiver: Check2 and Command8, and Frame4.
  ControlState host, hostFrame;
  bool hostChosen = false;
  QString hostName;  // field 1 of key 293
  bool launcherMode = false;  // modes 10 to 15
};
SaveTargetDisplay saveTargetDisplay(const QString& key291, const QString& key292, const QString& key293);

}  // namespace hearkey::entry
