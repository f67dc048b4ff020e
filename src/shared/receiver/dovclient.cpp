#include "shared/receiver/dovclient.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "platform/sys/clock.h"
#include "shared/settings/cipher.h"

namespace receiver {

namespace {
const QString kComplete = QStringLiteral("Complete");
const QString kError = QStringLiteral("Error");
}  // namespace

DovClient::DovClient(Protocol protocol) : protocol_(std::move(protocol)) {
  connect(&socket_, &platform::net::TcpSocket::connected, this, &DovClient::onConnected);
  connect(&socket_, &platform::net::TcpSocket::dataArrival, this, [this](qint64) { onData(); });
  connect(&socket_, &platform::net::TcpSocket::peerClosed, this, &DovClient::onPeerClosed);
  // A refused or unreachable host shows as the missing connect, which the next tick retries;
  // a client without ticks leaves it to its caller.
  connect(&socket_, &platform::net::TcpSocket::errorOccurred, this, &DovClient::socketFailed);
}

DovClient::~DovClient() { stopTimer(); }

void DovClient::countAttempt() {
  // The first attempts cannot be cancelled, so that nobody walks away from a delivery that
  // merely needs a moment.
  if (tries_ < protocol_.lockedAttempts) {
    ++tries_;
    setButtons(false, false);
  } else {
    tries_ = static_cast<std::uint8_t>(std::min(tries_ + 1, 10));
    setButtons(false, true);
  }
}

void DovClient::resetAttempts() {
  tries_ = 0;
  recordsSent_ = 0;
}

void DovClient::DovDeliver() {
  countAttempt();
  setStatus(host);
  closeSocket();
  // A fresh attempt ticks from its own start.
  stopTimer();
  state_ = Connecting;
  DovDeliverLoop();
}

void DovClient::DovDeliverLoop() {
  switch (state_) {
    case Connecting:
      startTimer();
      socket_.connectTo(host, port);
      break;
    case Greeted:
      if (request == Request::Lines) {
        // The first line waits for the next tick.
        state_ = NextLine;
        if (!ticking()) {
          DovDeliverLoop();
          return;
        }
      } else if (request == Request::Record) {
        if (!texts.sendingRecord.isEmpty()) setStatus(texts.sendingRecord);
        if (record.isEmpty()) {
          setStatus(texts.noRecord);
          stepFailed();
          DovTheEnd();
          return;
        }
        if (socket_.sendText(wire(record))) ++recordsSent_;
        // A peer that greets gets the record again at each step until a reply moves it on.
        if (protocol_.greeting == Protocol::Greeting::None) state_ = AwaitingReply;
      }
      break;
    case NextLine:
      if (line_ < lines.size()) {
        setStatus(texts.sendingLine + QString::number(line_));
        socket_.sendText(wire(lines[line_]));
        ++line_;
        state_ = AwaitingReply;
      } else {
        complete();
        return;
      }
      break;
    case Finished:
      DovTheEnd();
      return;
    default:
      break;
  }
  if (state_ < Finished || state_ == AwaitingReply) startTimer();
  ticks_ = 0;
  if (protocol_.yieldAfterStep) QCoreApplication::processEvents();
}

void DovClient::complete() {
  setStatus(texts.done);
  emit succeeded();
  state_ = Finished;
  if (protocol_.endAtNextTick && ticking()) {
    // The connection is of no more use, and a peer that closes it right after its reply
    // must not turn the stored record into a failure.
    closeSocket();
    return;
  }
  DovDeliverLoop();
}

void DovClient::DovTheEnd() {
  stopTimer();
  const bool stored = state_ == Finished;
  state_ = Ended;
  ticks_ = 0;
  line_ = 0;
  closeSocket();
  emit ended(stored);
}

void DovClient::cancel() {
  closeSocket();
  stopTimer();
}

void DovClient::stepFailed() { setButtons(true, cancelEnabled_); }

bool DovClient::isGreeting(const QString& reply) const {
  switch (protocol_.greeting) {
    case Protocol::Greeting::AnyText: return state_ == AwaitingGreeting;
    case Protocol::Greeting::Prefix: return reply.startsWith(protocol_.greetingPrefix);
    default: return false;
  }
}

QString DovClient::wire(const QString& text) const { return encipher ? SystemIni::EncryptText(text) : text; }

void DovClient::onConnected() {
  if (state_ != Connecting) return;
  setStatus(texts.connected);
  if (protocol_.greeting == Protocol::Greeting::None) {
    // Whatever came with the connection answers nothing that was asked.
    socket_.getBytes();
    state_ = Greeted;
  } else {
    state_ = AwaitingGreeting;
  }
  stopTimer();
  DovDeliverLoop();
}

void DovClient::onData() {
  const QString reply = socket_.getText();
  if (reply.isEmpty()) return;
  // Each receive is one reply, judged whole: another letter case, a line end or a reply cut
  // in two is no reserved word.
  if (reply == kComplete) {
    complete();
  } else if (reply == kError) {
    stepFailed();
    emit refused();
    if (protocol_.errorEnds) DovTheEnd();
  } else if (!protocol_.keepAliveWord.isEmpty() && reply == protocol_.keepAliveWord) {
    // The peer is still there; no answer.
  } else if (!protocol_.skipWord.isEmpty() && reply == protocol_.skipWord) {
    state_ = Greeted;
    DovDeliverLoop();
  } else if (isGreeting(reply)) {
    emit greeted(reply);
    state_ = Greeted;
    DovDeliverLoop();
  } else if (state_ == AwaitingReply && request == Request::Lines) {
    emit replyKept(reply);
    state_ = NextLine;
    DovDeliverLoop();
  } else if (state_ == AwaitingReply && protocol_.recordReplyAnswers) {
    emit replyKept(reply);
    complete();
  } else if (!texts.unexpected.isEmpty()) {
    setStatus(reply + u'>' + texts.unexpected);
  }
}

void DovClient::onPeerClosed() {
  if (state_ == Finished || state_ == Ended) return;
  stopTimer();
  setStatus(texts.failed);
  closeSocket();
  setButtons(true, true);
  emit peerClosed();
}

void DovClient::tick() {
  if (!protocol_.markAfterTick) mark();
  ++ticks_;
  if (state_ <= AwaitingGreeting) {
    if (ticks_ > protocol_.connectTicks) {
      stopTimer();
      closeSocket();
      stepFailed();
      setStatus(status_ + texts.failed);
      emit gaveUp(GiveUp::NoConnection);
    } else {
      closeSocket();
      socket_.connectTo(host, port);
    }
    // An attempt started inside the handler may have gone on to its reply wait.
    if (state_ > AwaitingGreeting) stopTimer();
  } else if (state_ <= Finished) {
    stopTimer();
    DovDeliverLoop();
  } else if (ticks_ > protocol_.replyTicks) {
    // The request went out: a peer that answers late has most likely done what was asked,
    // so the wait ends quietly and only the send button offers another try.
    stopTimer();
    closeSocket();
    stepFailed();
    emit gaveUp(GiveUp::NoReply);
    if (protocol_.markAfterTick) return;
  }
  if (protocol_.anyTicks > 0 && ticks_ > protocol_.anyTicks) {
    stopTimer();
    closeSocket();
    stepFailed();
    setStatus(status_ + texts.failed);
    emit gaveUp(GiveUp::TooLong);
  }
  if (protocol_.markAfterTick) mark();
}

void DovClient::startTimer() {
  if (timerId_ || !ticking()) return;
  timerId_ = platform::sys::clockService().addTimer(protocol_.tickMs, [this] { tick(); });
}

void DovClient::stopTimer() {
  if (!timerId_) return;
  platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
}

void DovClient::closeSocket() {
  if (socket_.state() != platform::net::TcpSocket::Closed) socket_.close();
}

void DovClient::setStatus(const QString& s) {
  status_ = s;
  emit statusChanged(status_);
}

void DovClient::setButtons(bool send, bool cancel) {
  sendEnabled_ = send;
  cancelEnabled_ = cancel;
  emit buttonsChanged();
}

}  // namespace receiver
