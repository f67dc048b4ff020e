#pragma once
// What follows a scored run: the result window with its deliveries, then the result and
// record files with their copies, then the printout. Also the entry window's destination
// dialog and link tests.
#include <QString>

#include <functional>

#include "keytest/results/runrecord.h"
#include "keytest/typing/runhandoff.h"

namespace keytest {

// Installs the above as the hooks of the typing and entry windows.
void installAfterRun();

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

// Called with each scored run once its files are written (the settlement keeps its totals).
inline std::function<void(const ScoredRun&)> runSaved;

}  // namespace keytest
