#include "keytest/results/savesteps.h"

#include "platform/fs/drives.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"

namespace keytest {

namespace {

using platform::fs::FileResult;
namespace Msg = platform::sys::Msg;

bool isDiskError(int n) { return n >= 52 && n <= 76; }

FileResult failure(int number, const QString& message) { return FileResult{false, number, message}; }

}  // namespace

bool removableDiskMissing(const QString& path) {
  const bool removable = path.size() >= 3 && (path.at(0).toUpper() == u'A' || path.at(0).toUpper() == u'B') &&
                         path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/');
  return removable && platform::fs::driveFolder(path.at(0).toUpper()).isEmpty();
}

bool askAboutDiskError(int n, const TextSource& text) {
  const QString title = text(10098, QString());
  QString prompt;
  int style = Msg::OkCancel;
  switch (n) {
    case 61:
      prompt = text(10991, QStringLiteral("磁碟己滿,請插入一塊新的磁片，確定儲存請按下「確定」鈕？"));
      style |= Msg::Information;
      break;
    case 68:
      prompt = text(10992, QStringLiteral("磁碟週邊設備無法使用，請重新檢查磁碟機是否正確，確定儲存請按下「確定」鈕？"));
      style |= Msg::Question;
      break;
    case 70:
      prompt = text(10993,
                    QStringLiteral("寫到有防寫保護的磁碟，或存取了遭鎖住的檔案；請重新檢查，確定儲存請按下「確定」鈕？"));
      style |= Msg::Information;
      break;
    case 71:
      prompt = text(10994, QStringLiteral("磁碟尚未就緒，確定儲存請按下「確定」鈕？"));
      style |= Msg::Question;
      break;
    default:
      if (isDiskError(n)) {
        prompt = text(10995, QStringLiteral("磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片，確定儲存請按下「確定」鈕？"));
        style |= Msg::Information;
      } else {
        platform::sys::msgBox(text(10996, QStringLiteral("錯誤代碼:")) + u' ' + QString::number(n),
                                  Msg::Ok | Msg::Exclamation, title);
        return true;
      }
  }
  return platform::sys::msgBox(prompt, style, title) == Msg::AnsOk;
}

SaveOutcome runSaveSteps(const std::vector<SaveStep>& steps, const TextSource& text, int& retries) {
  for (const SaveStep& step : steps) {
    for (;;) {
      const FileResult r = step();
      if (r.ok) break;
      if (!askAboutDiskError(r.errorNumber, text)) return SaveOutcome::Cancelled;
      if (!isDiskError(r.errorNumber)) break;
      if (++retries > 2) break;
    }
  }
  return SaveOutcome::Done;
}

FileResult writeTextFile(const QString& path, const QString& text) {
  return platform::fs::writeFileAtomic(platform::fs::localPath(path), platform::text::toCp950(text));
}

FileResult copyTo(const QString& from, const QString& to) {
  if (removableDiskMissing(to)) return failure(71, QStringLiteral("no removable disk"));
  const QString target = platform::fs::localPath(to);
  const QString folder = platform::fs::folderOf(target);
  if (!folder.isEmpty() && !platform::fs::isFolder(folder)) return failure(76, QStringLiteral("no such folder"));
  return platform::fs::copyFile(platform::fs::localPath(from), target);
}

}  // namespace keytest
