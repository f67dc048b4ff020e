#pragma once
// The scorer's own settings gathered for one run: the comparison's mark symbols, penalty
// and empty-line errors, the listing's lead texts, and the result-file switches. The
// option accessors themselves (error-rate cap and limit, test title, retest offer,
// practice button) live with the other module options in shared/settings.
#include <QString>

#include "davuz/engine/scoringengine.h"

namespace Module7 {

// Keys 300, 301, 303 and UI texts 13951..13954, 13956..13959, as the settings stand now.
ScoringOptions CurrentScoringOptions();

// Key 7999 = 1: the answer report, the score record, the error lines and the Sco file are
// written.
bool ResultFilesOn();
// Key 149 = 1: work files of the program folder go while further tests remain.
bool CleanUpWhileTestsRemain();

}  // namespace Module7
