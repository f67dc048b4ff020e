#pragma once
// The start button's checks, apart from the window: the examinee data and the chosen
// destinations in their fixed order, the link tests, the question file, the settlement mode
// and the input-mode check before the first run. The window reads its controls into
// StartFields, calls startChecks, writes back the values and puts the focus where the
// outcome says. Messages and the beep go through the prompt service, in the order shown.
#include <QString>
#include <QStringList>

#include <functional>

#include "keytest/results/savesteps.h"

namespace keytest {

// What the entry window holds when start is pressed.
struct StartFields {
  bool launcherMode = false;                 // xx3 = 1
  int runNumber = 1;                         // TestTime
  QString programFolder;                     // nowdir, with its trailing separator
  QString name, id, year, month, day;        // Text1, Text2, Text4, Text5, Text6
  QString minutes;                           // Text3
  bool folderTicked = false;                 // Check5
  bool hostTicked = false;                   // Check6
  bool webTicked = false;                    // Check7
  QString folder, host, webAddress;          // SetSavePath1, SetSaveServer1, SetSaveWWW
  bool randomChoice = false;                 // Option1 (else the selected file, Option2)
  QStringList questionFiles;                 // Combo1's entries
  QString selectedFile;                      // Combo1's text
  bool settlementOpen = true;                // Combo2 enabled: the first start, settling on
  int settlementIndex = 2;                   // Combo2's index: 0 average, 1 sum, 2 best
};

// The typing window's values that the start writes for the run that follows. A start that
// stops has written those of the steps it passed.
struct StartValues {
  QString YourName, YourNo, YourBirth, tstFileName, TestFile;
  int isAvgSunMax = 0;
};

// The control the focus goes to, when it can take the focus.
enum class StartFocus { Unchanged, Text1, Text2, Text3, Text4, cmdPath, cmdServer, cmdWWW };

struct StartOutcome {
  bool start = false;              // every check passed: the window hides and the run begins
  StartFocus focus = StartFocus::Unchanged;
  bool settlementClosed = false;   // Combo2 and Check3 are disabled for the rest of the program
};

// What the start needs of the program around it.
struct StartServices {
  TextSource text;                                                // UI text N or its default
  std::function<float()> random;                                  // 0 <= r < 1
  std::function<bool(int kind, const QString& address)> linkTest; // 0 receiver, 1 web host
  std::function<bool()> inputModeCheck;                           // true when passed
};

StartOutcome startChecks(const StartFields& in, StartValues& out, const StartServices& services);

}  // namespace keytest
