/*
 * Runs a save's steps under one disk-error rule and supplies the file operations the steps call.
 * The box texts come from numbered UI texts, each with a built-in default. Each operation reports
 * a `FileResult` with an error number: writes go atomically in code page 950. A copy fails with 71
 * when "A:\" or "B:\" has no drive folder, and with 76 when the target folder is missing.
 */
#include "keytest/results/savesteps.h"

#include "platform/fs/drives.h"
#include "platform/text/codepage.h"
#include "shared/settings/diskerrors.h"

namespace keytest {

namespace {

using platform::fs::FileResult;

// Each message falls back to its Chinese default when the settings leave its key empty; the
// title's default is empty. `askOkCancel` makes the box offer OK and Cancel.
Module3::DiskErrorBox diskErrorBox(const TextSource& text) {
  Module3::DiskErrorBox box;
  box.diskFull = text(10991, QStringLiteral("磁碟己滿,請插入一塊新的磁片，確定儲存請按下「確定」鈕？"));
  box.deviceUnavailable =
      text(10992, QStringLiteral("磁碟週邊設備無法使用，請重新檢查磁碟機是否正確，確定儲存請按下「確定」鈕？"));
  box.writeProtected =
      text(10993, QStringLiteral("寫到有防寫保護的磁碟，或存取了遭鎖住的檔案；請重新檢查，確定儲存請按下「確定」鈕？"));
  box.notReady = text(10994, QStringLiteral("磁碟尚未就緒，確定儲存請按下「確定」鈕？"));
  box.otherDisk = text(
      10995, QStringLiteral("磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片，確定儲存請按下「確定」鈕？"));
  box.otherError = text(10996, QStringLiteral("錯誤代碼:"));
  box.title = text(10098, QString());
  box.askOkCancel = true;
  return box;
}

// Builds an unsuccessful result that carries the given error number and message.
FileResult failure(int number, const QString& message) { return FileResult{false, number, message}; }

}  // namespace

bool removableDiskMissing(const QString& path) {
  // Only a drive letter A or B (either case), a colon, then "\" or "/" counts. "A:" alone and
  // "C:\x" are not removable paths.
  const bool removable = path.size() >= 3 && (path.at(0).toUpper() == u'A' || path.at(0).toUpper() == u'B') &&
                         path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/');
  return removable && platform::fs::driveFolder(path.at(0).toUpper()).isEmpty();
}

SaveOutcome runSaveSteps(const std::vector<SaveStep>& steps, const TextSource& text, int& retries) {
  // A step that still fails once the retries of the whole save are spent is skipped.
  const Module3::RetryRule rule{2, false, false};
  const Module3::DiskErrorBox box = diskErrorBox(text);
  for (const SaveStep& step : steps)
    if (Module3::RunStepWithRetries(step, box, rule, retries) == Module3::StepEnd::Stopped) return SaveOutcome::Cancelled;
  return SaveOutcome::Done;
}

FileResult writeTextFile(const QString& path, const QString& text) {
  // The text is encoded to code page 950 and written in one atomic step, replacing any older file.
  return platform::fs::writeFileAtomic(platform::fs::localPath(path), platform::text::toCp950(text));
}

FileResult copyTo(const QString& from, const QString& to) {
  // The drive is checked before the path is touched, so a missing disk reports 71.
  if (removableDiskMissing(to)) return failure(71, QStringLiteral("no removable disk"));
  const QString target = platform::fs::localPath(to);
  const QString folder = platform::fs::folderOf(target);
  // A bare file name has an empty folder and skips the folder check.
  if (!folder.isEmpty() && !platform::fs::isFolder(folder)) return failure(76, QStringLiteral("no such folder"));
  return platform::fs::copyFile(platform::fs::localPath(from), target);
}

}  // namespace keytest
