// The client's own rules against a peer on 127.0.0.1, where no program's exchange shows
// them: a record that a greeting peer gets again at each tick, an empty record, a client
// without ticks, whose steps do not wait for one, and a reply that comes while the client is
// still busy with the greeting. The programs' exchanges are tested with their windows.
#include <QTimer>

#include <gtest/gtest.h>

#include "shared/receiver/dovclient.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"

namespace {

using receiver::DovClient;
using receiver::Protocol;

class Client : public ::testing::Test {
 protected:
  // A client for `peer` that notes its ends and the replies it keeps.
  void watch(DovClient& c, const testsupport::TcpPeer& peer) {
    c.host = peer.host();
    c.port = peer.port();
    QObject::connect(&c, &DovClient::ended, [this](bool stored) { ends.push_back(stored); });
    QObject::connect(&c, &DovClient::replyKept, [this](const QString& r) { replies << r; });
  }
  static void drain() { testsupport::waitFor([] { return false; }, 30); }

  testsupport::FakeClock clock;
  std::vector<bool> ends;
  QStringList replies;
};

TEST_F(Client, AGreetingPeerGetsTheRecordAgainAtEachTickUntilItAnswers) {
  testsupport::TcpPeer peer;
  peer.send("HELLO").expect(9).send("Complete");
  Protocol p;
  p.greeting = Protocol::Greeting::AnyText;
  DovClient c(p);
  watch(c, peer);
  c.texts.sendingRecord = QStringLiteral("sending");
  c.record = QStringLiteral("REC");
  c.DovDeliver();
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.received(0) == "REC"; }));
  EXPECT_EQ(DovClient::Greeted, c.state());
  EXPECT_EQ(QStringLiteral("sending"), c.status());
  for (int tick = 0; tick < 2; ++tick) {
    drain();
    clock.advance(1000);
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return !ends.empty(); }));
  EXPECT_EQ(QByteArray("RECRECREC"), peer.received(0));
  EXPECT_EQ(3, c.recordsSent());
  EXPECT_EQ(std::vector<bool>{true}, ends);
}

TEST_F(Client, AnEmptyRecordEndsTheExchangeWithTheSendButtonBack) {
  testsupport::TcpPeer peer;  // accepts and never answers
  DovClient c;
  watch(c, peer);
  c.texts.noRecord = QStringLiteral("nothing to send");
  c.DovDeliver();
  EXPECT_FALSE(c.sendEnabled());
  ASSERT_TRUE(testsupport::waitFor([&] { return !ends.empty(); }));
  EXPECT_EQ(std::vector<bool>{false}, ends);
  EXPECT_EQ(QStringLiteral("nothing to send"), c.status());
  EXPECT_TRUE(c.sendEnabled());
  EXPECT_FALSE(c.timerRunning());
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.clientClosed(0); }));
  EXPECT_TRUE(peer.received(0).isEmpty());
}

TEST_F(Client, WithoutTicksTheLinesGoOutAsSoonAsTheGreetingAndEachReplyCome) {
  testsupport::TcpPeer peer;
  peer.send("101 ready").expect(1).send("first").expect(1).send("second");
  Protocol p;
  p.greeting = Protocol::Greeting::Prefix;
  p.greetingPrefix = QStringLiteral("101");
  p.tickMs = 0;
  DovClient c(p);
  watch(c, peer);
  c.request = DovClient::Request::Lines;
  c.lines = {QStringLiteral("A"), QStringLiteral("B")};
  c.DovDeliver();
  EXPECT_FALSE(c.timerRunning());
  ASSERT_TRUE(testsupport::waitFor([&] { return !ends.empty(); }));
  EXPECT_EQ(QByteArray("AB"), peer.received(0));
  EXPECT_EQ((QStringList{QStringLiteral("first"), QStringLiteral("second")}), replies);
  EXPECT_EQ(std::vector<bool>{true}, ends);
  EXPECT_EQ(0, clock.activeTimers());
}

// A fast server on a busy station: the greeting comes as a tick falls due, that tick sends
// the line, and the answer is in before the client's event loop comes round again. A client
// that lets events run while it handles the greeting must still hear that answer.
TEST_F(Client, AReplyThatComesWhileTheGreetingIsStillBeingHandledIsKept) {
  testsupport::TcpPeer peer;
  peer.send("HELLO").expect(1).send("ANSWER");
  Protocol p;
  p.greeting = Protocol::Greeting::AnyText;
  p.yieldAfterStep = true;
  DovClient c(p);
  watch(c, peer);
  c.request = DovClient::Request::Lines;
  c.lines = {QStringLiteral("A")};
  bool answerCame = false;
  QObject::connect(&c, &DovClient::greeted, [&] {
    QTimer::singleShot(0, [&] {
      clock.advance(1000);
      answerCame = testsupport::waitFor([&] { return c.socket().bytesAvailable() > 0 || !replies.isEmpty(); });
    });
  });
  c.DovDeliver();
  ASSERT_TRUE(testsupport::waitFor([&] { return !ends.empty(); })) << "no end; replies: " << replies.join(u'|').toStdString();
  EXPECT_TRUE(answerCame);
  EXPECT_EQ(QByteArray("A"), peer.received(0));
  EXPECT_EQ(QStringList{QStringLiteral("ANSWER")}, replies);
  EXPECT_EQ(std::vector<bool>{true}, ends);
}

}  // namespace
