/*
 * Checks the entry form before a test starts, showing a box for each refusal, and builds the texts
 * and paths that the start needs. checkEntryData runs its checks in a fixed order and stops at the
 * first one that fails. It may upper-case the ID in place, so the caller keeps the changed value.
 * When a result folder is chosen, it calls Dov_FileTestDavuz, which writes a probe file to prove
 * the folder takes a write. The last two routines name the hand-off record and the base name of
 * the answer reports.
 */
#include "hearkey/entry/startcheck.h"

#include <cmath>

#include "hearkey/testwindow/handoffrecord.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/idcheck.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/numberednames.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using platform::sys::Msg::AnsOk;
using platform::sys::Msg::OkCancel;
using platform::sys::Msg::Question;
using platform::text::numberOfText;
using SystemIni::text;

namespace hearkey::entry {

namespace {

// The boxes of these checks break lines with LF CR, the order the confirmation was built in.
const QString kBreak = QStringLiteral("\n\r");

// An Ok box with the given UI text, titled with text 14001.
void errorBox(int uiText) { platform::sys::msgBox(text(uiText), platform::sys::Msg::Ok, text(14001)); }

// A birthday box is refused when filled and outside 1..limit.
bool outOfRange(const QString& box, double limit) {
  // An empty box passes here; the birthday rule decides elsewhere whether it must be filled. For
  // the month, "13" and "0" are refused.
  if (box.isEmpty()) return false;
  const double v = numberOfText(box);
  return v < 1 || v > limit;
}

// The part after the bar of a caption setting, or the fallback UI text when the setting is empty.
QString captionAfterBar(const QString& setting, int fallbackUiText) {
  return setting.isEmpty() ? text(fallbackUiText) : Module3::SplitAtBar(setting, 1);
}

}  // namespace

// Trailing separators are dropped: "D:\scores\\" gives "D:\scores\TESTSCORE.TXT".
QString probePath(const QString& folder) {
  QString f = folder;
  while (f.endsWith(u'\\') || f.endsWith(u'/')) f.chop(1);
  return f + QStringLiteral("\\TESTSCORE.TXT");
}

// Returns Go only when every check passes. A result folder that cannot be searched or written
// gives FolderUnusable with no box shown.
CheckResult checkEntryData(EntryData& d, double secondsAfterMidnight, bool downloadAtStart) {
  if (d.folderChosen) {
    const QString folder = Module3::OptRemoteFolder();
    if (folder.isEmpty()) {
      errorBox(10150);
      return CheckResult::Refused;
    }
    const QString probe = probePath(folder);
    // A look-up only: whether the folder can be searched, without claiming a numbered name.
    if (Module3::NextSequenceName(probe, 1).isEmpty()) return CheckResult::FolderUnusable;
    // A file left by an earlier start proves nothing: the folder must take a write now.
    if (!Dov_FileTestDavuz(probe, d.name).ok) return CheckResult::FolderUnusable;
  }
  if (d.hostChosen && Module3::OptServerHost().isEmpty()) {
    errorBox(10151);
    return CheckResult::Refused;
  }
  if (outOfRange(d.year, 9999)) return errorBox(10152), CheckResult::Refused;
  if (outOfRange(d.month, 12)) return errorBox(10153), CheckResult::Refused;
  if (outOfRange(d.day, 31)) return errorBox(10154), CheckResult::Refused;

  const int checkId = Module3::OptCheckIdNumber();
  // Upper-casing comes before the ID check and the length check, so both see the upper-case value.
  if ((Module3::GetMinIdLength() == 1 || checkId == 1) && !d.id.isEmpty()) d.id = d.id.toUpper();
  if (checkId == 1) {
    QString why;
    if (!Module3::CheckIdNumber(d.id, why)) {
      const int answer = platform::sys::msgBox(why + kBreak + text(10155) + kBreak + text(10156), OkCancel | Question,
                                               text(14001));
      if (answer != AnsOk) return CheckResult::Refused;
    }
  }
  const int minName = Module3::GetMinNameLength();
  if (minName > 0 && d.name.size() < minName) return errorBox(10157), CheckResult::Refused;
  const int minId = Module3::GetMinIdLength();
  if (minId > 0 && d.id.size() < minId) return errorBox(10158), CheckResult::Refused;
  // Rule 1 wants all three birthday boxes filled.
  if (Module3::GetBirthdayRule() == 1 && (d.year.isEmpty() || d.month.isEmpty() || d.day.isEmpty())) {
    return errorBox(10159), CheckResult::Refused;
  }
  // The test must end before midnight, with a 10 s margin: 20 minutes (1200 s) from 86000 s gives
  // 87210, which is more than 86400 and is refused.
  const double testSeconds = numberOfText(d.minutes) * 60;
  if (secondsAfterMidnight + 10 + testSeconds > 86400) {
    platform::sys::msgBox(text(10160) + platform::text::generalText(testSeconds) + text(10161), platform::sys::Msg::Ok,
                          text(14001));
    return CheckResult::Refused;
  }
  // A missing question path is accepted only when the download at start will fetch one.
  if (d.questionPath.isEmpty() && !downloadAtStart) return errorBox(10169), CheckResult::Refused;
  if (Module3::OptConfirmEntry() == 1) {
    if (platform::sys::msgBox(confirmationText(d), OkCancel | Question, text(10168)) != AnsOk) {
      return CheckResult::Refused;
    }
  }
  return CheckResult::Go;
}

QString confirmationText(const EntryData& d) {
  QString t = text(10162) + kBreak;
  t += text(10163) + d.name + kBreak;
  t += text(10164) + d.year + u'/' + d.month + u'/' + d.day + kBreak;
  t += captionAfterBar(Module3::OptIdCaption(), 10165) + d.id + kBreak;
  if (!d.seat.isEmpty()) t += captionAfterBar(Module3::OptSeatCaption(), 10166) + d.seat + kBreak;
  t += text(10167) + d.questionName;
  return t;
}

// The order of refusals: an empty path gives 10169, a missing file or a folder gives 10170, and a
// path with no file-name part (PathPart 3) gives 10170.
bool checkQuestionPresent(const QString& questionPath) {
  int refusal = 0;
  if (questionPath.isEmpty()) refusal = 10169;
  else if (!platform::fs::exists(platform::fs::localPath(questionPath)) ||
           platform::fs::isFolder(platform::fs::localPath(questionPath)))
    refusal = 10170;
  else if (Module3::PathPart(3, questionPath).isEmpty()) refusal = 10170;
  if (refusal == 0) return true;
  errorBox(refusal);
  return false;
}

// Three CP950 lines, ending with the examinee's name, written atomically to the given path.
platform::fs::FileResult Dov_FileTestDavuz(const QString& path, const QString& name) {
  const QString body = text(10180) + QStringLiteral("\r\n") + text(10181) + QStringLiteral("\r\n") + name + text(10182) +
                       QStringLiteral("\r\n");
  return platform::fs::writeFileAtomic(platform::fs::localPath(path), platform::text::toCp950(body));
}

// The seconds are rounded and padded to six digits: 3723.6 gives "/~T003724.txt". A key181 of 2 or
// 3 gives ".ttt" instead.
QString handoffRecordPath(const QString& tmpFolder, double secondsAfterMidnight, int key181) {
  const auto seconds = static_cast<long long>(std::llround(secondsAfterMidnight));
  return tmpFolder + QStringLiteral("/~T") + QStringLiteral("%1").arg(seconds, 6, 10, QLatin1Char('0')) +
         (key181 == 2 || key181 == 3 ? QStringLiteral(".ttt") : QStringLiteral(".txt"));
}

QString answerReportBase(int key905, const QString& name, const QString& id, const QString& questionName) {
  // The record carries the name and ID as cleaned for its headers, and the next test takes
  // its base from the record: the files are named after that same value.
  const QString base = key905 == 1 ? hearkey::cleanHeaderValue(name)
                       : key905 == 2 ? hearkey::cleanHeaderValue(id)
                                     : questionName;
  // An empty cleaned value, such as an empty name with key905 set to 1, falls back to the question
  // name.
  return base.isEmpty() ? questionName : base;
}

}  // namespace hearkey::entry
