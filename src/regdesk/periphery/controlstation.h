#pragma once
// The control station's server: stations of a test room report to one headquarters station,
// and the headquarters tells them which score receiver to ask for question sets, at once or
// at a time of day. It listens only when the settings turn it on, takes commands only from
// the configured headquarters, holds a limited number of connections and drops idle ones.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTime>

#include <functional>

#include "platform/net/tcpserver.h"

namespace ControlStation {

inline constexpr int kPort = 5566;
// The seven test-subject codes of a question-set poll, in request order.
QStringList pollCodes();

enum class Kind { Test, RunNow, RunAt, Refused, Error };

struct Answer {
  QString reply;  // "OK", "Complete" or "ERR"
  Kind kind = Kind::Error;
  QString host;   // RunNow, RunAt: the score receiver to ask
  QTime at;       // RunAt: when
};

// The reply to one message. Commands count only from the headquarters; a command without
// its host, or a timed one without a valid time of day, is an error.
Answer answer(const QString& message, bool fromHeadquarters);
// "8:30:00" or "08:30:00" as a time of day; invalid when it is not one.
QTime timeOfDay(const QString& text);

struct Settings {
  bool enabled = false;
  QString headquarters;  // host name or address; empty: no station may send commands
  quint16 port = kPort;
  QString address;  // an address literal to listen on; empty: every address
  int maxConnections = 16;
  int idleMs = 60000;
};

class Server : public QObject {
 public:
  explicit Server(QObject* parent = nullptr);
  ~Server() override;

  // Listens when the settings turn it on; false when off or when the port is taken. The
  // headquarters' name is resolved in the background: until it is known, messages wait.
  bool start(const Settings& s);
  bool resolving() const { return resolving_; }
  void stop();
  bool listening() const;
  quint16 port() const;
  int connections() const { return sockets_.count(); }

  // Effects of the messages, after the reply went out.
  std::function<void(const QString& stationIp)> onTest;
  std::function<void(const QString& host)> onRunNow;
  std::function<void(const QString& host, const QTime& at)> onRunAt;

 private:
  void onRequest(qint64 requestId);
  void onData(int index);
  void onClosed(int index);
  void sweepIdle();
  bool isHeadquarters(const QString& ip) const;

  Settings settings_;
  platform::net::TcpServer server_;
  platform::net::SocketArray sockets_;
  QList<QByteArray> headquarters_;  // its addresses, as platform::net::addressBytes gives them
  bool resolving_ = false;
  int generation_ = 0;  // a lookup of an earlier start answers nothing
  QHash<int, qint64> lastActive_;
  int sweepTimer_ = 0;
};

}  // namespace ControlStation
