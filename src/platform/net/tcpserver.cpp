/*
 * TcpServer wraps a plugin listener and SocketArray keeps the array's elements. Each incoming
 * connection gets a request id and waits in pending_ while connectionRequest is emitted, then is
 * either taken by accept() into a TcpSocket or aborted. SocketArray forwards each element's
 * signals with its index attached.
 */
#include "platform/net/tcpserver.h"

#include "platform/net/netio.h"

namespace platform::net {

TcpServer::TcpServer(QObject* parent) : QObject(parent) {}

TcpServer::~TcpServer() { close(); }

bool TcpServer::listen(int port, const QString& address) {
  // Earlier listening and pending requests end first; the listener object itself is kept and
  // reused.
  close();
  lastError_ = {};
  // The range check comes before the plugin is loaded, so a bad port never loads it.
  if (port < 0 || port > 65535) {
    lastError_ = {SocketError::InvalidArgument, QStringLiteral("Invalid port %1").arg(port)};
    return false;
  }
  if (!listener_) {
    listener_.reset(createNetListener(&lastError_));
    if (!listener_) return false;
    listener_->onConnection = [this](NetConnection* c) { onNewConnection(c); };
  }
  lastError_ = listener_->listen(address, static_cast<quint16>(port));
  return lastError_.ok();
}

void TcpServer::close() {
  if (listener_) listener_->close();
  for (NetConnection* c : std::as_const(pending_)) c->abort();
  pending_.clear();
}

int TcpServer::state() const {
  return listener_ && listener_->isListening() ? TcpSocket::Listening : TcpSocket::Closed;
}

quint16 TcpServer::localPort() const { return listener_ && listener_->isListening() ? listener_->port() : 0; }

bool TcpServer::accept(qint64 requestId, TcpSocket& into) {
  // take removes the request, so a second accept of the same id returns false.
  NetConnection* c = pending_.take(requestId);
  if (!c) return false;
  into.adopt(c);
  return true;
}

void TcpServer::onNewConnection(NetConnection* c) {
  const qint64 id = nextRequestId_++;
  pending_.insert(id, c);
  emit connectionRequest(id);
  // A request no handler accepted is refused: the peer sees the connection closed.
  if (NetConnection* left = pending_.take(id)) left->abort();
}

SocketArray::SocketArray(int maxIndex, QObject* parent) : QObject(parent), maxIndex_(maxIndex) {}

SocketArray::~SocketArray() {
  for (TcpSocket* s : std::as_const(elements_)) delete s;
}

int SocketArray::loadFree() {
  int index = 1;
  // elements_ is ordered by key, so the scan stops at the first gap: with 1, 2 and 4 loaded it
  // returns 3.
  for (auto it = elements_.cbegin(); it != elements_.cend() && it.key() == index; ++it) ++index;
  if (index > maxIndex_) return 0;
  auto* s = new TcpSocket;
  elements_.insert(index, s);
  connect(s, &TcpSocket::dataArrival, this, [this, index](qint64 n) { emit dataArrival(index, n); });
  connect(s, &TcpSocket::peerClosed, this, [this, index] { emit peerClosed(index); });
  connect(s, &TcpSocket::errorOccurred, this,
          [this, index](const NetError& e) { emit errorOccurred(index, e); });
  return index;
}

bool SocketArray::unload(int index) {
  TcpSocket* s = elements_.take(index);
  if (!s) return false;
  // Only this array's connections to s are cut, so the element no longer reports under an index
  // that loadFree may hand out again.
  s->disconnect(this);
  s->close();
  // The element may be the sender of the event being handled.
  s->deleteLater();
  return true;
}

}  // namespace platform::net
