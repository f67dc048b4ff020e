/*
 * Finds the mixer program on the search path; empty when absent.
 */
#include "platform/sys/volumecontrol.h"

#include <QStandardPaths>

namespace platform::sys {

QString volumeControlProgram() { return QStandardPaths::findExecutable(QStringLiteral("pavucontrol")); }

}  // namespace platform::sys
