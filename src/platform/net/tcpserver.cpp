#include "platform/net/tcpserver.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace platform::net {

TcpServer::TcpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this)) {
  connect(server_, &QTcpServer::newConnection, this, &TcpServer::onNewConnection);
}

TcpServer::~TcpServer() { close(); }

bool TcpServer::listen(int port, const QHostAddress& address) {
  close();
  lastError_ = {};
  if (port < 0 || port > 65535) {
    lastError_ = {SocketError::InvalidArgument, QStringLiteral("Invalid port %1").arg(port)};
    return false;
  }
  if (!server_->listen(address, static_cast<quint16>(port))) {
    lastError_ = translateSocketError(server_->serverError(), server_->errorString(),
                                      QStringLiteral("port %1").arg(port));
    return false;
  }
  return true;
}

void TcpServer::close() {
  server_->close();
  for (QTcpSocket* s : std::as_const(pending_)) {
    s->abort();
    s->deleteLater();
  }
  pending_.clear();
}

int TcpServer::state() const { return server_->isListening() ? TcpSocket::Listening : TcpSocket::Closed; }

quint16 TcpServer::localPort() const { return server_->isListening() ? server_->serverPort() : 0; }

bool TcpServer::accept(qint64 requestId, TcpSocket& into) {
  QTcpSocket* s = pending_.take(requestId);
  if (!s) return false;
  into.adopt(s);
  return true;
}

void TcpServer::onNewConnection() {
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    const qint64 id = nextRequestId_++;
    pending_.insert(id, s);
    emit connectionRequest(id);
    // Not taken by a handler: refused, as the socket control did with an ignored request.
    if (QTcpSocket* left = pending_.take(id)) {
      left->abort();
      left->deleteLater();
    }
  }
}

SocketArray::SocketArray(int maxIndex, QObject* parent) : QObject(parent), maxIndex_(maxIndex) {}

SocketArray::~SocketArray() {
  for (TcpSocket* s : std::as_const(elements_)) delete s;
}

int SocketArray::loadFree() {
  int index = 1;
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
  s->disconnect(this);
  s->close();
  // The element may be the sender of the event being handled.
  s->deleteLater();
  return true;
}

}  // namespace platform::net
