// Host names are resolved off the UI thread and answered on it: a silent name server holds
// no window, and an answer for a window that is gone is dropped.
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <semaphore>

#include "platform/net/hostlookup.h"
#include "testsupport/netpeers.h"

namespace {

using platform::net::addressBytes;
using platform::net::HostAddresses;
using platform::net::lookupHost;

const QByteArray kLoopback("\x7f\x00\x00\x01", 4);

TEST(AddressBytes, BothSpellingsOfAStationCompareEqual) {
  const struct {
    const char* text;
    QByteArray bytes;
  } cases[] = {
      {"127.0.0.1", kLoopback},
      {"::ffff:127.0.0.1", kLoopback},
      {"::1", QByteArray(15, '\0') + '\x01'},
      {"fe80::1%eth0", QByteArray("\xfe\x80", 2) + QByteArray(13, '\0') + '\x01'},
      {"localhost", {}},
      {"127.0.0", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.bytes, addressBytes(QString::fromLatin1(c.text)));
  }
}

TEST(HostLookup, AnswersOnTheUiThreadAndNeverInsideTheCall) {
  const struct {
    const char* host;
    bool loopback;
  } cases[] = {{"127.0.0.1", true}, {"::ffff:127.0.0.1", true}, {"localhost", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    QObject context;
    std::optional<HostAddresses> got;
    QThread* answeredOn = nullptr;
    lookupHost(QString::fromLatin1(c.host), &context, [&](const HostAddresses& a) {
      got = a;
      answeredOn = QThread::currentThread();
    });
    EXPECT_FALSE(got.has_value());
    ASSERT_TRUE(testsupport::waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(c.loopback, got->contains(kLoopback));
    EXPECT_EQ(c.loopback ? 1 : 0, std::count(got->begin(), got->end(), kLoopback));
    EXPECT_EQ(QThread::currentThread(), answeredOn);
  }
}

// The resolver may wait as long as a silent name server: the caller goes on, and a window
// that closed meanwhile hears nothing.
TEST(HostLookup, ASlowResolverHoldsNothingAndAGoneContextHearsNothing) {
  std::counting_semaphore<2> release(0);
  std::atomic<int> asked = 0;
  platform::net::setHostResolverForTesting([&](const QString&) {
    ++asked;
    release.acquire();
    return HostAddresses{kLoopback};
  });
  auto kept = std::make_unique<QObject>();
  auto gone = std::make_unique<QObject>();
  int keptAnswers = 0, goneAnswers = 0;
  lookupHost(QStringLiteral("hq.station"), kept.get(), [&](const HostAddresses&) { ++keptAnswers; });
  lookupHost(QStringLiteral("hq.station"), gone.get(), [&](const HostAddresses&) { ++goneAnswers; });
  ASSERT_TRUE(testsupport::waitFor([&] { return asked >= 1; }));
  gone.reset();
  EXPECT_EQ(0, keptAnswers);
  release.release(2);
  ASSERT_TRUE(testsupport::waitFor([&] { return keptAnswers == 1; }));
  testsupport::waitFor([] { return false; }, 20);
  platform::net::setHostResolverForTesting({});
  EXPECT_EQ(1, keptAnswers);
  EXPECT_EQ(0, goneAnswers);
}

}  // namespace
