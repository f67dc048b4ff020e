#include "shared/settings/numberednames.h"

#include <QDir>
#include <QFileInfo>


#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/textroutines.h"

namespace Module3 {
namespace {

constexpr int kLastNumber = 99;

// The longest tail any result file adds to the stem of an answer report's name: the upload
// file's "_MMDDTTNN.Sco" (the numbered ".S01", ".R01" and ".E01" are shorter).
constexpr int kLongestTail = 13;

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A folder that cannot be searched: a removable drive with nothing behind it, a folder that
// is not there (an unmounted share: the delivery-folder probe relies on the empty result)
// or one we may not read.
bool unsearchable(const QString& folder) {
  if (folder.size() >= 2 && folder.at(1) == u':') {
    const QChar letter = folder.at(0).toUpper();
    if ((letter == u'A' || letter == u'B') && platform::fs::driveFolder(letter).isEmpty()) return true;
  }
  const QFileInfo info(folder.isEmpty() ? QStringLiteral(".") : platform::fs::localPath(folder));
  return !info.isDir() || !info.isReadable() || !info.isExecutable();
}

// The number of a listed file for `letter`, or -1 when it does not belong to the numbering.
int numberOf(const QString& fileName, QChar letter) {
  if (fileName.size() < 3 || fileName.at(fileName.size() - 3).toUpper() != letter) return -1;
  const double v = platform::text::numberOfText(fileName.right(2));
  return static_cast<int>(platform::text::toWhole(v, 0, kLastNumber).value_or(0));
}

}  // namespace

namespace {
QString nextName(const QString& name, std::int16_t mode, bool claim);
}  // namespace

QString NextSequenceName(const QString& name, std::int16_t mode) { return nextName(name, mode, true); }

namespace {
QString nextName(const QString& name, std::int16_t mode, bool claim) {
  const qsizetype dot = name.lastIndexOf(u'.');
  if (dot < 0 || dot + 1 >= name.size()) return {};
  const QString base = name.left(dot);
  const QChar letter = name.at(dot + 1).toUpper();
  const QString folder = platform::fs::folderOf(name);
  if (unsearchable(folder)) return {};

  const QString pattern = (mode == 2 ? QStringLiteral("*") : base.mid(folder.size())) + u'.' + letter + u'*';
  int highest = 0;
  QString highestName;
  for (const QString& file : platform::fs::listFiles(folder, pattern)) {
    const int n = numberOf(file, letter);
    if (n > highest) {  // the first file listed with a number keeps it
      highest = n;
      highestName = file;
    }
  }

  if (mode == 2) return folder + highestName;
  if (mode == 1) return base + u'.' + letter + twoDigits(highest);
  // The listing only says where to start: another station in the same folder may take a
  // number at the same moment, so a name is ours only once we have created it.
  if (!claim && highest < kLastNumber) return base + u'.' + letter + twoDigits(highest + 1);
  for (int n = highest + 1; n <= kLastNumber; ++n) {
    const QString claimed = base + u'.' + letter + twoDigits(n);
    bool taken = false;
    const auto created = platform::fs::createExclusive(claimed, &taken);
    if (created.ok) return claimed;
    // A folder that takes no new file gives the name anyway: its write reports the cause.
    if (!taken) return claimed;
  }
  const int answer = platform::sys::msgBox(
      QStringLiteral("滿了99個檔案,是否蓋上.") + letter + QStringLiteral("01檔案"),
      platform::sys::Msg::RetryCancel | platform::sys::Msg::Critical, QStringLiteral("警告"));
  if (answer == platform::sys::Msg::AnsCancel) return base + u'.' + letter + QStringLiteral("01");
  return {};
}
}  // namespace

QString MakeAnswerFileName(const QString& name, bool claim) {
  // The name is typed by the examinee or taken from a record; it is cut so the result files
  // can always be created.
  const QString plain = platform::fs::fileNamePart(name, platform::fs::NameRule::Numbered);
  QString file = platform::fs::fitNameLeaving(platform::fs::withoutExtension(plain), kLongestTail) + QStringLiteral(".S00");
  QString folder = OptDavuzFolder();
  if (!folder.isEmpty() && folder != u"0") {
    // Created when missing, without moving the current folder: a relative score folder
    // would otherwise be looked up inside itself.
    const QString local = platform::fs::localPath(folder);
    if (!QFileInfo(local).isDir()) QDir().mkdir(local);
    // Joined with the separator the folder already uses, and never doubled.
    const QChar sep = folder.contains(u'\\') ? u'\\' : u'/';
    if (!folder.endsWith(u'\\') && !folder.endsWith(u'/')) folder += sep;
    file = folder + file;
  }
  return nextName(file, 0, claim);
}

}  // namespace Module3
