#pragma once
// The printer object the report windows print through: a font, a print position in twips,
// lines of text, pictures, page breaks, and the end or abort of a document. Pages go to
// the desktop's default printer, or to a PDF file the caller names when no printer is set
// up. Failures come back as the printer error numbers the message rules know. The printers
// are reached through a library loaded on first use (printout.h): without it every document
// fails as PrinterErrorGeneral naming the missing file, and the page measures nothing.
#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform::print {

enum PrinterErrorNumber : int {
  PrinterErrorGeneral = 482,       // the printer or the PDF file cannot be written
  PrinterErrorProperty = 483,      // the printer refuses a setting
  PrinterErrorNoPrinter = 484,     // no printer is set up and no PDF file was named
  PrinterErrorImage = 486,         // a picture cannot be printed
};

struct PrintResult {
  bool ok = true;
  int errorNumber = 0;  // a PrinterErrorNumber; 0 when ok
  QString message;      // readable cause for the log
  explicit operator bool() const { return ok; }
};

// Documents never go to a system printer while this is false: only to the PDF file.
// Tests switch it off so no test ever sends a page to a real printer.
void setSystemPrinterAllowed(bool allowed);
bool systemPrinterAllowed();

class Printer {
 public:
  Printer();
  ~Printer();  // an unfinished document is ended and sent, as at the end of a program
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // The PDF file a document goes to when no printer is set up (the caller's score folder).
  void setPdfFallback(const QString& path) { pdfFallback_ = path; }
  // True when the next document goes to the PDF file; pdfPath() names it.
  bool printsToPdf() const;
  QString pdfPath() const { return pdfFallback_; }
  // The printer's name, or the PDF file's path.
  QString destinationName() const;

  QString fontName() const { return fontName_; }
  void setFontName(const QString& name) { fontName_ = name; }
  double fontSize() const { return fontSize_; }  // points
  void setFontSize(double points);
  bool fontBold() const { return fontBold_; }
  void setFontBold(bool bold) { fontBold_ = bold; }

  // The print position from the top left of the printable area, in twips.
  double currentX() const { return x_; }
  double currentY() const { return y_; }
  void setCurrentX(double twips) { x_ = twips; }
  void setCurrentY(double twips) { y_ = twips; }

  // The printable area in twips.
  double scaleWidth();
  double scaleHeight();
  // The space a text takes in the current font, in twips.
  double textWidth(const QString& text);
  double textHeight(const QString& text = QStringLiteral("X"));

  // Prints `text` at the print position, then moves to the start of the next line. Each
  // CR LF (or lone CR or LF) starts a new line; a line that no longer fits on the page
  // goes to the top of a new one. Long lines are not wrapped.
  PrintResult print(const QString& text);
  // Prints a picture (a window's image) at the print position, at 15 twips per pixel and
  // shrunk to the page if larger, then moves below it.
  PrintResult printImage(const QImage& image);
  PrintResult newPage();
  // Ends the document and sends it to the printer (or finishes the PDF file). Nothing
  // happens when nothing was printed.
  PrintResult endDoc();
  // Drops the document: nothing is printed and a PDF file begun for it is removed.
  void killDoc();

  bool documentOpen() const;
  int page() const { return page_; }  // page being printed, from 1
  // The text lines of the current document (or of the last one after endDoc), as printed.
  const QStringList& documentLines() const { return lines_; }

 private:
  struct Device;
  PrintResult begin();
  Device& layoutDevice();
  PrintResult breakPage();

  std::unique_ptr<Device> device_;
  QString pdfFallback_;
  QString fontName_;
  double fontSize_ = 10;
  bool fontBold_ = false;
  double x_ = 0;
  double y_ = 0;
  int page_ = 1;
  QStringList lines_;
};

}  // namespace platform::print
