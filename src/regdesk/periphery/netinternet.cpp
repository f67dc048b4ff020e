#include "regdesk/periphery/netinternet.h"


#include "platform/fs/paths.h"
#include "platform/net/pagefetch.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "regdesk/periphery/launchertexts.h"

namespace NetInternet {

namespace {

namespace fs = platform::fs;

QStringList fileLines(const QString& path) {
  QByteArray bytes;
  if (!fs::readFile(path, bytes).ok) return {};
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text.split(u'\n');
}

// The version file's first line, or `missing` when there is no file.
QString firstLine(const QString& path, const QString& missing) {
  if (!fs::exists(path)) return missing;
  return fileLines(path).value(0);
}

QString t(int key, const char* text) { return Periphery::text(key, text); }

}  // namespace

QString GetUrl(const QString& url) { return platform::net::fetchPageText(url, kMaxPage); }

bool FetchUrlToFile(const QString& url, const QString& path) {
  return platform::net::keepPage(GetUrl(url), {t(10999, "找不到這個網頁")}, path);
}

bool DownloadWriteFile(const QString& markers, const QString& url, const QString& path) {
  return platform::net::keepPage(GetUrl(url), platform::net::errorMarkers(markers), path);
}

QString DownloadWriteFile2(const QString& markers, const QString& url, const QString& fallback,
                           const QString& target) {
  return platform::net::refreshPage(GetUrl(url), platform::net::errorMarkers(markers), fallback, target);
}

QString NewsPage() {
  const QString folder = Periphery::appPath() + QStringLiteral("NOTE/");
  const QString fallback = folder + QStringLiteral("AD.HTM");
  const QString address = Periphery::option(Periphery::Key::NewsPage);
  if (address.isEmpty()) return fallback;
  return DownloadWriteFile2(t(14053, "無法顯示網頁,找不到伺服器"), address, fallback, folder + QStringLiteral("TEMP.HTM"));
}

QString versionFileOf(const QString& page, QChar last) {
  if (page.isEmpty()) return page;
  QString v = page;
  v[v.size() - 1] = last;
  return v;
}

QString CheckUpdate(int mode, const QString& url, const QString& localPage, const QString& caption,
                    UpdateDialog& dialog) {
  // The remote version file of the check before stays when its answer was no (or there was
  // no question); a new check starts without it, so only what arrives now decides.
  const std::optional<QString> tmp = fs::tmpFolder();
  const QString stamp = tmp ? *tmp + QStringLiteral("/CopyFil.tmp") : QString();
  const auto cleanUp = [&] {
    if (!stamp.isEmpty()) fs::removeFile(stamp);
  };
  cleanUp();
  const QString remoteStamp = versionFileOf(url);
  bool arrived = !stamp.isEmpty() && FetchUrlToFile(remoteStamp, stamp);
  dialog.setCaption(caption);

  if (!arrived) {
    while (true) {
      if (!dialog.ask(t(10998, "無法連接上網!"), 1550, t(14021, "重新[&R]"), t(14019, "關閉[&E]"))) return {};
      arrived = !stamp.isEmpty() && FetchUrlToFile(remoteStamp, stamp);
      if (arrived) break;
    }
  }
  // The version is read after a retry too, so the decision rests on what arrived.
  const QStringList lines = fileLines(stamp);
  const QString remote = lines.value(0);
  int height = 1550;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    if (lines[i].isEmpty()) continue;
    dialog.appendNote(lines[i]);
    height = 2500;
  }

  const QString local = firstLine(versionFileOf(localPage), QStringLiteral("2"));
  bool yes = false;
  if (remote != local) {
    if (local == QStringLiteral("2"))
      yes = true;
    else if (mode == 1)
      yes = dialog.ask(t(10972, "有較新的版本,是否要下載?"), height, t(14017, "是[&Y]"), t(14018, "否[&N]"));
    else if (mode == 3 || mode == 5)
      yes = dialog.ask(t(10973, "您目前的版本比較舊,請問要下載新版嗎?"), height);
    else
      yes = true;
  } else if (mode == 3 || mode == 5) {
    yes = dialog.ask(t(10971, "您目前執行的系統已為最新版本,若仍需修正,請按鈕下載!"), height);
  } else if (mode >= 6 && mode <= 8) {
    yes = true;
  } else {
    return {};
  }
  if (!yes) return {};

  QString result;
  QChar suffix = u'x';
  bool record = true;
  if (mode == 2 || mode == 3 || mode == 7) {
    suffix = u'z';
  } else if (mode == 4 || mode == 5 || mode == 8) {
    suffix = u'a';
    result = QStringLiteral("Yes");
  } else {
    // The version is recorded only once its page is in place, so a page that did not
    // arrive is fetched again at the next check.
    record = FetchUrlToFile(url, localPage);
  }
  if (record) {
    if (!fs::moveIntoPlace(stamp, versionFileOf(localPage, suffix))) cleanUp();
  } else {
    cleanUp();
  }

  if (mode == 3 || mode == 5 || mode == 7 || mode == 8) {
    if (dialog.ask(t(10974, "請問是否要立即啟動新版系統?"), 1420))
      StartUpdater();
    else
      platform::sys::msgBox(t(10975, "稍後將先為您更新系統,請再自行啟動!"), platform::sys::Msg::Ok,
                            Periphery::appTitle());
  }
  return result;
}

bool StartUpdater() {
  const QString folder = Periphery::appPath();
  QString name = fs::findName(folder, QStringLiteral("UpDate"));
  if (name.isEmpty()) name = fs::findName(folder, QStringLiteral("UpDate.EXE"));
  // Without an updater the program simply goes on.
  if (name.isEmpty()) return false;
  const QString program = folder + name;
  // The updater replaces the program folder's files, itself included, so it may run from
  // its copy.
  if (const std::optional<QString> tmp = fs::tmpFolder())
    (void)fs::copyFile(program, *tmp + QStringLiteral("/START"));
  if (!platform::sys::startProgram(program, {QStringLiteral("S")})) {
    platform::sys::msgBox(t(10976, "無法啟動更新程式,系統繼續執行。"), platform::sys::Msg::Ok, Periphery::appTitle());
    return false;
  }
  platform::ui::endProgram();
  return true;
}

}  // namespace NetInternet
