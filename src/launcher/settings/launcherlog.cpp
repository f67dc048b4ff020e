/*
 * Keeps the program's error log, JexError.Txt in the program folder, as code page 950 text with CR
 * LF line ends, and shows disk error boxes. Mode 0 of WriteErrorLog restarts the log with a header
 * (title, version, system, support lines); the other modes append lines. Write failures go to
 * ShowFileError, which builds its texts from the UI text store.
 */
#include "launcher/settings/launcherlog.h"

#include <QCoreApplication>
#include <QStringList>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/sys/systeminfo.h"
#include "platform/text/codepage.h"
#include "shared/settings/diskerrors.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"

namespace PowerIni {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString timeText(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString dateText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy/M/d")); }

// major.minor.revision in plain digits; parts the build does not give count 0.
QString versionText() {
  const QStringList parts = QCoreApplication::applicationVersion().split(u'.');
  QStringList out;
  for (int i = 0; i < 3; ++i) out.append(QString::number(i < parts.size() ? parts.at(i).toInt() : 0));
  return out.join(u'.');
}

QString header() {
  const QDateTime now = platform::sys::clockService().now();
  QStringList lines{AppTitle() + QStringLiteral(" 錯誤報告記錄") + QStringLiteral(" 版本:[") + versionText() + u']',
                    QStringLiteral("作業系統:") + GetOsVersion(0), QString()};
  lines += Module3::SupportRequestLines();
  lines += QStringList{
      QString(),
      QString(),
      QString(),
      QStringLiteral("感謝您"),
      QString(),
      AppPath() + u' ' + AppName() + QStringLiteral("  ") + dateText(now) + u' ' + timeText(now),
      QString(),
  };
  // A final CR LF follows the last line, so the first event appended starts on its own line.
  return lines.join(kCrLf) + kCrLf;
}

void append(const QString& line) {
  const platform::fs::FileResult r =
      platform::fs::appendFile(ErrorLogPath(), platform::text::toCp950(line + kCrLf));
  // A failed append shows the error box and is not written to the log.
  if (!r.ok) ShowFileError(r.errorNumber);
}

QString eventLine(const QString& text) {
  // Example: at 14:05:09 the text "abc" becomes "14:05:09>abc".
  return timeText(platform::sys::clockService().now()) + u'>' + text;
}

}  // namespace

QString ErrorLogPath() { return platform::fs::localPath(AppPath() + QStringLiteral("JexError.Txt")); }

bool WriteErrorLogHeader(const QString& path) {
  // The header becomes the file's whole content, so each header write starts a fresh log.
  const platform::fs::FileResult r = platform::fs::writeFileAtomic(path, platform::text::toCp950(header()));
  if (!r.ok) ShowFileError(r.errorNumber);
  return r.ok;
}

void WriteErrorLog(const QString& text, std::int16_t mode) {
  switch (mode) {
    case 0:
      // When the header cannot be written, the event line is dropped too.
      if (!WriteErrorLogHeader(ErrorLogPath())) return;
      append(eventLine(text));
      return;
    case 3:
      // Its switch, key 499, stands on no key list, so this mode stays silent.
      if (Number(Key::EventLog) == 1) append(eventLine(text));
      return;
    // Mode 7 appends the bare text with a trailing comma and no time stamp.
    case 7: append(text + u','); return;
    default: append(eventLine(text)); return;
  }
}

int CheckFileExists(const QString& path, const QString& tag) {
  const QString local = platform::fs::localPath(path);
  // Only a non-empty path naming an existing non-folder passes; anything else is logged with its
  // tag.
  if (!path.isEmpty() && platform::fs::exists(local) && !platform::fs::isFolder(local)) return 0;
  WriteErrorLog(path + u' ' + tag);
  const std::optional<QString> prompt = ReplaceMark(GetText(14006), QStringLiteral("x"), path);
  // Returns 0 when found, 5 when text 14006 gives no prompt (logged, no box), and 1 after the box.
  if (!prompt) return 5;
  platform::sys::msgBox(*prompt, platform::sys::Msg::Ok | platform::sys::Msg::Exclamation,
                        GetText(14002) + u' ' + tag);
  return 1;
}

QString GetOsVersion(std::uint8_t mode) {
  // The header names the system as "name,detail": the distribution as its release file
  // names it, then the kernel and its release, so a support request shows what the station
  // runs.
  const platform::sys::SystemVersion system = platform::sys::systemVersion();
  const QString name = system.name;
  const QString detail = system.kernel + u' ' + system.kernelVersion;
  // Mode 254 also logs the raw product and kernel fields and then the result; other modes only
  // return it.
  if (mode == 254)
    WriteErrorLog(QStringLiteral("作業系統是:") + system.product + u'|' + system.productVersion + u'|' +
                  system.kernelVersion + u'|' + detail);
  // Example: name "N", kernel "K" and release "1.0" give "N,K 1.0"; an empty name gives "Failed".
  const QString result = (name.isEmpty() ? QStringLiteral("Failed") : name + u',' + detail);
  if (mode == 254) WriteErrorLog(QStringLiteral("作業系統是:") + result);
  return result;
}

void ShowFileError(int errorNumber) {
  Module3::DiskErrorBox box;
  box.diskFull = GetText(14031, QStringLiteral("磁碟己滿,請插入一塊新的磁片."));
  box.deviceUnavailable = GetText(14032, QStringLiteral("磁碟週邊設備無法使用，請重新檢查磁碟機是否正確？"));
  box.writeProtected =
      GetText(14033, QStringLiteral("寫到有防寫保護的磁碟片，或存取了遭鎖住的檔案；請重新開機，系統才可正常運作。"));
  box.notReady = GetText(14034, QStringLiteral("磁碟尚未就緒，請重新檢查磁碟機是否正確？"));
  box.otherDisk = GetText(14035, QStringLiteral("磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片!"));
  box.ownRows = {
      {484, GetText(14041, QStringLiteral("問題可能來自印表機，請檢查印表機的安裝是否正確 (錯誤代碼 484)"))},
      {483, GetText(14042, QStringLiteral("印表機驅動程式不支援指定的屬性 (錯誤代碼 483)"))},
      {482, GetText(14043, QStringLiteral("印表機錯誤 (錯誤代碼 482)"))},
      {486, GetText(14044, QStringLiteral("無法列印表單畫面到目前這種印表機 (錯誤 486)"))},
  };
  box.otherError = GetText(14030, QStringLiteral("請檢查其他原因，錯誤代碼:"));
  box.numberGap.clear();
  box.title = AppTitle();
  box.informationOnly = true;
  box.numberInTitle = true;
  Module3::ShowDiskErrorBox(errorNumber, box);
}

}  // namespace PowerIni
