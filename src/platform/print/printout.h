#pragma once
// The printer side of Printer: the desktop's printers and the page device a document is drawn
// on. It lives in a plugin library loaded the first time a program asks about a printer or
// lays out a page, so a program that never prints never loads the print libraries. Plain
// virtuals only: the plugin needs nothing from the program but Qt itself; the drawing stays
// in the program, on the paint device the plugin hands out.
#include <QRectF>
#include <QString>

class QPaintDevice;

namespace platform::print {

class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // What a painter draws the document on.
  virtual QPaintDevice* paintDevice() = 0;
  // Dots per inch of the page.
  virtual int resolution() const = 0;
  // The printable area in the device's pixels.
  virtual QRectF pageRect() const = 0;
  virtual bool newPage() = 0;
  virtual void abort() = 0;
  virtual QString printerName() const = 0;
};

// The plugin's entry points:
//   extern "C" void hk_default_printer_name(QString* name)   (empty: none set up)
//   extern "C" PrintDevice* hk_create_print_device(const QString* pdfFile, const QString* printer)
// A device for `pdfFile` when it is not null, else for the printer named `printer`.
using DefaultPrinterName = void (*)(QString* name);
using CreatePrintDevice = PrintDevice* (*)(const QString* pdfFile, const QString* printer);
inline constexpr char kDefaultPrinterEntry[] = "hk_default_printer_name";
inline constexpr char kPrintDeviceEntry[] = "hk_create_print_device";

// The plugin beside the program, loaded on first use and never unloaded. Both return
// nothing (an empty name, a null device) when the plugin is missing or unusable; `why` then
// says so, naming the file.
QString defaultPrinterName(QString* why = nullptr);
PrintDevice* createPrintDevice(const QString* pdfFile, const QString* printer, QString* why);

// Tests: load the plugin from `file` instead (empty: the one beside the program again).
void setPrintOutFileForTesting(const QString& file);

}  // namespace platform::print
