// The destination dialog's exchanges against a receiver and a web server on 127.0.0.1; the
// 3 s ticks run on the fake clock, the socket events in real time.
#include <gtest/gtest.h>

#include <QFile>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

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

// A web server on 127.0.0.1 whose page has no end: `head`, then filler for as long as the
// client reads. It runs in a thread of its own, so the client reads at its own pace; after
// `cap` bytes it goes silent without ending the page, so a client that keeps reading
// waits instead of filling the machine's memory.
class EndlessPage {
 public:
  EndlessPage(QByteArray head, qint64 cap) : head_(std::move(head)), cap_(cap) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~EndlessPage() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  QString url(const char* path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(QLatin1String(path)); }
  int requests() const { return requests_; }
  // Requests whose client closed the connection, the page never having ended.
  int closedByClient() const { return closed_; }

 private:
  bool wait(int fd, short events) {
    pollfd p{fd, events, 0};
    while (!stop_) {
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void serve() {
    while (wait(listener_, POLLIN)) {
      const int c = ::accept(listener_, nullptr, nullptr);
      if (c < 0) continue;
      QByteArray request;
      char buf[4096];
      while (!request.contains("\r\n\r\n") && wait(c, POLLIN)) {
        const ssize_t n = ::recv(c, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, n);
      }
      ++requests_;
      const QByteArray page = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n" + head_;
      bool open = ::send(c, page.constData(), page.size(), MSG_NOSIGNAL) == page.size();
      const QByteArray filler(64 * 1024, 'x');
      qint64 sent = 0;
      while (open && sent < cap_ && wait(c, POLLOUT)) {
        const ssize_t n = ::send(c, filler.constData(), filler.size(), MSG_NOSIGNAL);
        open = n > 0;
        sent += n;
      }
      // Silent, the page still open, until the client hangs up.
      while (open && wait(c, POLLIN)) open = ::recv(c, buf, sizeof buf, 0) > 0;
      if (!open && !stop_) ++closed_;
      ::close(c);
    }
  }

  QByteArray head_;
  qint64 cap_;
  int listener_ = -1;
  quint16 port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> closed_{0};
  std::thread thread_;
};

// The process's resident memory, in MB.
qint64 residentMb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
  return -1;
}

class KeytestLinkExchange : public ::testing::Test {
 protected:
  KeytestLinkExchange() {
    LinkExchange::resetBadPages();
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

// A score page without end is read to the limit and judged by what was read: the wait
// ends, the connection is closed, and memory stays low.
TEST_F(KeytestLinkExchange, EndlessPageIsReadOnlyToTheLimit) {
  // More than a whole read's worth in filler, but not so much that a client reading it all
  // would hurt the machine.
  constexpr qint64 kFiller = 48 * 1024 * 1024;
  EndlessPage done(platform::text::toCp950(QStringLiteral("<p>資料更新成功</p>")), kFiller);
  x.startHttp(Purpose::Deliver, done.url("/s/PhysicExm.asp"));
  clock.advance(LinkExchange::kFirstTickMs);
  ASSERT_TRUE(testsupport::waitFor([&] { return x.answered(); }, 10000));
  clock.advance(LinkExchange::kTickMs);
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  ASSERT_TRUE(testsupport::waitFor([&] { return done.closedByClient() == 1; }));
  EXPECT_LT(residentMb(), 100);

  // Without the text the cut page is a miss: the wait goes on.
  EndlessPage miss("<p>busy</p>", kFiller);
  outcomes.clear();
  x.startHttp(Purpose::Deliver, miss.url("/s/PhysicExm.asp"));
  ASSERT_TRUE(testsupport::waitFor([&] { return miss.closedByClient() >= 1; }, 10000));
  clock.advance(LinkExchange::kFirstTickMs + LinkExchange::kTickMs);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(x.running());
  EXPECT_LT(residentMb(), 100);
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
