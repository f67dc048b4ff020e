// The plugin behind NetConnection and NetListener: Qt's TCP sockets.
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "platform/net/netio.h"

namespace {

using platform::net::NetConnection;
using platform::net::NetError;
using platform::net::NetListener;
namespace SocketError = platform::net::SocketError;

// Dotted IPv4 for an IPv4 peer, never "::ffff:", so lists and records carry one form of
// each address.
QString plainAddress(const QHostAddress& a) {
  bool isV4 = false;
  quint32 v4 = a.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4).toString() : a.toString();
}

// A Qt socket error as a SocketError number, with where it happened.
NetError translateSocketError(QAbstractSocket::SocketError e, const QString& qtText, const QString& where) {
  auto make = [&](int n, const QString& cause) {
    return NetError{n, where.isEmpty() ? cause : cause + QStringLiteral(" (") + where + QLatin1Char(')')};
  };
  switch (e) {
    case QAbstractSocket::ConnectionRefusedError:
      return make(SocketError::ConnectionRefused, QStringLiteral("Connection refused"));
    case QAbstractSocket::RemoteHostClosedError:
      return make(SocketError::ConnectionReset, QStringLiteral("Connection closed by the peer"));
    case QAbstractSocket::HostNotFoundError:
      return make(SocketError::HostNotFound, QStringLiteral("Host not found"));
    case QAbstractSocket::SocketAccessError:
      return make(SocketError::AccessDenied, QStringLiteral("Permission denied"));
    case QAbstractSocket::SocketTimeoutError:
      return make(SocketError::TimedOut, QStringLiteral("Connection timed out"));
    case QAbstractSocket::NetworkError:
      return make(SocketError::NetworkUnreachable, QStringLiteral("Network unreachable"));
    case QAbstractSocket::AddressInUseError:
      return make(SocketError::AddressInUse, QStringLiteral("Address already in use"));
    case QAbstractSocket::SocketAddressNotAvailableError:
      return make(SocketError::AddressNotAvailable, QStringLiteral("Address not available"));
    default:
      return make(SocketError::Other, qtText.isEmpty() ? QStringLiteral("Socket error") : qtText);
  }
}

// Every callback is called through a copy and as the last thing its slot does: the receiver
// may release this connection from inside it, which deletes it.
template <typename F, typename... A>
void call(const F& f, A&&... args) {
  F copy = f;
  if (copy) copy(std::forward<A>(args)...);
}

class QtConnection final : public NetConnection {
 public:
  // `accepted`: a connection the listener took, already connected.
  explicit QtConnection(QTcpSocket* accepted = nullptr) : socket_(accepted ? accepted : new QTcpSocket) {
    socket_->setParent(nullptr);
    if (accepted)
      where_ = QStringLiteral("%1:%2").arg(plainAddress(socket_->peerAddress())).arg(socket_->peerPort());
    QTcpSocket* s = socket_;
    QObject::connect(s, &QAbstractSocket::stateChanged, s, [this](QAbstractSocket::SocketState st) {
      if (st == QAbstractSocket::HostLookupState) call(onPhase, Phase::Resolving);
      else if (st == QAbstractSocket::ConnectingState) call(onPhase, Phase::Connecting);
    });
    QObject::connect(s, &QAbstractSocket::connected, s, [this] { call(onConnected); });
    QObject::connect(s, &QIODevice::readyRead, s, [this] { call(onReadyRead); });
    QObject::connect(s, &QAbstractSocket::errorOccurred, s, [this](QAbstractSocket::SocketError err) {
      if (err == QAbstractSocket::RemoteHostClosedError)
        call(onClosed);
      else
        call(onError, translateSocketError(err, socket_->errorString(), where_));
    });
    // Some closes come without an error report; they are the same event for the caller.
    QObject::connect(s, &QAbstractSocket::disconnected, s, [this] { call(onClosed); });
  }

  void connectTo(const QString& host, quint16 port) override {
    where_ = QStringLiteral("%1:%2").arg(host).arg(port);
    socket_->connectToHost(host, port);
  }

  bool write(const QByteArray& bytes) override {
    if (socket_->write(bytes) != bytes.size()) return false;
    socket_->flush();  // hands the message to the system now, without blocking
    return true;
  }

  qint64 bytesAvailable() const override { return socket_->bytesAvailable(); }
  QByteArray read(qint64 maxBytes) override { return maxBytes < 0 ? socket_->readAll() : socket_->read(maxBytes); }
  QString localAddress() const override { return plainAddress(socket_->localAddress()); }
  QString peerAddress() const override { return plainAddress(socket_->peerAddress()); }
  quint16 localPort() const override { return socket_->localPort(); }
  quint16 peerPort() const override { return socket_->peerPort(); }

  // A closed connection is let go without waiting: its unsent bytes still leave, then it is
  // deleted; a peer that never reads cannot keep it alive for more than a few seconds.
  void release() override {
    QTcpSocket* s = socket_;
    s->disconnect();
    if (s->state() == QAbstractSocket::UnconnectedState) {
      s->deleteLater();
    } else {
      QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
      QTimer::singleShot(5000, s, [s] {
        s->abort();
        s->deleteLater();
      });
      s->disconnectFromHost();
    }
    delete this;
  }

  void abort() override {
    socket_->disconnect();
    socket_->abort();
    socket_->deleteLater();
    delete this;
  }

 private:
  QTcpSocket* socket_;  // deleted later: this may be let go from inside one of its signals
  QString where_;       // host and port, for the error texts
};

class QtListener final : public NetListener {
 public:
  QtListener() {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto* c = new QtConnection(s);
        if (onConnection)
          onConnection(c);
        else
          c->abort();
      }
    });
  }

  NetError listen(const QString& address, quint16 port) override {
    const QHostAddress at = address.isEmpty() ? QHostAddress(QHostAddress::Any) : QHostAddress(address);
    if (at.isNull()) return {SocketError::InvalidArgument, QStringLiteral("Invalid address %1").arg(address)};
    if (!server_.listen(at, port))
      return translateSocketError(server_.serverError(), server_.errorString(), QStringLiteral("port %1").arg(port));
    return {};
  }

  void close() override { server_.close(); }
  bool isListening() const override { return server_.isListening(); }
  quint16 port() const override { return server_.serverPort(); }

 private:
  QTcpServer server_;
};

}  // namespace

extern "C" Q_DECL_EXPORT NetConnection* hk_create_net_connection() { return new QtConnection; }
extern "C" Q_DECL_EXPORT NetListener* hk_create_net_listener() { return new QtListener; }
