/*
 * Checks a receiver by sending the record "Test" through a DovClient built with its own protocol
 * settings. The client's ended, refused and socketFailed signals become usable, refused and
 * failed.
 */
#include "regdesk/destinationprobe.h"

namespace regdesk {
namespace {

receiver::Protocol probeProtocol() {
  receiver::Protocol p;
  p.tickMs = 0;
  p.errorEnds = true;
  return p;
}

}  // namespace

DestinationProbe::DestinationProbe() : client_(probeProtocol()) {
  client_.record = QStringLiteral("Test");
  connect(&client_, &receiver::DovClient::ended, this, [this](bool stored) {
    // An end that stored nothing emits no signal.
    if (stored) emit usable();
  });
  connect(&client_, &receiver::DovClient::refused, this, &DestinationProbe::refused);
  connect(&client_, &receiver::DovClient::socketFailed, this, &DestinationProbe::failed);
}

void DestinationProbe::start(const QString& host, int port) {
  client_.host = host;
  client_.port = port;
  // The host and port must be set before the delivery starts.
  client_.DovDeliver();
}

}  // namespace regdesk
