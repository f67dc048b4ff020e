#include "regdesk/destinationprobe.h"

namespace regdesk {

DestinationProbe::DestinationProbe() {
  connect(&socket_, &platform::net::TcpSocket::connected, this, &DestinationProbe::onConnected);
  connect(&socket_, &platform::net::TcpSocket::dataArrival, this, [this](qint64 n) {
    if (n > 0) onData();
  });
  connect(&socket_, &platform::net::TcpSocket::errorOccurred, this, [this] { emit failed(); });
}

void DestinationProbe::start(const QString& host, int port) {
  if (socket_.state() != platform::net::TcpSocket::Closed) socket_.close();
  sendTest_ = true;
  socket_.connectTo(host, port);
}

void DestinationProbe::onConnected() {
  if (!sendTest_) return;
  // A greeting that came with the connection is no answer to the probe.
  socket_.getBytes();
  socket_.sendText(QStringLiteral("Test"));
  sendTest_ = false;
}

void DestinationProbe::onData() {
  const QString reply = socket_.getText();
  if (reply == QLatin1String("Complete")) {
    socket_.close();
    emit usable();
  } else if (reply == QLatin1String("Error")) {
    socket_.close();
    emit refused();
  }
}

}  // namespace regdesk
