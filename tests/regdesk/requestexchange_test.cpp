// The request exchange (the client as the request window runs it) and the receiver probe
// against a peer on 127.0.0.1: what goes over the wire, the reserved replies, and the waits
// on the fake clock.
#include <QSignalSpy>

#include "regdesk/destinationprobe.h"
#include "regdesk/requestclient.h"
#include "regdeskfixture.h"

namespace regdesk_test {
namespace {

using receiver::DovClient;

// A client set up as the request window sets up its own, noting what it reports.
struct RequestExchange : DovClient {
  // Each reply kept, in the order the client reports it.
  QStringList replies;  // as the window's List2 gets them
  QString greeting;
  // retries counts only give-ups for lack of a connection; give-ups while waiting for a reply are
  // not counted.
  int ends = 0, successes = 0, refusals = 0, retries = 0;

  // Set up with the window's protocol, texts and line-by-line requests, so the exchange runs as it
  // does in the request window.
  RequestExchange() : DovClient(regdesk::requestProtocol()) {
    texts = regdesk::requestTexts();
    request = Request::Lines;
    QObject::connect(this, &DovClient::replyKept, [this](const QString& r) { replies << r; });
    QObject::connect(this, &DovClient::greeted, [this](const QString& g) { greeting = g; });
    QObject::connect(this, &DovClient::ended, [this] { ++ends; });
    QObject::connect(this, &DovClient::succeeded, [this] { ++successes; });
    QObject::connect(this, &DovClient::refused, [this] { ++refusals; });
    QObject::connect(this, &DovClient::gaveUp, [this](GiveUp why) { retries += why == GiveUp::NoConnection; });
  }
};

class Exchange : public RegdeskFixture {
 public:
  RequestExchange x;

  // Connects to `peer` with `lines` and waits for the greeting; the first line goes out at
  // the next tick.
  void greeted(testsupport::TcpPeer& peer, const QStringList& lines) {
    x.host = peer.host();
    x.port = peer.port();
    x.lines = lines;
    x.DovDeliver();
    ASSERT_TRUE(settle([&] { return x.state() == DovClient::NextLine; }));
    EXPECT_TRUE(peer.received().isEmpty());
  }
};

TEST_F(Exchange, EachLineGetsItsReplyInOrderAfterTheGreeting) {
  testsupport::TcpPeer peer;
  // Each expect(8) waits for one 8-byte line such as GETQUS A before the next reply is sent.
  peer.send("HELLO").expect(8).send("R1").expect(8).send("R2").expect(8).send("R3");
  greeted(peer, {QStringLiteral("GETQUS A"), QStringLiteral("GETQUS B"), QStringLiteral("GETQUS C")});
  EXPECT_EQ(QStringLiteral("HELLO"), x.greeting);
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return x.ends == 1; }));
  EXPECT_EQ((QStringList{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}), x.replies);
  // The lines carry no terminators, so all three arrive run together on the one connection.
  EXPECT_EQ(QByteArray("GETQUS AGETQUS BGETQUS C"), peer.received(0));  // no terminators
  EXPECT_EQ(1, x.successes);
  EXPECT_EQ(x.texts.done, x.status());
  EXPECT_EQ(DovClient::Ended, x.state());
  // After the end the line index is back at 0 and the timer has stopped.
  EXPECT_EQ(0, x.line());
  EXPECT_FALSE(x.timerRunning());
  EXPECT_TRUE(settle([&] { return peer.clientClosed(0); }));
}

TEST_F(Exchange, CompleteEndsTheExchangeWithTheLinesLeftUnsent) {
  testsupport::TcpPeer peer;
  // Complete after the first line ends the exchange as a success; GETQUS B is never sent.
  peer.send("HELLO").expect(8).send("Complete");
  greeted(peer, {QStringLiteral("GETQUS A"), QStringLiteral("GETQUS B")});
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return x.ends == 1; }));
  EXPECT_TRUE(x.replies.isEmpty());
  EXPECT_EQ(QByteArray("GETQUS A"), peer.received(0));
  EXPECT_EQ(1, x.successes);
}

TEST_F(Exchange, Err4SkipsToTheNextLineOneTickLater) {
  testsupport::TcpPeer peer;
  // After Err4 the client returns to NextLine but waits for the next tick; drain shows that
  // nothing more goes out before it.
  peer.send("HELLO").expect(8).send("Err4").expect(8).send("R2");
  greeted(peer, {QStringLiteral("GETQUS A"), QStringLiteral("GETQUS B")});
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return x.state() == DovClient::NextLine; }));
  drain();
  EXPECT_EQ(QByteArray("GETQUS A"), peer.received(0));
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return x.ends == 1; }));
  EXPECT_EQ(QStringList{QStringLiteral("R2")}, x.replies);
}

// REPLY is not taken as an answer. At 30000 ms the wait is still on, and the tick at 31000 gives
// up: the timer stops and Send is enabled again, while the state stays AwaitingReply.
TEST_F(Exchange, ReplyIsIgnoredAndTheWaitGivesUpAfterThirtyTicks) {
  testsupport::TcpPeer peer;
  peer.send("HELLO").expect(8).send("REPLY");
  greeted(peer, {QStringLiteral("GETQUS A")});
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return peer.received(0).size() == 8; }));
  drain();
  clock.advance(30000);
  EXPECT_TRUE(x.timerRunning());
  EXPECT_FALSE(x.sendEnabled());
  clock.advance(1000);
  EXPECT_FALSE(x.timerRunning());
  EXPECT_TRUE(x.sendEnabled());
  EXPECT_EQ(DovClient::AwaitingReply, x.state());
  EXPECT_TRUE(x.replies.isEmpty());
  EXPECT_EQ(0, x.ends);
}

TEST_F(Exchange, ErrorIsReportedAndTheReplyWaitGoesOn) {
  testsupport::TcpPeer peer;
  // The 20 ms pause keeps Error apart from the reply. The refusal is reported once, the wait
  // continues, and the real reply then ends the exchange.
  peer.send("HELLO").expect(8).send("Error").pause(20).send("QUSSET T001.txt");
  greeted(peer, {QStringLiteral("GETQUS A")});
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return x.ends == 1; }));
  EXPECT_EQ(1, x.refusals);
  EXPECT_EQ(QStringList{QStringLiteral("QUSSET T001.txt")}, x.replies);
}

TEST_F(Exchange, NoConnectionOrNoGreetingOffersTheRetryPanelAtTheEleventhTick) {
  testsupport::TcpPeer silent;  // accepts, never greets
  struct Case {
    const char* name;
    quint16 port;
    QString status;  // the status line before the ticks
  } cases[] = {{"nobody listens", testsupport::unusedPort(), QStringLiteral("127.0.0.1")},
               {"silent server", silent.port(), QStringLiteral("連線起來...OK!")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RequestExchange y;
    y.host = QStringLiteral("127.0.0.1");
    y.port = c.port;
    y.lines = {QStringLiteral("GETQUS A")};
    y.DovDeliver();
    for (int tick = 1; tick <= 10; ++tick) {
      drain();
      clock.advance(1000);
    }
    EXPECT_EQ(0, y.retries);
    EXPECT_TRUE(y.timerRunning());
    drain();
    clock.advance(1000);
    EXPECT_EQ(1, y.retries);
    EXPECT_FALSE(y.timerRunning());
    EXPECT_TRUE(y.sendEnabled());
    EXPECT_EQ(c.status + QStringLiteral(">>>>>>>>>>>") + y.texts.failed, y.status());
    EXPECT_TRUE(y.replies.isEmpty());
  }
  // The silent peer is dropped and reconnected at each tick, so it sees at least ten connections.
  EXPECT_GE(silent.connections(), 10);  // dropped and reopened at each tick
}

TEST_F(Exchange, CancelIsOfferedFromTheFourthAttempt) {
  x.host = QStringLiteral("127.0.0.1");
  x.port = testsupport::unusedPort();
  // Attempts are counted across cancels, so Cancel is enabled only from the fourth DovDeliver.
  for (int attempt = 1; attempt <= 5; ++attempt) {
    x.DovDeliver();
    EXPECT_EQ(attempt >= 4, x.cancelEnabled()) << attempt;
    EXPECT_FALSE(x.sendEnabled());
    x.cancel();
  }
}

TEST_F(Exchange, RequestWindowSwitchesToTheRetryPanelAndRetriesWithTheTypedHost) {
  testsupport::TcpPeer peer;
  peer.send("HELLO").expect(8).send("QUSSET T001.txt");
  regdesk::frmClient& c = platform::ui::formInstance<regdesk::frmClient>();
  c.RemoteHost.setText(QStringLiteral("127.0.0.1"));
  c.RemotePort.setText(QString::number(peer.port()));
  c.List1.addItem(QStringLiteral("GETQUS A"));
  // Stops listening before the show, so every attempt on the first port fails.
  peer.stopListening();
  c.DovStart = true;
  c.show();
  for (int tick = 1; tick <= 10; ++tick) {
    drain();
    clock.advance(1000);
  }
  EXPECT_FALSE(c.retryPanelShown());
  clock.advance(1000);
  ASSERT_TRUE(c.retryPanelShown());
  // Switching to the retry panel shrinks the window to 2500 and copies the host into Text2.
  EXPECT_EQ(2500, c.height());
  EXPECT_EQ(QStringLiteral("無法傳送(錯誤訊息)"), c.caption());
  EXPECT_EQ(QStringLiteral("127.0.0.1"), c.Text2.text());
  EXPECT_FALSE(c.Command2.enabled());  // the first attempt cannot be cancelled

  // The proctor starts the receiver on another port and tries again.
  testsupport::TcpPeer second;
  second.send("HELLO").expect(8).send("QUSSET T001.txt");
  c.RemotePort.setText(QString::number(second.port()));
  // OK retries with the port now typed into RemotePort.
  c.OKButton.click();
  EXPECT_FALSE(c.retryPanelShown());
  ASSERT_TRUE(settle([&] { return c.exchange().state() == DovClient::NextLine; }));
  clock.advance(1000);
  ASSERT_TRUE(settle([&] { return !c.visible(); }));
  EXPECT_EQ(1, c.List2.listCount());
  EXPECT_EQ(QStringLiteral("QUSSET T001.txt"), c.List2.list(0));
}

// A reply reaches the window's list as it arrives, so a run that stops part way keeps what
// it got, and a start after a cancel goes on from the line where it stopped.
TEST_F(Exchange, RequestWindowKeepsEachReplyAsItArrives) {
  enum class Stop { GiveUp, Cancel };
  for (const Stop stop : {Stop::GiveUp, Stop::Cancel}) {
    SCOPED_TRACE(stop == Stop::GiveUp ? "given up after thirty ticks" : "cancelled");
    platform::ui::resetForms();
    testsupport::TcpPeer peer;  // the second line is never answered
    // GETQUS B gets no answer, so the run stops on the second line.
    peer.send("HELLO").respond([](const QByteArray& got) -> QByteArray {
      if (got == "GETQUS A") return "R1";
      if (got == "GETQUS C") return "R3";
      return {};
    });
    regdesk::frmClient& c = platform::ui::formInstance<regdesk::frmClient>();
    c.RemoteHost.setText(peer.host());
    c.RemotePort.setText(QString::number(peer.port()));
    for (const char* l : {"GETQUS A", "GETQUS B", "GETQUS C"}) c.List1.addItem(QString::fromLatin1(l));
    c.DovStart = true;
    c.show();
    ASSERT_TRUE(settle([&] { return c.exchange().state() == DovClient::NextLine; }));
    clock.advance(1000);
    ASSERT_TRUE(settle([&] { return peer.received(0) == "GETQUS AGETQUS B"; }));
    drain();
    EXPECT_EQ(1, c.List2.listCount());
    EXPECT_EQ(QStringLiteral("R1"), c.List2.list(0));
    if (stop == Stop::GiveUp) {
      // 31000 ms passes the thirty-tick reply wait, so Send comes back. The window stays up and
      // keeps R1.
      clock.advance(31000);
      EXPECT_TRUE(c.Command1.enabled());
      EXPECT_TRUE(c.visible());
      EXPECT_EQ(1, c.List2.listCount());
      continue;
    }
    // The cancel hides the window but keeps R1. The next show sends only GETQUS C, on a new
    // connection (received(1)).
    c.Command2_Click();  // the cancel a proctor gives once the button is offered
    EXPECT_FALSE(c.visible());
    ASSERT_EQ(1, c.List2.listCount());
    c.DovStart = true;
    c.show();
    ASSERT_TRUE(settle([&] { return c.exchange().state() == DovClient::NextLine; }));
    clock.advance(1000);
    ASSERT_TRUE(settle([&] { return !c.visible(); }));
    EXPECT_EQ(QByteArray("GETQUS C"), peer.received(1));
    ASSERT_EQ(2, c.List2.listCount());
    EXPECT_EQ(QStringLiteral("R1"), c.List2.list(0));
    EXPECT_EQ(QStringLiteral("R3"), c.List2.list(1));
  }
}

class Probe : public RegdeskFixture {};

// The probe sends Test and then reads. Only a reply of exactly Complete counts as usable, and only
// Error counts as refused; a greeting before it is ignored, while other letter case or a line end
// gives neither signal.
TEST_F(Probe, TheWholeReplyDecides) {
  struct Case {
    const char* name;
    QByteArray greeting, reply;
    int usable, refused;
  } cases[] = {
      {"complete", "", "Complete", 1, 0},
      {"complete after a greeting", "HELLO", "Complete", 1, 0},
      {"error", "", "Error", 0, 1},
      {"other case", "", "complete", 0, 0},
      {"with a line end", "", "Complete\r\n", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TcpPeer peer;
    if (!c.greeting.isEmpty()) peer.send(c.greeting);
    // The pause keeps a greeting and the reply apart, as a network between them would.
    peer.expect(4).pause(20).send(c.reply);
    regdesk::DestinationProbe probe;
    int usable = 0, refused = 0;
    QObject::connect(&probe, &regdesk::DestinationProbe::usable, [&] { ++usable; });
    QObject::connect(&probe, &regdesk::DestinationProbe::refused, [&] { ++refused; });
    probe.start(peer.host(), peer.port());
    // Cases that expect no signal wait only 200 ms, because settle would otherwise run to its full
    // time.
    settle([&] { return usable + refused > 0; }, c.usable + c.refused > 0 ? 3000 : 200);
    EXPECT_EQ(c.usable, usable);
    EXPECT_EQ(c.refused, refused);
    EXPECT_EQ(QByteArray("Test"), peer.received(0));
    // After a verdict the probe closes its connection.
    if (usable + refused > 0) {
      EXPECT_TRUE(settle([&] { return peer.clientClosed(0); }));
    }
  }
}

TEST_F(Probe, RefusedConnectionFails) {
  regdesk::DestinationProbe probe;
  int failed = 0;
  QObject::connect(&probe, &regdesk::DestinationProbe::failed, [&] { ++failed; });
  // Nothing listens on the port, so the connection is refused and failed fires once.
  probe.start(QStringLiteral("127.0.0.1"), testsupport::unusedPort());
  EXPECT_TRUE(settle([&] { return failed == 1; }));
}

}  // namespace
}  // namespace regdesk_test
