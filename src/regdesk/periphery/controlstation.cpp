/*
 * Accepts TCP connections into a socket array up to a configured cap, greets each one, and answers
 * every arriving message through answer(), which recognises TEST and two run commands. The reply
 * goes out first, and then the matching onTest, onRunNow or onRunAt callback runs. start resolves
 * the headquarters name in the background. Until that lookup answers, data waits in the sockets
 * and is then replayed. A generation counter makes stop and each new start discard older lookups.
 * A one-second timer closes connections that have been silent for idleMs.
 */
#include "regdesk/periphery/controlstation.h"

#include "platform/net/hostlookup.h"
#include "platform/sys/clock.h"

namespace ControlStation {

namespace {
// A message is one read of whatever waits; anything longer is no message of this protocol.
constexpr qint64 kMaxMessage = 1024;

// Timestamps for lastActive_ and the sweep come from this one clock, so their differences are
// elapsed milliseconds.
qint64 nowMs() { return platform::sys::clockService().monotonicMs(); }
}  // namespace

QStringList pollCodes() {
  return {QStringLiteral("Qabrul__"), QStringLiteral("Qabrut__"), QStringLiteral("Wexlot__"),
          QStringLiteral("Vemdarqa"), QStringLiteral("Vemdarqb"), QStringLiteral("Kolsinqa"),
          QStringLiteral("Kolsinqb")};
}

// Needs exactly three colon-separated fields of one or two characters that toInt accepts.
// "8:30:00" gives 08:30:00, while "25:00:00" parses but QTime marks it invalid.
QTime timeOfDay(const QString& text) {
  const QStringList parts = text.split(u':');
  if (parts.size() != 3) return {};
  int v[3];
  for (int i = 0; i < 3; ++i) {
    bool ok = false;
    v[i] = parts[i].toInt(&ok);
    if (!ok || parts[i].isEmpty() || parts[i].size() > 2) return {};
  }
  return QTime(v[0], v[1], v[2]);  // invalid when out of range
}

// Anything unrecognised stays ERR/Error. Only the first 10 characters name the command, and they
// are case-sensitive. Fields are cut at single spaces, so "CRSRUNAUTO srv\r\n" yields host "srv"
// after trimming. A doubled space leaves field 1 empty, which is an error.
Answer answer(const QString& message, bool fromHeadquarters) {
  Answer a;
  a.reply = QStringLiteral("ERR");
  if (message.compare(QStringLiteral("TEST"), Qt::CaseInsensitive) == 0) {
    a.reply = QStringLiteral("OK");
    a.kind = Kind::Test;
    return a;
  }
  const QString word = message.left(10);
  const bool now = word == QStringLiteral("CRSRUNAUTO");
  const bool timed = word == QStringLiteral("CRSRUNAUT2");
  if (!now && !timed) return a;
  // A valid command word from any other address still gets ERR, but its kind is Refused.
  if (!fromHeadquarters) {
    a.kind = Kind::Refused;
    return a;
  }
  const QStringList fields = message.split(u' ');
  const QString host = fields.value(1).trimmed();
  if (host.isEmpty() || host.contains(u'\r') || host.contains(u'\n')) return a;
  if (timed) {
    const QTime at = timeOfDay(fields.value(2).trimmed());
    if (!at.isValid()) return a;
    a.at = at;
  }
  a.reply = QStringLiteral("Complete");
  a.kind = timed ? Kind::RunAt : Kind::RunNow;
  a.host = host;
  return a;
}

// Socket errors take the same path as a peer close, so both free the slot and its activity entry.
Server::Server(QObject* parent) : QObject(parent), sockets_(32760) {
  connect(&server_, &platform::net::TcpServer::connectionRequest, this, &Server::onRequest);
  connect(&sockets_, &platform::net::SocketArray::dataArrival, this, [this](int i, qint64) { onData(i); });
  connect(&sockets_, &platform::net::SocketArray::peerClosed, this, &Server::onClosed);
  connect(&sockets_, &platform::net::SocketArray::errorOccurred, this, [this](int i, const auto&) { onClosed(i); });
}

Server::~Server() { stop(); }

// Stopping first makes a restart drop old sockets, the timer and any pending lookup. With an empty
// headquarters, headquarters_ stays empty, so every command is Refused.
bool Server::start(const Settings& s) {
  stop();
  settings_ = s;
  if (!s.enabled) return false;
  headquarters_.clear();
  const QString hq = s.headquarters.trimmed();
  if (!hq.isEmpty()) {
    // The name is resolved off the UI thread; messages that arrive meanwhile wait in their
    // sockets and are answered once it is known who may command.
    resolving_ = true;
    platform::net::lookupHost(hq, this, [this, generation = ++generation_](const platform::net::HostAddresses& found) {
      // A lookup from an earlier start or a stop carries an older generation and changes nothing.
      if (generation != generation_) return;
      headquarters_ = found;
      resolving_ = false;
      // Messages that arrived during the lookup are answered now, since onData returned early for
      // them.
      for (int i : sockets_.loaded())
        if (sockets_.at(i) && sockets_.at(i)->bytesAvailable() > 0) onData(i);
    });
  }
  if (!server_.listen(s.port, s.address)) return false;
  sweepTimer_ = platform::sys::clockService().addTimer(1000, [this] { sweepIdle(); });
  return true;
}

void Server::stop() {
  // Invalidates any pending lookup callback.
  ++generation_;
  resolving_ = false;
  if (sweepTimer_) platform::sys::clockService().removeTimer(sweepTimer_);
  sweepTimer_ = 0;
  server_.close();
  for (int i : sockets_.loaded()) sockets_.unload(i);
  lastActive_.clear();
}

bool Server::listening() const { return server_.state() == platform::net::TcpSocket::Listening; }
quint16 Server::port() const { return server_.localPort(); }

// An address that addressBytes turns into nothing never counts as headquarters.
bool Server::isHeadquarters(const QString& ip) const {
  const QByteArray peer = platform::net::addressBytes(ip);
  return !peer.isEmpty() && headquarters_.contains(peer);
}

void Server::onRequest(qint64 requestId) {
  // Beyond the cap the request is left unaccepted, which refuses it.
  if (sockets_.count() >= settings_.maxConnections) return;
  const int n = sockets_.loadFree();
  // The code treats index 0 as no free slot.
  if (n == 0) return;
  platform::net::TcpSocket* s = sockets_.at(n);
  // A failed accept gives the slot back at once.
  if (!server_.accept(requestId, *s)) {
    sockets_.unload(n);
    return;
  }
  // The idle clock starts at accept, so a client that never sends anything is still swept.
  lastActive_[n] = nowMs();
  s->sendText(QStringLiteral("101 Davuz Server Ready. Socket ID=") + QString::number(requestId));
}

void Server::onData(int index) {
  platform::net::TcpSocket* s = sockets_.at(index);
  if (!s) return;
  // Activity is stamped before the size check, so an oversized burst still ends the connection
  // here rather than waiting for the sweep.
  lastActive_[index] = nowMs();
  if (s->bytesAvailable() > kMaxMessage) {
    onClosed(index);
    return;
  }
  // The bytes stay unread in the socket, and the lookup callback replays them.
  if (resolving_) return;
  const QString ip = s->remoteHostIp();
  const Answer a = answer(s->getText(), isHeadquarters(ip));
  s->sendText(a.reply);
  switch (a.kind) {
    case Kind::Test:
      if (onTest) onTest(ip);
      break;
    case Kind::RunNow:
      if (onRunNow) onRunNow(a.host);
      break;
    case Kind::RunAt:
      if (onRunAt) onRunAt(a.host, a.at);
      break;
    default:
      break;
  }
}

// Shared by peer close, socket error, oversized input and the idle sweep.
void Server::onClosed(int index) {
  lastActive_.remove(index);
  sockets_.unload(index);
}

void Server::sweepIdle() {
  const qint64 now = nowMs();
  for (int i : sockets_.loaded())
    if (now - lastActive_.value(i, now) >= settings_.idleMs) onClosed(i);
}

}  // namespace ControlStation
