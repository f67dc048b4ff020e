/*
 * Forwards the two printer questions to the print plugin, through one PluginLibrary that is
 * created on first use and kept for the whole run. Entries are fetched by their index in the
 * registered list: 0 for the default printer name and 1 for the device factory.
 */
#include "platform/print/printout.h"

#include "platform/sys/pluginlibrary.h"

namespace platform::print {
namespace {

platform::sys::PluginLibrary& plugin() {
  static platform::sys::PluginLibrary p(HK_PRINTOUT_FILE, QStringLiteral("print"),
                                        {kDefaultPrinterEntry, kPrintDeviceEntry});
  return p;
}

}  // namespace

QString defaultPrinterName(QString* why) {
  QString name;
  if (const auto ask = plugin().entry<DefaultPrinterName>(0)) ask(&name);
  else if (why) *why = plugin().failure();
  return name;
}

PrintDevice* createPrintDevice(const QString* pdfFile, const QString* printer, QString* why) {
  const auto create = plugin().entry<CreatePrintDevice>(1);
  PrintDevice* made = create ? create(pdfFile, printer) : nullptr;
  // why is filled only when no device came back; the text comes from the library's failure report.
  if (!made && why) *why = plugin().failure();
  return made;
}

void setPrintOutFileForTesting(const QString& file) { plugin().setFileForTesting(file); }

}  // namespace platform::print
