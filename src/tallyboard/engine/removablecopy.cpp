#include "tallyboard/engine/removablecopy.h"

#include "davuz/engine/printing.h"
#include "tallyboard/engine/recordstore.h"

namespace tallyboard::Module1 {

int CopyToRemovableDisk() { return Module7::CopyFilesToRemovable({OptDavuzName(), OptScoName()}); }

}  // namespace tallyboard::Module1
