// The control station's protocol against a real client on 127.0.0.1, and its refusals: off
// unless turned on, commands only from the headquarters, a cap on connections, idle drops.
#include <QRegularExpression>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <semaphore>

#include "platform/net/hostlookup.h"
#include "regdesk/periphery/controlstation.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"

namespace {

using namespace ControlStation;

// Test-side peer: every byte the station sends is appended to got by the readyRead handler, and
// tests take it out through next(), so bytes from several TCP reads that arrive before a call are
// joined.
struct Client {
  QTcpSocket s;
  QByteArray got;
  explicit Client(quint16 port) {
    QObject::connect(&s, &QTcpSocket::readyRead, [this] { got += s.readAll(); });
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
  }
  // The next message from the station (one read's worth).
  QByteArray next() {
    // Stops waiting when data has arrived or the socket has dropped, so a refused connection
    // returns at once with an empty result instead of running to the limit.
    testsupport::waitFor([&] { return !got.isEmpty() || s.state() == QAbstractSocket::UnconnectedState; });
    // A predicate that never holds makes waitFor run to its limit of 10, a fixed pause that lets
    // the rest of a reply split across reads land in got before it is taken.
    testsupport::waitFor([] { return false; }, 10);
    // std::exchange returns what arrived and empties the buffer, so the following call sees only
    // newer bytes.
    return std::exchange(got, {});
  }
  // The reply is whatever arrives after the write, so assertions compare the whole reply bytes,
  // with nothing left over from earlier.
  QByteArray ask(const QByteArray& message) {
    s.write(message);
    return next();
  }
  // True once the socket reaches UnconnectedState within waitFor's default limit. A connect that
  // fails on a port nobody listens on counts too.
  bool closedByStation() {
    return testsupport::waitFor([&] { return s.state() == QAbstractSocket::UnconnectedState; });
  }
};

class StationTest : public ::testing::Test {
 protected:
  // Port 0 lets the system pick a free port, read back through server.port(). The default
  // headquarters is the client's own loopback address, so commands from the test client are
  // accepted unless a test passes another value.
  Settings settings(const QString& hq = QStringLiteral("127.0.0.1")) {
    Settings s;
    s.enabled = true;
    s.headquarters = hq;
    s.port = 0;
    s.address = QStringLiteral("127.0.0.1");
    return s;
  }
  // Turns each callback into one readable line in effects, so a test can compare exactly which
  // side effects a message caused. The HH:mm:ss format makes a time sent as 8:05:09 show as
  // 08:05:09.
  void record(Server& server) {
    server.onTest = [this](const QString& ip) { effects << QStringLiteral("listed ") + ip; };
    server.onRunNow = [this](const QString& h) { effects << QStringLiteral("poll ") + h; };
    server.onRunAt = [this](const QString& h, const QTime& t) {
      effects << QStringLiteral("poll ") + h + QStringLiteral(" at ") + t.toString(QStringLiteral("HH:mm:ss"));
    };
  }
  // The idle-drop case advances this clock instead of waiting in real time.
  testsupport::FakeClock clock;
  QStringList effects;
};

TEST_F(StationTest, AnswersEachMessageAsTheProtocolSays) {
  Server server;
  record(server);
  ASSERT_TRUE(server.start(settings()));
  // Shown by the table: TEST is matched without regard to case but must be exact, so a trailing
  // space gives ERR. CRSRUNAUTO is case-sensitive and accepts any word that starts with it.
  // CRSRUNAUT2 needs both a host and a valid time, and a one-digit hour is accepted.
  struct Case {
    const char* message;
    const char* reply;
    const char* effect;  // "" for none
  } cases[] = {
      {"TEST", "OK", "listed 127.0.0.1"},
      {"test", "OK", "listed 127.0.0.1"},
      {"TeSt", "OK", "listed 127.0.0.1"},
      {"TEST ", "ERR", ""},
      {"TIME", "ERR", ""},
      {"CRSRUNAUTO 10.0.0.5", "Complete", "poll 10.0.0.5"},
      {"CRSRUNAUTOX 10.0.0.6", "Complete", "poll 10.0.0.6"},
      {"crsrunauto 10.0.0.5", "ERR", ""},
      {"CRSRUNAUT2 10.0.0.7 08:30:00", "Complete", "poll 10.0.0.7 at 08:30:00"},
      {"CRSRUNAUT2 10.0.0.7 8:05:09", "Complete", "poll 10.0.0.7 at 08:05:09"},
      {"CRSRUNAUTO", "ERR", ""},
      {"CRSRUNAUTO ", "ERR", ""},
      {"CRSRUNAUT2 10.0.0.7", "ERR", ""},
      {"CRSRUNAUT2 10.0.0.7 25:00:00", "ERR", ""},
      {"CRSRUNAUT2 10.0.0.7 noon", "ERR", ""},
      {"GETQUS Qabrul__", "ERR", ""},
  };
  const QRegularExpression greeting(QStringLiteral("^101 Davuz Server Ready\\. Socket ID=\\d+$"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    effects.clear();
    // A fresh connection per case, so each message is the first one after the greeting and an
    // earlier case cannot leave state behind.
    Client client(server.port());
    EXPECT_TRUE(greeting.match(QString::fromLatin1(client.next())).hasMatch());
    EXPECT_EQ(QByteArray(c.reply), client.ask(c.message));
    // effects was cleared before connecting, so this compares only the callbacks fired by this one
    // message.
    EXPECT_EQ(*c.effect ? QStringList{QString::fromUtf8(c.effect)} : QStringList{}, effects);
  }
  // One connection carries several messages, one reply each.
  effects.clear();
  Client client(server.port());
  // Takes the greeting off the buffer so the replies below start clean.
  client.next();
  EXPECT_EQ("OK", client.ask("TEST"));
  EXPECT_EQ("OK", client.ask("test"));
  // Two recorded effects show that both messages on the one connection reached the handler, not
  // just that two replies came back.
  EXPECT_EQ(2, effects.size());
}

TEST_F(StationTest, HeadquartersGivenByNameOrAsIpv4InsideIpv6) {
  for (const QString& hq : {QStringLiteral("localhost"), QStringLiteral("::ffff:127.0.0.1")}) {
    SCOPED_TRACE(hq.toStdString());
    Server server;
    record(server);
    ASSERT_TRUE(server.start(settings(hq)));
    Client client(server.port());
    client.next();
    EXPECT_EQ("Complete", client.ask("CRSRUNAUTO 10.0.0.5"));
    EXPECT_EQ(QStringList{QStringLiteral("poll 10.0.0.5")}, effects);
    effects.clear();
  }
}

// The headquarters' name is looked up in the background: the station listens and greets at
// once, and a command that comes before the answer is answered as soon as it is known.
TEST_F(StationTest, AHeadquartersNameIsResolvedWithoutHoldingTheStation) {
  // The semaphore starts at 0, so the resolver blocks in acquire until the test releases it,
  // keeping the lookup pending while start() and the greeting go ahead.
  std::binary_semaphore release(0);
  platform::net::setHostResolverForTesting([&](const QString& host) {
    release.acquire();
    // Only hq.room resolves, to loopback. Any other name gets no addresses.
    return host == QStringLiteral("hq.room") ? platform::net::HostAddresses{platform::net::addressBytes(QStringLiteral("127.0.0.1"))}
                                             : platform::net::HostAddresses{};
  });
  Server server;
  record(server);
  ASSERT_TRUE(server.start(settings(QStringLiteral("hq.room"))));
  EXPECT_TRUE(server.resolving());
  Client client(server.port());
  EXPECT_FALSE(client.next().isEmpty());
  client.s.write("CRSRUNAUTO 10.0.0.5");
  // The limit of 100 runs out with no reply, which shows the command is held while the name is
  // unresolved rather than refused with ERR.
  EXPECT_FALSE(testsupport::waitFor([&] { return !client.got.isEmpty(); }, 100));
  EXPECT_EQ(QStringList{}, effects);
  release.release();
  // The held command is answered on the same connection once the lookup finishes, without being
  // sent again.
  EXPECT_EQ("Complete", client.next());
  EXPECT_EQ(QStringList{QStringLiteral("poll 10.0.0.5")}, effects);
  EXPECT_FALSE(server.resolving());
  // Puts back the normal resolver so later tests do real lookups.
  platform::net::setHostResolverForTesting({});
}

TEST_F(StationTest, RefusesWhatItWasNotSetUpFor) {
  {
    SCOPED_TRACE("off unless the setting turns it on");
    Server server;
    Settings s = settings();
    s.enabled = false;
    // A port nobody listens on; start() fails, so the connect below is refused and the socket ends
    // unconnected.
    s.port = testsupport::unusedPort();
    EXPECT_FALSE(server.start(s));
    EXPECT_FALSE(server.listening());
    Client client(s.port);
    EXPECT_TRUE(client.closedByStation());
  }
  {
    SCOPED_TRACE("commands only from the headquarters");
    // A different address and an empty headquarters both deny commands, while TEST is still
    // answered for anyone.
    for (const QString& hq : {QStringLiteral("10.9.9.9"), QString()}) {
      Server server;
      record(server);
      ASSERT_TRUE(server.start(settings(hq)));
      Client client(server.port());
      client.next();
      EXPECT_EQ("ERR", client.ask("CRSRUNAUTO 10.0.0.5"));
      EXPECT_EQ("ERR", client.ask("CRSRUNAUT2 10.0.0.5 08:30:00"));
      EXPECT_EQ("OK", client.ask("TEST"));
      // Only TEST's effect appears, so the refused commands fired no callback.
      EXPECT_EQ(QStringList{QStringLiteral("listed 127.0.0.1")}, effects);
      effects.clear();
    }
  }
  {
    SCOPED_TRACE("a cap on connections");
    Server server;
    Settings s = settings();
    s.maxConnections = 2;
    ASSERT_TRUE(server.start(s));
    Client a(server.port()), b(server.port());
    // Both greetings are awaited so the two places are taken before the third client connects.
    EXPECT_FALSE(a.next().isEmpty());
    EXPECT_FALSE(b.next().isEmpty());
    Client c(server.port());
    EXPECT_TRUE(c.closedByStation());
    // The third client is dropped before any byte is sent, not even the greeting, and it is not
    // counted below.
    EXPECT_TRUE(c.got.isEmpty());
    EXPECT_EQ(2, server.connections());
    // A freed place takes the next station.
    a.s.disconnectFromHost();
    // Waits until the server has noticed the close. Connecting d sooner could still find both
    // places taken.
    ASSERT_TRUE(testsupport::waitFor([&] { return server.connections() == 1; }));
    Client d(server.port());
    EXPECT_FALSE(d.next().isEmpty());
  }
  {
    SCOPED_TRACE("idle connections are closed");
    Server server;
    ASSERT_TRUE(server.start(settings()));
    Client quiet(server.port()), busy(server.port());
    quiet.next();
    busy.next();
    // Quiet sits idle for 40000 plus 30000, that is 70000 clock units. Busy's TEST resets its idle
    // time, so it has been idle for only 30000. The idle limit must therefore lie above 30000 and
    // at most 70000.
    clock.advance(40000);
    EXPECT_EQ("OK", busy.ask("TEST"));
    clock.advance(30000);
    EXPECT_TRUE(quiet.closedByStation());
    EXPECT_EQ(QAbstractSocket::ConnectedState, busy.s.state());
    EXPECT_EQ(1, server.connections());
  }
}

}  // namespace
