/*
 * Keeps the delivery folder and the receiver host for the run, filters the shared numbered-name
 * search, and writes the error report under this program's own header. Each Opt accessor is a
 * setter and getter in one: an empty argument reads, so an empty value can be stored only through
 * ResetDestinations.
 */
#include "tallyboard/engine/davuzfolder.h"

#include <QDateTime>
#include <QStringList>

#include "platform/sys/clock.h"
#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/numberednames.h"

namespace tallyboard::Module2 {
namespace {

// One function-local instance per setting, so reads and writes from any caller share it.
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
  // The header's lines, joined with CR LF below and ended by one more CR LF so the first logged
  // entry starts on its own line.
  QStringList lines{QStringLiteral("Pemlo 錯誤報告記錄"), QString()};
  lines += Module3::SupportRequestLines();
  lines += QStringList{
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

void ResetDestinations() {
  remoteFolder().clear();
  serverHost().clear();
}

// Same pattern as OptRemoteFolder: OptServerHost(QString()) reads without changing the host.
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
  // The header is encoded to code page 950 before the atomic write, so an existing report is
  // replaced whole.
  return platform::fs::writeFileAtomic(Module3::ErrorLogPath(), platform::text::toCp950(header()));
}

platform::fs::FileResult WriteErrorLog(const QString& text) {
  // A missing report is first created with its header; if that fails, its result is returned and
  // the text is not written.
  if (!platform::fs::exists(Module3::ErrorLogPath())) {
    auto created = CreateErrorLog();
    if (!created.ok) return created;
  }
  return Module3::WriteErrorLog(text);
}

}  // namespace tallyboard::Module2
