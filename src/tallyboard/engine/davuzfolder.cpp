#include "tallyboard/engine/davuzfolder.h"

#include <QDateTime>
#include <QStringList>

#include "platform/sys/clock.h"
#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/module3_options.h"
#include "shared/settings/numberednames.h"

namespace tallyboard::Module2 {
namespace {

QString& remoteFolder() {
  static QString v;
  return v;
}
QString& serverHost() {
  static QString v;
  return v;
}

QString header() {
  const QDateTime now = platform::sys::clockService().now();
  QString folder = platform::fs::appPath();
  const QStringList lines = {
      QStringLiteral("Pemlo 錯誤報告記錄"),
      QString(),
      QStringLiteral("為了協助解決這個問題，請以電子郵件傳送這個檔案到"),
      Module3::SupportMailAddress() + QStringLiteral("。"),
      QString(),
      QStringLiteral("請儘可能詳細的描述問題發生之前，您正在做什麼，如此我們才能試著在此"),
      QStringLiteral("重現您的問題。特別是，請告訴我們此問題的前導步驟，以及此問題在經過"),
      QStringLiteral("該步驟後是必然出現或是偶爾才出現。"),
      QString(),
      QStringLiteral("把範式檔和考生檔及結果檔三個檔案送到E-Mail."),
      QString(),
      QStringLiteral("感謝您"),
      folder + u' ' + platform::fs::programName() + QStringLiteral("  ") +
          now.date().toString(QStringLiteral("yyyy/M/d")) + u' ' + now.time().toString(QStringLiteral("HH:mm:ss")),
      QString(),
  };
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

}  // namespace

QString OptRemoteFolder(const QString& value) {
  if (!value.isEmpty()) remoteFolder() = value;
  return remoteFolder();
}

QString OptServerHost(const QString& value) {
  if (!value.isEmpty()) serverHost() = value;
  return serverHost();
}

QString NextSequenceName(const QString& path, std::int16_t mode) {
  const QString found = Module3::NextSequenceName(path, mode);
  // The shared search answers a folder without numbered files with the folder itself; here
  // callers take only a file or nothing.
  if (mode == 2 && (found.isEmpty() || found.endsWith(u'\\') || found.endsWith(u'/'))) return {};
  return found;
}

platform::fs::FileResult CreateErrorLog() {
  return platform::fs::writeFileAtomic(Module3::ErrorLogPath(), platform::text::toCp950(header()));
}

platform::fs::FileResult WriteErrorLog(const QString& text) {
  if (!platform::fs::exists(Module3::ErrorLogPath())) {
    auto created = CreateErrorLog();
    if (!created.ok) return created;
  }
  return Module3::WriteErrorLog(text);
}

}  // namespace tallyboard::Module2
