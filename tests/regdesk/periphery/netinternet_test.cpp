// Web pages kept as local copies and the update check, against an HTTP server on 127.0.0.1.
#include <QDir>

#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "regdesk/periphery/netinternet.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace {

// Answers the update questions from a queue and records them.
struct ScriptedDialog : NetInternet::UpdateDialog {
  // Answers are consumed front first, one per ask().
  QList<bool> answers;
  QStringList asked;  // question, "|", height, and the button captions when given
  QStringList notes;
  QString caption;
  void setCaption(const QString& c) override { caption = c; }
  void appendNote(const QString& line) override { notes << line; }
  bool ask(const QString& q, int height, const QString& yes, const QString& no) override {
    // Records the question text, then the height, then both button captions when a yes caption is
    // given, all joined by '|'.
    asked << q + u'|' + QString::number(height) + (yes.isEmpty() ? QString() : u'|' + yes + u'|' + no);
    EXPECT_FALSE(answers.isEmpty()) << "unscripted question " << q.toStdString();
    // An unscripted question fails the test but still returns false, so the code under test goes
    // on as if the user declined.
    return answers.isEmpty() ? false : answers.takeFirst();
  }
};

class WebCopies : public ::testing::Test {
 protected:
  // Each test starts from an empty settings store with the program folder set to a temporary
  // folder. Process starts are recorded and reported as successful rather than run, and ending the
  // program only increments ended.
  WebCopies() {
    PowerIni::ResetStore();
    PowerIni::ResetPaths();
    PowerIni::AppPath(folder.path());
    hooks.start = [this](const QString& program, const QStringList& args) {
      started << program + u' ' + args.join(u' ');
      return true;
    };
    platform::sys::setProcessHooks(&hooks);
    platform::ui::setEndProgramHook([this](int) { ++ended; });
  }
  ~WebCopies() override {
    // Removes the hooks so later tests get real process starts and a real program end.
    platform::sys::setProcessHooks(nullptr);
    platform::ui::setEndProgramHook({});
    PowerIni::ResetPaths();
  }
  // Work files of ours left in the private temporary folder.
  static QStringList leftovers() {
    // Only page-* and Temp-* files count. Every test expects none left, which shows the code
    // removes its own work files.
    return QDir(*platform::fs::tmpFolder()).entryList({"page-*", "Temp-*"}, QDir::Files);
  }

  testsupport::TempFolder folder;
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompts;
  testsupport::HttpPeer http;
  platform::sys::ProcessHooks hooks;
  QStringList started;
  int ended = 0;
};

TEST_F(WebCopies, UpdateCheckDecidesByModeAndVersions) {
  const QByteArray page = "<p>\xb7s\xaa\xa9\xbb\xa1\xa9\xfa</p>";  // 新版說明
  http.serve("/note/readme.htm", page);
  // Under /gone only the version file is served, never readme.htm, so the last case's page fetch
  // fails.
  http.serve("/gone/readme.htx", "1.1");
  struct Case {
    const char* name;
    int mode;
    const char* local;   // local version file; nullptr: none
    const char* remote;  // remote version file with notes; nullptr: unreachable
    QList<bool> answers;
    QStringList asked;   // question texts only
    bool pageFetched;
    char recorded;       // suffix of the version file written, 0 for none
    const char* result;
    bool updater;
    QStringList boxes;
    bool kept = false;  // the remote version file stays in the temporary folder
    const char* path = "/note/readme.htm";
    bool updaterPresent = true;
  };
  const QString q10971 = "您目前執行的系統已為最新版本,若仍需修正,請按鈕下載!";
  const QString q10972 = "有較新的版本,是否要下載?", q10973 = "您目前的版本比較舊,請問要下載新版嗎?";
  const QString q10974 = "請問是否要立即啟動新版系統?", q10998 = "無法連接上網!";
  const QStringList later{"稍後將先為您更新系統,請再自行啟動!"};
  // Mode 0 fetches without asking when the versions differ, and compares them as exact text, so
  // 1.2 and 1.20 differ. Mode 2 only records .htz, and mode 4 records .hta and returns Yes. Modes
  // 3, 5, 7 and 8 ask before starting the updater. Mode 6 fetches even when the versions are
  // equal. With no local version, remote 1.1 is fetched but remote 2 counts as equal.
  const Case cases[] = {
      {"0 differ: fetch without asking", 0, "1.0", "1.1", {}, {}, true, 'x', "", false, {}},
      {"0 equal: stop", 0, "1.1", "1.1", {}, {}, false, 0, "", false, {}, true},
      {"0 compares exactly", 0, "1.2", "1.20", {}, {}, true, 'x', "", false, {}},
      {"1 differ: asks, yes fetches", 1, "1.0", "1.1\r\nfixed a\r\n\r\nfixed b", {true}, {q10972}, true, 'x', "", false, {}},
      {"1 differ: no leaves all", 1, "1.0", "1.1", {false}, {q10972}, false, 0, "", false, {}, true},
      {"1 no local version: fetch", 1, nullptr, "1.1", {}, {}, true, 'x', "", false, {}},
      {"1 no local version, remote 2: equal", 1, nullptr, "2", {}, {}, false, 0, "", false, {}, true},
      {"1 unreachable: close", 1, "1.0", nullptr, {false}, {q10998}, false, 0, "", false, {}},
      {"2 differ: record only", 2, "1.0", "1.1", {}, {}, false, 'z', "", false, {}},
      {"2 equal: stop", 2, "1.1", "1.1", {}, {}, false, 0, "", false, {}, true},
      {"3 differ: ask, start", 3, "1.0", "1.1", {true, true}, {q10973, q10974}, false, 'z', "", true, {}},
      {"3 equal: ask, start later", 3, "1.1", "1.1", {true, false}, {q10971, q10974}, false, 'z', "", false, later},
      {"3 equal: no", 3, "1.1", "1.1", {false}, {q10971}, false, 0, "", false, {}, true},
      {"3 differ: start without an updater", 3, "1.0", "1.1", {true, true}, {q10973, q10974}, false, 'z', "", false,
       {}, false, "/note/readme.htm", false},
      {"4 differ: Yes", 4, "1.0", "1.1", {}, {}, false, 'a', "Yes", false, {}},
      {"4 equal: stop", 4, "1.1", "1.1", {}, {}, false, 0, "", false, {}, true},
      {"5 differ: ask, Yes, start", 5, "1.0", "1.1", {true, true}, {q10973, q10974}, false, 'a', "Yes", true, {}},
      {"5 equal: no", 5, "1.1", "1.1", {false}, {q10971}, false, 0, "", false, {}, true},
      {"6 equal: fetch all the same", 6, "1.1", "1.1", {}, {}, true, 'x', "", false, {}},
      {"7 equal: record, start later", 7, "1.1", "1.1", {false}, {q10974}, false, 'z', "", false, later},
      {"8 differ: Yes, start", 8, "1.0", "1.1", {true}, {q10974}, false, 'a', "Yes", true, {}},
      {"0 page gone: version not recorded", 0, "1.0", "1.1", {}, {}, false, 0, "", false, {}, false, "/gone/readme.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh program folder per case, so files written by one case cannot decide the next.
    testsupport::TempFolder program;
    PowerIni::AppPath(program.path());
    if (c.updaterPresent) program.write("UpDate", "#!/bin/sh\n");
    // What an earlier check left behind never decides this one.
    const QString stamp = *platform::fs::tmpFolder() + QStringLiteral("/CopyFil.tmp");
    // Presets the temporary version file to 1.0. Cases marked kept expect it replaced by the
    // remote text, and all other cases expect it removed.
    ASSERT_TRUE(platform::fs::writeFileAtomic(stamp, "1.0\r\n").ok);
    const QString local = program.file("NOTE/readme.htm");
    QDir().mkpath(program.file("NOTE"));
    if (c.local) program.write("NOTE/readme.htx", QByteArray(c.local) + "\r\n");
    const QString path = QString::fromLatin1(c.path);
    // A 404 for the version file stands for an unreachable server.
    if (c.remote)
      http.serve(NetInternet::versionFileOf(path), c.remote);
    else
      http.serve(NetInternet::versionFileOf(path), "", 404);
    started.clear();
    ended = 0;
    prompts.clear();
    // One OK answer is queued for each message box the case expects.
    for (int i = 0; i < c.boxes.size(); ++i) prompts.answer(platform::sys::Msg::AnsOk);
    ScriptedDialog dialog;
    dialog.answers = c.answers;

    EXPECT_EQ(QString::fromLatin1(c.result),
              NetInternet::CheckUpdate(c.mode, http.url(path), local, QStringLiteral("操作說明"), dialog));

    QStringList questions;
    // Keeps only the text before the first '|'. Heights and captions are checked by the next test.
    for (const QString& a : dialog.asked) questions << a.section(u'|', 0, 0);
    EXPECT_EQ(c.asked, questions);
    EXPECT_EQ(c.pageFetched, platform::fs::exists(local));
    if (c.pageFetched) {
      EXPECT_EQ(page + "\r\n", program.read("NOTE/readme.htm"));
    }
    // The recorded suffix must hold the remote text plus CRLF. Otherwise readme.htx must still
    // hold the local version (empty bytes when there was none), and the other two files must not
    // exist.
    for (char suffix : {'x', 'z', 'a'}) {
      const QString name = QStringLiteral("NOTE/readme.ht") + QLatin1Char(suffix);
      if (suffix == c.recorded)
        EXPECT_EQ(QByteArray(c.remote) + "\r\n", program.read(name)) << suffix;
      else if (suffix == 'x')
        EXPECT_EQ(c.local ? QByteArray(c.local) + "\r\n" : QByteArray(), program.read(name));
      else
        EXPECT_FALSE(platform::fs::exists(program.file(name))) << suffix;
    }
    // The command line is the program folder, the updater's name and the argument S joined
    // directly, so the folder path ends in a separator.
    EXPECT_EQ(c.updater ? QStringList{program.path() + QStringLiteral("UpDate S")} : QStringList{}, started);
    // Each started updater comes with exactly one program end.
    EXPECT_EQ(c.updater ? 1 : 0, ended);
    EXPECT_EQ(c.boxes, prompts.texts());
    QByteArray kept;
    EXPECT_EQ(c.kept, platform::fs::readFile(stamp, kept).ok);
    if (c.kept) {
      EXPECT_EQ(QByteArray(c.remote) + "\r\n", kept);
    }
    EXPECT_EQ(QStringList{}, leftovers());
  }
}

TEST_F(WebCopies, TheUpdateDialogShowsNotesButtonsAndRetries) {
  testsupport::TempFolder program;
  QDir().mkpath(program.file("NOTE"));
  program.write("NOTE/readme.htx", "1.0\r\n");
  http.serve("/r/readme.htx", "1.1\r\nfixed a\r\n\r\nfixed b").serve("/r/readme.htm", "<p>x</p>");
  ScriptedDialog dialog;
  dialog.answers = {true};
  // Mode 1 with differing versions and one yes: the version file is fetched and recorded, so
  // readme.htx now holds 1.1.
  NetInternet::CheckUpdate(1, http.url("/r/readme.htm"), program.file("NOTE/readme.htm"), QStringLiteral("操作說明"), dialog);
  EXPECT_EQ(QStringLiteral("操作說明"), dialog.caption);
  EXPECT_EQ(QStringList({"fixed a", "fixed b"}), dialog.notes);
  // The notes are the remote lines after the first, with the blank line dropped, and the question
  // is asked at height 2500 with yes and no captions.
  EXPECT_EQ(QStringList{"有較新的版本,是否要下載?|2500|是[&Y]|否[&N]"}, dialog.asked);

  // Unreachable, then reachable on the retry: the version that arrived decides, and it
  // equals the one just recorded.
  bool served = false;
  // Serves the version file the first time a question is asked, so the first attempt finds nothing
  // and the retry finds it.
  struct Flip : ScriptedDialog {
    std::function<void()> onAsk;
    bool ask(const QString& q, int h, const QString& y, const QString& n) override {
      onAsk();
      return ScriptedDialog::ask(q, h, y, n);
    }
  } flip;
  flip.answers = {true};
  flip.onAsk = [&] {
    if (!served) http.serve("/s/readme.htx", "1.1");
    served = true;
  };
  EXPECT_EQ(QString(), NetInternet::CheckUpdate(1, http.url("/s/readme.htm"), program.file("NOTE/readme.htm"),
                                                QStringLiteral("c"), flip));
  // Only the unreachable question is asked. Answering true takes the retry button, and the 1.1
  // that then arrives equals the 1.1 recorded just above, so no download question follows and the
  // result is empty.
  EXPECT_EQ(QStringList{"無法連接上網!|1550|重新[&R]|關閉[&E]"}, flip.asked);
}

TEST_F(WebCopies, PagesAreWrittenOnlyWhenWholeAndFreeOfMarkers) {
  const QString markers = QStringLiteral("無法顯示網頁,找不到伺服器");
  http.serve("/news", platform::text::toCp950(QStringLiteral("  <p>考場公告</p>  ")))
      .serve("/down", platform::text::toCp950(QStringLiteral("<p>找不到伺服器</p>")))
      .serve("/blank", "     ")
      .serve("/error", "<p>oops</p>", 500)
      .serve("/long", QByteArray(30000, 'a'))
      .serve("/missing", platform::text::toCp950(QStringLiteral("找不到這個網頁")));
  // The markers are a comma-separated list, and a page containing any of them is not written. An
  // empty piece matches every page, while an empty list gives no markers at all.
  struct Case {
    const char* name;
    const char* markers;
    const char* path;
    bool written;
  } cases[] = {
      {"plain page", nullptr, "/news", true},
      {"a marker", nullptr, "/down", false},
      {"an empty piece matches every page", "xyz,,abc", "/news", false},
      {"a trailing comma too", "xyz,", "/news", false},
      {"markers that do not occur", "xyz", "/news", true},
      {"an empty marker text gives no markers", "", "/news", true},
      {"blank page", "xyz", "/blank", false},
      {"server error", "xyz", "/error", false},
      {"unreachable", "xyz", "/nowhere", false},
  };
  const QString fallback = folder.write("AD.HTM", "old news");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = folder.write("TEMP.HTM", "previous");
    // A page left from an earlier run in the temporary folder is never taken.
    (void)platform::fs::writeFileAtomic(*platform::fs::tmpFolder() + QStringLiteral("/Temp.htm"), "stale");
    const QString shown = NetInternet::DownloadWriteFile2(c.markers ? QString::fromUtf8(c.markers) : markers,
                                                          http.url(QString::fromLatin1(c.path)), fallback, target);
    // The target is returned only when written. Otherwise the fallback path is returned, and the
    // target keeps its earlier contents.
    EXPECT_EQ(c.written ? target : fallback, shown);
    // The page is written with the surrounding spaces trimmed and CRLF added.
    EXPECT_EQ(c.written ? platform::text::toCp950(QStringLiteral("<p>考場公告</p>\r\n")) : QByteArray("previous"),
              folder.read("TEMP.HTM"));
    EXPECT_EQ(QByteArray("old news"), folder.read("AD.HTM"));
    EXPECT_EQ(QStringList{}, leftovers());
  }
  // An empty target puts the page in place of the fallback.
  EXPECT_EQ(fallback, NetInternet::DownloadWriteFile2(markers, http.url("/news"), fallback, {}));
  EXPECT_TRUE(folder.read("AD.HTM").startsWith("<p>"));

  // The news pane: the local notice without an address, the fetched page with one.
  QDir().mkpath(folder.file("NOTE"));
  // With no address set, the local notice is shown. A good page is written to TEMP.HTM, and a page
  // carrying a default marker falls back to AD.HTM.
  EXPECT_EQ(folder.path() + QStringLiteral("NOTE/AD.HTM"), NetInternet::NewsPage());
  PowerIni::AutoSetTing(974, http.url("/news"));
  EXPECT_EQ(folder.path() + QStringLiteral("NOTE/TEMP.HTM"), NetInternet::NewsPage());
  PowerIni::AutoSetTing(974, http.url("/down"));
  EXPECT_EQ(folder.path() + QStringLiteral("NOTE/AD.HTM"), NetInternet::NewsPage());

  // Only 25000 of the 30000 served bytes come back.
  EXPECT_EQ(25000, NetInternet::GetUrl(http.url("/long")).size());
  // A page whose text says it is missing counts as a failure, and no file is created.
  EXPECT_FALSE(NetInternet::FetchUrlToFile(http.url("/missing"), folder.file("m.htm")));
  EXPECT_FALSE(platform::fs::exists(folder.file("m.htm")));
}

TEST_F(WebCopies, UpdaterStartsWithAnArgumentListOrTheProgramGoesOn) {
  // No updater: nothing to say, and the program goes on.
  EXPECT_FALSE(NetInternet::StartUpdater());
  EXPECT_EQ(QStringList{}, prompts.texts());
  EXPECT_EQ(QStringList{}, started);
  EXPECT_EQ(0, ended);

  folder.write("update", "#!/bin/sh\n");
  EXPECT_TRUE(NetInternet::StartUpdater());
  EXPECT_EQ(QStringList{folder.path() + QStringLiteral("update S")}, started);
  EXPECT_EQ(1, ended);
  QByteArray copy;
  (void)platform::fs::readFile(*platform::fs::tmpFolder() + QStringLiteral("/START"), copy);
  EXPECT_EQ(QByteArray("#!/bin/sh\n"), copy);

  // An updater that does not start is said so, and the program goes on.
  hooks.start = [](const QString&, const QStringList&) { return false; };
  prompts.answer(platform::sys::Msg::AnsOk);
  EXPECT_FALSE(NetInternet::StartUpdater());
  EXPECT_EQ(QStringList{"無法啟動更新程式,系統繼續執行。"}, prompts.texts());
  // ended stays at the 1 from the successful start, so a failed start does not end the program.
  EXPECT_EQ(1, ended);
}

}  // namespace
