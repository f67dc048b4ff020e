/*
 * Passes the store's score file and Sco file paths to the shared copy to a removable disk.
 */
#include "tallyboard/engine/removablecopy.h"

#include "shared/scorefile/printing.h"
#include "tallyboard/engine/recordstore.h"

namespace tallyboard::Module1 {

int CopyToRemovableDisk() { return Module7::CopyFilesToRemovable({OptDavuzName(), OptScoName()}); }

}  // namespace tallyboard::Module1
