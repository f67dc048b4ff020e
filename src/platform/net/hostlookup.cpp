/*
 * Resolves a host name to raw address bytes (4 for IPv4, 16 for IPv6) and delivers them by
 * callback on the application object's thread. Literal addresses and blank names are answered at
 * once, still through a queued call, so done never runs inside lookupHost. Other names go to a
 * worker on the global thread pool, which runs the system resolver or one a test installed. The
 * answer is dropped if the context object is destroyed first.
 */
#include "platform/net/hostlookup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace platform::net {
namespace {

QByteArray bytesOf(const void* address, int family) {
  if (family == AF_INET) return QByteArray(static_cast<const char*>(address), 4);
  const auto* v6 = static_cast<const in6_addr*>(address);
  if (IN6_IS_ADDR_V4MAPPED(v6)) return QByteArray(reinterpret_cast<const char*>(v6->s6_addr) + 12, 4);
  return QByteArray(reinterpret_cast<const char*>(v6->s6_addr), 16);
}

// The name is converted to ACE form before getaddrinfo; a failed conversion or lookup gives an
// empty list, and an address repeated across entries is kept once, in first-seen order.
HostAddresses systemResolver(const QString& host) {
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const QByteArray ace = QUrl::toAce(host);
  if (ace.isEmpty() || getaddrinfo(ace.constData(), nullptr, &hints, &found) != 0) return {};
  HostAddresses out;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    QByteArray bytes;
    if (a->ai_family == AF_INET)
      bytes = bytesOf(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, AF_INET);
    else if (a->ai_family == AF_INET6)
      bytes = bytesOf(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, AF_INET6);
    if (!bytes.isEmpty() && !out.contains(bytes)) out << bytes;
  }
  freeaddrinfo(found);
  return out;
}

std::mutex resolverLock;
std::function<HostAddresses(const QString&)> testResolver;

// The resolver is copied under the lock, so a worker keeps the one current at its start even if a
// test swaps it meanwhile.
std::function<HostAddresses(const QString&)> currentResolver() {
  std::lock_guard guard(resolverLock);
  return testResolver ? testResolver : systemResolver;
}

// What the answer needs on the UI thread; only ever read there.
struct Pending {
  QPointer<QObject> context;
  std::function<void(const HostAddresses&)> done;
};

void answer(std::shared_ptr<Pending> pending, HostAddresses addresses) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [pending = std::move(pending), addresses = std::move(addresses)] {
        // Runs on the application object's thread; a destroyed context drops the answer.
        if (pending->context) pending->done(addresses);
      },
      Qt::QueuedConnection);
}

}  // namespace

QByteArray addressBytes(const QString& text) {
  // The zone after % is cut off, so fe80::1%eth0 parses as fe80::1; text that is not an address
  // gives empty bytes.
  const QByteArray literal = text.section(u'%', 0, 0).toLatin1();
  in_addr v4;
  if (inet_pton(AF_INET, literal.constData(), &v4) == 1) return bytesOf(&v4, AF_INET);
  in6_addr v6;
  if (inet_pton(AF_INET6, literal.constData(), &v6) == 1) return bytesOf(&v6, AF_INET6);
  return {};
}

void lookupHost(const QString& host, QObject* context, std::function<void(const HostAddresses&)> done) {
  auto pending = std::make_shared<Pending>(Pending{context, std::move(done)});
  const QByteArray literal = addressBytes(host);
  if (!literal.isEmpty() || host.trimmed().isEmpty()) {
    answer(std::move(pending), literal.isEmpty() ? HostAddresses{} : HostAddresses{literal});
    return;
  }
  // The global pool: the application waits for it before it ends, so an answer is never
  // posted to an application that is gone.
  QThreadPool::globalInstance()->start([pending = std::move(pending), host, resolve = currentResolver()]() mutable {
    answer(std::move(pending), resolve(host));
  });
}

void setHostResolverForTesting(std::function<HostAddresses(const QString& host)> resolver) {
  std::lock_guard guard(resolverLock);
  testResolver = std::move(resolver);
}

}  // namespace platform::net
