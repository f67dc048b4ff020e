#include "davuz/engine/scoreroptions.h"

#include "shared/settings/systemini.h"

namespace Module7 {

// A value held as the number 1 or as the text "1" counts as 1 alike.
bool ResultFilesOn() { return SystemIni::AutoSetTing(SystemIni::Key::ResultFiles).toNumber() == 1; }
bool CleanUpWhileTestsRemain() { return SystemIni::AutoSetTing(SystemIni::Key::CleanUpWorkFiles).toNumber() == 1; }

}  // namespace Module7
