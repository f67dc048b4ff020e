#include "platform/net/tcpsocket.h"

#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>

#include "platform/text/codepage.h"

namespace platform::net {
namespace {

// Addresses are shown the way the socket control showed them: dotted IPv4, never "::ffff:".
QString plainAddress(const QHostAddress& a) {
  bool isV4 = false;
  quint32 v4 = a.toIPv4Address(&isV4);
  return isV4 ? QHostAddress(v4).toString() : a.toString();
}

// A closed connection is let go without waiting: its unsent bytes still leave, then it is
// deleted; a peer that never reads cannot keep it alive for more than a few seconds.
void release(QTcpSocket* s) {
  if (!s) return;
  s->disconnect();
  s->setParent(nullptr);
  if (s->state() == QAbstractSocket::UnconnectedState) {
    s->deleteLater();
    return;
  }
  QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
  QTimer::singleShot(5000, s, [s] {
    s->abort();
    s->deleteLater();
  });
  s->disconnectFromHost();
}

}  // namespace

NetError translateSocketError(int qtSocketError, const QString& qtText, const QString& where) {
  auto e = static_cast<QAbstractSocket::SocketError>(qtSocketError);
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

TcpSocket::TcpSocket(QObject* parent) : QObject(parent) {}

TcpSocket::~TcpSocket() { detach(); }

void TcpSocket::connectTo(const QString& host, int port) {
  close();
  const QString h = host.trimmed();
  const quint64 gen = ++generation_;
  if (h.isEmpty() || port < 1 || port > 65535) {
    NetError e{SocketError::InvalidArgument,
               QStringLiteral("Invalid host or port (%1:%2)").arg(h).arg(port)};
    state_ = Error;
    lastError_ = e;
    // Events never run inside the call that caused them.
    QTimer::singleShot(0, this, [this, gen, e] {
      if (gen == generation_) emit errorOccurred(e);
    });
    return;
  }
  auto* s = new QTcpSocket(this);
  attach(s);
  state_ = ResolvingHost;
  s->setProperty("hk_where", QStringLiteral("%1:%2").arg(h).arg(port));
  s->connectToHost(h, static_cast<quint16>(port));
}

void TcpSocket::adopt(QTcpSocket* s) {
  close();
  ++generation_;
  s->setParent(this);
  attach(s);
  state_ = Connected;
  s->setProperty("hk_where", QStringLiteral("%1:%2").arg(plainAddress(s->peerAddress())).arg(s->peerPort()));
}

void TcpSocket::attach(QTcpSocket* s) {
  socket_ = s;
  lastError_ = {};
  connect(s, &QAbstractSocket::stateChanged, this, [this](QAbstractSocket::SocketState st) {
    if (st == QAbstractSocket::HostLookupState) state_ = ResolvingHost;
    else if (st == QAbstractSocket::ConnectingState) state_ = Connecting;
  });
  connect(s, &QAbstractSocket::connected, this, [this] {
    state_ = Connected;
    emit connected();
  });
  connect(s, &QIODevice::readyRead, this, [this] {
    if (socket_) emit dataArrival(socket_->bytesAvailable());
  });
  connect(s, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError err) {
    if (!socket_) return;
    if (err == QAbstractSocket::RemoteHostClosedError) {
      if (state_ == Connected) {
        state_ = Closing;
        emit peerClosed();
      }
      return;
    }
    fail(translateSocketError(err, socket_->errorString(), socket_->property("hk_where").toString()));
  });
  // Some closes come without an error report; they are the same event for the caller.
  connect(s, &QAbstractSocket::disconnected, this, [this] {
    if (state_ == Connected) {
      state_ = Closing;
      emit peerClosed();
    }
  });
}

void TcpSocket::detach() {
  QTcpSocket* s = socket_;
  socket_ = nullptr;
  release(s);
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
  if (state_ != Connected || !socket_) return false;
  if (socket_->write(bytes) != bytes.size()) return false;
  socket_->flush();  // hands the message to the system now, without blocking
  return true;
}

qint64 TcpSocket::bytesAvailable() const { return socket_ ? socket_->bytesAvailable() : 0; }

QByteArray TcpSocket::getBytes(qint64 maxBytes) {
  if (!socket_) return {};
  return maxBytes < 0 ? socket_->readAll() : socket_->read(maxBytes);
}

QString TcpSocket::getText(qint64 maxBytes) { return text::fromCp950(getBytes(maxBytes)); }

QString TcpSocket::localIp() const {
  if (socket_ && state_ == Connected) return plainAddress(socket_->localAddress());
  const auto all = QNetworkInterface::allAddresses();
  for (const QHostAddress& a : all) {
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
  }
  return QStringLiteral("127.0.0.1");
}

QString TcpSocket::localHostName() { return QHostInfo::localHostName(); }

QString TcpSocket::remoteHostIp() const {
  return socket_ && (state_ == Connected || state_ == Closing) ? plainAddress(socket_->peerAddress())
                                                               : QString();
}

quint16 TcpSocket::localPort() const { return socket_ ? socket_->localPort() : 0; }

}  // namespace platform::net
