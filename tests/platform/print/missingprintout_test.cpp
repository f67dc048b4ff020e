#include <gtest/gtest.h>

#include <QFile>

#include "platform/print/printer.h"
#include "platform/print/printout.h"
#include "testsupport/tempfolder.h"

using namespace platform::print;

namespace {

// The print plugin taken from `file` for as long as this lives.
struct PrintOutFrom {
  explicit PrintOutFrom(const QString& file) { setPrintOutFileForTesting(file); }
  ~PrintOutFrom() { setPrintOutFileForTesting({}); }
};

}  // namespace

TEST(MissingPrintLibrary, DocumentsFailWithItsNameAndTheProgramGoesOn) {
  testsupport::TempFolder dir;
  const struct {
    const char* name;
    QString file;
  } cases[] = {
      {"missing", dir.file(QStringLiteral("libhk_printout.so"))},
      {"not a library", dir.write(QStringLiteral("libhk_printout_broken.so"), "not a library")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A system printer would be asked for first: without the library there is none.
    PrintOutFrom plugin(c.file);
    const QString pdf = dir.file(QStringLiteral("S0001.pdf"));
    QString why;
    EXPECT_TRUE(defaultPrinterName(&why).isEmpty());
    EXPECT_TRUE(why.contains(c.file)) << why.toStdString();

    Printer p;
    p.setPdfFallback(pdf);
    EXPECT_TRUE(p.printsToPdf());
    EXPECT_EQ(0, p.scaleHeight());
    EXPECT_EQ(0, p.textWidth(QStringLiteral("line")));
    for (const PrintResult& r : {p.print(QStringLiteral("line")), p.printImage(QImage(20, 10, QImage::Format_RGB32)),
                                 p.newPage()}) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(PrinterErrorGeneral, r.errorNumber);
      EXPECT_TRUE(r.message.contains(c.file)) << r.message.toStdString();
    }
    EXPECT_FALSE(p.documentOpen());
    EXPECT_TRUE(p.endDoc().ok);  // nothing was begun
    p.killDoc();
    EXPECT_FALSE(QFile::exists(pdf));
  }
  // The library beside the program serves again (to the PDF file: no test prints on paper).
  setSystemPrinterAllowed(false);
  Printer p;
  p.setPdfFallback(dir.file(QStringLiteral("S0002.pdf")));
  ASSERT_TRUE(p.print(QStringLiteral("line")));
  EXPECT_TRUE(p.endDoc().ok);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("S0002.pdf"))));
  setSystemPrinterAllowed(true);
}
