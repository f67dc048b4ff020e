/*
 * Prints text or pictures through platform::print::Printer, copies files to a removable drive, and
 * shows the message boxes for print and disk errors. Each print function calls BeginPdfFallback
 * before any output, then EndPdfFallback on success or DropPdfFallback on the first failure, so
 * its work file is removed on every path. CopyFilesToRemovable finds a drive through
 * FindRemovableDrive and reports copy failures through ShowDiskError, and every message text comes
 * from SystemIni.
 */
#include "shared/scorefile/printing.h"

#include <QFileInfo>

#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "shared/settings/diskerrors.h"
#include "shared/settings/systemini.h"

namespace Module7 {
namespace {

namespace Msg = platform::sys::Msg;

// An empty path counts as no file, without asking the file system.
bool isFile(const QString& path) {
  return !path.isEmpty() && QFileInfo(platform::fs::localPath(path)).isFile();
}

}  // namespace

void ShowDiskError(int errorNumber) {
  Module3::DiskErrorBox box;
  box.diskFull = SystemIni::text(13965);
  box.deviceUnavailable = SystemIni::text(13966);
  box.writeProtected = SystemIni::text(13967);
  box.notReady = SystemIni::text(13968);
  box.otherDisk = SystemIni::text(13969);
  box.otherError = SystemIni::text(13970);
  box.title = SystemIni::text(14001);
  Module3::ShowDiskErrorBox(errorNumber, box);
}

// Four printer error numbers have their own texts; any other gets the general text with the number
// appended, so 490 shows text 13964 followed by "490".
void ShowPrintError(int errorNumber) {
  QString text;
  switch (errorNumber) {
    case 482: text = SystemIni::text(13962); break;
    case 483: text = SystemIni::text(13961); break;
    case 484: text = SystemIni::text(13960); break;
    case 486: text = SystemIni::text(13963); break;
    default: text = SystemIni::text(13964) + QString::number(errorNumber);
  }
  platform::sys::msgBox(text, Msg::Ok);
}

QString BeginPdfFallback(platform::print::Printer& printer) {
  // A real printer needs no work file, so the empty result tells End and Drop that there is
  // nothing to move or remove.
  if (!printer.printsToPdf()) return {};
  const QString work = platform::fs::claimPrivateTempFile(QStringLiteral("print"));
  printer.setPdfFallback(work);
  return work;
}

platform::print::PrintResult EndPdfFallback(platform::print::Printer& printer, const QString& work,
                                            const QString& pdfPath) {
  // The document is ended before the work file is looked at, since its pages are complete only
  // after endDoc.
  platform::print::PrintResult ended = printer.endDoc();
  // A printer that turned up meanwhile took the pages and left the work file empty.
  if (!work.isEmpty() && ended && QFileInfo(work).size() > 0) {
    if (!platform::fs::moveIntoPlace(work, pdfPath))
      ended = {false, platform::print::PrinterErrorGeneral,
               QStringLiteral("The PDF file \"%1\" could not be written.").arg(pdfPath)};
  }
  // After a successful move this removal finds nothing; otherwise it deletes the leftover or empty
  // work file.
  if (!work.isEmpty()) (void)platform::fs::removeFile(work);
  return ended;
}

void DropPdfFallback(platform::print::Printer& printer, const QString& work) {
  printer.killDoc();
  if (!work.isEmpty()) (void)platform::fs::removeFile(work);
}

platform::print::PrintResult PrintTextLines(const QByteArray& bytes, const QString& pdfPath, const QString& fontName) {
  platform::print::Printer printer;
  const QString work = BeginPdfFallback(printer);
  if (!fontName.isEmpty()) printer.setFontName(fontName);
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  // One trailing line end is dropped so it does not print an empty last line; an empty text still
  // prints one empty line.
  if (text.endsWith(u'\n')) text.chop(1);
  for (const QString& line : text.split(u'\n')) {
    const auto printed = printer.print(line);
    // The first line that fails stops printing and drops the whole document.
    if (!printed) {
      DropPdfFallback(printer, work);
      return printed;
    }
  }
  return EndPdfFallback(printer, work, pdfPath);
}

platform::print::PrintResult PrintPicture(const QImage& picture, const QString& pdfPath) {
  platform::print::Printer printer;
  const QString work = BeginPdfFallback(printer);
  const auto printed = printer.printImage(picture);
  if (!printed) {
    DropPdfFallback(printer, work);
    return printed;
  }
  return EndPdfFallback(printer, work, pdfPath);
}

QString FindRemovableDrive(std::int16_t n) {
  QString root;
  int count = 0;
  // A and B are checked in that order, counting only the drives that are present, until the n+1-th
  // is found. Example: with only B present, n 0 gives "B:\" and n 1 gives "".
  for (QChar letter : {u'A', u'B'}) {
    if (platform::fs::driveFolder(letter).isEmpty()) continue;
    root = QString(letter) + QStringLiteral(":\\");
    ++count;
    if (count > n) break;
  }
  if (count <= n) return {};
  const QString probe = platform::fs::localPath(root + QStringLiteral("Err"));
  // The probe writes and then removes a small file to bring out a disk fault; root is returned
  // even when this fails.
  auto written = platform::fs::writeFileAtomic(probe, QByteArrayLiteral("Err\r\n"));
  if (written.ok) written = platform::fs::removeFile(probe);
  // The copy that follows meets the same fault and reports it in its turn.
  if (!written.ok) ShowDiskError(written.errorNumber);
  return root;
}

int CopyFilesToRemovable(const QStringList& files) {
  QString root;
  for (;;) {
    // Each round tries the first drive, then after Retry the second, then goes back to the first;
    // Cancel returns 0 without copying.
    root = FindRemovableDrive(0);
    if (!root.isEmpty()) break;
    const int answer = platform::sys::msgBox(root, Msg::RetryCancel | Msg::Critical, SystemIni::text(14001));
    if (answer != Msg::AnsRetry) return 0;
    root = FindRemovableDrive(1);
    if (!root.isEmpty()) break;
  }
  for (const QString& file : files) {
    // Missing files are skipped, so an empty or all-missing list still returns 1.
    if (!isFile(file)) continue;
    const auto copied = platform::fs::copyFile(platform::fs::localPath(file),
                                               platform::fs::localPath(root + platform::fs::fileName(file)));
    if (!copied.ok) {
      ShowDiskError(copied.errorNumber);
      return 0;
    }
  }
  return 1;
}

}  // namespace Module7
