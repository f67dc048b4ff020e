#include "shared/settings/savetargets.h"

#include <limits>

#include "platform/text/number.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module3 {

int SaveTargetMode(const QString& value) {
  const double mode = platform::text::roundHalfEven(platform::text::numberOfText(GetField(0, value, QStringLiteral(","))));
  // A settings file can hold any number; beyond int it is no mode, and stays none.
  if (mode >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (mode <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(mode);
}

int SaveTargetMode(SystemIni::Key key) { return SaveTargetMode(SystemIni::text(key)); }

bool SaveTargetChosen(int mode) { return mode == 1 || mode == 3 || mode == 5; }

bool UploadChosen(int mode) { return SaveTargetChosen(mode) || mode == 11 || mode == 13 || mode == 15; }

}  // namespace Module3
