// The registration window with the windows around it wired in as the program wires them: the
// about box and its credits, the help viewer, the news pane fed from a web page, the
// registration mail to an SMTP peer, and the request client and entry dialog that the
// control station and the set-up form borrow.
#include <QTest>
#include <QTimer>

#include <functional>

#include "periphery/smtppeer.h"
#include "platform/text/codepage.h"
#include "receiver.h"
#include "regdesk/periphery/about.h"
#include "regdesk/periphery/operation.h"
#include "regdesk/periphery/setupform.h"
#include "regdesk/periphery/stationwindow.h"
#include "regdesk/peripherywiring.h"
#include "regdesk/registration.h"
#include "regdesk/requestclient.h"
#include "regdesk/savepath.h"
#include "regdeskfixture.h"
#include "testsupport/screenshots.h"

namespace regdesk_test {
namespace {

using namespace platform::ui;
using regdesk::frmInput;

// Turns a UTF-8 literal into code page 950 bytes, the encoding the served pages and the expected
// mail body use.
QByteArray big5(const char* s) { return platform::text::toCp950(QString::fromUtf8(s)); }

// Adds the wired-in periphery windows to the registration fixture, with every button shown and a
// local notice file for the news pane to fall back on.
class Periphery : public RegdeskFixture {
 public:
  void SetUp() override {
    RegdeskFixture::SetUp();
    regdesk::installPeriphery();
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    set(929, QStringLiteral("11111"));  // every button shown
    dir.write(QStringLiteral("NOTE/AD.HTM"), big5("<html><body><h2>本站公告</h2><p>考試請準時入場。</p></body></html>"));
  }
  // The request client and path entry are static hooks, so they are cleared before the base
  // teardown.
  void TearDown() override {
    ticker.stop();
    ControlStation::setRequestClient({});
    ::Periphery::setPathEntry({});
    RegdeskFixture::TearDown();
  }
  frmInput& open() {
    frmInput& w = formInstance<frmInput>();
    w.show();
    return w;
  }
  static void press(Control& c, int key, Qt::KeyboardModifiers m) {
    QTest::keyPress(c.widget(), static_cast<Qt::Key>(key), m);
    QTest::keyRelease(c.widget(), static_cast<Qt::Key>(key), m);
  }
  // Runs `act` once the window is up; a window that fetches pages while it loads pumps events
  // before it shows.
  template <class T>
  static void whenShown(std::function<void(T&)> act) {
    // Heap-allocated because the timer must outlive this call. It deletes itself after running act
    // once.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      if (!isFormLoaded<T>() || !formInstance<T>().visible()) return;
      // Stopped before act runs, because act may open another modal window. Its event loop would
      // otherwise fire this timer again.
      poll->stop();
      poll->deleteLater();
      act(formInstance<T>());
    });
    poll->start();
  }
};

TEST_F(Periphery, AboutButtonOpensTheAboutBoxAndCtrlF12TheCredits) {
  frmInput& w = open();
  bool aboutSeen = false, creditsSeen = false;
  // The credits check is registered inside the about callback because the credits box opens from
  // within the about box's modal loop.
  whenShown<frmAbout>([&](frmAbout& a) {
    aboutSeen = a.isModalShown();
    EXPECT_EQ(QStringLiteral("最新消息..."), a.caption());
    testsupport::saveScreenshot(a, QStringLiteral("regdesk-about.png"));
    whenShown<frmCopyright>([&](frmCopyright& c) {
      creditsSeen = c.isModalShown();
      EXPECT_EQ(QStringLiteral("打字測驗研發小組"), c.Label2.caption());
      c.Command1.click();
    });
    // Ctrl+F12 blocks in the credits box's modal loop until the nested callback clicks its Exit
    // button. Only then does the about box close.
    press(a.Command1, Qt::Key_F12, Qt::ControlModifier);
    a.Command1.click();
  });
  w.Command3.click();
  EXPECT_TRUE(aboutSeen);
  EXPECT_TRUE(creditsSeen);
  EXPECT_FALSE(formInstance<frmAbout>().visible());
  EXPECT_TRUE(w.visible());
}

TEST_F(Periphery, HelpButtonOpensTheHelpViewerWithTheFetchedPage) {
  testsupport::HttpPeer http;
  http.serve("/help/readme.htm", big5("<h1>操作步驟</h1>")).serve("/help/readme.htx", "1.0");
  set(976, http.url("/help/readme.htm"));
  frmInput& w = open();
  bool seen = false;
  whenShown<frmOperation>([&](frmOperation& h) {
    seen = h.isModalShown();
    EXPECT_TRUE(h.WebBrowser1.view().toPlainText().contains(QStringLiteral("操作步驟")));
    h.Command1.click();
  });
  w.Command5.click();
  EXPECT_TRUE(seen);
  // As in the help viewer, the version file is requested before the page.
  EXPECT_EQ(QStringList({"/help/readme.htx", "/help/readme.htm"}), http.requests());
}

TEST_F(Periphery, NewsPaneShowsTheFetchedPageOrTheLocalNotice) {
  testsupport::HttpPeer http;
  http.serve("/news.htm", big5("<html><body><h2>最新消息</h2><p>本週六加開一場檢定。</p></body></html>"))
      .serve("/gone.htm", "missing", 404)
      .serve("/error.htm", big5("<p>無法顯示網頁</p>"));
  struct Case {
    const char* name;
    // A null path clears the address, so the first case starts with none.
    const char* path;  // nullptr: no address set (first: the store keeps a set address)
    const char* shows;
    bool fetched;
  } cases[] = {
      {"no address", nullptr, "考試請準時入場", false},
      {"a page arrives", "/news.htm", "本週六加開一場檢定", true},
      {"the server has no page", "/gone.htm", "考試請準時入場", false},
      {"the page is the server's error page", "/error.htm", "考試請準時入場", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qsizetype before = http.requests().size();
    set(974, c.path ? http.url(QString::fromLatin1(c.path)) : QString());
    frmInput& w = open();
    // Exactly one request is made when an address is set, and none otherwise.
    EXPECT_EQ(before + (c.path ? 1 : 0), http.requests().size());
    EXPECT_TRUE(w.WebBrowser1.view().toPlainText().contains(QString::fromUtf8(c.shows)));
    // A fetched page is saved as NOTE/TEMP.HTM. A missing page or the server's error page falls
    // back to the local AD.HTM.
    EXPECT_EQ(dir.path() + (c.fetched ? QStringLiteral("NOTE/TEMP.HTM") : QStringLiteral("NOTE/AD.HTM")),
              w.WebBrowser1.LocationURL());
    if (c.fetched) testsupport::saveScreenshot(w, QStringLiteral("regdesk-news.png"));
    // Forms are reset so the next case's window loads the news pane again.
    resetForms();
  }
}

TEST_F(Periphery, MailButtonSendsTheWindowsFieldsAndReportsInTheHiddenLabel) {
  SmtpPeer peer;
  set(981, QStringLiteral("127.0.0.1:%1").arg(peer.tcp.port()));
  set(983, QStringLiteral("room@example.org"));
  frmInput& w = open();
  w.T[1].setText(QStringLiteral("王小明"));
  w.T2C1.setListIndex(0);
  w.T2C2.setListIndex(4);
  w.T2C3.setListIndex(6);
  w.T[3].setText(QStringLiteral("B123456780"));
  w.T[4].setText(QStringLiteral("市立第一中學"));
  w.T4C1.setListIndex(1);
  w.T4C2.setListIndex(2);
  w.T[5].setText(QStringLiteral("12"));

  // Without an e-mail nothing is sent and nothing is said.
  w.Command4.click();
  drain();
  EXPECT_EQ(0, peer.tcp.connections());

  w.T[6].setText(QStringLiteral("wang@example.com.tw"));
  w.Command4.click();
  // The result goes to Label8's caption while the label stays hidden.
  ASSERT_TRUE(settle([&] { return w.Label8.caption() == QStringLiteral("傳送完成"); }));
  EXPECT_FALSE(w.Label8.visible());
  const QByteArray got = peer.tcp.received(0);
  // The birthday is formatted by the window's own DateOut from the chosen list text, so the test
  // does not fix its format.
  const QByteArray birthday = w.DateOut(w.T2C1.text(), {}, {}, 0).toLatin1();
  EXPECT_TRUE(got.contains("mail from: wang@example.com.tw\r\nrcpt to: room@example.org\r\n")) << got.toStdString();
  // Field labels are right-aligned to eight characters, and names are sent in code page 950. The
  // Class line ends with the school name from T[4].
  EXPECT_TRUE(got.contains("    Name:" + big5("王小明") + "\r\nBirthday:" + birthday + "\r\n      ID:B123456780\r\n" +
                           "   Class:" + big5("國中三年級市立第一中學") + "\r\n"))
      << got.toStdString();
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(Periphery, StationRequestsGoThroughTheLaunchersRequestWindow) {
  Receiver receiver("QUSSET T001.txt");
  tickWhileAsking();
  // Each line goes out as its own request, and replies come back in the same order.
  const QStringList replies = regdesk::requestLines(QStringLiteral("127.0.0.1"), receiver.port(),
                                                    {QStringLiteral("GETQUS A"), QStringLiteral("GETQUS B")}, nullptr);
  EXPECT_EQ(QStringList({"QUSSET T001.txt", "QUSSET T001.txt"}), replies);
  EXPECT_EQ(QList<QByteArray>({"GETQUS A", "GETQUS B"}), receiver.requests);
  EXPECT_FALSE(formInstance<regdesk::frmClient>().visible());
}

// A station's poll cancelled part way hands on the replies it had received.
TEST_F(Periphery, StationRequestsCancelledPartWayKeepTheRepliesReceived) {
  // Only "GETQUS A" gets a reply. Any other request gets an empty answer, which sends nothing
  // back.
  testsupport::TcpPeer peer;  // answers the first line only
  peer.send("HELLO").respond(
      [](const QByteArray& got) { return got == "GETQUS A" ? QByteArray("QUSSET T001.txt") : QByteArray(); });
  tickWhileAsking();
  QTimer proctor;
  proctor.setInterval(5);
  QObject::connect(&proctor, &QTimer::timeout, [&] {
    // Waits until both A and B have arrived on the first connection, so the cancel lands while B
    // is still waiting for its answer.
    if (peer.received(0) != "GETQUS AGETQUS B") return;
    proctor.stop();
    formInstance<regdesk::frmClient>().Command2_Click();
  });
  proctor.start();
  const QStringList replies =
      regdesk::requestLines(peer.host(), peer.port(),
                            {QStringLiteral("GETQUS A"), QStringLiteral("GETQUS B"), QStringLiteral("GETQUS C")}, nullptr);
  // C is never answered, and only the reply already received is returned.
  EXPECT_EQ(QStringList{"QUSSET T001.txt"}, replies);
}

TEST_F(Periphery, SetUpFormAsksForItsDestinationsInTheLaunchersEntryDialog) {
  set(593, QStringLiteral("examhost"));
  Form1& f = formInstance<Form1>();
  // The dialog opens pre-filled with the host stored under key 593.
  whenShown<regdesk::frmSavePath>([](regdesk::frmSavePath& d) {
    EXPECT_TRUE(d.isModalShown());
    EXPECT_EQ(QStringLiteral("examhost"), d.Text1.text());
    d.Text1.setText(QStringLiteral("10.0.0.7"));
    d.Command1.click();
  });
  // The click blocks in the modal dialog and stores the host typed there under key 593.
  f.cmdAddress_Click();
  EXPECT_EQ(QStringLiteral("10.0.0.7"), PowerIni::GetText(593));
  // Cancelling keeps the stored host.
  whenShown<regdesk::frmSavePath>([](regdesk::frmSavePath& d) { d.Command2.click(); });
  f.cmdAddress_Click();
  EXPECT_EQ(QStringLiteral("10.0.0.7"), PowerIni::GetText(593));
}

}  // namespace
}  // namespace regdesk_test
