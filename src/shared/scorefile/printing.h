#pragma once
// What the scorer and the totals program do with the files of a scored test: print a report
// (or a window's picture) on the default printer, or into a PDF when none is set up, and copy
// files to the root of a removable disk; with the boxes that report their failures.
#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/print/printer.h"

namespace Module7 {

// The message of a disk error by its number (OK box titled with UI text 14001).
void ShowDiskError(int errorNumber);
// The message of a printer error by its number.
void ShowPrintError(int errorNumber);

// Printing without a printer. The pages go to a fresh work file of this program's own, which
// takes its place at the PDF's path by a rename once the document has ended: a half-written
// PDF never stands under that name, and a link planted there is replaced, not followed.
// Points the printer's PDF fallback at the work file and returns it ("" when the pages go to
// a printer, or when there is no private folder: the printer then reports error 484).
QString BeginPdfFallback(platform::print::Printer& printer);
// Ends the document; a PDF made in `work` becomes `pdfPath` (a local path). The work file is
// gone afterwards.
platform::print::PrintResult EndPdfFallback(platform::print::Printer& printer, const QString& work,
                                            const QString& pdfPath);
// Drops the document and its work file.
void DropPdfFallback(platform::print::Printer& printer, const QString& work);

// Prints a code page 950 text (CR LF or LF line ends) one printed line per text line, in
// `fontName` when one is given, on the default printer or else into the PDF at `pdfPath`.
platform::print::PrintResult PrintTextLines(const QByteArray& bytes, const QString& pdfPath,
                                            const QString& fontName = {});
// Prints a window's picture the same way.
platform::print::PrintResult PrintPicture(const QImage& picture, const QString& pdfPath);

// The root ("A:\", "B:\") of the n+1-th removable drive after a write test, or "" when
// there are not that many.
QString FindRemovableDrive(std::int16_t n);

// Copies files to the root of a removable disk, asking for one until the examinee cancels:
// each one that exists is copied under its own name; the first failure shows its disk-error
// box and ends it with 0. 1 copied, 0 not.
int CopyFilesToRemovable(const QStringList& files);

}  // namespace Module7
