#pragma once
// The check of a score receiver before a test: connect, send "Test" (no terminator) and take
// the whole reply "Complete" as usable and "Error" as refused; anything else (another case, a
// line end, a reply split over two arrivals) is ignored. The client closes after either
// reply. A receiver that never answers leaves the probe waiting: nothing times it out.
#include <QObject>
#include <QString>

#include "platform/net/tcpsocket.h"

namespace regdesk {

class DestinationProbe : public QObject {
  Q_OBJECT
 public:
  DestinationProbe();

  // Closes an earlier probe and connects; "Test" goes out at the connect.
  void start(const QString& host, int port);
  bool sending() const { return sendTest_; }
  platform::net::TcpSocket& socket() { return socket_; }

 signals:
  void usable();
  void refused();
  // The connection failed (refused, unreachable, dropped before a reply).
  void failed();

 private:
  void onConnected();
  void onData();

  platform::net::TcpSocket socket_;
  bool sendTest_ = false;
};

}  // namespace regdesk
