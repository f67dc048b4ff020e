// The plugin behind PrintDevice: Qt's printer, to a printer of the desktop or to a PDF file.
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/print/printout.h"

namespace {

// Wraps one QPrinter that targets either a PDF file or a named printer; Printer draws on it
// through paintDevice.
class QtPrintDevice final : public platform::print::PrintDevice {
 public:
  // When both pointers are null, no output format or printer name is set, and the QPrinter keeps
  // its own defaults.
  QtPrintDevice(const QString* pdfFile, const QString* printer) : printer_(QPrinter::HighResolution) {
    if (pdfFile) {
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setOutputFileName(*pdfFile);
    } else if (printer) {
      printer_.setPrinterName(*printer);
    }
  }
  QPaintDevice* paintDevice() override { return &printer_; }
  int resolution() const override { return printer_.resolution(); }
  // Given in device pixels, which Printer converts to twips with resolution().
  QRectF pageRect() const override { return printer_.pageRect(QPrinter::DevicePixel); }
  bool newPage() override { return printer_.newPage(); }
  void abort() override { printer_.abort(); }
  QString printerName() const override { return printer_.printerName(); }

 private:
  QPrinter printer_;
};

}  // namespace

extern "C" Q_DECL_EXPORT void hk_default_printer_name(QString* name) {
  *name = QPrinterInfo::defaultPrinter().printerName();
}

extern "C" Q_DECL_EXPORT platform::print::PrintDevice* hk_create_print_device(const QString* pdfFile,
                                                                              const QString* printer) {
  // The caller owns the new device; Printer keeps it in a unique_ptr.
  return new QtPrintDevice(pdfFile, printer);
}
