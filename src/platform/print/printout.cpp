#include "platform/print/printout.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace platform::print {
namespace {

struct Plugin {
  QString file;  // empty until the first load
  DefaultPrinterName defaultPrinter = nullptr;
  CreatePrintDevice create = nullptr;
  QString failure;
};

QString& overrideFile() {
  static QString file;
  return file;
}

// Loaded once per file and never unloaded: a device made by it may outlive any owner.
const Plugin& plugin() {
  static Plugin p;
  const QString wanted = overrideFile().isEmpty()
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/" HK_PRINTOUT_FILE)
                             : overrideFile();
  if (p.file == wanted) return p;
  p = Plugin();
  p.file = wanted;
  QLibrary lib(wanted);
  if (!lib.load()) {
    p.failure = QFileInfo::exists(wanted)
                    ? QStringLiteral("The print library %1 could not be loaded (%2)").arg(wanted, lib.errorString())
                    : QStringLiteral("The print library %1 is missing").arg(wanted);
    return p;
  }
  p.defaultPrinter = reinterpret_cast<DefaultPrinterName>(lib.resolve(kDefaultPrinterEntry));
  p.create = reinterpret_cast<CreatePrintDevice>(lib.resolve(kPrintDeviceEntry));
  if (!p.defaultPrinter || !p.create) {
    p.defaultPrinter = nullptr;
    p.create = nullptr;
    p.failure = QStringLiteral("The print library %1 is not usable: %2").arg(wanted, lib.errorString());
  }
  return p;
}

}  // namespace

QString defaultPrinterName(QString* why) {
  const Plugin& p = plugin();
  QString name;
  if (p.defaultPrinter) p.defaultPrinter(&name);
  else if (why) *why = p.failure;
  return name;
}

PrintDevice* createPrintDevice(const QString* pdfFile, const QString* printer, QString* why) {
  const Plugin& p = plugin();
  PrintDevice* made = p.create ? p.create(pdfFile, printer) : nullptr;
  if (!made && why)
    *why = p.failure.isEmpty() ? QStringLiteral("The print library %1 failed").arg(p.file) : p.failure;
  return made;
}

void setPrintOutFileForTesting(const QString& file) { overrideFile() = file; }

}  // namespace platform::print
