/*
 * Copies QSysInfo's descriptions of the distribution and the kernel into one SystemVersion, in
 * field order.
 */
#include "platform/sys/systeminfo.h"

#include <QSysInfo>

namespace platform::sys {

SystemVersion systemVersion() {
  return {QSysInfo::prettyProductName(), QSysInfo::productType(), QSysInfo::productVersion(),
          QSysInfo::kernelType(), QSysInfo::kernelVersion()};
}

}  // namespace platform::sys
