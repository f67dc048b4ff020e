#pragma once
// The engine's link to the settings store, the error report file and the record files:
// everything the pure engine takes as values is fetched here.
#include <QString>
#include <QStringList>

#include "davuz/engine/scoringengine.h"
#include "shared/scorefile/handoffrecord.h"

namespace Module7 {

// Mark symbols, penalty, empty-line errors (keys 300, 301, 303) and the listing's lead texts
// (UI texts 13951..13959), read afresh.
ScoringOptions optionsFromSettings();

// Pass and computation lines go to the error report file; `runLog` receives run-log lines.
EngineHooks settingsHooks(std::function<void(const QString&)> runLog = {});

// The scorer's delivery folder and score-receiver host options.
DestinationOptions destinationOptions();
// Replays the record's PATHFILE, NET_WORK and SYST_ATT lines into keys 291..293 and the
// delivery options, and passes TESTNUMB to the test-number option.
void applyHeaderSettings(const HandoffHeader& header);

}  // namespace Module7
