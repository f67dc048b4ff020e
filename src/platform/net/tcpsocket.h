#pragma once
// A TCP connection as the windows use it: connect, a numeric state, one send per message
// (text goes out in code page 950), a data-arrival event with the count waiting, reads of
// everything waiting, and close and error events. Everything runs on the UI thread and
// nothing blocks: a caller that must wait for a reply pumps events through
// platform::sys::clockService().pump(ms, done).
#include <QByteArray>
#include <QObject>
#include <QString>

#include "platform/net/neterror.h"

namespace platform::net {

class NetConnection;
class TcpServer;

class TcpSocket : public QObject {
  Q_OBJECT
 public:
  // Connection states 0 to 9 as callers compare them and windows show them; callers test
  // "not closed" as state() != Closed.
  enum State {
    Closed = 0,
    Open = 1,
    Listening = 2,
    ConnectionPending = 3,
    ResolvingHost = 4,
    HostResolved = 5,
    Connecting = 6,
    Connected = 7,
    Closing = 8,  // the peer closed; data already received can still be read
    Error = 9,
  };

  explicit TcpSocket(QObject* parent = nullptr);
  ~TcpSocket() override;

  // Starts a connection; a connection still open is closed first. The outcome arrives as
  // connected() or errorOccurred(). A port outside 1..65535 or an empty host gives
  // errorOccurred(InvalidArgument) from the event loop; so does a missing network library,
  // with errorOccurred(Other) naming its file.
  void connectTo(const QString& host, int port);
  // Closes at once (pending outgoing bytes are still delivered); state() is Closed after it,
  // and no further event of this connection arrives.
  void close();

  State state() const { return state_; }
  // Sends one message. False (and nothing sent) when not connected.
  bool sendText(const QString& text);
  bool sendBytes(const QByteArray& bytes);

  // Bytes received and not yet read.
  qint64 bytesAvailable() const;
  // Everything waiting (or at most maxBytes), as bytes or decoded from code page 950.
  QByteArray getBytes(qint64 maxBytes = -1);
  QString getText(qint64 maxBytes = -1);

  // The address of this computer: the connection's own address while connected, else the
  // first non-loopback IPv4 address, else 127.0.0.1.
  QString localIp() const;
  // The address of this computer when no connection names it: the first non-loopback IPv4
  // address, else 127.0.0.1. What localIp() answers for a socket that is not connected.
  static QString computerIp();
  static QString localHostName();
  // The peer's address while connected (the station server lists its callers by it).
  QString remoteHostIp() const;
  quint16 localPort() const;

  const NetError& lastError() const { return lastError_; }

 signals:
  void connected();
  void dataArrival(qint64 bytesTotal);
  // The peer closed the connection; state() is Closing and data already received can still
  // be read.
  void peerClosed();
  void errorOccurred(const platform::net::NetError& error);

 private:
  friend class TcpServer;
  void adopt(NetConnection* c);  // an accepted connection, already connected
  void attach(NetConnection* c);
  void detach();
  void fail(const NetError& e);
  void failLater(const NetError& e);

  NetConnection* conn_ = nullptr;  // released, never deleted, by this socket
  State state_ = Closed;
  NetError lastError_;
  quint64 generation_ = 0;  // lets a queued error of an older connection be dropped
};

}  // namespace platform::net
