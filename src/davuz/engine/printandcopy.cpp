/*
 * Prints the answer report through the shared line printer and sends the run's result files to a
 * removable disk. Test_Print first checks that the report exists, then reads its bytes and hands
 * them to PrintTextLines along with a PDF fallback path and a font. Any read or print failure goes
 * to ReportPrintError, which shows the printer-error box and logs the number and message.
 */
#include "davuz/engine/printandcopy.h"

#include <QFileInfo>

#include "davuz/engine/scoringrun.h"
#include "platform/fs/paths.h"
#include "shared/scorefile/printing.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {

void Test_Print() {
  const QString answer = OptAnswerName();
  // An empty answer name is never passed to localPath; it stays empty and takes the missing-file
  // branch.
  const QString local = answer.isEmpty() ? QString() : platform::fs::localPath(answer);
  if (local.isEmpty() || !QFileInfo(local).isFile()) {
    Module3::ShowMissingFile(answer);
    return;
  }
  QByteArray bytes;
  const auto read = platform::fs::readFile(local, bytes);
  if (!read.ok) {
    ReportPrintError({false, read.errorNumber, read.message});
    return;
  }
  const QString face = SystemIni::text(SystemIni::Key::LocaleFace);
  // Without a printer the pages go to a PDF beside the answer report.
  const auto printed = PrintTextLines(bytes, platform::fs::localPath(Module3::PathPart(4, answer)) + QStringLiteral(".pdf"),
                                      face.isEmpty() ? QStringLiteral("新細明體") : face);
  if (!printed) ReportPrintError(printed);
}

void ReportPrintError(const platform::print::PrintResult& failed) {
  ShowPrintError(failed.errorNumber);
  Module3::WriteErrorLog(QStringLiteral("內部錯誤發生於檔案 Test_Print 的 >%1 %2 %1  0 davuz")
                             .arg(failed.errorNumber)
                             .arg(failed.message));
}

int CopyResultsToRemovable() {
  const RunState& s = State();
  return CopyFilesToRemovable({s.answerPath, s.errorLinePath, s.davuzPath, s.scoPath});
}

}  // namespace Module7
