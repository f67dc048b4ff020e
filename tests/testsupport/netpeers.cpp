/*
 * Runs local peers for network tests. TcpPeer replays one shared script on each accepted
 * connection, and each connection keeps its own step cursor, received bytes and consumed offset;
 * the script moves on when bytes arrive or a pause ends. HttpPeer buffers a request head, picks a
 * route by path and streams that route's parts. FtpPeer starts a python3 pyftpdlib process and
 * reads its port from the first line it prints.
 */
#include "testsupport/netpeers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace testsupport {

// `done` is checked after each round of events, so a condition that is already true returns at
// once; the 1 ms sleep stops the loop from spinning while real time passes.
bool waitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (done()) return true;
    if (t.elapsed() >= ms) return false;
    QThread::msleep(1);
  }
}

// Listening on port 0 lets the system choose a free local port; closing the server right away
// leaves nothing listening there.
quint16 unusedPort() {
  QTcpServer s;
  s.listen(QHostAddress::LocalHost, 0);
  const quint16 p = s.serverPort();
  s.close();
  return p;
}

// ---- TcpPeer ----

TcpPeer::TcpPeer() : server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
      auto c = std::make_shared<Conn>();
      c->socket = s;
      // The socket lambdas capture this index into conns_. Entries are only appended, so the index
      // keeps naming the same connection.
      const int index = static_cast<int>(conns_.size());
      conns_ << c;
      connect(s, &QIODevice::readyRead, this, [this, index] {
        Conn& k = *conns_[index];
        k.got += k.socket->readAll();
        run(index);
      });
      connect(s, &QAbstractSocket::disconnected, this, [this, index] {
        Conn& k = *conns_[index];
        // A disconnect that follows our own Close step is not counted as the client's.
        if (!k.closedByUs) k.clientClosed = true;
      });
      // Runs the script at once, so leading Send steps go out before the client writes anything.
      run(index);
    }
  });
}

TcpPeer::~TcpPeer() {
  for (auto& c : conns_) c->socket->abort();
}

quint16 TcpPeer::port() const { return server_->serverPort(); }

TcpPeer& TcpPeer::send(const QByteArray& bytes) {
  script_ << Step{Step::Send, bytes, 0};
  return *this;
}
TcpPeer& TcpPeer::expect(int bytes) {
  script_ << Step{Step::Expect, {}, bytes};
  return *this;
}
TcpPeer& TcpPeer::expectAny() {
  script_ << Step{Step::ExpectAny, {}, 0};
  return *this;
}
TcpPeer& TcpPeer::pause(int ms) {
  script_ << Step{Step::Pause, {}, ms};
  return *this;
}
TcpPeer& TcpPeer::close() {
  script_ << Step{Step::Close, {}, 0};
  return *this;
}
TcpPeer& TcpPeer::respond(std::function<QByteArray(const QByteArray&)> answer) {
  answer_ = std::move(answer);
  return *this;
}

void TcpPeer::run(int index) {
  Conn& c = *conns_[index];
  // Expect and ExpectAny return without advancing the step, so the next readyRead retries the same
  // step.
  while (!c.pausing && !c.closedByUs && c.step < script_.size()) {
    const Step& st = script_[c.step];
    switch (st.kind) {
      case Step::Send:
        c.socket->write(st.bytes);
        c.socket->flush();
        break;
      case Step::Expect:
        // Counts from the consumed offset: expect(3) after 5 consumed bytes needs 8 received.
        if (c.got.size() < c.consumed + st.n) return;
        c.consumed += st.n;
        break;
      case Step::ExpectAny:
        if (c.got.size() <= c.consumed) return;
        c.consumed = c.got.size();
        break;
      case Step::Pause:
        c.pausing = true;
        // While `pausing` is set, readyRead calls do nothing; the step advances before returning,
        // so the timer resumes after the Pause.
        QTimer::singleShot(st.n, this, [this, index] {
          conns_[index]->pausing = false;
          run(index);
        });
        ++c.step;
        return;
      case Step::Close:
        c.closedByUs = true;
        c.socket->disconnectFromHost();
        ++c.step;
        return;
    }
    ++c.step;
  }
  // The answer function sees only the bytes the script has not consumed, and each byte once: with
  // 10 received and 4 consumed it gets the last 6.
  if (c.step >= script_.size() && answer_ && !c.closedByUs && c.got.size() > c.consumed) {
    QByteArray in = c.got.mid(c.consumed);
    c.consumed = c.got.size();
    QByteArray out = answer_(in);
    if (!out.isEmpty()) {
      c.socket->write(out);
      c.socket->flush();
    }
  }
}

QByteArray TcpPeer::received(int connection) const {
  // A non-negative index past the end gives an empty array; a negative one joins all connections
  // in accept order.
  if (connection >= 0) return connection < conns_.size() ? conns_[connection]->got : QByteArray();
  QByteArray all;
  for (const auto& c : conns_) all += c->got;
  return all;
}

bool TcpPeer::clientClosed(int connection) const {
  return connection >= 0 && connection < conns_.size() && conns_[connection]->clientClosed;
}

void TcpPeer::stopListening() { server_->close(); }

// ---- HttpPeer ----

HttpPeer::HttpPeer() : server_(new QTcpServer(this)) {
  server_->listen(QHostAddress::LocalHost, 0);
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* s = server_->nextPendingConnection()) {
      // Per-connection state lives in dynamic properties on the socket, which is deleted when it
      // disconnects.
      connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QIODevice::readyRead, this, [this, s] {
        // Bytes that arrive after the first complete head are ignored, so each connection is
        // answered once.
        if (s->property("answered").toBool()) return;
        QByteArray head = s->property("head").toByteArray() + s->readAll();
        s->setProperty("head", head);
        if (!head.contains("\r\n\r\n")) return;
        s->setProperty("answered", true);
        // The path is the second word of the request line: "GET /a?b=1 HTTP/1.1" gives "/a?b=1". A
        // line with no space gives an empty path.
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        answer(s, words.size() > 1 ? QString::fromLatin1(words[1]) : QString());
      });
    }
  });
}

HttpPeer::~HttpPeer() = default;

quint16 HttpPeer::port() const { return server_->serverPort(); }

QString HttpPeer::url(const QString& path) const {
  return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

HttpPeer& HttpPeer::serve(const QString& path, const QByteArray& body, int status) {
  routes_[path] = Route{status, {body}, -1, 0, false};
  return *this;
}
HttpPeer& HttpPeer::serveShort(const QString& path, const QByteArray& body, qint64 announcedLength) {
  routes_[path] = Route{200, {body}, announcedLength, 0, false};
  return *this;
}
HttpPeer& HttpPeer::serveSplit(const QString& path, const QList<QByteArray>& parts, int pauseMs) {
  routes_[path] = Route{200, parts, -1, pauseMs, false};
  return *this;
}
HttpPeer& HttpPeer::serveSilent(const QString& path) {
  routes_[path] = Route{200, {}, -1, 0, true};
  return *this;
}

HttpPeer& HttpPeer::serveAnyQuery(const QString& path, const QByteArray& body) {
  routes_[path] = Route{200, {body}, -1, 0, false, true};
  return *this;
}

void HttpPeer::answer(QTcpSocket* s, const QString& path) {
  requests_ << path;
  const Route notFound{404, {QByteArray("<html>Not Found</html>")}, -1, 0, false, false};
  // An exact route wins. Otherwise the part before '?' is used only if its route is anyQuery, else
  // the answer is 404. So "/f?x=1" gets /f's body after serveAnyQuery("/f"), but 404 after
  // serve("/f").
  const Route bare = routes_.value(path.section(u'?', 0, 0), notFound);
  Route r = routes_.value(path, bare.anyQuery ? bare : notFound);
  // A silent route leaves the socket open with no reply.
  if (r.silent) return;
  qint64 total = 0;
  for (const QByteArray& p : r.parts) total += p.size();
  // An announced length of -1 means the real byte total; serveShort's larger number leaves the
  // client short when the connection closes.
  const qint64 announced = r.announced >= 0 ? r.announced : total;
  const QByteArray reason = r.status == 200 ? "OK" : r.status == 404 ? "Not Found" : "Status";
  s->write("HTTP/1.1 " + QByteArray::number(r.status) + ' ' + reason + "\r\nContent-Type: text/html\r\n" +
           "Content-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n\r\n");
  s->setProperty("parts", QVariant::fromValue(QByteArrayList(r.parts)));
  s->setProperty("pauseMs", r.pauseMs);
  sendNext(s);
}

// Parts go out one by one, each after the pause, then the connection is closed.
void HttpPeer::sendNext(QTcpSocket* s) {
  QByteArrayList parts = s->property("parts").value<QByteArrayList>();
  if (parts.isEmpty()) {
    s->disconnectFromHost();
    return;
  }
  s->write(parts.takeFirst());
  s->flush();
  s->setProperty("parts", QVariant::fromValue(parts));
  const int pause = s->property("pauseMs").toInt();
  // With no pause, or after the last part, the recursion runs straight through to the disconnect.
  // The timer uses the socket as context, so it is dropped if the socket goes first.
  if (pause > 0 && !parts.isEmpty()) QTimer::singleShot(pause, s, [this, s] { sendNext(s); });
  else sendNext(s);
}

// ---- FtpPeer ----

namespace {
QString pythonWithFtpLib() {
  // The probe runs once per process; the static keeps its result, including an empty one when
  // neither candidate can import pyftpdlib.
  static const QString found = [] {
    for (const QString& cand : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
      QProcess p;
      p.start(cand, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
      if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return cand;
    }
    return QString();
  }();
  return found;
}

// Reads one tab-separated line of user, password and root, grants change-folder, list and read
// rights, binds port 0 and prints the chosen port first.
const char* kFtpScript = R"(
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.disable(logging.CRITICAL)
user, password, root = sys.stdin.readline().rstrip('\n').split('\t')
a = DummyAuthorizer()
a.add_user(user, password, root, perm='elr')
h = FTPHandler
h.authorizer = a
h.auth_failed_timeout = 0
s = FTPServer(('127.0.0.1', 0), h)
print(s.address[1], flush=True)
s.serve_forever()
)";
}  // namespace

bool FtpPeer::available() { return !pythonWithFtpLib().isEmpty(); }

FtpPeer::FtpPeer(const QString& root, const QString& user, const QString& password) {
  const QString py = pythonWithFtpLib();
  if (py.isEmpty()) {
    error_ = QStringLiteral("no python3 with pyftpdlib");
    return;
  }
  // The account travels on stdin, not on the command line.
  process_.start(py, {QStringLiteral("-c"), QString::fromLatin1(kFtpScript)});
  if (!process_.waitForStarted(5000)) {
    error_ = process_.errorString();
    return;
  }
  process_.write((user + QLatin1Char('\t') + password + QLatin1Char('\t') + QFileInfo(root).absoluteFilePath() +
                  QLatin1Char('\n')).toUtf8());
  // Closing stdin after the one line lets the script's readline return.
  process_.closeWriteChannel();
  QByteArray line;
  QElapsedTimer t;
  t.start();
  // Waits up to 10 s for a whole line, and stops early if the process exits.
  while (!line.contains('\n') && t.elapsed() < 10000 && process_.state() == QProcess::Running) {
    process_.waitForReadyRead(200);
    line += process_.readAllStandardOutput();
  }
  // Output that is not a number gives port 0, so started() is false and error_ takes the process's
  // stderr.
  port_ = static_cast<quint16>(line.trimmed().toUInt());
  if (!port_) error_ = QString::fromLocal8Bit(process_.readAllStandardError());
}

FtpPeer::~FtpPeer() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(3000);
  }
}

}  // namespace testsupport
