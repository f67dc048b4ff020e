// The destination dialog's exchanges against a receiver and a web server on 127.0.0.1; the
// 3 s ticks run on the fake clock, the socket events in real time.
#include <gtest/gtest.h>

#include "keytest/results/linkexchange.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"

namespace {

using keytest::LinkExchange;
using Purpose = keytest::LinkExchange::Purpose;
namespace Msg = platform::sys::Msg;

QString defaults(int, const QString& fallback) { return fallback; }

const QString kRecord = QStringLiteral("Wexlot__|英文打字檢定|E001.txt|王小明");
const QString kRetry = QStringLiteral("無法與主機連線，是否重試?");

class KeytestLinkExchange : public ::testing::Test {
 protected:
  KeytestLinkExchange() {
    QObject::connect(&x, &LinkExchange::ended, [this](bool sure) { outcomes.push_back(sure); });
  }
  // The first tick, then real time for the socket events, then the next tick.
  void tickUntil(const std::function<bool()>& done) {
    clock.advance(LinkExchange::kFirstTickMs);
    ASSERT_TRUE(testsupport::waitFor(done));
    clock.advance(LinkExchange::kTickMs);
  }
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompts;
  LinkExchange x{defaults};
  std::vector<bool> outcomes;
};

TEST_F(KeytestLinkExchange, LinkTestEndsAtTheTickAfterTheGreeting) {
  testsupport::TcpPeer peer;
  peer.send("101 hello");
  x.setReceiverPort(peer.port());
  x.startTcp(Purpose::LinkTest, peer.host());
  tickUntil([&] { return peer.clientClosed(0); });
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(x.progress(), 100);
  EXPECT_TRUE(peer.received().isEmpty());
  EXPECT_TRUE(prompts.prompts().isEmpty());
}

TEST_F(KeytestLinkExchange, DeliveryRepliesByTable) {
  struct Case {
    const char* what;
    std::function<void(testsupport::TcpPeer&)> script;
    int recordsSent;
    const char* box;  // nullptr: no box
  } cases[] = {
      {"complete", [](testsupport::TcpPeer& p) { p.send("101").expectAny().send("Complete"); }, 1, nullptr},
      {"close right after complete",
       [](testsupport::TcpPeer& p) { p.send("101").expectAny().send("Complete").close(); }, 1, nullptr},
      {"error counts as finished", [](testsupport::TcpPeer& p) { p.send("101").expectAny().send("Error"); }, 1,
       "連線發生錯誤,成績無法輸入到伺服器, 請向監考老師告知"},
      {"second greeting sends again",
       [](testsupport::TcpPeer& p) { p.send("101").expectAny().send("101").expectAny().send("Complete"); }, 2,
       nullptr},
      {"other text is ignored",
       [](testsupport::TcpPeer& p) { p.send("101").expectAny().send("REPLY").pause(20).send("Complete"); }, 1,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outcomes.clear();
    prompts.clear();
    if (c.box) prompts.answer(Msg::AnsOk);
    testsupport::TcpPeer peer;
    c.script(peer);
    x.setReceiverPort(peer.port());
    x.startTcp(Purpose::Deliver, peer.host(), kRecord);
    tickUntil([&] { return x.answered(); });
    ASSERT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(x.recordsSent(), c.recordsSent);
    QByteArray expected;
    for (int i = 0; i < c.recordsSent; ++i) expected += platform::text::toCp950(kRecord);
    EXPECT_EQ(peer.received(0), expected);
    ASSERT_EQ(prompts.prompts().size(), c.box ? 1 : 0);
    if (c.box) {
      EXPECT_EQ(prompts.prompts().first().text, QString::fromUtf8(c.box));
      EXPECT_EQ(prompts.prompts().first().style, Msg::Ok | Msg::Critical);
    }
  }
}

TEST_F(KeytestLinkExchange, SilenceAsksAfterTwentyTicksAndYesStartsAgain) {
  testsupport::TcpPeer peer;  // accepts and says nothing
  x.setReceiverPort(peer.port());
  x.startTcp(Purpose::Deliver, peer.host(), kRecord);
  clock.advance(LinkExchange::kFirstTickMs);
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.connections() == 1; }));
  clock.advance(19 * LinkExchange::kTickMs);
  EXPECT_TRUE(prompts.prompts().isEmpty());
  EXPECT_EQ(x.progress(), 95);
  prompts.answer(Msg::AnsYes);
  clock.advance(LinkExchange::kTickMs);  // the 21st tick asks
  ASSERT_EQ(prompts.texts(), QStringList{kRetry});
  EXPECT_EQ(x.progress(), 0);
  EXPECT_TRUE(outcomes.empty());
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.connections() == 2; }));

  // No at the next question gives up.
  prompts.answer(Msg::AnsNo);
  clock.advance(21 * LinkExchange::kTickMs);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(x.running());
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.clientClosed(1); }));
}

TEST_F(KeytestLinkExchange, RefusedConnectionAsksAtOnce) {
  quint16 port = 0;
  {
    testsupport::TcpPeer gone;
    port = gone.port();
  }
  prompts.answer(Msg::AnsNo);
  x.setReceiverPort(port);
  x.startTcp(Purpose::LinkTest, QStringLiteral("127.0.0.1"));
  ASSERT_TRUE(testsupport::waitFor([&] { return !outcomes.empty(); }));
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_EQ(prompts.texts(), QStringList{kRetry});
}

TEST_F(KeytestLinkExchange, PagesMustHoldTheExpectedText) {
  testsupport::HttpPeer http;
  http.serve(QStringLiteral("/s/LinkStatus.htm"), platform::text::toCp950(QStringLiteral("<p>連線成功</p>")));
  x.startHttp(Purpose::LinkTest, http.url(QStringLiteral("/s/LinkStatus.htm")));
  tickUntil([&] { return http.requests().size() == 1; });
  // The page may come after the first tick; the tick after it ends the wait.
  for (int i = 0; i < 5 && outcomes.empty(); ++i) {
    testsupport::waitFor([] { return false; }, 20);
    clock.advance(LinkExchange::kTickMs);
  }
  EXPECT_EQ(outcomes, std::vector<bool>{true});

  // A page without the text is asked for again at every third one.
  outcomes.clear();
  http.serve(QStringLiteral("/s/PhysicExm.asp"), "no");
  for (int i = 0; i < 3; ++i) {
    x.startHttp(Purpose::Deliver, http.url(QStringLiteral("/s/PhysicExm.asp")));
    ASSERT_TRUE(testsupport::waitFor([&] { return http.requests().size() >= 2 + i; }));
    testsupport::waitFor([] { return false; }, 30);
  }
  ASSERT_TRUE(testsupport::waitFor([&] { return http.requests().size() == 5; }));
  EXPECT_TRUE(outcomes.empty());
}

}  // namespace

TEST_F(KeytestLinkExchange, YesOnARequestThatCannotStartEndsLikeNo) {
  // An address without a host never starts a request: Yes must not leave the wait running.
  x.startHttp(Purpose::Deliver, QStringLiteral("http:///PhysicExm.asp"));
  prompts.answer(Msg::AnsYes);
  clock.advance(LinkExchange::kFirstTickMs + 20 * LinkExchange::kTickMs);
  EXPECT_EQ(prompts.texts(), QStringList{kRetry});
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  EXPECT_FALSE(x.running());
}
