#pragma once
// A listening socket and an array of accepted connections, for a window that serves other
// stations: element 0 listens, a connection request names a request id, and the window
// accepts it into the lowest free element of its array.
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

#include "platform/net/neterror.h"
#include "platform/net/tcpsocket.h"

namespace platform::net {

class NetConnection;
class NetListener;

class TcpServer : public QObject {
  Q_OBJECT
 public:
  explicit TcpServer(QObject* parent = nullptr);
  ~TcpServer() override;

  // Listens on `port` (0 picks a free one) at `address`, an address literal such as
  // "127.0.0.1", or every address, IPv4 and IPv6, when empty. False with lastError() when the
  // port is taken or the network library is missing.
  bool listen(int port, const QString& address = QString());
  void close();
  // TcpSocket::Listening while listening, else TcpSocket::Closed.
  int state() const;
  quint16 localPort() const;
  const NetError& lastError() const { return lastError_; }

  // Accepts the connection of a request into `into` (connected at once). A request that no
  // handler accepts before connectionRequest() returns is refused (closed).
  bool accept(qint64 requestId, TcpSocket& into);

 signals:
  void connectionRequest(qint64 requestId);

 private:
  void onNewConnection(NetConnection* c);

  std::unique_ptr<NetListener> listener_;  // made by the first listen()
  QHash<qint64, NetConnection*> pending_;
  qint64 nextRequestId_ = 1;
  NetError lastError_;
};

// The indexed elements 1..maxIndex of a socket array, loaded and unloaded by the window.
// Events carry the element's index. Unloading inside an element's own event is safe.
class SocketArray : public QObject {
  Q_OBJECT
 public:
  explicit SocketArray(int maxIndex = 32760, QObject* parent = nullptr);
  ~SocketArray() override;

  // Loads the lowest free index and returns it, or 0 when every index is taken.
  int loadFree();
  bool isLoaded(int index) const { return elements_.contains(index); }
  // The element, or nullptr when it is not loaded.
  TcpSocket* at(int index) const { return elements_.value(index); }
  TcpSocket* operator[](int index) const { return at(index); }
  // Closes and unloads; false when the index was not loaded.
  bool unload(int index);
  QList<int> loaded() const { return elements_.keys(); }
  int count() const { return static_cast<int>(elements_.size()); }

 signals:
  void dataArrival(int index, qint64 bytesTotal);
  void peerClosed(int index);
  void errorOccurred(int index, const platform::net::NetError& error);

 private:
  int maxIndex_;
  QMap<int, TcpSocket*> elements_;
};

}  // namespace platform::net
