#include "davuz/report/dovclient.h"

#include "platform/sys/clock.h"
#include "shared/settings/cipher.h"
#include "shared/settings/systemini.h"

namespace Davuz {

DovClient::DovClient() {
  connect(&socket_, &platform::net::TcpSocket::connected, this, &DovClient::onConnected);
  connect(&socket_, &platform::net::TcpSocket::dataArrival, this, [this](qint64) { onData(); });
  connect(&socket_, &platform::net::TcpSocket::peerClosed, this, &DovClient::onPeerClosed);
  // A refused or unreachable host shows only as the missing connect; the next tick retries.
}

DovClient::~DovClient() { stopTimer(); }

void DovClient::DovDeliver(const Target& target) {
  target_ = target;
  setStatus(target.host);
  closeSocket();
  stopTimer();
  connectTicks_ = 0;
  replyTicks_ = 0;
  awaitingReply_ = false;
  state_ = Connecting;
  startTimer();
  DovDeliverLoop();
}

void DovClient::DovDeliverLoop() {
  if (state_ == Connecting) socket_.connectTo(target_.host, target_.port);
  if (state_ == Connected) {
    socket_.sendText(target_.encipher ? SystemIni::EncryptText(record_) : record_);
    replyTicks_ = 0;
    awaitingReply_ = true;
    startTimer();
  }
}

void DovClient::cancel() {
  closeSocket();
  stopTimer();
}

void DovClient::onConnected() {
  if (state_ != Connecting) return;
  setStatus(SystemIni::text(11811));
  state_ = Connected;
  stopTimer();
  DovDeliverLoop();
}

void DovClient::onData() {
  const QString reply = socket_.getText();
  if (reply == QLatin1String("Complete")) {
    // Finished here, not at the next tick: a receiver that closes the connection right after
    // its reply must not turn a stored record into a failure that invites a second upload.
    state_ = Stored;
    stopTimer();
    replyTicks_ = 0;
    awaitingReply_ = false;
    setStatus(SystemIni::text(11809));
    closeSocket();
    emit stored();
  } else if (reply == QLatin1String("Error")) {
    emit refused();
  }
}

void DovClient::onPeerClosed() {
  stopTimer();
  setStatus(SystemIni::text(11808));
  closeSocket();
  emit receiverClosed();
}

void DovClient::tick() {
  if (awaitingReply_) {
    if (replyTicks_ > kReplyTicks) {
      // The record went out: a receiver that answers late has most likely stored it, so the
      // wait ends quietly and only the send button offers another upload.
      stopTimer();
      closeSocket();
      replyTicks_ = 0;
      awaitingReply_ = false;
      emit gaveUp(GiveUp::NoReply);
      return;
    }
    ++replyTicks_;
    setStatus(status_ + u'>');
    return;
  }
  ++connectTicks_;
  if (connectTicks_ > kConnectTicks) {
    stopTimer();
    closeSocket();
    connectTicks_ = 0;
    setStatus(status_ + SystemIni::text(11808));
    emit gaveUp(GiveUp::NoConnection);  // may start a new attempt
  } else {
    closeSocket();
    socket_.connectTo(target_.host, target_.port);
  }
  if (state_ != Connecting) stopTimer();
  setStatus(status_ + u'>');
}

void DovClient::startTimer() {
  if (timerId_) return;
  timerId_ = platform::sys::clockService().addTimer(kTickMs, [this] { tick(); });
}

void DovClient::stopTimer() {
  if (!timerId_) return;
  platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
}

void DovClient::closeSocket() {
  if (socket_.state() != platform::net::TcpSocket::Closed) socket_.close();
}

void DovClient::setStatus(const QString& line) {
  status_ = line;
  emit statusChanged(status_);
}

}  // namespace Davuz
