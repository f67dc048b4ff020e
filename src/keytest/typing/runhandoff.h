#pragma once
// The end of a run: the typed text is scored against the model lines while the progress
// window says so, and the scored run is handed to whatever shows, writes and delivers it.
#include <QString>

#include <functional>

#include "keytest/scoring/scoringrun.h"
#include "keytest/scoring/scoringsettings.h"
#include "keytest/typing/typingscreen.h"

namespace keytest {

// A scored run: the run as typed, the scoring's figures and line reports, and the result
// text (the header lines and the line reports, each ended by CR LF).
struct ScoredRun {
  FinishedRun run;
  KeyScoring::RunResult result;
  KeyScoring::ResultFields fields;
  QString resultText;
};

// The scoring's options and texts, read from the program's key store.
class StoreScoringSettings : public KeyScoring::ScoringSettings {
 public:
  int option(Option key) const override;
  QString storedText(int key) const override;
};

// Where a scored run goes next (result window, result files, delivery). Unset: the result
// text is shown in an information box.
inline std::function<void(frmMain&, const ScoredRun&)> runScored;

// Scores `run` and hands it to runScored; installed as the typing window's scoreRun.
void scoreAndHandOn(frmMain& window, const FinishedRun& run);

}  // namespace keytest
