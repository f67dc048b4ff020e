/*
 * Reads settings to decide which deliveries are on, copies the score and Sco files to the delivery
 * folder, and hands the upload to an installed hook. It also turns the run's options into an exit
 * step for the report windows. FinishRun is the shared last step: it starts the totals program
 * when due, then cleans up work files.
 */
#include "davuz/report/reportexit.h"

#include <QFileInfo>

#include <utility>

#include "davuz/engine/resultfiles.h"
#include "davuz/engine/scoringrun.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/scorefile/printing.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/nextprogram.h"
#include "shared/settings/numberednames.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

UploadDeliverer& deliverer() {
  // Stays empty until SetUploadDeliverer installs a hook.
  static UploadDeliverer d;
  return d;
}

// An empty path is false without touching the file system.
bool isFile(const QString& path) { return !path.isEmpty() && QFileInfo(platform::fs::localPath(path)).isFile(); }

}  // namespace

bool FolderDeliveryOn() { return Module3::SaveTargetChosen(Module3::SaveTargetMode(SystemIni::Key::PathValues)); }

bool UploadOn() { return Module3::UploadChosen(Module3::SaveTargetMode(SystemIni::Key::NetworkValues)); }

bool RemovableSaveOn() { return Module3::SaveTargetChosen(Module3::SaveTargetMode(SystemIni::Key::SystemAttributes)); }

bool DeliverToFolder() {
  QString folder = Module3::OptRemoteFolder();
  // Only one trailing separator is removed: "D:\out\" becomes "D:\out".
  if (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
  Module3::WriteErrorLog(SystemIni::text(11523) + folder);
  // No folder named: the delivery would land in the root of the file system.
  if (folder.trimmed().isEmpty()) return false;
  const RunState& s = State();
  const QString target = folder + u'\\' + platform::fs::fileName(s.davuzPath);
  const QString scoTarget = folder + u'\\' + platform::fs::fileName(s.scoPath);
  // The first test asks for mode 0, and any later test for mode 1.
  const std::int16_t mode = Module3::OptTestNumber() > 1 ? 1 : 0;
  QString name = Module3::NextSequenceName(target, mode);
  Module3::WriteErrorLog(SystemIni::text(11524) + name);
  // Three empty names give three messages. The loop retries twice, always in mode 1, and returns
  // false after the third message.
  for (int asked = 1; name.isEmpty(); ++asked) {
    platform::sys::msgBox(SystemIni::text(11525), platform::sys::Msg::Ok);
    if (asked == 3) return false;
    name = Module3::NextSequenceName(target, 1);
  }
  auto copy = [](const QString& from, const QString& to) {
    // A source that does not exist counts as done, with nothing copied.
    if (!isFile(from)) return true;
    const auto copied = platform::fs::copyFile(platform::fs::localPath(from), platform::fs::localPath(to));
    if (copied.ok) return true;
    Module3::WriteErrorLog(QStringLiteral("Runbbc>") + to + u' ' + copied.message);
    ShowDiskError(copied.errorNumber);
    return false;
  };
  if (!copy(s.davuzPath, name)) return false;
  // The Sco file keeps its own name, and its copy result does not change the return value.
  if (!s.scoPath.isEmpty()) copy(s.scoPath, scoTarget);
  Module3::WriteErrorLog(SystemIni::text(11526) + target);
  return true;
}

void SetUploadDeliverer(UploadDeliverer d) { deliverer() = std::move(d); }

void DeliverUpload() {
  if (deliverer()) {
    deliverer()();
    return;
  }
  Module3::WriteErrorLog(QStringLiteral("上傳成績>此程式沒有上傳的功能"));
}

ExitInputs CurrentExitInputs() {
  ExitInputs in;
  in.testNumber = Module3::OptTestNumber();
  in.testsAllowed = Module3::OptTestLimit();
  in.directRestart = SystemIni::number(SystemIni::Key::DirectRestart);
  in.offerRetest = Module3::OptOfferRetest();
  in.returnProgram = Module3::OptReturnProgram();
  in.totalsMode = Module3::OptTotalsMode();
  return in;
}

ExitStep DecideExit(const ExitInputs& in) {
  // For example, test 1 of 3 with directRestart 0 gives ShowContinue. When no tests remain, a
  // retest needs both the offer and a return program.
  if (in.testNumber < in.testsAllowed)
    return in.directRestart == 1 ? ExitStep::RestartTestProgram : ExitStep::ShowContinue;
  if (in.offerRetest == 1 && !in.returnProgram.isEmpty()) return ExitStep::ShowRetest;
  return ExitStep::End;
}

// Mode 2 gives totals at test 3 but not at test 2; any mode other than 1 or 2 never gives totals.
bool TotalsDue(int totalsMode, int testNumber) { return totalsMode == 1 || (totalsMode == 2 && testNumber > 2); }

bool StartNextProgram(int kind) {
  const RunState& s = State();
  return Module2::StartNextProgram(kind, s.recordPath, s.davuzPath);
}

void FinishRun(bool startTotals) {
  if (startTotals) StartNextProgram(0);
  if (SystemIni::number(SystemIni::Key::CleanUpWorkFiles) == 1) {
    // The totals program reads the scored record; without it nothing will any more, and the
    // record would stay behind with the examinee's typed text.
    Module3::CleanUpKeeper previous;
    // The previous keeper is saved and put back after the clean-up, so the swap lasts only for
    // this call.
    if (!startTotals) previous = Module3::SetCleanUpKeeper(&KeepsFileButScoredRecord);
    std::uint8_t a = 1, b = 1, c = 1, d = 1, e = 1, f = 1;
    const auto cleaned = Module3::CleanUpFiles(a, b, c, d, e, f);
    if (!startTotals) Module3::SetCleanUpKeeper(std::move(previous));
    // A failed clean-up is only logged, and FinishRun still returns normally.
    if (!cleaned.ok) Module3::WriteErrorLog(QStringLiteral("CleanUpFiles>") + cleaned.message);
  }
}

}  // namespace Module7
