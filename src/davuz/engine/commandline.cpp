/*
 * Keeps the command line in a function-local static; setCommandLine overwrites it and commandLine
 * returns its current value.
 */
#include "davuz/engine/commandline.h"

namespace Davuz {
namespace {
QString& storedCommandLine() {
  static QString line;
  return line;
}
}  // namespace

void setCommandLine(const QString& line) { storedCommandLine() = line; }
QString commandLine() { return storedCommandLine(); }

}  // namespace Davuz
