#pragma once
// Peers on 127.0.0.1 for network tests: a scriptable TCP peer, a tiny HTTP server and an FTP
// server (a python3 pyftpdlib process). The TCP and HTTP peers live on the test's own thread,
// so the code under test reaches them only while it pumps events, as it does in every wait.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

namespace testsupport {

// Processes events in real time until `done` answers true (true) or `ms` pass (false).
bool waitFor(const std::function<bool()>& done, int ms = 3000);

// A port on 127.0.0.1 where nothing listens (connections to it are refused).
quint16 unusedPort();

// A TCP peer that runs one script on every connection it accepts. An empty script accepts
// and stays silent.
//   TcpPeer p;  p.send("101 Ready").expectAny().send("Comp").pause(30).send("lete");
class TcpPeer : public QObject {
 public:
  TcpPeer();
  ~TcpPeer() override;

  quint16 port() const;
  QString host() const { return QStringLiteral("127.0.0.1"); }

  TcpPeer& send(const QByteArray& bytes);  // sends at once
  TcpPeer& expect(int bytes);              // waits until this many more bytes have come
  TcpPeer& expectAny();                    // waits for the next receive
  TcpPeer& pause(int ms);                  // real milliseconds, to split a reply
  TcpPeer& close();                        // closes the connection
  // After the script, every receive is handed to `answer`; a non-empty result is sent back.
  TcpPeer& respond(std::function<QByteArray(const QByteArray& received)> answer);

  int connections() const { return static_cast<int>(conns_.size()); }
  // What the peer received, on one connection (0-based) or on all together.
  QByteArray received(int connection = -1) const;
  // True once the client side has closed that connection.
  bool clientClosed(int connection) const;
  // Later connections are refused.
  void stopListening();

 private:
  struct Step {
    enum Kind { Send, Expect, ExpectAny, Pause, Close } kind;
    QByteArray bytes;
    int n = 0;
  };
  struct Conn {
    QTcpSocket* socket = nullptr;
    QByteArray got;
    qsizetype consumed = 0;
    int step = 0;
    bool pausing = false;
    bool clientClosed = false;
    bool closedByUs = false;
  };
  void run(int index);

  QTcpServer* server_;
  QList<Step> script_;
  std::function<QByteArray(const QByteArray&)> answer_;
  QList<std::shared_ptr<Conn>> conns_;
};

// A tiny HTTP/1.1 server: each request gets the answer of its path, then the connection is
// closed. An unknown path is answered 404.
class HttpPeer : public QObject {
 public:
  HttpPeer();
  ~HttpPeer() override;

  quint16 port() const;
  // "http://127.0.0.1:<port>" followed by `path` (which starts with "/").
  QString url(const QString& path) const;

  // Status and body, with a Content-Length that matches the body.
  HttpPeer& serve(const QString& path, const QByteArray& body, int status = 200);
  // Announces `announcedLength` bytes, sends the shorter body and closes.
  HttpPeer& serveShort(const QString& path, const QByteArray& body, qint64 announcedLength);
  // Sends the body in parts with `pauseMs` real milliseconds between them.
  HttpPeer& serveSplit(const QString& path, const QList<QByteArray>& parts, int pauseMs);
  // Accepts the request and never answers.
  HttpPeer& serveSilent(const QString& path);
  // Status and body for `path` whatever query follows it (an exact route goes first).
  HttpPeer& serveAnyQuery(const QString& path, const QByteArray& body);

  // The paths requested so far, in order.
  QStringList requests() const { return requests_; }

 private:
  struct Route {
    int status = 200;
    QList<QByteArray> parts;
    qint64 announced = -1;
    int pauseMs = 0;
    bool silent = false;
    bool anyQuery = false;
  };
  void answer(QTcpSocket* s, const QString& path);
  void sendNext(QTcpSocket* s);

  QTcpServer* server_;
  QHash<QString, Route> routes_;
  QStringList requests_;
};

// An FTP server over `root` for one account, on 127.0.0.1 at a free port, in a python3
// process with pyftpdlib; read-only (change folder, list, get). Tests call
// FtpPeer::available() first and skip when it is false.
class FtpPeer {
 public:
  FtpPeer(const QString& root, const QString& user, const QString& password);
  ~FtpPeer();

  static bool available();
  bool started() const { return port_ != 0; }
  QString error() const { return error_; }
  quint16 port() const { return port_; }
  QString host() const { return QStringLiteral("127.0.0.1"); }

 private:
  QProcess process_;
  quint16 port_ = 0;
  QString error_;
};

}  // namespace testsupport
