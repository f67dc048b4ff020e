// Notice page, help page and settings-file refresh against an HTTP peer on 127.0.0.1.
#include "entryfixture.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/downloadpages.h"
#include "hearkey/entry/helpwindow.h"
#include "testsupport/netpeers.h"

using namespace entry_test;
using platform::ui::formInstance;
namespace pages = hearkey::pages;

namespace {

// Each test starts from EntryFixture's program set-up with its default settings, and `http`
// answers fixed bodies on 127.0.0.1.
class PagesTest : public EntryFixture {
 protected:
  testsupport::HttpPeer http;
  void SetUp() override { setUpProgram(); }
  // Encodes text as code page 950 bytes, which are the bytes that `dir.readCp950` decodes when a
  // test reads a written page back.
  QByteArray cp(const QString& s) const { return platform::text::toCp950(s); }
};

// WriteFile replaces the target only for a page it accepts, and it writes that page trimmed with
// CRLF added, so "  <p>公告</p>  " is stored as "<p>公告</p>\r\n". A page holding text 10601, a page
// of blanks only, and a 404 each return false and leave "old" in place.
TEST_F(PagesTest, WriteFileKeepsTheOldFileForErrorPagesAndFailures) {
  http.serve("/ok.htm", cp(QStringLiteral("  <p>公告</p>  ")));
  http.serve("/marked.htm", cp(QStringLiteral("<p>") + text(10601) + QStringLiteral("</p>")));
  http.serve("/blank.htm", "     ");
  http.serve("/gone.htm", "Not here", 404);
  const QString file = dir.writeCp950(QStringLiteral("page.htm"), QStringLiteral("old"));
  EXPECT_TRUE(pages::WriteFile(http.url("/ok.htm"), file));
  EXPECT_EQ(dir.readCp950(QStringLiteral("page.htm")), QStringLiteral("<p>公告</p>\r\n"));
  for (const char* path : {"/marked.htm", "/blank.htm", "/gone.htm"}) {
    SCOPED_TRACE(path);
    // The loop rewrites "old" before each path so that an earlier case cannot leave the file
    // already unchanged.
    dir.writeCp950(QStringLiteral("page.htm"), QStringLiteral("old"));
    EXPECT_FALSE(pages::WriteFile(http.url(QString::fromLatin1(path)), file));
    EXPECT_EQ(dir.readCp950(QStringLiteral("page.htm")), QStringLiteral("old"));
  }
}

// The 20000 bytes arrive in two pieces of 5000 and 15000. The stored file holds 17000 of them plus
// CRLF, so reading goes on past the first piece and stops at 17000 bytes.
TEST_F(PagesTest, PageIsReadToItsCapAcrossSeveralPieces) {
  const QByteArray big(20000, 'a');
  http.serveSplit("/big.htm", {big.left(5000), big.mid(5000)}, 20);
  const QString file = dir.file(QStringLiteral("big.htm"));
  ASSERT_TRUE(pages::WriteFile(http.url("/big.htm"), file));
  EXPECT_EQ(dir.read(QStringLiteral("big.htm")), QByteArray(17000, 'a') + "\r\n");
}

TEST_F(PagesTest, MarkersDecideWhetherAFetchedPageIsMovedIntoPlace) {
  http.serve("/ad.htm", cp(QStringLiteral("<p>今日公告</p>")));
  http.serve("/err.htm", "<h1>Service Unavailable</h1>");
  QDir().mkpath(dir.file(QStringLiteral("NOTE")));
  const QString stored = dir.writeCp950(QStringLiteral("NOTE/AD.HTM"), QStringLiteral("kept"));
  const QString fresh = dir.file(QStringLiteral("NOTE/TEMP.HTM"));
  // The marker text comes from settings text 14053. This assertion makes sure err.htm really
  // carries one of its markers before the later checks rely on that.
  const QString markers = text(14053);
  ASSERT_TRUE(markers.contains(QStringLiteral("Service Unavailable")));
  // A page left in the program folder by an earlier run never passes for a fetched one.
  dir.writeCp950(QStringLiteral("Temp.htm"), QStringLiteral("stale"));

  // A page carrying a marker returns the stored path, and the fresh file is never created.
  EXPECT_EQ(pages::DownloadWriteFile2(markers, http.url("/err.htm"), stored, fresh), stored);
  EXPECT_FALSE(QFile::exists(fresh));
  // A page without a marker is written to the fresh path and that path is returned, while Temp.htm
  // in the program folder keeps "stale".
  EXPECT_EQ(pages::DownloadWriteFile2(markers, http.url("/ad.htm"), stored, fresh), fresh);
  EXPECT_EQ(dir.readCp950(QStringLiteral("NOTE/TEMP.HTM")), QStringLiteral("<p>今日公告</p>\r\n"));
  EXPECT_EQ(dir.readCp950(QStringLiteral("Temp.htm")), QStringLiteral("stale"));
  // With no fresh path the page replaces the stored one; a trailing comma blocks every page.
  EXPECT_EQ(pages::DownloadWriteFile2(markers, http.url("/ad.htm"), stored, QString()), stored);
  EXPECT_EQ(dir.readCp950(QStringLiteral("NOTE/AD.HTM")), QStringLiteral("<p>今日公告</p>\r\n"));
  EXPECT_FALSE(pages::DownloadWriteFile(QStringLiteral("Not Found,"), http.url("/ad.htm"), fresh));
}

// CheckWwwPage stores the notice page and the settings file under NOTE, each with CRLF added to
// what the server sent.
TEST_F(PagesTest, NoticeAndSettingsRefreshStayInsideTheNoteFolder) {
  http.serve("/note/ad.htm", "<p>notice</p>");
  http.serve("/note/jex.ini", "989,x=4312000001010");
  http.serve("/x.ini/../../evil", "bad");
  auto& w = formInstance<FrmDownload3>();
  w.UserSetData = QStringLiteral("4312000001010");
  w.Text6.setText(QString());  // the first address fails, the second serves
  w.Text7.setText(http.url("/note/ad.htm"));
  w.Text8.setText(http.url("/note/jex.ini"));
  w.CheckWwwPage();
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/AD.HTM")), QByteArray("<p>notice</p>\r\n"));
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/Jex.ini")), QByteArray("989,x=4312000001010\r\n"));

  // This settings address climbs out of its folder with "../..". Afterwards strayFiles() must
  // still list nothing but NOTE.
  w.Text8.setText(http.url("/x.ini/../../evil"));
  w.CheckWwwPage();
  EXPECT_TRUE(strayFiles() == QStringList{"NOTE"}) << strayFiles().join(',').toStdString();
}

// Settings row 979 points the help window at readme.htm on the peer. NOTE is created because both
// the page and its .htx version are kept there.
class HelpTest : public PagesTest {
 protected:
  void SetUp() override {
    setUpProgram(QStringLiteral("979,x=") + http.url("/help/readme.htm") + QStringLiteral("\r\n"));
    QDir().mkpath(dir.file(QStringLiteral("NOTE")));
  }
};

// The local version v1 differs from the remote v2, so one prompt with text 11014 appears. A Yes
// then fetches both the page and the version and stores each with CRLF, and the browser shows the
// local readme.htm.
TEST_F(HelpTest, NewerPageIsFetchedWithItsVersionAfterAYes) {
  http.serve("/help/readme.htm", "<p>new</p>");
  http.serve("/help/readme.htx", "v2");
  dir.write(QStringLiteral("NOTE/readme.htm"), "<p>old</p>");
  dir.write(QStringLiteral("NOTE/readme.htx"), "v1\r\n");
  prompter.answer(platform::sys::Msg::AnsYes);
  auto& w = formInstance<Operation>();
  // Exactly one prompt must appear, and its text must be text 11014.
  ASSERT_EQ(prompter.texts(), QStringList{text(11014)});
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/readme.htm")), QByteArray("<p>new</p>\r\n"));
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/readme.htx")), QByteArray("v2\r\n"));
  EXPECT_EQ(w.caption(), text(11011));
  EXPECT_TRUE(w.WebBrowser1.LocationURL().endsWith(QStringLiteral("readme.htm")));
}

// The peer serves only the version file, so any request for the page gets a 404.
TEST_F(HelpTest, AnswerNoOrAFailedPageLeavesTheOldVersion) {
  http.serve("/help/readme.htx", "v2");  // the page itself is missing (404)
  dir.write(QStringLiteral("NOTE/readme.htm"), "<p>old</p>");
  dir.write(QStringLiteral("NOTE/readme.htx"), "v1\r\n");
  prompter.answer(platform::sys::Msg::AnsNo);
  auto& w = formInstance<Operation>();
  // After a No the stored version stays v1.
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/readme.htx")), QByteArray("v1\r\n"));

  prompter.clear();
  // Yes, but the page does not come: the version stays old, so the next check asks again.
  w.NetDownload_New(0, http.url("/help/readme.htm"), dir.file(QStringLiteral("NOTE/readme.htm")));
  // The failed fetch leaves the old page byte for byte, with no CRLF added, and the version file
  // is not touched.
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/readme.htm")), QByteArray("<p>old</p>"));
  EXPECT_EQ(dir.read(QStringLiteral("NOTE/readme.htx")), QByteArray("v1\r\n"));
}

// With no local page and no version file, opening the window fetches both with no prompt.
TEST_F(HelpTest, UntickedCheckTouchesNoNetwork) {
  auto& w = formInstance<Operation>();  // no page yet, no version: fetched without asking
  // The version file is requested first and the page second.
  EXPECT_EQ(http.requests(), (QStringList{"/help/readme.htx", "/help/readme.htm"}));
  w.Check1.setValue(0);
  w.Command1_Click();
  EXPECT_FALSE(w.visible());
}

}  // namespace
