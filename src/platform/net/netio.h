#pragma once
// The socket side of TcpSocket and TcpServer. It lives in a plugin library loaded with the
// first connection or listener, so a program that never opens a socket never loads the
// network libraries and the security and proxy libraries they bring. Plain virtuals and
// callbacks only: the plugin needs nothing from the program but Qt itself and NetError.
//
// Callbacks run from the event loop, never inside the call that caused them. A connection
// that was released or aborted never calls back again.
#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/net/neterror.h"

namespace platform::net {

class NetConnection {
 public:
  enum class Phase { Resolving, Connecting };

  // Starts a connection to a checked host and port.
  virtual void connectTo(const QString& host, quint16 port) = 0;
  // Hands the whole message to the system without blocking; false when it was not taken.
  virtual bool write(const QByteArray& bytes) = 0;
  virtual qint64 bytesAvailable() const = 0;
  // Everything waiting when maxBytes < 0.
  virtual QByteArray read(qint64 maxBytes) = 0;
  // Addresses as dotted IPv4 where they are IPv4 (never "::ffff:").
  virtual QString localAddress() const = 0;
  virtual QString peerAddress() const = 0;
  virtual quint16 localPort() const = 0;
  virtual quint16 peerPort() const = 0;
  // Lets go of the connection: no further callback, unsent bytes still leave (for at most
  // a few seconds), then it deletes itself.
  virtual void release() = 0;
  // Drops the connection at once (a refused request) and deletes itself.
  virtual void abort() = 0;

  std::function<void(Phase)> onPhase;
  std::function<void()> onConnected;
  std::function<void()> onReadyRead;
  // The peer closed; may come more than once for one close.
  std::function<void()> onClosed;
  // Any other failure, already translated into a SocketError number (neterror.h).
  std::function<void(const NetError&)> onError;

 protected:
  // Only release() and abort() end a connection.
  virtual ~NetConnection() = default;
};

class NetListener {
 public:
  virtual ~NetListener() = default;
  // `address` empty: every address, IPv4 and IPv6; otherwise an address literal.
  virtual NetError listen(const QString& address, quint16 port) = 0;
  virtual void close() = 0;
  virtual bool isListening() const = 0;
  virtual quint16 port() const = 0;

  // Each new connection, already connected; the receiver owns it (release or abort).
  std::function<void(NetConnection*)> onConnection;
};

// The plugin's entry points:
//   extern "C" NetConnection* hk_create_net_connection()
//   extern "C" NetListener* hk_create_net_listener()
using CreateNetConnection = NetConnection* (*)();
using CreateNetListener = NetListener* (*)();
inline constexpr char kNetConnectionEntry[] = "hk_create_net_connection";
inline constexpr char kNetListenerEntry[] = "hk_create_net_listener";

// New objects from the plugin beside the program, loaded on first use and never unloaded.
// Null when the plugin is missing or unusable; `why` then says so, naming the file.
NetConnection* createNetConnection(NetError* why);
NetListener* createNetListener(NetError* why);

// Tests: load the plugin from `file` instead (empty: the one beside the program again).
void setNetIoFileForTesting(const QString& file);

}  // namespace platform::net
