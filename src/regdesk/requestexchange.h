#pragma once
// One exchange of the exam server's request protocol, without a window: connect, wait for the
// server's greeting, send the request lines one at a time (one message each, no terminator,
// code page 950) and collect one reply per line. The reserved replies are whole messages:
// "Complete" ends the exchange, "Error" is reported and the wait goes on, "Err4" skips to the
// next line, "REPLY" is ignored. A 1 s tick on the clock service reconnects up to ten times,
// then asks for the retry panel; a sent line waits 30 ticks for its reply, any state 40.
//
//   regdesk::RequestExchange x;
//   x.host = "10.0.0.5"; x.port = 5566; x.List1 = {"GETQUS Qabrut__"};
//   QObject::connect(&x, &RequestExchange::ended, ...);   // read x.List2
//   x.DovDeliver();
//
// The request window (frmClient) shows one of these; the exchange outlives its exchanges, so
// the attempt count and an interrupted line position carry over to the next one.
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/net/tcpsocket.h"

namespace regdesk {

class RequestExchange : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 1000;
  static constexpr int kConnectTicks = 10;
  static constexpr int kReplyTicks = 30;
  static constexpr int kAnyTicks = 40;

  enum Mode : std::uint8_t { Lines = 0, Record = 1, LastReply = 2, FixedList = 7 };
  enum State : std::uint8_t {
    Connecting = 0,
    AwaitingGreeting = 1,
    Greeted = 2,
    NextLine = 3,
    Finished = 8,
    AwaitingReply = 31,
    Ended = 255,
  };

  RequestExchange();
  ~RequestExchange() override;

  // What the caller sets before an attempt.
  QString host;
  int port = 5566;
  std::uint8_t DovAtt = Lines;
  QStringList List1;  // request lines
  QString Text1;      // the record of the record mode
  // What the exchange fills; nothing clears them but the caller.
  QStringList List2;  // one reply per answered line, in arrival order
  QString Text3;      // the last reply of the last-reply mode
  QString Text4;      // the server's greeting

  // Starts one attempt (counts it, closes an old connection, connects).
  void DovDeliver();
  // One step of the current state.
  void DovDeliverLoop();
  // Ends the exchange: timer off, counters back to 0, connection closed, then ended().
  void DovTheEnd();
  // Stops where it is (the cancel button): connection and timer off, state and line kept.
  void cancel();
  // The sent-line position back to the first line (a fresh start from the send button).
  void rewind() { DovLine = 0; }

  State state() const { return static_cast<State>(DovState); }
  int line() const { return DovLine; }
  int ticks() const { return DovTicks; }
  int tries() const { return DovTries; }
  bool timerRunning() const { return timerId_ != 0; }
  QString status() const { return status_; }
  // The send button (enabled once an attempt failed or ended) and the cancel button
  // (enabled from the fourth attempt in the life of the exchange).
  bool sendEnabled() const { return sendEnabled_; }
  bool cancelEnabled() const { return cancelEnabled_; }
  platform::net::TcpSocket& socket() { return socket_; }

  // UI texts of the status line and caption, read once by whoever shows the exchange.
  struct Texts {
    QString connected = QStringLiteral("連線起來...OK!");
    QString sendingRecord = QStringLiteral("送出成績紀錄");
    QString done = QStringLiteral("已經送出成績紀錄成功");
    QString failed = QStringLiteral("連線失敗的訊息");
    QString doneCaption = QStringLiteral("成績已經紀錄成功");
    QString unexpected = QStringLiteral("不明來路!");
    QString noRecord = QStringLiteral("沒資料紀錄,不能傳送...");
    QString sendingLine = QStringLiteral("正在下載資料...");
  } texts;

 signals:
  void statusChanged(const QString& status);
  void buttonsChanged();
  // The exchange reached its successful end (every line answered, or "Complete").
  void succeeded();
  // Every end: success, an empty record, or a step error; the window hides on it.
  void ended();
  // The server's greeting, kept in Text4.
  void greeted(const QString& greeting);
  // A reply to a request line, just kept (added to List2, or put in Text3 in the last-reply
  // mode): whoever shows the exchange shows it at once, as a run may stop before its end.
  void replyKept(const QString& reply);
  // The reply "Error": the caller shows its box; the exchange waits on.
  void refused();
  // No connection or greeting after ten ticks: offer the retry panel.
  void retryWanted();

 private:
  void tick();
  void startTimer();
  void stopTimer();
  void closeSocket();
  void setStatus(const QString& s);
  void setButtons(bool send, bool cancel);
  void onConnected();
  void onData();
  void onPeerClosed();

  platform::net::TcpSocket socket_;
  std::uint8_t DovState = 0;
  std::int16_t DovLine = 0;
  std::int16_t DovTicks = 0;
  std::uint8_t DovTries = 0;
  bool sendEnabled_ = true;
  bool cancelEnabled_ = true;
  int timerId_ = 0;
  QString status_;
};

}  // namespace regdesk
