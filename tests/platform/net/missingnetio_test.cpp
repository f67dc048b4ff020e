/*
 * Points the socket plugin at a file that is missing and then at one that is no library, and
 * checks what TcpSocket and TcpServer do without it. A connect returns at once with the socket
 * already in the Error state. Exactly one errorOccurred follows later through the event loop,
 * carrying SocketError::Other and the file's path. The server refuses to listen and reports the
 * same kind of error. After NetIoFrom restores the default, a server listens on loopback again.
 */
#include <gtest/gtest.h>

#include "platform/net/netio.h"
#include "platform/net/tcpserver.h"
#include "platform/net/tcpsocket.h"
#include "testsupport/netpeers.h"
#include "testsupport/tempfolder.h"

using platform::net::NetError;
using platform::net::TcpServer;
using platform::net::TcpSocket;
using testsupport::waitFor;
namespace SocketError = platform::net::SocketError;

namespace {

// The socket plugin taken from `file` for as long as this lives.
struct NetIoFrom {
  // An empty name restores the default plugin. The destructor does this, so neither later cases
  // nor later tests keep the bad file.
  explicit NetIoFrom(const QString& file) { platform::net::setNetIoFileForTesting(file); }
  ~NetIoFrom() { platform::net::setNetIoFileForTesting({}); }
};

}  // namespace

TEST(MissingNetworkLibrary, SocketsFailWithItsNameAndTheProgramGoesOn) {
  testsupport::TempFolder dir;
  const struct {
    const char* name;
    QString file;
  } cases[] = {
      {"missing", dir.file(QStringLiteral("libhk_netio.so"))},
      {"not a library", dir.write(QStringLiteral("libhk_netio_broken.so"), "not a library")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetIoFrom plugin(c.file);

    TcpSocket s;
    QList<NetError> errors;
    QObject::connect(&s, &TcpSocket::errorOccurred, [&](const NetError& e) { errors << e; });
    s.connectTo(QStringLiteral("127.0.0.1"), 5566);
    // The error is queued rather than emitted, so waitFor must spin the event loop until it
    // arrives.
    EXPECT_TRUE(errors.isEmpty());  // never inside the call
    EXPECT_EQ(s.state(), TcpSocket::Error);
    ASSERT_TRUE(waitFor([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].number, SocketError::Other);
    EXPECT_TRUE(errors[0].description.contains(c.file)) << errors[0].description.toStdString();
    EXPECT_EQ(s.lastError().number, SocketError::Other);
    // Once failed, the socket neither sends nor has bytes to read.
    EXPECT_FALSE(s.sendText(QStringLiteral("x")));
    EXPECT_TRUE(s.getBytes().isEmpty());

    TcpServer server;
    EXPECT_FALSE(server.listen(0, QStringLiteral("127.0.0.1")));
    EXPECT_EQ(server.lastError().number, SocketError::Other);
    EXPECT_TRUE(server.lastError().description.contains(c.file)) << server.lastError().description.toStdString();
    EXPECT_EQ(server.state(), TcpSocket::Closed);
    // A server that never listened reports port 0 and the Closed state.
    EXPECT_EQ(server.localPort(), 0);
    server.close();
  }

  // With the library beside the program again, the same kind of objects work.
  TcpServer server;
  // Port 0 asks the system for any free port, and localPort() gives the one it chose.
  ASSERT_TRUE(server.listen(0, QStringLiteral("127.0.0.1")));
  TcpSocket s;
  s.connectTo(QStringLiteral("127.0.0.1"), server.localPort());
  bool refused = false;
  QObject::connect(&s, &TcpSocket::peerClosed, [&] { refused = true; });
  QObject::connect(&s, &TcpSocket::errorOccurred, [&](const NetError&) { refused = true; });
  // Either signal counts, because nothing accepts the connection and the test only needs the
  // socket to end.
  EXPECT_TRUE(waitFor([&] { return refused; }));  // it listened; nobody accepted the request
}
