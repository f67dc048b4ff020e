#pragma once
// The check of a score receiver before a test: connect, send "Test" (no terminator) and take
// the whole reply "Complete" as usable and "Error" as refused; anything else (another case, a
// line end, a reply split over two arrivals) is ignored. The client closes after either
// reply. A receiver that never answers leaves the probe waiting: nothing times it out.
#include <QObject>
#include <QString>

#include "shared/receiver/dovclient.h"

namespace regdesk {

class DestinationProbe : public QObject {
  Q_OBJECT
 public:
  DestinationProbe();

  // Closes an earlier probe and connects; "Test" goes out at the connect.
  void start(const QString& host, int port);

 signals:
  void usable();
  void refused();
  // The connection failed (refused, unreachable, dropped before a reply).
  void failed();

 private:
  receiver::DovClient client_;
};

}  // namespace regdesk
