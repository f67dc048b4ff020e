/*
 * Gathers the engine's values from the settings store: the scoring options with their listing
 * texts, hooks that send pass lines to the error log and run-log lines to a caller's function, and
 * the delivery-folder and host setters that a record's header is replayed into. Nothing is kept
 * between calls.
 */
#include "davuz/engine/scoringsettings.h"

#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"

namespace Module7 {

ScoringOptions optionsFromSettings() {
  ScoringOptions o;
  o.markSymbols = Module3::GetMarkSymbols();
  o.errorPenalty = Module3::GetErrorPenalty();
  o.emptyLineErrors = Module3::GetEmptyLineErrors();
  o.texts.lineLead = SystemIni::text(13951);
  o.texts.lineSeparator = SystemIni::text(13952);
  o.texts.keyMarkLead = SystemIni::text(13953);
  o.texts.typedMarkLead = SystemIni::text(13954);
  o.texts.missingLine = SystemIni::text(13956);
  o.texts.correctLead = SystemIni::text(13957);
  o.texts.errorLead = SystemIni::text(13958);
  o.texts.netLead = SystemIni::text(13959);
  return o;
}

EngineHooks settingsHooks(std::function<void(const QString&)> runLog) {
  EngineHooks h;
  h.errorLog = [](const QString& line) { Module3::WriteErrorLog(line); };
  h.runLog = std::move(runLog);
  return h;
}

DestinationOptions destinationOptions() {
  return {[](const QString& folder) { Module3::OptRemoteFolder(folder); },
          [](const QString& host) { Module3::OptServerHost(host); }};
}

void applyHeaderSettings(const HandoffHeader& header) {
  ApplyDestinationLines(header, destinationOptions());
  // The test-number option changes only when the record carries TESTNUMB; otherwise it keeps its
  // earlier value.
  if (header.testNumber) Module3::OptTestNumber(*header.testNumber);
}

}  // namespace Module7
