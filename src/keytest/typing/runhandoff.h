#pragma once
// The end of a run: the typed text is scored against the model lines while the progress
// window says so, and the scored run is handed to whatever shows, writes and delivers it.
#include <QString>

#include <functional>

#include "keytest/typing/typingscreen.h"

namespace keytest {

// A scored run: the run as typed and the result text the scoring wrote for it.
struct ScoredRun {
  FinishedRun run;
  QString resultText;
};

// Where a scored run goes next (result window, result files, delivery). Unset: the result
// text is shown in an information box.
inline std::function<void(frmMain&, const ScoredRun&)> runScored;

// Scores `run` and hands it to runScored; installed as the typing window's scoreRun.
void scoreAndHandOn(frmMain& window, const FinishedRun& run);

}  // namespace keytest
