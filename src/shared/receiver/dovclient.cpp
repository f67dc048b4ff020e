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
  using platform::net::TcpSocket;
  connect(&socket_, &TcpSocket::connected, this, [this] { queueEvent({SocketEvent::Connected, {}}); });
  connect(&socket_, &TcpSocket::dataArrival, this, [this](qint64) {
    // Read now, handled later: each receive is one reply, however long it waits its turn.
    QString reply = socket_.getText();
    if (!reply.isEmpty()) queueEvent({SocketEvent::Data, std::move(reply)});
  });
  connect(&socket_, &TcpSocket::peerClosed, this, [this] { queueEvent({SocketEvent::PeerClosed, {}}); });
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
  if (protocol_.yieldAfterStep) {
    QCoreApplication::processEvents();
    // A reply that the yield read is handled inside this step, not a turn later.
    handleEvents();
  }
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

void DovClient::queueEvent(SocketEvent event) {
  events_.append(std::move(event));
  if (handlingPosted_) return;
  handlingPosted_ = true;
  // `this` as the context: a client destroyed meanwhile drops the call.
  QMetaObject::invokeMethod(
      this,
      [this] {
        handlingPosted_ = false;
        handleEvents();
      },
      Qt::QueuedConnection);
}

void DovClient::handleEvents() {
  // A handler may close the connection (which drops what is left of it) or, through a
  // step's yield, handle the rest itself.
  while (!events_.isEmpty()) {
    const SocketEvent event = events_.takeFirst();
    switch (event.kind) {
      case SocketEvent::Connected: onConnected(); break;
      case SocketEvent::Data: onData(event.reply); break;
      case SocketEvent::PeerClosed: onPeerClosed(); break;
    }
  }
}

void DovClient::onConnected() {
  if (state_ != Connecting) return;
  setStatus(texts.connected);
  if (protocol_.greeting == Protocol::Greeting::None) {
    // Whatever came with the connection answers nothing that was asked: nothing was sent yet.
    socket_.getBytes();
    events_.removeIf([](const SocketEvent& e) { return e.kind == SocketEvent::Data; });
    state_ = Greeted;
  } else {
    state_ = AwaitingGreeting;
  }
  stopTimer();
  DovDeliverLoop();
}

void DovClient::onData(const QString& reply) {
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
  // What the socket reported before the tick counts first: a connection that stands or a reply
  // that came must not be lost to a reconnect or a give-up that merely ran ahead of its turn.
  if (!events_.isEmpty()) {
    const unsigned changes = timerChanges_;
    handleEvents();
    if (timerChanges_ != changes) return;  // this tick's timer is gone or was started anew
  }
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
    const bool finishing = state_ == Finished;
    stopTimer();
    DovDeliverLoop();
    // The outcome stands alone on the status line of an exchange that this tick ended.
    if (finishing && protocol_.markAfterTick) return;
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
  ++timerChanges_;
}

void DovClient::stopTimer() {
  if (!timerId_) return;
  platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
  ++timerChanges_;
}

void DovClient::closeSocket() {
  // Nothing of a closed connection is handled any more, even what it had already brought.
  events_.clear();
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
