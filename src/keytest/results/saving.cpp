/*
 * Turns a run or a settlement into a list of save steps and runs them through `runSaveSteps`. Each
 * list holds two writes into the program folder, then the ticked copies: disk first, result before
 * record. Every write and every copy to a folder first checks with `staysInFolder` that the name
 * does not leave its folder; otherwise the step fails with 75. `saveRunResult` starts its own
 * retry count at zero, while `saveSettlement` and `rememberDestinations` take the caller's count
 * and share one allowance. The three destinations are stored in and read from the per-user store
 * under one application and section name.
 */
#include "keytest/results/saving.h"

#include "keytest/results/resultnames.h"
#include "platform/sys/clock.h"
#include "platform/sys/usersettings.h"

namespace keytest {

namespace {

using platform::fs::FileResult;

const QString kCrLf = QStringLiteral("\r\n");
const QString kStoreApp = QStringLiteral("TovkTest");
const QString kStoreSection = QStringLiteral("setting");

// A name made from typed text that still points elsewhere is refused, not written.
FileResult checkedWrite(const QString& folder, const QString& path, const QString& text) {
  // A refused name becomes a failed step with number 75 rather than an exception, so the save goes
  // on under the disk-error rule.
  if (!staysInFolder(folder, path)) return FileResult{false, 75, QStringLiteral("name leaves its folder")};
  return writeTextFile(path, text);
}

FileResult checkedCopy(const QString& from, const QString& folder, const QString& to) {
  // When the removable disk is missing, the copy goes straight to `copyTo` so it reports 71, not
  // the folder check's 75.
  if (removableDiskMissing(to)) return copyTo(from, to);
  if (!staysInFolder(folder, to)) return FileResult{false, 75, QStringLiteral("name leaves its folder")};
  return copyTo(from, to);
}

// `diskResult` gives the name of the result's disk copy as the copy is made.
void addCopies(std::vector<SaveStep>& steps, const SaveInputs& in, const QString& result, const QString& record,
               const std::function<QString()>& diskResult, const QString& diskRecord, const QString& folderResult,
               const QString& folderRecord) {
  // Disk copies are always checked against "A:\", the folder the disk names are built in.
  const QString disk = QStringLiteral("A:\\");
  const QString save = withFinalSeparator(in.destinations.saveFolder);
  if (in.destinations.toDisk) {
    // The steps capture by value because they run only after `addCopies` has returned.
    // `diskResult` is called inside the step, so each attempt names its own copy.
    steps.push_back([=] { return checkedCopy(result, disk, diskResult()); });
    steps.push_back([=] { return checkedCopy(record, disk, diskRecord); });
  }
  if (in.destinations.toFolder) {
    steps.push_back([=] { return checkedCopy(result, save, folderResult); });
    steps.push_back([=] { return checkedCopy(record, save, folderRecord); });
  }
}

}  // namespace

QString recordLine(const RunValues& run, const SaveInputs& in) {
  return in.launcherMode ? launcherRecord(run, in.who, in.when) : standaloneRecord(run, in.who, in.when);
}

SaveOutcome saveRunResult(const RunValues& run, const QString& resultText, const SaveInputs& in,
                          const TextSource& text) {
  // The lambda captures `in` and `run` by value so that `diskResult` can rebuild the names later.
  // Only the disk result's name depends on the second.
  auto names = [=](int second) {
    return runFileNames(in.programFolder, in.destinations.saveFolder, in.who.idNumber, in.who.name, run.runNumber,
                        second);
  };
  // Second 0 is used for every name here; `n.diskResult` is never used, since the disk copy takes
  // its name from `diskResult`.
  const RunFileNames n = names(0);
  // The result's disk copy is named by the second of the time it is made, so a copy made
  // again after a disk-error box takes the time of that attempt.
  auto diskResult = [names] { return names(platform::sys::clockService().now().time().second()).diskResult; };
  const QString folder = withFinalSeparator(in.programFolder);
  // The record line, with its time, is built once before the steps run, so a retried write repeats
  // the same text.
  const QString record = recordLine(run, in);
  std::vector<SaveStep> steps;
  steps.push_back([=] { return checkedWrite(folder, n.result, resultText + kCrLf); });
  steps.push_back([=] { return checkedWrite(folder, n.record, record + kCrLf); });
  addCopies(steps, in, n.result, n.record, diskResult, n.diskRecord, n.folderResult, n.folderRecord);
  // A run's save gets a fresh allowance; it is not shared with anything else.
  int retries = 0;
  return runSaveSteps(steps, text, retries);
}

FileResult saveAnswerTemp(const QString& programFolder, const QString& name, const QString& tempName, int run,
                          const QString& text) {
  // The temp file is checked against the program folder like the other writes, but it runs outside
  // the step list, so a failure here opens no disk-error box.
  return checkedWrite(withFinalSeparator(programFolder), answerTempFileName(programFolder, name, tempName, run), text);
}

SaveOutcome saveSettlement(const Settlement& s, const QString& reportText, const SaveInputs& in,
                           const TextSource& text, int& retries) {
  const SettlementFileNames n =
      settlementFileNames(in.programFolder, in.destinations.saveFolder, in.who.name,
                          text(10251, QStringLiteral("成績結算.SFN")), text(10252, QStringLiteral("'成績結算.sco")));
  const QString folder = withFinalSeparator(in.programFolder);
  const QString record = recordLine(settledRunValues(s, text), in);
  std::vector<SaveStep> steps;
  steps.push_back([=] { return checkedWrite(folder, n.report, reportText + kCrLf); });
  steps.push_back([=] { return checkedWrite(folder, n.record, record + kCrLf); });
  addCopies(
      steps, in, n.report, n.record, [diskReport = n.diskReport] { return diskReport; }, n.diskRecord, n.folderReport,
      n.folderRecord);
  return runSaveSteps(steps, text, retries);
}

SaveOutcome rememberDestinations(const RememberedDestinations& d, const TextSource& text, int& retries) {
  std::vector<SaveStep> steps;
  auto remember = [&steps](const QString& name, const QString& value) {
    // An empty value adds no step, so the stored value stays as it was.
    if (value.isEmpty()) return;
    steps.push_back([name, value] {
      QString error;
      // A default `FileResult` is success. A failure is reported as 75 with the store's own
      // message.
      if (platform::sys::saveUserSetting(kStoreApp, kStoreSection, name, value, &error)) return FileResult{};
      return FileResult{false, 75, error};
    });
  };
  remember(QStringLiteral("SetSavePath"), d.saveFolder);
  remember(QStringLiteral("SetSaveServer"), d.receiverHost);
  remember(QStringLiteral("SetSaveWWW"), d.webAddress);
  return runSaveSteps(steps, text, retries);
}

RememberedDestinations loadRememberedDestinations() {
  using platform::sys::getUserSetting;
  // The three values are read in the struct's order: save folder, receiver host, web address.
  return {getUserSetting(kStoreApp, kStoreSection, QStringLiteral("SetSavePath")),
          getUserSetting(kStoreApp, kStoreSection, QStringLiteral("SetSaveServer")),
          getUserSetting(kStoreApp, kStoreSection, QStringLiteral("SetSaveWWW"))};
}

}  // namespace keytest
