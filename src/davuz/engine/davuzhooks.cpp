/*
 * Holds the one Hooks object and the stored command line, each a function-local static shared by
 * every caller.
 */
#include "davuz/engine/davuzhooks.h"

namespace Davuz {
namespace {
QString& storedCommandLine() {
  static QString line;
  return line;
}
}  // namespace

Hooks& hooks() {
  static Hooks h;
  return h;
}

void setCommandLine(const QString& line) { storedCommandLine() = line; }
QString commandLine() { return storedCommandLine(); }

}  // namespace Davuz
