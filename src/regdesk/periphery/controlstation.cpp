#include "regdesk/periphery/controlstation.h"

#include <QUrl>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

#include "platform/sys/clock.h"

namespace ControlStation {

namespace {
// A message is one read of whatever waits; anything longer is no message of this protocol.
constexpr qint64 kMaxMessage = 1024;

qint64 nowMs() { return platform::sys::clockService().monotonicMs(); }

// An address as its bytes, an IPv4 address inside IPv6 ("::ffff:10.1.2.3") as the IPv4 one,
// so that both spellings of one station compare equal.
QByteArray hostAddress(const void* bytes, int family) {
  if (family == AF_INET) return QByteArray(static_cast<const char*>(bytes), 4);
  const auto* v6 = static_cast<const in6_addr*>(bytes);
  if (IN6_IS_ADDR_V4MAPPED(v6)) return QByteArray(reinterpret_cast<const char*>(v6->s6_addr) + 12, 4);
  return QByteArray(reinterpret_cast<const char*>(v6->s6_addr), 16);
}

// An address literal (dotted IPv4, or IPv6) as its bytes; empty when it is none.
QByteArray addressLiteral(const QString& ip) {
  const QByteArray text = ip.section(u'%', 0, 0).toLatin1();
  in_addr v4;
  if (inet_pton(AF_INET, text.constData(), &v4) == 1) return hostAddress(&v4, AF_INET);
  in6_addr v6;
  if (inet_pton(AF_INET6, text.constData(), &v6) == 1) return hostAddress(&v6, AF_INET6);
  return {};
}

// The addresses of a host name or address literal; none when it cannot be resolved.
QList<QByteArray> resolveHost(const QString& host) {
  const QByteArray literal = addressLiteral(host);
  if (!literal.isEmpty()) return {literal};
  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(QUrl::toAce(host).constData(), nullptr, &hints, &found) != 0) return {};
  QList<QByteArray> out;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    QByteArray bytes;
    if (a->ai_family == AF_INET)
      bytes = hostAddress(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr, AF_INET);
    else if (a->ai_family == AF_INET6)
      bytes = hostAddress(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr, AF_INET6);
    if (!bytes.isEmpty() && !out.contains(bytes)) out << bytes;
  }
  freeaddrinfo(found);
  return out;
}
}  // namespace

QStringList pollCodes() {
  return {QStringLiteral("Qabrul__"), QStringLiteral("Qabrut__"), QStringLiteral("Wexlot__"),
          QStringLiteral("Vemdarqa"), QStringLiteral("Vemdarqb"), QStringLiteral("Kolsinqa"),
          QStringLiteral("Kolsinqb")};
}

QTime timeOfDay(const QString& text) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return {};
  int v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok || parts[i].isEmpty() || parts[i].size() > 2) return {};
  }
  return QTime(v[0], v[1], v[2]);  // invalid when out of range
}

Answer answer(const QString& message, bool fromHeadquarters) {
  Answer a;
  a.reply = QStringLiteral("ERR");
  if (message.compare(QStringLiteral("TEST"), Qt::CaseInsensitive) == 0) {
    a.reply = QStringLiteral("OK");
    a.kind = Kind::Test;
    return a;
  }
  const QString word = message.left(10);
  const bool now = word == QStringLiteral("CRSRUNAUTO");
  const bool timed = word == QStringLiteral("CRSRUNAUT2");
  if (!now && !timed) return a;
  if (!fromHeadquarters) {
    a.kind = Kind::Refused;
    return a;
  }
  const QStringList fields = message.split(u' ');
  const QString host = fields.value(1).trimmed();
  if (host.isEmpty() || host.contains(u'\r') || host.contains(u'\n')) return a;
  if (timed) {
    const QTime at = timeOfDay(fields.value(2).trimmed());
    if (!at.isValid()) return a;
    a.at = at;
  }
  a.reply = QStringLiteral("Complete");
  a.kind = timed ? Kind::RunAt : Kind::RunNow;
  a.host = host;
  return a;
}

Server::Server(QObject* parent) : QObject(parent), sockets_(32760) {
  connect(&server_, &platform::net::TcpServer::connectionRequest, this, &Server::onRequest);
  connect(&sockets_, &platform::net::SocketArray::dataArrival, this, [this](int i, qint64) { onData(i); });
  connect(&sockets_, &platform::net::SocketArray::peerClosed, this, &Server::onClosed);
  connect(&sockets_, &platform::net::SocketArray::errorOccurred, this, [this](int i, const auto&) { onClosed(i); });
}

Server::~Server() { stop(); }

bool Server::start(const Settings& s) {
  stop();
  settings_ = s;
  if (!s.enabled) return false;
  headquarters_.clear();
  const QString hq = s.headquarters.trimmed();
  if (!hq.isEmpty()) headquarters_ = resolveHost(hq);
  if (!server_.listen(s.port, s.address)) return false;
  sweepTimer_ = platform::sys::clockService().addTimer(1000, [this] { sweepIdle(); });
  return true;
}

void Server::stop() {
  if (sweepTimer_) platform::sys::clockService().removeTimer(sweepTimer_);
  sweepTimer_ = 0;
  server_.close();
  for (int i : sockets_.loaded()) sockets_.unload(i);
  lastActive_.clear();
}

bool Server::listening() const { return server_.state() == platform::net::TcpSocket::Listening; }
quint16 Server::port() const { return server_.localPort(); }

bool Server::isHeadquarters(const QString& ip) const {
  const QByteArray peer = addressLiteral(ip);
  return !peer.isEmpty() && headquarters_.contains(peer);
}

void Server::onRequest(qint64 requestId) {
  // Beyond the cap the request is left unaccepted, which refuses it.
  if (sockets_.count() >= settings_.maxConnections) return;
  const int n = sockets_.loadFree();
  if (n == 0) return;
  platform::net::TcpSocket* s = sockets_.at(n);
  if (!server_.accept(requestId, *s)) {
    sockets_.unload(n);
    return;
  }
  lastActive_[n] = nowMs();
  s->sendText(QStringLiteral("101 Davuz Server Ready. Socket ID=") + QString::number(requestId));
}

void Server::onData(int index) {
  platform::net::TcpSocket* s = sockets_.at(index);
  if (!s) return;
  lastActive_[index] = nowMs();
  if (s->bytesAvailable() > kMaxMessage) {
    onClosed(index);
    return;
  }
  const QString ip = s->remoteHostIp();
  const Answer a = answer(s->getText(), isHeadquarters(ip));
  s->sendText(a.reply);
  switch (a.kind) {
    case Kind::Test:
      if (onTest) onTest(ip);
      break;
    case Kind::RunNow:
      if (onRunNow) onRunNow(a.host);
      break;
    case Kind::RunAt:
      if (onRunAt) onRunAt(a.host, a.at);
      break;
    default:
      break;
  }
}

void Server::onClosed(int index) {
  lastActive_.remove(index);
  sockets_.unload(index);
}

void Server::sweepIdle() {
  const qint64 now = nowMs();
  for (int i : sockets_.loaded())
    if (now - lastActive_.value(i, now) >= settings_.idleMs) onClosed(i);
}

}  // namespace ControlStation
