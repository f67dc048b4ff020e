/*
 * Runs the page fetchers against a local HttpPeer and checks the page view on files in a temporary
 * folder. fetchPageBytes reads up to a byte cap, and fetchPage decodes and trims the text it gets.
 * holdsMarker and errorMarkers spot error pages, and refreshPage keeps a good page in a file or
 * falls back to the shipped one. PageView shows local code page files, loads only local resources,
 * honours a declared UTF-8 charset and fetches remote pages through navigate.
 */
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "platform/net/pagefetch.h"
#include "platform/net/pageview.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/tempfolder.h"

using platform::net::fetchPage;
using platform::net::fetchPageBytes;
using platform::net::NetError;
using testsupport::HttpPeer;
namespace TransferError = platform::net::TransferError;

// fetchPageBytes takes a URL, a byte cap, a timeout in ms and an error out. It keeps reading
// across pieces until the cap or the end of the page, so a split page comes back whole.
TEST(PageFetch, ReadsToTheCapOrTheEndNotOneChunk) {
  HttpPeer peer;
  const QByteArray big = QByteArray("abcdefghij").repeated(3000);  // 30000 bytes
  peer.serve(QStringLiteral("/big"), big)
      .serveSplit(QStringLiteral("/split"), {"<html>first part ", "second part ", "third part</html>"}, 40);
  struct Case {
    const char* name;
    const char* path;
    qint64 cap;
    QByteArray expected;
  } cases[] = {
      {"longer than the cap", "/big", 17000, big.left(17000)},
      {"cap larger than the page", "/big", 40000, big},
      {"page arriving in pieces", "/split", 17000, "<html>first part second part third part</html>"},
      {"cap inside the second piece", "/split", 20, "<html>first part sec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetError e;
    EXPECT_EQ(fetchPageBytes(peer.url(QString::fromLatin1(c.path)), c.cap, 5000, &e), c.expected);
    EXPECT_TRUE(e.ok()) << e.description.toStdString();
  }
}

TEST(PageFetch, TextIsDecodedAndTrimmedOfBlanksOnly) {
  HttpPeer peer;
  peer.serve(QStringLiteral("/news"), platform::text::toCp950(QStringLiteral("   <p>考場公告</p>\r\n  ")))
      .serve(QStringLiteral("/blank"), "      ")
      .serve(QStringLiteral("/err"), "<html>Not here</html>", 404);
  // The code page bytes are decoded to text. The blanks at both ends go and the closing line break
  // stays. A page of only blanks gives empty text, and a 404 gives empty text with NotFound in the
  // error.
  EXPECT_EQ(fetchPage(peer.url(QStringLiteral("/news")), 17000), QStringLiteral("<p>考場公告</p>\r\n"));
  EXPECT_EQ(fetchPage(peer.url(QStringLiteral("/blank")), 17000), QString());
  NetError e;
  EXPECT_EQ(fetchPage(peer.url(QStringLiteral("/err")), 17000, 5000, &e), QString());
  EXPECT_EQ(e.number, TransferError::NotFound);
}

TEST(PageFetch, UnreachableOrSilentServerGivesEmptyTextSoon) {
  HttpPeer peer;
  peer.serveSilent(QStringLiteral("/wait"));
  QElapsedTimer clock;
  clock.start();
  NetError e;
  // A server that never answers ends at the 200 ms given and reports TimedOut. An unused port
  // gives CannotConnect, and a file: URL gives BadRequest.
  EXPECT_EQ(fetchPage(peer.url(QStringLiteral("/wait")), 17000, 200, &e), QString());
  EXPECT_EQ(e.number, TransferError::TimedOut);
  EXPECT_EQ(fetchPage(QStringLiteral("http://127.0.0.1:%1/").arg(testsupport::unusedPort()), 17000, 2000, &e), QString());
  EXPECT_EQ(e.number, TransferError::CannotConnect);
  EXPECT_EQ(fetchPage(QStringLiteral("file:///etc/hostname"), 17000, 2000, &e), QString());
  EXPECT_EQ(e.number, TransferError::BadRequest);
  EXPECT_LT(clock.elapsed(), 10000);  // the limits given, well inside the default 20 s
}

// errorMarkers splits its text on commas and trims each piece, so " 找不到伺服器 " still matches. An
// empty or blank piece becomes an empty marker that every page holds, and matching is
// case-sensitive.
TEST(PageFetch, ErrorMarkersKeepErrorPagesOut) {
  struct Case {
    const char* name;
    const char* page;
    const char* markers;
    bool held;
  } cases[] = {
      {"a marker in the page", "<p>找不到伺服器</p>", "無法顯示網頁, 找不到伺服器 ", true},
      {"no marker in the page", "<p>公告</p>", "無法顯示網頁,找不到伺服器", false},
      {"an empty piece is in every page", "<p>公告</p>", "無法顯示網頁,,找不到伺服器", true},
      {"a trailing comma too", "<p>公告</p>", "無法顯示網頁,", true},
      {"a blank piece too", "<p>公告</p>", "無法顯示網頁, ", true},
      {"an empty text gives no markers", "<p>公告</p>", "", false},
      {"markers are case-sensitive", "<p>not found</p>", "Not Found", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.held, platform::net::holdsMarker(QString::fromUtf8(c.page),
                                                 platform::net::errorMarkers(QString::fromUtf8(c.markers))));
  }
  // One marker taken whole keeps its commas.
  EXPECT_FALSE(platform::net::holdsMarker(QStringLiteral("a"), {QStringLiteral("a,b")}));
}

// refreshPage takes the page text, the markers, the fallback path and the target path, and returns
// the path to show. A good page is trimmed, ended with \r\n and written to the target as CP950. An
// empty, blank or marked page returns the fallback and leaves the target as it was.
TEST(PageFetch, AKeptPageReplacesItsFileWholeOrNotAtAll) {
  testsupport::TempFolder dir;
  const QString shipped = dir.writeCp950(QStringLiteral("AD.HTM"), QStringLiteral("shipped"));
  const QString kept = dir.writeCp950(QStringLiteral("TEMP.HTM"), QStringLiteral("kept before"));
  const QStringList markers{QStringLiteral("找不到伺服器")};
  using platform::net::refreshPage;

  EXPECT_EQ(refreshPage(QStringLiteral("\r\n <p>公告</p>\r\n"), markers, shipped, kept), kept);
  EXPECT_EQ(dir.readCp950(QStringLiteral("TEMP.HTM")), QStringLiteral("<p>公告</p>\r\n"));
  for (const char* page : {"", " \r\n\t ", "<p>找不到伺服器</p>"}) {
    SCOPED_TRACE(page);
    EXPECT_EQ(refreshPage(QString::fromUtf8(page), markers, shipped, kept), shipped);
    EXPECT_EQ(dir.readCp950(QStringLiteral("TEMP.HTM")), QStringLiteral("<p>公告</p>\r\n"));
  }
  // Without a target the page takes the fallback's place.
  EXPECT_EQ(refreshPage(QStringLiteral("<p>新</p>"), {}, shipped, QString()), shipped);
  EXPECT_EQ(dir.readCp950(QStringLiteral("AD.HTM")), QStringLiteral("<p>新</p>\r\n"));

  // A folder that is not there: the write fails, is told, and the fallback is shown.
  platform::fs::FileResult written;
  // When the target's folder is missing, the write fails: written carries the failure and a
  // message, and the fallback path comes back.
  EXPECT_EQ(refreshPage(QStringLiteral("<p>x</p>"), {}, shipped, dir.file(QStringLiteral("none/TEMP.HTM")), &written),
            shipped);
  EXPECT_FALSE(written.ok);
  EXPECT_FALSE(written.message.isEmpty());
}

TEST(PageView, ShowsLocalCodePageFilesAndLoadsNothingRemote) {
  testsupport::TempFolder dir;
  const QString page = dir.writeCp950(
      QStringLiteral("AD.HTM"),
      QStringLiteral("<html><body><p>歡迎</p><img src=\"http://example.invalid/x.png\"><a href=\"http://x/\">連結</a></body></html>"));
  platform::net::PageView view;
  ASSERT_TRUE(view.showFile(page));
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("歡迎")));
  EXPECT_EQ(view.current(), page);
  // A remote resource gives an empty QVariant, while a relative name is read from the page's own
  // folder.
  EXPECT_FALSE(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("http://example.invalid/x.png"))).isValid());
  dir.write(QStringLiteral("pic.txt"), "local");
  EXPECT_EQ(view.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.txt"))).toByteArray(), QByteArray("local"));
  EXPECT_FALSE(view.showFile(dir.file(QStringLiteral("missing.htm"))));
}

// The detector finds charset in upper or lower case, with blanks around '=' and with or without
// quotes. A bare "charset" inside a comment does not stop it from finding the real one later. A
// page that declares nothing, big5 or an unknown set is read as CP950, so those cases write CP950
// bytes.
TEST(PageView, DecodesAPageInTheCharacterSetItDeclares) {
  testsupport::TempFolder dir;
  const QString text = QStringLiteral("歡迎參加考試");
  const struct {
    const char* name;
    QByteArray head;
    bool utf8;
  } cases[] = {
      {"meta charset, quoted", "<meta charset=\"utf-8\">", true},
      {"upper case, blanks, no quotes", "<META http-equiv=\"Content-Type\" content=\"text/html; CHARSET = UTF-8\">", true},
      {"the word first without a name", "<!-- charset --><meta charset='utf-8'>", true},
      {"none declared", "<p>", false},
      {"code page declared", "<meta charset=\"big5\">", false},
      {"unknown set", "<meta charset=\"x-no-such-set\">", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray body = c.utf8 ? text.toUtf8() : platform::text::toCp950(text);
    platform::net::PageView view;
    ASSERT_TRUE(view.showFile(dir.write(QStringLiteral("page.htm"), "<html><head>" + c.head + "</head><body>" + body + "</body></html>")));
    EXPECT_TRUE(view.toPlainText().contains(text)) << view.toPlainText().toStdString();
  }
}

TEST(PageView, NavigateFetchesRemotePagesThroughTheFetcher) {
  HttpPeer peer;
  peer.serve(QStringLiteral("/help.htm"), platform::text::toCp950(QStringLiteral("<p>說明</p>")));
  platform::net::PageView view;
  // navigate fetches the page over HTTP, one request per page, and returns false when the server
  // answers 404.
  ASSERT_TRUE(view.navigate(peer.url(QStringLiteral("/help.htm"))));
  EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("說明")));
  EXPECT_EQ(peer.requests(), QStringList{QStringLiteral("/help.htm")});
  EXPECT_FALSE(view.navigate(peer.url(QStringLiteral("/none.htm"))));
}
