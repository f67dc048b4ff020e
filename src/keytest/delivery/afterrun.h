#pragma once
// What follows a scored run: the result window with its deliveries, then the result and
// record files with their copies, then the printout. Also the link tests of the entry
// window's start.
#include <QString>

#include "keytest/results/runrecord.h"
#include "keytest/typing/runhandoff.h"

namespace keytest {

// Shows the scored run in the result window over `m`; once it is confirmed, writes the
// run's files and prints it.
void showScoredRun(frmMain& m, const ScoredRun& scored);

// The link test before a run: kind 0 the score receiver (its greeting), 1 the web score
// host (its link-test page); true when the peer answered.
bool linkTest(int kind, const QString& address);

// The score receiver's port (tests and the test drive use a free one).
int receiverPort();
void setReceiverPort(int port);

// The run's values as records carry them.
RunValues runValues(const ScoredRun& scored, const QString& answerMinutes);

// Writes the run's result and record files and the ticked copies.
void SaveResult(const ScoredRun& scored);
// Prints `text` when the entry window asks for printing, in the typing box's font at 10
// points; without a printer the pages go to `pdfPath`. A printer that fails is told only
// for the general printer error; any other failure just ends the printout.
void prnFile(const QString& text, const QString& pdfPath);

}  // namespace keytest
