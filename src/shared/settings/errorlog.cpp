#include "shared/settings/errorlog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <mutex>

#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"

namespace Module3 {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString timeText(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString dateText(const QDateTime& t) { return t.toString(QStringLiteral("yyyy/M/d")); }

QString header() {
  const QDateTime now = platform::sys::clockService().now();
  QStringList lines{QStringLiteral("Pemlo 錯誤報告記錄"), QString()};
  lines += SupportRequestLines();
  lines += QStringList{
      QString(),
      QStringLiteral("把範式檔和考生檔及結果檔三個檔案送到E-Mail。"),
      QString(),
      QStringLiteral("範式檔,範例:T01.TXT"),
      QStringLiteral("考生檔,請找你電腦內\\windows\\temp\\~T*.Txt "),
      QStringLiteral("結果檔 範例:111.s04"),
      QString(),
      QString(),
      QStringLiteral("感謝您"),
      QString(),
      AppPath() + u' ' + platform::fs::programName() + QStringLiteral("  ") + dateText(now) + u' ' + timeText(now),
      QString(),
  };
  return lines.join(kCrLf) + kCrLf;
}

}  // namespace

QStringList SupportRequestLines() {
  return {
      QStringLiteral("為了協助解決這個問題，請以電子郵件傳送這個檔案到"),
      SupportMailAddress() + QStringLiteral("。"),
      QString(),
      QStringLiteral("請儘可能詳細的描述問題發生之前，您正在做什麼，如此我們才能試著在此"),
      QStringLiteral("重現您的問題。特別是，請告訴我們此問題的前導步驟，以及此問題在經過"),
      QStringLiteral("該步驟後是必然出現或是偶爾才出現。"),
  };
}

namespace {

// Resolving the path searches each folder for its letter case; a scoring run logs hundreds of
// lines, so the result is kept for as long as the program folder stays the same.
std::mutex pathMutex;
QString resolvedFor;   // the program folder the kept path belongs to
QString resolvedPath;

QString errorLogPath(bool fresh) {
  const QString app = AppPath();
  std::lock_guard<std::mutex> lock(pathMutex);
  if (fresh || resolvedPath.isEmpty() || resolvedFor != app) {
    resolvedPath = platform::fs::localPath(app + QStringLiteral("JexError.Txt"));
    resolvedFor = app;
  }
  return resolvedPath;
}

}  // namespace

QString ErrorLogPath() { return errorLogPath(false); }

namespace {

std::atomic<bool> freshLogDue{false};
QString freshLogFolder;  // the program folder it is due in; under pathMutex

// Whoever takes the due flag writes the fresh log, so it is written once; and only in the
// folder it was asked for, should the program folder have changed since.
bool takeFreshLogDue() {
  if (!freshLogDue.exchange(false)) return false;
  const QString app = AppPath();
  std::lock_guard<std::mutex> lock(pathMutex);
  return freshLogFolder == app;
}

void createIfDue() {
  if (takeFreshLogDue()) (void)CreateErrorLog();
}

// Waits for the first painted window, then lets the event loop write the fresh log.
class AfterFirstPaint : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      QTimer::singleShot(0, &createIfDue);
      waiting = nullptr;
      deleteLater();
      QCoreApplication::instance()->removeEventFilter(this);
    }
    return QObject::eventFilter(o, e);
  }

 public:
  static inline QPointer<AfterFirstPaint> waiting;
};

}  // namespace

platform::fs::FileResult CreateErrorLog() {
  freshLogDue = false;
  return platform::fs::writeFileAtomic(errorLogPath(true), platform::text::toCp950(header()));
}

void CreateErrorLogSoon() {
  {
    const QString app = AppPath();
    std::lock_guard<std::mutex> lock(pathMutex);
    freshLogFolder = app;
  }
  freshLogDue = true;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) {
    createIfDue();
    return;
  }
  if (!AfterFirstPaint::waiting) {
    AfterFirstPaint::waiting = new AfterFirstPaint(app);
    app->installEventFilter(AfterFirstPaint::waiting);
  }
  // A program that ends before it paints still leaves its log.
  static const bool atEnd = (qAddPostRoutine(&createIfDue), true);
  (void)atEnd;
}

platform::fs::FileResult WriteErrorLog(const QString& text) {
  if (takeFreshLogDue()) {
    platform::fs::FileResult created = CreateErrorLog();
    if (!created.ok) return created;
  }
  QString path = errorLogPath(false);
  // A kept path whose file is gone is resolved again: the file may be back in another case.
  if (!platform::fs::exists(path)) path = errorLogPath(true);
  if (!platform::fs::exists(path)) {
    platform::fs::FileResult created = CreateErrorLog();
    if (!created.ok) return created;
  }
  const QString line = timeText(platform::sys::clockService().now()) + u'>' + text + kCrLf;
  return platform::fs::appendFile(path, platform::text::toCp950(line));
}

void ShowErrorBox(int errorNumber, const QString& description) {
  const QString prompt = SystemIni::text(14002) + description + kCrLf + SystemIni::text(14003) +
                         QString::number(errorNumber) + kCrLf + SystemIni::text(14004);
  platform::sys::msgBox(prompt, platform::sys::Msg::Ok);
}

void ShowMissingFile(const QString& file) {
  const QString prompt = SystemIni::text(14006) + u' ' + file + u' ' + SystemIni::text(14007);
  platform::sys::msgBox(prompt, platform::sys::Msg::Ok | platform::sys::Msg::Exclamation,
                        SystemIni::text(14001));
}

}  // namespace Module3
