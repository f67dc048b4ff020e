#include "platform/print/printout.h"

#include "platform/sys/pluginlibrary.h"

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

const Plugin& plugin() {
  static Plugin p;
  const QString wanted = platform::sys::pluginFile(HK_PRINTOUT_FILE, overrideFile());
  if (p.file == wanted) return p;
  const auto lib = platform::sys::loadPluginLibrary(wanted, QStringLiteral("print"),
                                                    {kDefaultPrinterEntry, kPrintDeviceEntry});
  p = Plugin();
  p.file = wanted;
  p.failure = lib.failure;
  if (lib.entries.size() == 2) {
    p.defaultPrinter = reinterpret_cast<DefaultPrinterName>(lib.entries[0]);
    p.create = reinterpret_cast<CreatePrintDevice>(lib.entries[1]);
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
