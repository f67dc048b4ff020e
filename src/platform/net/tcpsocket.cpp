/*
 * Wraps one NetConnection as a Qt object: attach() turns the connection's phase, connect, read,
 * error and close callbacks into state_ changes and signals, and detach() drops and releases it.
 * Each connectTo(), adopt() and close() bumps generation_, so an error that failLater() queued for
 * an earlier connection is dropped when its timer fires. Reads and writes go straight to the
 * attached connection, with text converted through code page 950.
 */
#include "platform/net/tcpsocket.h"

#include <QTimer>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <unistd.h>

#include "platform/net/netio.h"
#include "platform/text/codepage.h"

namespace platform::net {
namespace {

// The first address of an interface that is up, IPv4 and not a loopback one.
QString firstOutsideIpv4() {
  ifaddrs* all = nullptr;
  if (getifaddrs(&all) != 0) return {};
  QString found;
  // The loop stops at the first match, so interface order decides which address wins.
  for (const ifaddrs* i = all; i && found.isEmpty(); i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_UP)) continue;
    const in_addr a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr;
    if ((ntohl(a.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &a, text, sizeof text)) found = QString::fromLatin1(text);
  }
  freeifaddrs(all);
  return found;
}

}  // namespace

TcpSocket::TcpSocket(QObject* parent) : QObject(parent) {}

TcpSocket::~TcpSocket() { detach(); }

void TcpSocket::connectTo(const QString& host, int port) {
  close();
  const QString h = host.trimmed();
  // A fresh generation here means an error still queued from before is never emitted, while the
  // one queued below belongs to this attempt.
  ++generation_;
  if (h.isEmpty() || port < 1 || port > 65535) {
    failLater({SocketError::InvalidArgument, QStringLiteral("Invalid host or port (%1:%2)").arg(h).arg(port)});
    return;
  }
  NetError why;
  NetConnection* c = createNetConnection(&why);
  if (!c) {
    failLater(why);
    return;
  }
  attach(c);
  state_ = ResolvingHost;
  c->connectTo(h, static_cast<quint16>(port));
}

void TcpSocket::failLater(const NetError& e) {
  // If close() or connectTo() runs before the event loop does, generation_ moves on and this error
  // is skipped.
  const quint64 gen = generation_;
  state_ = Error;
  lastError_ = e;
  // Events never run inside the call that caused them.
  QTimer::singleShot(0, this, [this, gen, e] {
    if (gen == generation_) emit errorOccurred(e);
  });
}

void TcpSocket::adopt(NetConnection* c) {
  close();
  ++generation_;
  attach(c);
  state_ = Connected;
}

void TcpSocket::attach(NetConnection* c) {
  conn_ = c;
  lastError_ = {};
  c->onPhase = [this](NetConnection::Phase p) {
    // Any phase other than Resolving counts as Connecting.
    state_ = p == NetConnection::Phase::Resolving ? ResolvingHost : Connecting;
  };
  c->onConnected = [this] {
    state_ = Connected;
    emit connected();
  };
  c->onReadyRead = [this] {
    if (conn_) emit dataArrival(conn_->bytesAvailable());
  };
  c->onError = [this](const NetError& e) {
    if (conn_) fail(e);
  };
  c->onClosed = [this] {
    // Only a connected socket moves to Closing; a close while still connecting leaves the state
    // unchanged.
    if (state_ == Connected) {
      state_ = Closing;
      emit peerClosed();
    }
  };
}

void TcpSocket::detach() {
  // conn_ is cleared before release(), so a callback reaching this socket during the release finds
  // no connection.
  NetConnection* c = conn_;
  conn_ = nullptr;
  if (c) c->release();
}

void TcpSocket::close() {
  ++generation_;
  detach();
  state_ = Closed;
}

void TcpSocket::fail(const NetError& e) {
  lastError_ = e;
  state_ = Error;
  emit errorOccurred(e);
}

bool TcpSocket::sendText(const QString& text) { return sendBytes(text::toCp950(text)); }

bool TcpSocket::sendBytes(const QByteArray& bytes) {
  // Closing refuses sends even though received data can still be read.
  if (state_ != Connected || !conn_) return false;
  return conn_->write(bytes);
}

qint64 TcpSocket::bytesAvailable() const { return conn_ ? conn_->bytesAvailable() : 0; }

QByteArray TcpSocket::getBytes(qint64 maxBytes) { return conn_ ? conn_->read(maxBytes) : QByteArray(); }

QString TcpSocket::getText(qint64 maxBytes) { return text::fromCp950(getBytes(maxBytes)); }

QString TcpSocket::localIp() const {
  if (conn_ && state_ == Connected) return conn_->localAddress();
  return computerIp();
}

QString TcpSocket::computerIp() {
  const QString outside = firstOutsideIpv4();
  return outside.isEmpty() ? QStringLiteral("127.0.0.1") : outside;
}

QString TcpSocket::localHostName() {
  char name[256] = {};
  // Passing one byte less keeps a terminating zero even when the name is truncated.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return QString::fromLocal8Bit(name);
}

QString TcpSocket::remoteHostIp() const {
  return conn_ && (state_ == Connected || state_ == Closing) ? conn_->peerAddress() : QString();
}

quint16 TcpSocket::localPort() const { return conn_ ? conn_->localPort() : 0; }

}  // namespace platform::net
