/*
 * Tests the score-delivery helpers with no window. They cover the web score query built from a run
 * and an examinee, the form checks for the receiver host, the web address and the save folder, and
 * the start check's boxes for malformed ticked destinations. They also test the news page kept
 * from a local HTTP peer and the help page with its stamp file, both read back from a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "keytest/results/delivery.h"
#include "keytest/results/pages.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace {

using namespace keytest;

TEST(KeytestDelivery, WebScoreQueryEncodesEveryValue) {
  // Every value in the query is set, so each field name can be matched against what fills it.
  RunValues r;
  r.questionFile = QStringLiteral("E 01.txt");
  r.usedTime = QStringLiteral("01:00");
  r.runNumber = 3;
  r.ticks = 200;
  r.errors = 2;
  r.errorWords = 1;
  // The accuracy becomes RRate=95.12%25, the percent sign itself escaped.
  r.accuracy = 0.9512f;
  r.score = 40;
  r.answerMinutes = QStringLiteral("10");
  Examinee e;
  // The & and = in the name come out as %26 and %3D, so they cannot split the query.
  e.name = QStringLiteral("王&x=1");
  e.idNumber = QStringLiteral("A123456789");
  e.birthday = QStringLiteral("1990/1/2");
  e.hostName = QStringLiteral("st5");
  // YourNo carries the birthday and YourID the ID number, and the score shows with two decimals as
  // 40.00.
  EXPECT_EQ(webScoreQuery(QStringLiteral("http://h/s/"), r, e),
            QStringLiteral("http://h/s/PhysicExm.asp?exmID=Wexlot__&exmSubject=%AD%5E%A4%E5%A5%B4%A6r%C0%CB%A9w"
                           "&TestFile=E%2001.txt&YourName=%A4%FD%26x%3D1&YourNo=1990%2F1%2F2&YourID=A123456789"
                           "&totDavuz=0&CDavuz=40.00&useTime=01%3A00&TestTime=10&isFraud=%A7_&stTimes=3&TotTick=200"
                           "&TotErr=2&TotErrW=1&RRate=95.12%25&LName=st5"));
}

TEST(KeytestDelivery, DestinationChecks) {
  struct HostCase {
    const char* host;
    bool ok;
  } hosts[] = {{"station5", true}, {"10.0.0.254", true}, {"10.0.0.255", false}, {"10.0.0", false},
               {"1.2.3.4.5", false}, {"a.b.c.d", true},   {"", false}};
  // Four numeric parts pass up to 254 and fail at 255; three or five parts fail, names pass, even
  // "a.b.c.d", and an empty host fails.
  for (const HostCase& c : hosts) EXPECT_EQ(checkReceiverHost(QString::fromUtf8(c.host)), c.ok) << c.host;

  struct WebCase {
    const char* typed;
    bool ok;
    const char* kept;
  } webs[] = {{"HTTP://h/x", true, "HTTP://h/x/"}, {"http://h/", true, "http://h/"},
              {"https://h/", false, "https://h/"}, {"h/x", false, "h/x"}, {"", false, ""}};
  // The check takes the address by reference: an accepted one without a closing slash gains one,
  // and a refused one is left as typed.
  for (const WebCase& c : webs) {
    QString a = QString::fromUtf8(c.typed);
    EXPECT_EQ(checkWebAddress(a), c.ok) << c.typed;
    EXPECT_EQ(a, QString::fromUtf8(c.kept));
  }

  testsupport::TempFolder dir;
  QDir().mkpath(dir.file(QStringLiteral("empty")));
  dir.write(QStringLiteral("full/a.txt"), "x");
  QString full = dir.file(QStringLiteral("full"));
  // An existing folder passes whether or not it holds files, and gains a closing backslash; a
  // missing one fails.
  EXPECT_TRUE(checkSaveFolder(full));
  EXPECT_TRUE(full.endsWith(u'\\'));
  QString empty = dir.file(QStringLiteral("empty"));
  EXPECT_TRUE(checkSaveFolder(empty));
  QString missing = dir.file(QStringLiteral("missing"));
  EXPECT_FALSE(checkSaveFolder(missing));
}

// The start's check takes every ticked destination by the dialog's rules and tells each
// malformed one, with no window.
TEST(KeytestDelivery, StartCheckTellsEachMalformedTickedDestination) {
  // Key 10098 gives the box title and every other key its fallback, so each box below must carry
  // that title.
  const TextSource texts = [](int key, const QString& fallback) {
    return key == 10098 ? QStringLiteral("英文打字測驗") : fallback;
  };
  struct Case {
    const char* name;
    bool hostTicked;
    const char* host;
    bool webTicked;
    const char* web;
    bool ok;
    int boxes;
  } cases[] = {
      {"five parts", true, "1.2.3.4.5", false, "", false, 1},
      {"three parts", true, "10.0.0", false, "", false, 1},
      {"part of 255", true, "10.0.0.255", false, "", false, 1},
      {"name with an underscore", true, "exam_room5", false, "", true, 0},
      {"four parts", true, "10.0.0.254", false, "", true, 0},
      {"secure web address", false, "", true, "https://h/score/", false, 1},
      {"web address without a scheme", false, "", true, "h/score/", false, 1},
      {"web address in capitals", false, "", true, "HTTP://h/score", true, 0},
      {"both malformed, both told", true, "1.2.3.4.5", true, "https://h/", false, 2},
      {"good host, malformed web address", true, "station5", true, "ftp://h/", false, 1},
      {"malformed but not ticked", false, "1.2.3.4.5", false, "https://h/", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScriptedPrompter prompter;
    for (int i = 0; i < c.boxes; ++i) prompter.answer(platform::sys::Msg::AnsOk);
    // Each malformed ticked destination gets its own exclamation box, both when both are bad;
    // unticked ones are never checked.
    EXPECT_EQ(c.ok, startChk(c.hostTicked, QString::fromUtf8(c.host), c.webTicked, QString::fromUtf8(c.web), texts));
    ASSERT_EQ(c.boxes, prompter.prompts().size());
    for (const auto& box : prompter.prompts()) {
      EXPECT_EQ(QStringLiteral("路徑不存在!"), box.text);
      EXPECT_EQ(platform::sys::Msg::Ok | platform::sys::Msg::Exclamation, box.style);
      EXPECT_EQ(QStringLiteral("英文打字測驗"), box.title);
    }
  }
}

TEST(KeytestPages, NewsPageIsKeptOnlyWhenCleanAndShownFromDisk) {
  testsupport::TempFolder dir;
  testsupport::HttpPeer http;
  // Pages are served in the code page the helpers read; /gone answers 404.
  http.serve(QStringLiteral("/news"), platform::text::toCp950(QStringLiteral("  <p>新消息</p>  ")));
  http.serve(QStringLiteral("/bad"), platform::text::toCp950(QStringLiteral("無法顯示網頁 oops")));
  http.serve(QStringLiteral("/gone"), "nope", 404);
  const QString shipped = dir.write(QStringLiteral("NOTE/AD.HTM"), "shipped");
  const QString kept = dir.file(QStringLiteral("NOTE/TEMP.HTM"));
  // The markers are comma-separated texts that mark a fetched page as an error page.
  const QString markers = QStringLiteral("無法顯示網頁,找不到伺服器");

  // A clean page is trimmed and saved with a closing CRLF, and the kept file's path is returned.
  EXPECT_EQ(refreshNewsPage(fetchPageText, http.url(QStringLiteral("/news")), markers, shipped, kept), kept);
  EXPECT_EQ(dir.readCp950(QStringLiteral("NOTE/TEMP.HTM")), QStringLiteral("<p>新消息</p>\r\n"));
  // A marker page, a failed fetch and a marker list with an empty piece show the shipped
  // page and leave the kept one as it was.
  EXPECT_EQ(refreshNewsPage(fetchPageText, http.url(QStringLiteral("/bad")), markers, shipped, kept), shipped);
  EXPECT_EQ(refreshNewsPage(fetchPageText, http.url(QStringLiteral("/gone")), markers, shipped, kept), shipped);
  EXPECT_EQ(refreshNewsPage(fetchPageText, http.url(QStringLiteral("/news")), QStringLiteral("a,,b"), shipped, kept),
            shipped);
  EXPECT_EQ(dir.readCp950(QStringLiteral("NOTE/TEMP.HTM")), QStringLiteral("<p>新消息</p>\r\n"));
  // The shipped page is only ever shown, never rewritten.
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/AD.HTM")), QByteArray("shipped"));
}

TEST(KeytestPages, HelpPageAndItsStamp) {
  testsupport::TempFolder dir;
  const QString page = dir.file(QStringLiteral("readme.htm"));
  const QString stamp = dir.file(QStringLiteral("readme.htx"));
  dir.writeCp950(QStringLiteral("readme.htm"), QStringLiteral("old page\r\n"));
  // The body is longer than 80 characters, so the head is a true prefix, and it holds two closing
  // body tags.
  const QString body = QStringLiteral("<html><body>說明</body><body></body></html>") + QString(100, u'x');
  auto fetch = [&](const QString&) { return body; };
  auto nothing = [](const QString&) { return QString(); };

  // With no stamp yet, the first 80 characters of the page count as newer and are returned.
  const QString head = newerHelpHead(fetch, QStringLiteral("http://h/help/readme.htm"), stamp);
  ASSERT_EQ(head, body.left(80));
  // A refresh whose second fetch brings nothing keeps the saved page and the stamp.
  EXPECT_FALSE(saveHelpPage(nothing, QStringLiteral("u"), page, stamp, head, QDate(2026, 12, 12)));
  EXPECT_EQ(dir.readCp950(QStringLiteral("readme.htm")), QStringLiteral("old page\r\n"));
  // The failed save left the stamp alone, so the same head still counts as newer.
  EXPECT_TRUE(newerHelpHead(fetch, QStringLiteral("u"), stamp) == head);

  ASSERT_TRUE(saveHelpPage(fetch, QStringLiteral("u"), page, stamp, head, QDate(2026, 12, 12)));
  const QString saved = dir.readCp950(QStringLiteral("readme.htm"));
  // The download date goes before each lowercase closing body tag, so the two tags give two lines.
  EXPECT_EQ(saved.count(QStringLiteral("最近更新版本下載日期:2026/12/12</DIV></body>")), 2);
  // After a save the stamp matches the head, so nothing is newer; an empty fetch is never newer.
  EXPECT_TRUE(newerHelpHead(fetch, QStringLiteral("u"), stamp).isEmpty());
  EXPECT_TRUE(newerHelpHead(nothing, QStringLiteral("u"), stamp).isEmpty());
  // Only the lowercase tag is matched, so an uppercase body is returned as it was.
  EXPECT_EQ(withDownloadDate(QStringLiteral("<BODY></BODY>"), QDate(2026, 1, 2)), QStringLiteral("<BODY></BODY>"));
}

}  // namespace
