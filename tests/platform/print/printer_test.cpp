/*
 * Tests Printer drawing lines and pictures into a PDF file, with the system printer turned off by
 * the fixture so every document goes to the fallback file. The fixture names S0001.pdf in a
 * temporary folder, and head reads that file's first five bytes to check the PDF signature. The
 * tests cover line placement, page breaks, font size and bold, picture scale, the error numbers of
 * failed prints, and dropping a document with killDoc.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/print/printer.h"
#include "testsupport/tempfolder.h"

using namespace platform::print;

namespace {

struct PrinterTest : ::testing::Test {
  testsupport::TempFolder dir;
  Printer printer;
  QString pdf = dir.file(QStringLiteral("S0001.pdf"));

  PrinterTest() {
    // No test may send a page to a real printer.
    setSystemPrinterAllowed(false);
    printer.setPdfFallback(pdf);
  }
  // The destructor allows the system printer again, so later code sees the default setting.
  ~PrinterTest() override { setSystemPrinterAllowed(true); }

  QByteArray head() const {
    QFile f(pdf);
    // A missing or unreadable file gives an empty array, which never equals the PDF signature.
    return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
  }
};

}  // namespace

TEST_F(PrinterTest, PrintsLinesToThePdfFileAndSendsItAtTheEnd) {
  EXPECT_TRUE(printer.printsToPdf());
  EXPECT_EQ(pdf, printer.destinationName());
  printer.setFontName(QStringLiteral("Noto Sans CJK TC"));
  ASSERT_TRUE(printer.print(QStringLiteral("第一行 成績單\r\n第二行")));
  const double line = printer.textHeight();
  // The CRLF splits the text into two lines, so currentY advances by two line heights.
  EXPECT_DOUBLE_EQ(2 * line, printer.currentY());
  printer.setCurrentX(720);
  ASSERT_TRUE(printer.print(QStringLiteral("third")));
  // After a print the X position is back at 0, whatever it was set to before.
  EXPECT_EQ(0, printer.currentX());
  EXPECT_TRUE(printer.documentOpen());
  ASSERT_TRUE(printer.endDoc());
  EXPECT_FALSE(printer.documentOpen());
  EXPECT_EQ(QByteArray("%PDF-"), head());
  EXPECT_EQ(QStringList({"第一行 成績單", "第二行", "third"}), printer.documentLines());
  // endDoc resets currentY to 0, while documentLines still holds every line that was printed.
  EXPECT_EQ(0, printer.currentY());
}

TEST_F(PrinterTest, ALineThatNoLongerFitsGoesToANewPage) {
  const double line = printer.textHeight();
  ASSERT_GT(printer.scaleHeight(), 10 * line);
  ASSERT_GT(printer.scaleWidth(), 0);
  // Starting half a line above the bottom, the line no longer fits and goes to page 2, ending one
  // line down; endDoc then returns the page number to 1.
  printer.setCurrentY(printer.scaleHeight() - line / 2);
  ASSERT_TRUE(printer.print(QStringLiteral("moves over")));
  EXPECT_EQ(2, printer.page());
  EXPECT_DOUBLE_EQ(line, printer.currentY());
  ASSERT_TRUE(printer.newPage());
  EXPECT_EQ(3, printer.page());
  EXPECT_EQ(0, printer.currentY());
  ASSERT_TRUE(printer.endDoc());
  EXPECT_EQ(1, printer.page());
}

TEST_F(PrinterTest, FontSizeAndBoldChangeTheSpaceATextTakes) {
  const double small = printer.textHeight();
  const double narrow = printer.textWidth(QStringLiteral("WWWW"));
  printer.setFontSize(20);
  EXPECT_GT(printer.textHeight(), 1.5 * small);
  printer.setFontSize(0);  // refused: the size stays
  EXPECT_EQ(20, printer.fontSize());
  printer.setFontSize(10);
  printer.setFontBold(true);
  EXPECT_GE(printer.textWidth(QStringLiteral("WWWW")), narrow);
  EXPECT_TRUE(printer.fontBold());
}

// The 100-pixel-high picture at 15 twips a pixel moves currentY by 100 × 15 = 1500.
TEST_F(PrinterTest, APictureIsPrintedAtFifteenTwipsAPixel) {
  QImage window(200, 100, QImage::Format_RGB32);
  window.fill(Qt::white);
  ASSERT_TRUE(printer.printImage(window));
  EXPECT_DOUBLE_EQ(1500, printer.currentY());
  ASSERT_TRUE(printer.endDoc());
  EXPECT_EQ(QByteArray("%PDF-"), head());
}

TEST_F(PrinterTest, FailuresComeBackAsPrinterErrorNumbers) {
  struct Case {
    const char* name;
    QString pdfPath;
    bool image;
    int error;
  } cases[] = {
      {"no printer and no PDF file named", QString(), false, PrinterErrorNoPrinter},
      {"PDF file in a folder that does not exist", QStringLiteral("/nonexistent-folder/x/S.pdf"), false, PrinterErrorGeneral},
      {"empty picture", QStringLiteral("unused.pdf"), true, PrinterErrorImage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Printer p;
    p.setPdfFallback(c.pdfPath);
    PrintResult r = c.image ? p.printImage(QImage()) : p.print(QStringLiteral("line"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(c.error, r.errorNumber);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_FALSE(p.documentOpen());
  }
  // The empty picture fails before any file is opened, so unused.pdf is never created.
  EXPECT_FALSE(QFile::exists(QStringLiteral("unused.pdf")));
}

TEST_F(PrinterTest, KillDocDropsTheDocumentAndEndDocAloneDoesNothing) {
  // endDoc with nothing printed succeeds and writes no file.
  ASSERT_TRUE(printer.endDoc());
  EXPECT_FALSE(QFile::exists(pdf));
  ASSERT_TRUE(printer.print(QStringLiteral("never printed")));
  printer.killDoc();
  EXPECT_FALSE(printer.documentOpen());
  EXPECT_FALSE(QFile::exists(pdf));
  EXPECT_TRUE(printer.documentLines().isEmpty());
  // The next document starts afresh.
  ASSERT_TRUE(printer.print(QStringLiteral("printed")));
  ASSERT_TRUE(printer.endDoc());
  EXPECT_EQ(QStringList({"printed"}), printer.documentLines());
}
