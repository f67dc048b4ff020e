#pragma once
// The one client of the score receiver and the exam server (the Dov protocol), without a
// window: one TCP connection per attempt; a step timer on the clock service that reconnects
// while no connection (or greeting) has come and ends a reply wait that lasts too long; the
// greeting, if the peer gives one; the request, one record or request lines answered one by
// one, as one message each without terminator (enciphered with the table cipher when asked);
// the reserved replies; and the attempt count behind the send and cancel buttons. Where the
// programs' exchanges differ, a Protocol says how; each program's window shows the status
// line and the buttons and answers the signals.
//
// What the socket reports is read at once and handled on the client's own turn of the event
// loop (or earlier, at a tick or in a step's yield), never inside the socket's own signal: a
// step may let events run, and a reply that arrives while the socket is still delivering its
// data signal is never announced.
//
//   receiver::DovClient c(protocol);
//   c.texts = {...};                  // the program's status texts
//   c.host = host; c.port = port; c.record = line;
//   QObject::connect(&c, &receiver::DovClient::ended, ...);   // true: the peer stored it
//   c.DovDeliver();
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/net/tcpsocket.h"

namespace receiver {

// What sets one peer's exchange apart from the others'.
struct Protocol {
  enum class Greeting : std::uint8_t {
    None,     // the request goes out as soon as the connection stands
    AnyText,  // the first text that is no reserved reply greets; it must come within the connect ticks
    Prefix,   // every text that begins with greetingPrefix greets, a second one too
  };
  Greeting greeting = Greeting::None;
  QString greetingPrefix;

  // The step timer: 0 runs none, and the caller's own wait decides when to give up; what
  // would wait for the next tick then happens at once.
  int tickMs = 1000;
  int connectTicks = 10;  // ticks that reconnect before the attempt gives up
  int replyTicks = 30;    // counted ticks a sent request waits for its reply
  int anyTicks = 0;       // ticks after which any step gives up; 0: no such limit
  // The progress mark of a tick goes after its work instead of before it, and a tick that
  // ends a reply wait or finishes the exchange adds none.
  bool markAfterTick = false;
  // The tick after "Complete" ends the exchange, not "Complete" itself.
  bool endAtNextTick = false;
  // Each step lets waiting events run before it returns, so that a reply already there is
  // handled inside the step (steps may nest).
  bool yieldAfterStep = false;

  // Reserved replies besides "Complete" and "Error"; an empty word is none.
  QString keepAliveWord = QStringLiteral("REPLY");  // not an answer: ignored
  QString skipWord;                                 // answers a request line with nothing
  // An ordinary reply to the record is its answer, kept as an answered line is.
  bool recordReplyAnswers = false;
  // "Error" ends the exchange; otherwise the reply wait goes on after it.
  bool errorEnds = false;

  // Attempts, counted over the client's life, during which cancel stays disabled.
  int lockedAttempts = 3;
};

class DovClient : public QObject {
  Q_OBJECT
 public:
  enum State : std::uint8_t {
    Connecting = 0,
    AwaitingGreeting = 1,
    Greeted = 2,   // the request goes out at this step
    NextLine = 3,  // the next request line goes out at the next step
    Finished = 8,  // stored, or every line answered: the next step ends the exchange
    AwaitingReply = 31,
    Ended = 255,
  };
  enum class Request : std::uint8_t { Record, Lines, Nothing };
  enum class GiveUp : std::uint8_t { NoConnection, NoReply, TooLong };

  explicit DovClient(Protocol protocol = {});
  ~DovClient() override;

  // What the caller sets before an attempt.
  QString host;
  int port = 0;
  bool encipher = false;  // through the table cipher
  Request request = Request::Record;
  QString record;
  QStringList lines;

  // The status line's texts; an empty sendingRecord leaves the line as it is, an empty
  // unexpected ignores a reply the exchange does not expect.
  struct Texts {
    QString connected;
    QString sendingRecord;
    QString sendingLine;  // followed by the line's index
    QString done;
    QString failed;
    QString unexpected;  // after the reply and ">"
    QString noRecord;
  } texts;

  // Starts one attempt: counts it, closes an old connection, connects.
  void DovDeliver();
  // The step of the current state.
  void DovDeliverLoop();
  // Ends the exchange: timer off, counters back to 0, connection closed, then ended().
  void DovTheEnd();
  // Stops where it is (the cancel button): connection and timer off, state and line kept.
  void cancel();
  // The sent-line position back to the first line (a fresh start from the send button).
  void rewind() { line_ = 0; }
  // Counts an attempt for the buttons without starting one (an attempt that cannot start).
  void countAttempt();
  // A fresh count of attempts and sent records (a window loaded anew).
  void resetAttempts();

  State state() const { return state_; }
  // A request went out and its reply wait still runs.
  bool awaitingReply() const { return state_ == AwaitingReply && timerRunning(); }
  int ticks() const { return ticks_; }
  int tries() const { return tries_; }
  int line() const { return line_; }
  int recordsSent() const { return recordsSent_; }
  bool timerRunning() const { return timerId_ != 0; }
  // The host, the progress marks ">" and the messages.
  QString status() const { return status_; }
  // The send button (offered again once a step failed) and the cancel button (offered from
  // the attempt after the locked ones, and when the peer closes).
  bool sendEnabled() const { return sendEnabled_; }
  bool cancelEnabled() const { return cancelEnabled_; }
  platform::net::TcpSocket& socket() { return socket_; }
  const platform::net::TcpSocket& socket() const { return socket_; }

 signals:
  void statusChanged(const QString& status);
  void buttonsChanged();
  void greeted(const QString& greeting);
  // The reply to a request line (or the record's answer), as it arrives: a run that stops
  // before its end keeps what it got.
  void replyKept(const QString& reply);
  // "Complete", or every line answered; the end follows (at once or at the next tick).
  void succeeded();
  // "Error": the caller says so; the send button is back already.
  void refused();
  // No connection (or greeting) within the connect ticks, no reply within the reply ticks, or
  // the any-step limit: the timer is stopped, the connection closed and the send button back.
  // A new attempt may start inside the handler.
  void gaveUp(receiver::DovClient::GiveUp why);
  // The peer closed the connection before the end; both buttons are back.
  void peerClosed();
  // The socket's own error (refused, unreachable); the ticks reconnect unless there are none.
  void socketFailed(const platform::net::NetError& error);
  // Every end: `stored` when "Complete" came or every line was answered.
  void ended(bool stored);

 private:
  void tick();
  void mark() { setStatus(status_ + u'>'); }
  void complete();
  void stepFailed();
  bool ticking() const { return protocol_.tickMs > 0; }
  bool isGreeting(const QString& reply) const;
  QString wire(const QString& text) const;
  void startTimer();
  void stopTimer();
  void closeSocket();
  void setStatus(const QString& s);
  void setButtons(bool send, bool cancel);
  // One report of the socket, kept in arrival order until the client handles it.
  struct SocketEvent {
    enum Kind : std::uint8_t { Connected, Data, PeerClosed } kind;
    QString reply;  // Data: everything one arrival brought
  };
  void queueEvent(SocketEvent event);
  void handleEvents();
  void onConnected();
  void onData(const QString& reply);
  void onPeerClosed();

  Protocol protocol_;
  platform::net::TcpSocket socket_;
  State state_ = Connecting;
  std::int16_t line_ = 0;
  std::int16_t ticks_ = 0;
  std::uint8_t tries_ = 0;
  int recordsSent_ = 0;
  bool sendEnabled_ = true;
  bool cancelEnabled_ = true;
  int timerId_ = 0;
  unsigned timerChanges_ = 0;  // tells a tick that the events it handled restarted or stopped it
  QList<SocketEvent> events_;  // of the current connection only
  bool handlingPosted_ = false;
  QString status_;
};

}  // namespace receiver
