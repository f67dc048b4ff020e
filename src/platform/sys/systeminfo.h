#pragma once
// What the system the program runs on says of itself, for the lines of the error report
// file that name the system.
#include <QString>

namespace platform::sys {

struct SystemVersion {
  QString name;            // the distribution and its version, as its release file names it
  QString product;         // the distribution's short name ("debian")
  QString productVersion;  // its version ("12")
  QString kernel;          // the kernel's kind ("linux")
  QString kernelVersion;   // the kernel's release
};

SystemVersion systemVersion();

}  // namespace platform::sys
