#include "davuz/engine/scoreroptions.h"

#include "shared/settings/module3_options.h"
#include "shared/settings/systemini.h"

namespace Module7 {

ScoringOptions CurrentScoringOptions() {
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

// A value held as the number 1 or as the text "1" counts as 1 alike.
bool ResultFilesOn() { return SystemIni::AutoSetTing(7999).toNumber() == 1; }
bool CleanUpWhileTestsRemain() { return SystemIni::AutoSetTing(149).toNumber() == 1; }

}  // namespace Module7
