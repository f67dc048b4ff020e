/*
 * Lays out and draws printed documents. A Device is built lazily by layoutDevice; it holds the
 * plugin's print device and a QPainter, and it serves both measuring (scaleWidth, textWidth,
 * textHeight) and drawing. print, printImage and newPage call begin first, so the first output
 * opens the document. begin drops any device made only for measuring and builds a fresh one for
 * the current destination. Positions stay in twips and are converted at the device's resolution.
 * endDoc or killDoc close the document and reset the position and page.
 */
#include "platform/print/printer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>

#include "platform/print/printout.h"

namespace platform::print {
namespace {
// Read on each printsToPdf call, so a change affects the next device that is built, not one
// already open.
bool allowSystemPrinter = true;
constexpr double kTwipsPerInch = 1440;
constexpr double kTwipsPerPixel = 15;  // a window's pixels as the form layer counts them

// Builds a failed result; a default-built PrintResult means success, which is why the success
// paths return {}.
PrintResult failure(int number, const QString& message) { return PrintResult{false, number, message}; }
}  // namespace

void setSystemPrinterAllowed(bool allowed) { allowSystemPrinter = allowed; }
bool systemPrinterAllowed() { return allowSystemPrinter; }

struct Printer::Device {
  std::unique_ptr<PrintDevice> printer;  // null when the print library is missing
  QPainter painter;  // declared after the printer, so it lets go of it first
  bool toPdf = false;
  // Set only after the painter has started on the device; a Device made just for measuring leaves
  // it false, so documentOpen stays false.
  bool open = false;
  QString failure;  // why there is no printer

  // At 600 dpi, 1440 twips become 600 device pixels, so one twip is 600 / 1440 ≈ 0.417 pixels;
  // toTwips is the inverse.
  double toDevice(double twips) const { return twips * printer->resolution() / kTwipsPerInch; }
  double toTwips(double px) const { return px * kTwipsPerInch / printer->resolution(); }
};

Printer::Printer() : fontName_(QGuiApplication::font().family()) {}

// Sends the unfinished document; endDoc's result is dropped because a destructor cannot report it.
Printer::~Printer() {
  if (documentOpen()) endDoc();
}

// Also true when the plugin is missing, since defaultPrinterName then returns an empty name.
bool Printer::printsToPdf() const { return !allowSystemPrinter || defaultPrinterName().isEmpty(); }

QString Printer::destinationName() const { return printsToPdf() ? pdfFallback_ : defaultPrinterName(); }

void Printer::setFontSize(double points) {
  // Zero or negative sizes are ignored, and the previous size stays.
  if (points > 0) fontSize_ = points;
}

bool Printer::documentOpen() const { return device_ && device_->open; }

// Kept until begin, endDoc or killDoc resets it, so measuring before a document uses a device for
// the same destination. A failed creation still leaves a Device, with a null printer and the
// reason in failure; the measuring calls then return 0.
Printer::Device& Printer::layoutDevice() {
  if (!device_) {
    device_ = std::make_unique<Device>();
    device_->toPdf = printsToPdf();
    const QString printer = device_->toPdf ? QString() : defaultPrinterName();
    // Exactly one of the two pointers is non-null: the PDF path when printing to PDF, otherwise
    // the printer name.
    device_->printer.reset(
        createPrintDevice(device_->toPdf ? &pdfFallback_ : nullptr, device_->toPdf ? nullptr : &printer, &device_->failure));
  }
  return *device_;
}

PrintResult Printer::begin() {
  // A no-op while a document is open, which lets every drawing method call it first.
  if (documentOpen()) return {};
  // Checked before any device is built, so this case reports PrinterErrorNoPrinter rather than a
  // plugin failure.
  if (printsToPdf() && pdfFallback_.isEmpty()) {
    return failure(PrinterErrorNoPrinter, QStringLiteral("No printer is set up and no PDF file was named."));
  }
  device_.reset();  // the destination may have changed since the page was measured
  Device& d = layoutDevice();
  if (!d.printer) {
    const QString why = d.failure;
    // Dropped so that the next call asks the plugin again instead of keeping the failed device.
    device_.reset();
    return failure(PrinterErrorGeneral, why);
  }
  if (!d.painter.begin(d.printer->paintDevice())) {
    const QString where = d.toPdf ? QStringLiteral("the PDF file \"%1\"").arg(pdfFallback_)
                                  : QStringLiteral("the printer \"%1\"").arg(d.printer->printerName());
    device_.reset();
    return failure(PrinterErrorGeneral, QStringLiteral("Printing to %1 could not start.").arg(where));
  }
  d.open = true;
  // Cleared only when a new document opens, so documentLines still shows the last document after
  // endDoc.
  lines_.clear();
  page_ = 1;
  return {};
}

double Printer::scaleWidth() {
  Device& d = layoutDevice();
  // For example, 8 inches of printable width at 600 dpi is 4800 pixels, which gives 11520 twips.
  return d.printer ? d.toTwips(d.printer->pageRect().width()) : 0;
}

double Printer::scaleHeight() {
  Device& d = layoutDevice();
  return d.printer ? d.toTwips(d.printer->pageRect().height()) : 0;
}

namespace {
// Built again on each call from the current name, size and bold setting, so a change between calls
// applies to the next measure or print.
QFont fontOf(const QString& name, double size, bool bold) {
  QFont f(name);
  f.setPointSizeF(size);
  f.setBold(bold);
  return f;
}
}  // namespace

double Printer::textWidth(const QString& text) {
  Device& d = layoutDevice();
  if (!d.printer) return 0;
  return d.toTwips(
      QFontMetricsF(fontOf(fontName_, fontSize_, fontBold_), d.printer->paintDevice()).horizontalAdvance(text));
}

double Printer::textHeight(const QString& text) {
  Device& d = layoutDevice();
  if (!d.printer) return 0;
  // Only LF separates lines here: "a\nb" measures as two line heights.
  const int lines = text.count(QLatin1Char('\n')) + 1;
  return d.toTwips(QFontMetricsF(fontOf(fontName_, fontSize_, fontBold_), d.printer->paintDevice()).height()) * lines;
}

// Called only after begin has succeeded, so device_ and its printer exist; the position returns to
// the top left of the new page.
PrintResult Printer::breakPage() {
  if (!device_->printer->newPage()) {
    return failure(PrinterErrorGeneral, QStringLiteral("The printer could not start a new page."));
  }
  ++page_;
  x_ = 0;
  y_ = 0;
  return {};
}

PrintResult Printer::print(const QString& text) {
  if (auto r = begin(); !r) return r;
  Device& d = *device_;
  const QFont font = fontOf(fontName_, fontSize_, fontBold_);
  const QFontMetricsF fm(font, d.printer->paintDevice());
  const double lineHeight = d.toTwips(fm.height());
  const double pageHeight = scaleHeight();
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  // "a\r\nb\rc" gives three lines; a trailing line break gives a final empty line, which still
  // moves y down by one line height.
  const QStringList lines = text.split(lineEnd);
  for (const QString& line : lines) {
    // The y_ > 0 test lets a line at the top of a page print even if it is taller than the page.
    // For example, with a 15840-twip page, 240-twip lines and y at 15700, 15940 > 15840, so the
    // line starts a new page.
    if (y_ > 0 && y_ + lineHeight > pageHeight) {
      if (auto r = breakPage(); !r) return r;
    }
    d.painter.setFont(font);
    // drawText places text on its baseline, so adding the ascent puts the top of the line at y.
    d.painter.drawText(QPointF(d.toDevice(x_), d.toDevice(y_) + fm.ascent()), line);
    lines_ << line;
    x_ = 0;
    y_ += lineHeight;
  }
  return {};
}

PrintResult Printer::printImage(const QImage& image) {
  // Checked before begin, so an empty picture does not open a document.
  if (image.isNull()) return failure(PrinterErrorImage, QStringLiteral("The picture to print is empty."));
  if (auto r = begin(); !r) return r;
  Device& d = *device_;
  // An 800×600 picture becomes 12000×9000 twips; with only 9000 twips of room, h is scaled by
  // 9000/12000 to 6750.
  double w = image.width() * kTwipsPerPixel;
  double h = image.height() * kTwipsPerPixel;
  const double room = scaleWidth() - x_;
  // When x is at or past the right edge, room is not positive and the picture keeps its full size.
  if (w > room && room > 0) {
    h *= room / w;
    w = room;
  }
  if (y_ > 0 && y_ + h > scaleHeight()) {
    if (auto r = breakPage(); !r) return r;
  }
  d.painter.drawImage(QRectF(d.toDevice(x_), d.toDevice(y_), d.toDevice(w), d.toDevice(h)), image);
  x_ = 0;
  y_ += h;
  return {};
}

// On a printer with no open document, this opens one and then moves to a second page.
PrintResult Printer::newPage() {
  if (auto r = begin(); !r) return r;
  return breakPage();
}

PrintResult Printer::endDoc() {
  if (!documentOpen()) return {};
  // The name and the PDF flag are read before device_.reset() destroys the print device.
  const bool ended = device_->painter.end();
  const bool pdf = device_->toPdf;
  const QString name = device_->printer->printerName();
  device_.reset();
  x_ = 0;
  y_ = 0;
  page_ = 1;
  // A missing or empty PDF file counts as a failed write even when the painter ended without
  // error; QFileInfo reports size 0 for a missing file.
  if (!ended || (pdf && QFileInfo(pdfFallback_).size() == 0)) {
    return failure(PrinterErrorGeneral, pdf ? QStringLiteral("The PDF file \"%1\" could not be written.").arg(pdfFallback_)
                                            : QStringLiteral("The printer \"%1\" did not take the document.").arg(name));
  }
  return {};
}

void Printer::killDoc() {
  if (!documentOpen()) return;
  // The job is aborted before the painter ends, so the pages are cancelled rather than sent.
  device_->printer->abort();
  device_->painter.end();
  const bool pdf = device_->toPdf;
  device_.reset();
  // Removed after device_.reset(), once the print device that wrote the file is gone.
  if (pdf) QFile::remove(pdfFallback_);
  x_ = 0;
  y_ = 0;
  page_ = 1;
  lines_.clear();
}

}  // namespace platform::print
