#pragma once
// The end of an examinee's session: the entry window's exit button settles the scored runs,
// shows them on the total-score screen, prints and writes the settlement files with their
// copies, remembers the destinations and ends the program with the closing dialog.
#include <QString>

#include "keytest/results/settlement.h"
#include "keytest/scoring/scoringrun.h"

namespace keytest {

// The run totals the scoring keeps, as the settlement takes them.
RunTotals settlementTotals(const KeyScoring::RunTotals& scoring);

// The exit handler: returns when the examinee stays (No, or Cancel on a disk box), else
// ends the program. What was settled stays settled for a later press.
void exitTest();

// The settlement of this session (tests look at it; a new session starts unsettled).
Settlement& sessionSettlement();
void resetSession();

}  // namespace keytest
