#pragma once
// The desktop's own volume control, for windows that offer to open a mixer.
#include <QString>

namespace platform::sys {

// The path of the desktop's mixer program (the sound server's volume control), or an empty
// text when none is installed.
QString volumeControlProgram();

}  // namespace platform::sys
