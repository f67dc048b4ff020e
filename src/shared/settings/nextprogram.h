#pragma once
// The next program after a scored test, for every program that hands on: the test program
// for the next test (the return command line), or the totals program (the totals command
// line). The one argument is the comma-joined text the receiving program reads.
#include <QString>
#include <QStringList>

namespace Module2 {

struct NextProgramCommand {
  QString program;       // a path in the settings' form (backslashes, no ".EXE")
  QStringList arguments; // exactly one element
};

// Kinds 1 and 2 return to `Module3::OptReturnProgram` with "record,scoreFile" (kind 2 adds
// ",123", which resets the test number); any other kind starts "tallyboard" of the program
// folder with "record,returnProgram".
NextProgramCommand NextProgramCommandLine(int kind, const QString& recordPath, const QString& davuzName);

// Starts the program of NextProgramCommandLine with an argument list, after a log line.
// Nothing happens, silently, when its file is missing; false when nothing was started.
bool StartNextProgram(int kind, const QString& recordPath, const QString& davuzName);

}  // namespace Module2
