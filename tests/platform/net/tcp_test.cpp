/*
 * Exercises the event-driven TCP client and server wrappers against loopback peers from the test
 * support code, checking that outcomes arrive as signals from the event loop rather than inside
 * the call that caused them. The single-socket tests drive a socket through connectTo, sendText
 * and the text or byte readers, while a Recorder captures the order of connected, data, close and
 * error events. The server tests build a Station that accepts each request into the lowest free
 * SocketArray element and answers it, and a Client that stores every reply. Together these make
 * the index handed out, and the reuse of a freed index, observable.
 */
#include <QSignalSpy>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "platform/net/tcpserver.h"
#include "platform/net/tcpsocket.h"
#include "platform/text/codepage.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"

using platform::net::NetError;
using platform::net::SocketArray;
using platform::net::TcpServer;
using platform::net::TcpSocket;
using testsupport::TcpPeer;
using testsupport::waitFor;
namespace SocketError = platform::net::SocketError;

namespace {

// Records every event of a socket in order, with the text read at each data arrival.
struct Recorder {
  // Each handler appends to events last, so once a waiter sees an event name, the matching arrival
  // size, reply text or error is already stored.
  explicit Recorder(TcpSocket& s) : sock(s) {
    QObject::connect(&s, &TcpSocket::connected, [this] { events << QStringLiteral("connected"); });
    // The text is read inside the data handler, so each entry of replies holds what was read at
    // that one arrival; the split-reply test depends on one entry per arrival.
    QObject::connect(&s, &TcpSocket::dataArrival, [this](qint64 n) {
      arrivals << n;
      replies << sock.getText();
      events << QStringLiteral("data");
    });
    QObject::connect(&s, &TcpSocket::peerClosed, [this] { events << QStringLiteral("close"); });
    QObject::connect(&s, &TcpSocket::errorOccurred, [this](const NetError& e) {
      errors << e;
      events << QStringLiteral("error");
    });
  }
  // Reply text is read through this reference from inside the data handler, so the socket must be
  // alive whenever that handler runs.
  TcpSocket& sock;
  QStringList events;
  QStringList replies;
  QList<qint64> arrivals;
  QList<NetError> errors;
};

// Returns false when waitFor gives up before the socket reports Connected, so the caller fails an
// assertion instead of hanging.
bool connectTo(TcpSocket& s, const TcpPeer& p) {
  s.connectTo(p.host(), p.port());
  return waitFor([&] { return s.state() == TcpSocket::Connected; });
}

}  // namespace

// The peer compares the request as CP950 bytes while the reply comes back decoded, so both
// directions of the code page conversion are covered; expect is given the encoded size, so the
// peer waits for that many bytes before it answers.
TEST(TcpSocket, RequestAndReplyTravelAsCodePageText) {
  TcpPeer peer;
  const QByteArray request = platform::text::toCp950(QStringLiteral("GETQUS 考試"));
  peer.expect(static_cast<int>(request.size())).send(platform::text::toCp950(QStringLiteral("QUSSET 題目.TXT")));
  TcpSocket s;
  Recorder r(s);

  s.connectTo(peer.host(), peer.port());
  // Right after connectTo the state has already left Closed, while the connected event itself only
  // comes later from the loop.
  EXPECT_NE(s.state(), TcpSocket::Closed);
  ASSERT_TRUE(waitFor([&] { return r.events.contains(QStringLiteral("connected")); }));
  EXPECT_EQ(s.state(), TcpSocket::Connected);
  EXPECT_TRUE(s.sendText(QStringLiteral("GETQUS 考試")));
  ASSERT_TRUE(waitFor([&] { return !r.replies.isEmpty(); }));

  EXPECT_EQ(peer.received(0), request);
  EXPECT_EQ(r.replies, QStringList{QStringLiteral("QUSSET 題目.TXT")});
  // The arrival count is in bytes of the encoded reply, not in characters of the decoded text.
  EXPECT_EQ(r.arrivals.value(0), platform::text::toCp950(QStringLiteral("QUSSET 題目.TXT")).size());
  EXPECT_EQ(s.localIp(), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(s.remoteHostIp(), QStringLiteral("127.0.0.1"));

  s.close();
  EXPECT_EQ(s.state(), TcpSocket::Closed);
  // close sets Closed at once; the peer only notices the end of the connection later, hence the
  // wait.
  EXPECT_TRUE(waitFor([&] { return peer.clientClosed(0); }));
}

TEST(TcpSocket, RefusedPortRaisesTheErrorEventFromTheEventLoop) {
  TcpSocket s;
  Recorder r(s);
  s.connectTo(QStringLiteral("127.0.0.1"), testsupport::unusedPort());
  EXPECT_TRUE(r.events.isEmpty());  // never inside the call
  ASSERT_TRUE(waitFor([&] { return !r.errors.isEmpty(); }));
  EXPECT_EQ(r.errors[0].number, SocketError::ConnectionRefused);
  EXPECT_TRUE(r.errors[0].description.contains(QStringLiteral("refused"))) << r.errors[0].description.toStdString();
  // After a refused connect the socket stays in the Error state and sendText returns false.
  EXPECT_EQ(s.state(), TcpSocket::Error);
  EXPECT_FALSE(r.events.contains(QStringLiteral("connected")));
  EXPECT_FALSE(s.sendText(QStringLiteral("x")));
}

// Each bad argument sets the Error state inside connectTo yet still reports its error as a later
// event, so callers handle every failure on the same path.
TEST(TcpSocket, UnusableHostOrPortIsAnErrorEventNotACrash) {
  struct Case {
    const char* name;
    QString host;
    int port;
  } cases[] = {
      {"port zero", QStringLiteral("127.0.0.1"), 0},
      {"port above 65535", QStringLiteral("127.0.0.1"), 70000},
      {"negative port", QStringLiteral("127.0.0.1"), -1},
      {"empty host", QStringLiteral("  "), 5566},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TcpSocket s;
    Recorder r(s);
    s.connectTo(c.host, c.port);
    EXPECT_EQ(s.state(), TcpSocket::Error);
    // No error event yet: it is delivered only once waitFor runs the loop.
    EXPECT_TRUE(r.errors.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !r.errors.isEmpty(); }));
    EXPECT_EQ(r.errors[0].number, SocketError::InvalidArgument);
  }
}

// The peer closes each connection as soon as it is accepted, so the client sees connected, then
// close, and nothing else.
TEST(TcpSocket, PeerThatClosesAtOnceGivesTheCloseEvent) {
  TcpPeer peer;
  peer.close();
  TcpSocket s;
  Recorder r(s);
  s.connectTo(peer.host(), peer.port());
  ASSERT_TRUE(waitFor([&] { return r.events.contains(QStringLiteral("close")); }));
  EXPECT_EQ(r.events, (QStringList{QStringLiteral("connected"), QStringLiteral("close")}));
  // After the peer's close the state is Closing rather than Closed until the owner calls close,
  // and sending in Closing returns false.
  EXPECT_EQ(s.state(), TcpSocket::Closing);
  EXPECT_FALSE(s.sendText(QStringLiteral("late")));
  s.close();
  EXPECT_EQ(s.state(), TcpSocket::Closed);
}

TEST(TcpSocket, ReplyFollowedByCloseIsReadBeforeTheCloseEvent) {
  TcpPeer peer;
  peer.expectAny().send("Complete").close();
  TcpSocket s;
  Recorder r(s);
  ASSERT_TRUE(connectTo(s, peer));
  s.sendText(QStringLiteral("record|"));
  ASSERT_TRUE(waitFor([&] { return r.events.contains(QStringLiteral("close")); }));
  EXPECT_EQ(r.replies, QStringList{QStringLiteral("Complete")});
  // The data event sits directly before the close event, so a close handler can rely on the final
  // reply already having been read.
  EXPECT_EQ(r.events.indexOf(QStringLiteral("data")), r.events.indexOf(QStringLiteral("close")) - 1);
}

TEST(TcpSocket, SplitReplyArrivesAsTwoEvents) {
  TcpPeer peer;
  // The 60 ms pause makes the two halves reach the socket separately, and the socket reports them
  // as two replies rather than joining them.
  peer.expectAny().send("Comp").pause(60).send("lete");
  TcpSocket s;
  Recorder r(s);
  ASSERT_TRUE(connectTo(s, peer));
  s.sendText(QStringLiteral("x"));
  ASSERT_TRUE(waitFor([&] { return r.replies.size() == 2; }));
  EXPECT_EQ(r.replies, (QStringList{QStringLiteral("Comp"), QStringLiteral("lete")}));
}

// Without a Recorder nothing reads on arrival, so the bytes stay buffered and bytesAvailable
// counts them.
TEST(TcpSocket, PartialReadsLeaveTheRestWaiting) {
  TcpPeer peer;
  peer.send("0123456789");
  TcpSocket s;
  ASSERT_TRUE(connectTo(s, peer));
  ASSERT_TRUE(waitFor([&] { return s.bytesAvailable() == 10; }));
  // getBytes with a count takes only that many bytes; without one it takes all that remain, and an
  // empty buffer gives an empty array.
  EXPECT_EQ(s.getBytes(4), QByteArray("0123"));
  EXPECT_EQ(s.bytesAvailable(), 6);
  EXPECT_EQ(s.getBytes(), QByteArray("456789"));
  EXPECT_EQ(s.getBytes(), QByteArray());
}

// With the fake clock the elapsed time comes out at exactly 20000 ms, the whole limit, because no
// reply ended the pump early; the connection stays up throughout and the peer did receive the
// request.
TEST(TcpSocket, SilentServerWaitEndsOnTheClockWithoutHanging) {
  TcpPeer peer;  // accepts and never answers
  testsupport::FakeClock clock;
  TcpSocket s;
  Recorder r(s);
  ASSERT_TRUE(connectTo(s, peer));
  s.sendText(QStringLiteral("GETDEF 005"));
  const qint64 start = clock.monotonicMs();
  platform::sys::clockService().pump(20000, [&] { return !r.replies.isEmpty(); });
  EXPECT_EQ(clock.monotonicMs() - start, 20000);
  EXPECT_TRUE(r.replies.isEmpty());
  EXPECT_EQ(s.state(), TcpSocket::Connected);
  EXPECT_TRUE(waitFor([&] { return peer.received(0) == "GETDEF 005"; }));
}

TEST(TcpSocket, ReconnectDropsTheOldConnectionsEvents) {
  TcpPeer peer;
  peer.pause(80).send("old");  // the first connection answers late
  TcpSocket s;
  Recorder r(s);
  ASSERT_TRUE(connectTo(s, peer));
  s.connectTo(peer.host(), peer.port());  // closes the first one
  ASSERT_TRUE(waitFor([&] { return peer.connections() == 2 && s.state() == TcpSocket::Connected; }));
  ASSERT_TRUE(waitFor([&] { return r.replies.size() == 1; }));
  // Runs the loop for 150 ms with a condition that never holds, giving late data from the closed
  // first connection time to arrive before the replies are checked.
  waitFor([] { return false; }, 150);
  EXPECT_EQ(r.replies, QStringList{QStringLiteral("old")});  // only the second connection's
  EXPECT_TRUE(peer.clientClosed(0));
}

// Without a connection localIp still returns a dotted four-part address, and the remote address is
// empty.
TEST(TcpSocket, LocalAddressAndHostNameWithoutConnection) {
  TcpSocket s;
  const QString ip = s.localIp();
  EXPECT_EQ(ip.count(QLatin1Char('.')), 3) << ip.toStdString();
  EXPECT_FALSE(TcpSocket::localHostName().isEmpty());
  EXPECT_TRUE(s.remoteHostIp().isEmpty());
}

// ---- server and socket array ----

namespace {

// A station server in the making: accepts into the lowest free element, greets with the
// request id, answers "OK" to anything and unloads an element when its peer closes.
struct Station {
  // Listening on port 0 lets the system choose a free port, which tests read back through
  // localPort.
  Station(int maxIndex = 32760) : array(maxIndex) {
    EXPECT_TRUE(server.listen(0, QStringLiteral("127.0.0.1")));
    QObject::connect(&server, &TcpServer::connectionRequest, [this](qint64 id) {
      // loadFree returns 0 when no index up to maxIndex is free; the request is then left
      // unaccepted, which the refusal test relies on.
      int n = array.loadFree();
      if (n == 0) return;
      ASSERT_TRUE(server.accept(id, *array[n]));
      // The greeting carries the request id, which the first server test shows counting from 1 on
      // a new server.
      array[n]->sendText(QStringLiteral("101 Ready. Socket ID=%1").arg(id));
    });
    // The array forwards each element's event together with its index, so one handler serves every
    // element; each record has the form index:remote address:text.
    QObject::connect(&array, &SocketArray::dataArrival, [this](int i, qint64) {
      heard << QStringLiteral("%1:%2:%3").arg(i).arg(array[i]->remoteHostIp(), array[i]->getText());
      array[i]->sendText(QStringLiteral("OK"));
    });
    // Unloading from within the element's own close event frees the index for the next loadFree,
    // as the first server test checks.
    QObject::connect(&array, &SocketArray::peerClosed, [this](int i) {
      closed << i;
      array.unload(i);  // inside the element's own event
    });
  }
  TcpServer server;
  SocketArray array;
  QStringList heard;
  QList<int> closed;
};

// Connects in the constructor and stores every text that arrives, so tests wait on the size of
// got.
struct Client {
  Client(quint16 port) {
    QObject::connect(&s, &TcpSocket::dataArrival, [this](qint64) { got << s.getText(); });
    s.connectTo(QStringLiteral("127.0.0.1"), port);
  }
  TcpSocket s;
  QStringList got;
};

}  // namespace

// Closing client a frees index 1, and client c then lands in index 1 again rather than a higher
// index.
TEST(TcpServer, AcceptsIntoTheLowestFreeElementAndServesEach) {
  Station st;
  EXPECT_EQ(st.server.state(), TcpSocket::Listening);
  Client a(st.server.localPort());
  ASSERT_TRUE(waitFor([&] { return a.got.size() == 1; }));
  Client b(st.server.localPort());
  ASSERT_TRUE(waitFor([&] { return b.got.size() == 1; }));
  EXPECT_EQ(a.got[0], QStringLiteral("101 Ready. Socket ID=1"));
  EXPECT_EQ(b.got[0], QStringLiteral("101 Ready. Socket ID=2"));
  EXPECT_EQ(st.array.loaded(), (QList<int>{1, 2}));

  b.s.sendText(QStringLiteral("TEST"));
  ASSERT_TRUE(waitFor([&] { return b.got.size() == 2; }));
  EXPECT_EQ(st.heard, QStringList{QStringLiteral("2:127.0.0.1:TEST")});
  EXPECT_EQ(b.got[1], QStringLiteral("OK"));

  a.s.close();
  ASSERT_TRUE(waitFor([&] { return st.closed == QList<int>{1}; }));
  EXPECT_EQ(st.array.loaded(), QList<int>{2});
  Client c(st.server.localPort());
  ASSERT_TRUE(waitFor([&] { return c.got.size() == 1; }));
  EXPECT_EQ(st.array.loaded(), (QList<int>{1, 2}));  // index 1 is free again
}

// With maxIndex 1 the second request finds no free element and is not accepted; the client sees
// either a close or an error, and either one ends the wait.
TEST(TcpServer, RequestNobodyAcceptsIsRefused) {
  Station st(1);  // one element only
  Client a(st.server.localPort());
  ASSERT_TRUE(waitFor([&] { return a.got.size() == 1; }));
  Client b(st.server.localPort());
  bool closed = false;
  QObject::connect(&b.s, &TcpSocket::peerClosed, [&] { closed = true; });
  QObject::connect(&b.s, &TcpSocket::errorOccurred, [&](const NetError&) { closed = true; });
  ASSERT_TRUE(waitFor([&] { return closed; }));
  EXPECT_TRUE(b.got.isEmpty());
  // The array still counts one element, so a request that is not accepted adds none.
  EXPECT_EQ(st.array.count(), 1);
}

// A second listen on a port already taken returns false, records AddressInUse in lastError and
// leaves the server Closed.
TEST(TcpServer, PortInUseIsReported) {
  TcpServer first;
  ASSERT_TRUE(first.listen(0, QStringLiteral("127.0.0.1")));
  TcpServer second;
  EXPECT_FALSE(second.listen(first.localPort(), QStringLiteral("127.0.0.1")));
  EXPECT_EQ(second.lastError().number, SocketError::AddressInUse);
  EXPECT_EQ(second.state(), TcpSocket::Closed);
}
