/*
 * Drives the request protocol as a state machine fed by three socket signals and a one-second
 * tick. DovDeliver starts an attempt in Connecting, onConnected moves to AwaitingGreeting, and
 * onData advances on the greeting and on each reply. Every change calls DovDeliverLoop, which acts
 * on the new state and restarts the tick count. tick retries, advances the states from Greeted to
 * Finished, or gives up at its limits. DovTheEnd closes the exchange but keeps the try count.
 */
#include "regdesk/requestexchange.h"

#include <QCoreApplication>

#include "platform/sys/clock.h"

namespace regdesk {

RequestExchange::RequestExchange() {
  connect(&socket_, &platform::net::TcpSocket::connected, this, &RequestExchange::onConnected);
  connect(&socket_, &platform::net::TcpSocket::dataArrival, this, [this](qint64) { onData(); });
  connect(&socket_, &platform::net::TcpSocket::peerClosed, this, &RequestExchange::onPeerClosed);
  // A refused or unreachable host shows only as the missing connect; the next tick retries.
}

RequestExchange::~RequestExchange() { stopTimer(); }

void RequestExchange::DovDeliver() {
  // The cancel button stays off through the first three attempts, so an examinee cannot
  // walk away from a request that merely needs a moment.
  if (DovTries < 3) {
    ++DovTries;
    setButtons(false, false);
  } else {
    // From the fourth attempt the count rises by one up to 10 and stays there.
    DovTries = static_cast<std::uint8_t>(std::min(DovTries + 1, 10));
    setButtons(false, true);
  }
  setStatus(host);
  closeSocket();
  DovState = Connecting;
  DovDeliverLoop();
}

void RequestExchange::DovDeliverLoop() {
  switch (DovState) {
    case Connecting:
      // startTimer does nothing while the timer runs, so this call and the one below share one
      // timer.
      startTimer();
      socket_.connectTo(host, port);
      break;
    case Greeted:
      // For the line modes, Greeted only moves on to NextLine, and the next tick runs that step.
      if (DovAtt == Lines || DovAtt == LastReply) {
        DovState = NextLine;
      } else if (DovAtt == Record) {
        setStatus(texts.sendingRecord);
        if (Text1.isEmpty()) {
          setStatus(texts.noRecord);
          DovTheEnd();
          return;
        }
        socket_.sendText(Text1);
      }
      break;
    case NextLine:
      if (DovLine < List1.size()) {
        setStatus(texts.sendingLine + QString::number(DovLine));
        socket_.sendText(List1[DovLine]);
        ++DovLine;
        DovState = AwaitingReply;
      } else {
        setStatus(texts.done);
        emit succeeded();
        DovTheEnd();
        return;
      }
      break;
    case Finished:
      DovTheEnd();
      return;
    default:
      break;
  }
  // Every state below Finished, and AwaitingReply, keeps the tick running. The count restarts at 0
  // here, so each limit counts from the latest step: after a line is sent (state 31), the 31st
  // tick without a reply stops the timer and closes the connection.
  if (DovState < Finished || DovState == AwaitingReply) startTimer();
  DovTicks = 0;
  // A reply already waiting is handled inside this step, as the server may answer at once.
  QCoreApplication::processEvents();
}

void RequestExchange::DovTheEnd() {
  stopTimer();
  DovState = Ended;
  DovTicks = 0;
  // DovTries is not reset, so the next exchange continues the attempt count.
  DovLine = 0;
  closeSocket();
  setButtons(true, true);
  emit ended();
}

// State and DovLine are kept, so a later DovDeliver resends from the interrupted line unless
// rewind runs first.
void RequestExchange::cancel() {
  closeSocket();
  stopTimer();
}

void RequestExchange::onConnected() {
  // A connection that completes in any other state is ignored.
  if (DovState != Connecting) return;
  setStatus(texts.connected);
  DovState = AwaitingGreeting;
  stopTimer();
  DovDeliverLoop();
}

void RequestExchange::onData() {
  const QString reply = socket_.getText();
  if (reply == QLatin1String("Complete")) {
    setStatus(texts.done);
    emit succeeded();
    DovState = Finished;
    DovDeliverLoop();
  } else if (reply == QLatin1String("Error")) {
    // Only the send button comes on; the state is unchanged, so a reply to the same line is still
    // awaited.
    setButtons(true, cancelEnabled_);
    emit refused();
  } else if (reply == QLatin1String("REPLY")) {
    // Keeps the connection alive; not an answer.
  } else if (reply == QLatin1String("Err4")) {
    // DovLine has already moved past the current line, so the exchange goes on to the next line
    // without keeping an answer.
    DovState = Greeted;
    DovDeliverLoop();
  } else if (DovState == AwaitingGreeting) {
    Text4 = reply;
    emit greeted(reply);
    DovState = Greeted;
    DovDeliverLoop();
  } else if (DovState == AwaitingReply) {
    if (DovAtt == LastReply) {
      Text3 = reply;
    } else {
      List2 << reply;
    }
    emit replyKept(reply);
    DovState = NextLine;
    DovDeliverLoop();
  } else {
    setStatus(reply + u'>' + texts.unexpected);
  }
}

// The state stays as it is and ended() is not emitted, so the window stays up with both buttons
// on.
void RequestExchange::onPeerClosed() {
  stopTimer();
  setStatus(texts.failed);
  closeSocket();
  setButtons(true, true);
}

void RequestExchange::tick() {
  // Each tick adds a > to the status line as a visible count.
  setStatus(status_ + u'>');
  ++DovTicks;
  if (DovState == Connecting || DovState == AwaitingGreeting) {
    // Ticks 1 to 10 close the connection and connect again; the 11th gives up and asks for the
    // retry panel.
    if (DovTicks <= kConnectTicks) {
      closeSocket();
      socket_.connectTo(host, port);
    } else {
      stopTimer();
      closeSocket();
      setButtons(true, cancelEnabled_);
      setStatus(status_ + texts.failed);
      emit retryWanted();
    }
  } else if (DovState >= Greeted && DovState <= Finished) {
    stopTimer();
    DovDeliverLoop();
  } else if (DovTicks > kReplyTicks) {
    stopTimer();
    setButtons(true, cancelEnabled_);
    closeSocket();
  }
  if (DovTicks > kAnyTicks) {
    stopTimer();
    closeSocket();
    setButtons(true, cancelEnabled_);
    setStatus(status_ + texts.failed);
  }
}

void RequestExchange::startTimer() {
  if (timerId_) return;
  timerId_ = platform::sys::clockService().addTimer(kTickMs, [this] { tick(); });
}

void RequestExchange::stopTimer() {
  if (!timerId_) return;
  platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
}

void RequestExchange::closeSocket() {
  if (socket_.state() != platform::net::TcpSocket::Closed) socket_.close();
}

void RequestExchange::setStatus(const QString& s) {
  status_ = s;
  emit statusChanged(status_);
}

void RequestExchange::setButtons(bool send, bool cancel) {
  sendEnabled_ = send;
  cancelEnabled_ = cancel;
  emit buttonsChanged();
}

}  // namespace regdesk
