// The totals' upload window against a score receiver on 127.0.0.1: the record on the wire
// field by field, the replies, the silent receiver on the fake clock, and a refused
// connection.
#include <QLabel>
#include <QTimer>

#include "platform/net/tcpsocket.h"
#include "platform/ui/twips.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/uploadwindow.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "windowsfixture.h"

namespace tallyboard_windows_test {
namespace {

using platform::ui::formInstance;
using tallyboard::Dialog;
using tallyboard::frmClient;

// The totals as the screen shows them, with a "|" and a line end where a name could hold one.
tallyboard::Module1::TotalsCaptions shownTotals() {
  tallyboard::Module1::TotalsCaptions t;
  t.text01 = QStringLiteral("王|小明");
  t.text02 = QStringLiteral("A123456789");
  t.text03 = QStringLiteral("1990/05/03\r\n");
  t.text04 = QStringLiteral("2");
  t.text05 = QStringLiteral("總成績");
  t.text06 = QStringLiteral("2026/12/12 09:30:00");
  t.text07 = QStringLiteral("500 分");
  t.text08 = QStringLiteral("50 分");
  t.text09 = QStringLiteral("450 分");
  t.text10 = QStringLiteral("90.91 ％");
  t.text11 = QStringLiteral("9.09 ％");
  t.text12 = QStringLiteral("30 W/m");
  t.text13 = QStringLiteral("15:30");
  return t;
}

class TotalsUpload : public WindowsFixture {
 public:
  // The shipped texts, the receiver's port and destination mode, a known host, the record.
  frmClient& start(quint16 port, int mode = 1) {
    settings({{QStringLiteral("5902"), QString::number(port)},
              {QStringLiteral("293"), QStringLiteral("[%1,127.0.0.1]").arg(mode)}});
    tallyboard::Module2::OptServerHost(QStringLiteral("127.0.0.1"));
    frmClient& c = formInstance<frmClient>();
    c.BuildRecord(shownTotals());
    c.show();
    return c;
  }
  static bool settle(const std::function<bool()>& done) { return testsupport::waitFor(done, 3000); }
  static void drain() { testsupport::waitFor([] { return false; }, 30); }
  static QString ip() { return platform::net::TcpSocket().localIp(); }
  static QString host() { return platform::net::TcpSocket::localHostName(); }
};

TEST_F(TotalsUpload, PlainAndRegistryRecordsArriveFieldByField) {
  struct Case {
    const char* name;
    int mode;
    QStringList fields;
  };
  const QString sum = QStringLiteral("加總");
  const QString title = QStringLiteral("聽打測驗");
  const QList<Case> cases = {
      {"plain layout, mode 1", 1,
       {QStringLiteral("Qabrut__"), title, sum, QStringLiteral("王｜小明"), QStringLiteral("A123456789"),
        QStringLiteral("1990/05/03｜"), QString(), QStringLiteral("30"), QStringLiteral("15:30"), QString(), QString(),
        QString(), QString(), QString(), QString(), QStringLiteral("90.91"), QStringLiteral("9.09"),
        QStringLiteral("450"), QStringLiteral("50"), QStringLiteral("500"), ip(), host(),
        QStringLiteral("2026/12/12 09:30:00")}},
      {"registry layout, mode 11", 11,
       {QStringLiteral("Qabrut__"), title, sum, QStringLiteral("林｜大同"), QStringLiteral("1990/1/1"),
        QStringLiteral("B223456789"), QString(), QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("15:30"), QStringLiteral("2"), QStringLiteral("500"), QStringLiteral("50"),
        QStringLiteral("450"), QStringLiteral("90.91"), QStringLiteral("9.09"), QStringLiteral("30"),
        QStringLiteral("15:30"), QStringLiteral("2026/12/12 09:30:00"), ip(), host(), QStringLiteral("是否作弊"),
        QString()}},
  };
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"),
                                 QStringLiteral("林|大同"));
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L2"),
                                 QStringLiteral(" 1990/1/1 "));
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L3"),
                                 QStringLiteral("B223456789"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TcpPeer peer;
    peer.expectAny().send("Complete");
    frmClient& w = start(peer.port(), c.mode);
    ASSERT_TRUE(settle([&] { return w.caption() == t(11809); }));
    drain();
    // Stored: the window stays until the next tick, the browser behind it.
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(formInstance<tallyboard::成績單>().visible());
    clock.advance(1000);
    EXPECT_FALSE(w.visible());
    const QString wire = platform::text::fromCp950(peer.received(0));
    ASSERT_TRUE(wire.endsWith(u'|')) << wire.toStdString();
    const QStringList got = wire.chopped(1).split(u'|');
    ASSERT_EQ(c.fields.size(), got.size()) << wire.toStdString();
    for (qsizetype i = 0; i < got.size(); ++i) EXPECT_EQ(c.fields[i], got[i]) << "field " << i + 1;
    EXPECT_EQ(got, w.fields());
    // Stored: the window is gone and the report-card browser stands in front.
    EXPECT_EQ(t(11809), w.caption());
    EXPECT_EQ(t(11809), w.lblMessage.caption());
    EXPECT_TRUE(formInstance<tallyboard::成績單>().visible());
    EXPECT_FALSE(w.activated());
    platform::ui::resetForms();
  }
}

TEST_F(TotalsUpload, ReceiverThatClosesRightAfterCompleteIsASuccess) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Complete").close();
  frmClient& c = start(peer.port());
  ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
  drain();  // the receiver's close comes in before the tick that ends the upload
  EXPECT_TRUE(c.visible());
  clock.advance(1000);
  EXPECT_FALSE(c.visible());
  clock.advance(5000);
  drain();
  EXPECT_EQ(1, peer.connections());
  EXPECT_EQ(t(11809), c.lblMessage.caption());
  EXPECT_TRUE(c.Command1.enabled() == false);
  EXPECT_FALSE(formInstance<Dialog>().visible());
  EXPECT_TRUE(formInstance<tallyboard::成績單>().visible());
}

TEST_F(TotalsUpload, ErrorIsShownAndTheSendButtonComesBack) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Error");
  prompter.answer(platform::sys::Msg::AnsOk);
  frmClient& c = start(peer.port());
  ASSERT_TRUE(settle([&] { return prompter.prompts().size() == 1; }));
  EXPECT_EQ(t(11810), prompter.prompts()[0].text);
  EXPECT_EQ(t(14005), prompter.prompts()[0].title);
  EXPECT_TRUE(c.Command1.enabled());
  EXPECT_TRUE(c.visible());
  EXPECT_TRUE(c.Winsock1.awaitingReply());
}

TEST_F(TotalsUpload, SilentReceiverEndsTheReplyWaitQuietly) {
  testsupport::TcpPeer peer;  // accepts and never answers
  bool failureShown = false;
  QTimer guard;  // the failure window is modal: one that opens is noted and closed
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (!formInstance<Dialog>().visible()) return;
    failureShown = true;
    formInstance<Dialog>().CancelButton.click();
  });
  guard.start(0);
  frmClient& c = start(peer.port());
  ASSERT_TRUE(settle([&] { return !peer.received(0).isEmpty(); }));
  clock.advance(30000);
  drain();
  EXPECT_TRUE(c.Winsock1.awaitingReply());
  EXPECT_FALSE(c.Command1.enabled());
  clock.advance(2000);
  drain();
  EXPECT_FALSE(c.Winsock1.awaitingReply());
  EXPECT_FALSE(c.Winsock1.timerRunning());
  EXPECT_TRUE(c.Command1.enabled());
  // The totals went out and may well be stored: no failure window, no failure text.
  EXPECT_EQ(t(11811) + QString(31, u'>'), c.lblMessage.caption());
  EXPECT_FALSE(failureShown);
  EXPECT_TRUE(prompter.prompts().isEmpty());
  EXPECT_TRUE(c.visible());
  EXPECT_FALSE(formInstance<Dialog>().visible());
  guard.stop();
  testsupport::saveScreenshot(c, QStringLiteral("tallyboard-upload.png"));
  // The send button tries again on a fresh connection.
  c.Command1.click();
  ASSERT_TRUE(settle([&] { return peer.connections() == 2 && !peer.received(1).isEmpty(); }));
}

TEST_F(TotalsUpload, RefusedConnectionOffersAnotherHostAfterTheEleventhTick) {
  const quint16 port = testsupport::unusedPort();
  frmClient& c = start(port);
  QString statusAtDialog;
  bool dialogShown = false;
  // The failure window is modal inside a tick: its cancel is pressed once it is up.
  std::function<void()> pressCancel = [&] {
    Dialog& d = formInstance<Dialog>();
    if (!d.visible()) {
      QTimer::singleShot(10, pressCancel);
      return;
    }
    dialogShown = true;
    statusAtDialog = c.lblMessage.caption();
    EXPECT_EQ(QStringLiteral("127.0.0.1"), d.Text1.text());
    // The explanation keeps every wrapped line above the host box.
    auto* label = qobject_cast<QLabel*>(d.Label1.widget());
    EXPECT_GE(d.Label1.height(), platform::ui::toTwips(label->heightForWidth(platform::ui::toPixels(d.Label1.width()))));
    EXPECT_LE(d.Label1.top() + d.Label1.height(), d.Text1.top());
    testsupport::saveScreenshot(d, QStringLiteral("tallyboard-cannotdeliver.png"));
    d.CancelButton.click();
  };
  QTimer::singleShot(10, pressCancel);
  for (int i = 0; i < 12 && !dialogShown; ++i) {
    drain();
    clock.advance(1000);
  }
  ASSERT_TRUE(dialogShown);
  EXPECT_TRUE(statusAtDialog.startsWith(QStringLiteral("127.0.0.1>>>>>>>>>>"))) << statusAtDialog.toStdString();
  EXPECT_TRUE(statusAtDialog.contains(t(11808))) << statusAtDialog.toStdString();
  EXPECT_TRUE(c.Command1.enabled());
  EXPECT_FALSE(c.Winsock1.timerRunning());
}

}  // namespace
}  // namespace tallyboard_windows_test
