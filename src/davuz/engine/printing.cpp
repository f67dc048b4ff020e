/*
 * Prints the answer report line by line and copies the run's result files to drive A: or B:, with
 * message boxes for printer and disk errors. Test_Print decodes the report from code page 950 and
 * feeds each line into one Printer document. CopyFilesToRemovable gets a drive root from
 * FindRemovableDrive, asking again while none is found, then copies file by file.
 */
#include "davuz/engine/printing.h"

#include <QFileInfo>

#include "davuz/engine/scoringrun.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "shared/settings/diskerrors.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

namespace Msg = platform::sys::Msg;

bool isFile(const QString& path) {
  return !path.isEmpty() && QFileInfo(platform::fs::localPath(path)).isFile();
}

}  // namespace

// This only fills the box with its texts from SystemIni; ShowDiskErrorBox picks which one matches
// errorNumber.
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

void ShowPrintError(int errorNumber) {
  QString text;
  // Four printer error numbers have texts of their own. Any other number shows the general text
  // followed by the number, so 500 gives text 13964 and then "500".
  switch (errorNumber) {
    case 482: text = SystemIni::text(13962); break;
    case 483: text = SystemIni::text(13961); break;
    case 484: text = SystemIni::text(13960); break;
    case 486: text = SystemIni::text(13963); break;
    default: text = SystemIni::text(13964) + QString::number(errorNumber);
  }
  platform::sys::msgBox(text, Msg::Ok);
}

void Test_Print() {
  const QString answer = OptAnswerName();
  if (!isFile(answer)) {
    Module3::ShowMissingFile(answer);
    return;
  }
  auto fail = [](int number, const QString& message) {
    ShowPrintError(number);
    Module3::WriteErrorLog(QStringLiteral("內部錯誤發生於檔案 Test_Print 的 >%1 %2 %1  0 davuz")
                               .arg(number)
                               .arg(message));
  };
  const QString local = platform::fs::localPath(answer);
  QByteArray bytes;
  const auto read = platform::fs::readFile(local, bytes);
  if (!read.ok) {
    fail(read.errorNumber, read.message);
    return;
  }
  platform::print::Printer printer;
  // Without a printer the pages go to a PDF beside the answer report.
  printer.setPdfFallback(platform::fs::localPath(Module3::PathPart(4, answer)) + QStringLiteral(".pdf"));
  const QString face = SystemIni::text(SystemIni::Key::LocaleFace);
  printer.setFontName(face.isEmpty() ? QStringLiteral("新細明體") : face);
  QString text = platform::text::fromCp950(bytes);
  // The report file ends its lines in CRLF. One trailing newline is dropped so that split yields
  // no empty last element, which would otherwise print as a blank line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (text.endsWith(u'\n')) text.chop(1);
  for (const QString& line : text.split(u'\n')) {
    const auto printed = printer.print(line);
    if (!printed) {
      // The document is abandoned before the error is shown; endDoc is reached only when every
      // line has printed.
      printer.killDoc();
      fail(printed.errorNumber, printed.message);
      return;
    }
  }
  const auto ended = printer.endDoc();
  if (!ended) fail(ended.errorNumber, ended.message);
}

// Scans A and then B, stopping at the n+1-th drive that has a folder. With both present, n 0 gives
// "A:\" and n 1 gives "B:\"; with only B present, n 0 gives "B:\" and n 1 gives "". The chosen
// root is probed by writing and removing a small file, but it is returned even when the probe
// fails.
QString FindRemovableDrive(std::int16_t n) {
  QString root;
  int count = 0;
  for (QChar letter : {u'A', u'B'}) {
    if (platform::fs::driveFolder(letter).isEmpty()) continue;
    root = QString(letter) + QStringLiteral(":\\");
    ++count;
    if (count > n) break;
  }
  if (count <= n) return {};
  const QString probe = platform::fs::localPath(root + QStringLiteral("Err"));
  auto written = platform::fs::writeFileAtomic(probe, QByteArrayLiteral("Err\r\n"));
  if (written.ok) written = platform::fs::removeFile(probe);
  // The copy that follows meets the same fault and reports it in its turn.
  if (!written.ok) ShowDiskError(written.errorNumber);
  return root;
}

int CopyResultsToRemovable() {
  const RunState& s = State();
  return CopyFilesToRemovable({s.answerPath, s.errorLinePath, s.davuzPath, s.scoPath});
}

int CopyFilesToRemovable(const QStringList& files) {
  QString root;
  for (;;) {
    // Tries the first drive; after Retry it tries the second, then loops back to the first until a
    // drive turns up or the examinee cancels.
    root = FindRemovableDrive(0);
    if (!root.isEmpty()) break;
    const int answer = platform::sys::msgBox(root, Msg::RetryCancel | Msg::Critical, SystemIni::text(14001));
    if (answer != Msg::AnsRetry) return 0;
    root = FindRemovableDrive(1);
    if (!root.isEmpty()) break;
  }
  for (const QString& file : files) {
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
