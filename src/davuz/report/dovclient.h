#pragma once
// The score upload of the Dov protocol, without a window: one TCP connection per attempt,
// the record sent as one message (no terminator), and the receiver's whole reply judged by
// itself: "Complete" stored, "Error" refused, anything else ignored. A 1 s step timer on the
// clock service reconnects up to ten times, then gives up; after the record is sent it waits
// up to 30 s for the reply.
//
//   Davuz::DovClient c;
//   c.setRecord(Module7::UploadRecordLine());
//   QObject::connect(&c, &Davuz::DovClient::stored, ...);       // the receiver has it
//   QObject::connect(&c, &Davuz::DovClient::gaveUp, ...);       // offer another try
//   c.DovDeliver({host, port, encipher});
//
// The upload window (frmClient) drives one of these; tallyboard's client can drive another.
#include <QObject>
#include <QString>

#include <cstdint>

#include "platform/net/tcpsocket.h"

namespace Davuz {

class DovClient : public QObject {
  Q_OBJECT
 public:
  enum State : std::uint8_t { Connecting = 0, Connected = 1, Stored = 3 };
  enum class GiveUp { NoConnection, NoReply };
  static constexpr int kTickMs = 1000;
  static constexpr int kConnectTicks = 10;  // reconnects before giving up
  static constexpr int kReplyTicks = 30;    // counted ticks of the reply wait

  struct Target {
    QString host;
    int port = 0;
    bool encipher = true;  // through the table cipher (key 5951 = 1)
  };

  DovClient();
  ~DovClient() override;

  // The record line sent by the next attempt.
  void setRecord(const QString& line) { record_ = line; }
  QString record() const { return record_; }

  // One delivery attempt: closes any old connection, starts with fresh connect and reply
  // counts (an earlier reply wait that ran out never cuts this one short) and connects.
  void DovDeliver(const Target& target);
  // The step of the current state: connect, or send the record and wait for the reply.
  void DovDeliverLoop();
  // Stops the attempt: closes the connection and the timer. State stays.
  void cancel();

  State state() const { return state_; }
  bool awaitingReply() const { return awaitingReply_; }
  int connectTicks() const { return connectTicks_; }
  int replyTicks() const { return replyTicks_; }
  bool timerRunning() const { return timerId_ != 0; }
  // Host, one ">" per tick and the messages (UI texts 11808, 11809, 11811).
  QString statusLine() const { return status_; }
  platform::net::TcpSocket& socket() { return socket_; }

 signals:
  void statusChanged(const QString& line);
  void connectedToReceiver();
  // "Complete": the record is stored; the connection is closed already, so a receiver that
  // closes right after its reply changes nothing.
  void stored();
  // "Error": the receiver refused the record; the reply wait goes on.
  void refused();
  // No connection after the tenth reconnect (the status line ends in UI text 11808), or no
  // reply within the wait (the status line stays as it was); the timer is stopped and the
  // connection closed. A new DovDeliver may follow inside the handler.
  void gaveUp(GiveUp why);
  // The receiver closed the connection before "Complete".
  void receiverClosed();

 private:
  void tick();
  void startTimer();
  void stopTimer();
  void closeSocket();
  void setStatus(const QString& line);
  void onConnected();
  void onData();
  void onPeerClosed();

  platform::net::TcpSocket socket_;
  QString record_;
  Target target_;
  State state_ = Connecting;
  std::int16_t connectTicks_ = 0;
  std::int16_t replyTicks_ = 0;
  bool awaitingReply_ = false;
  int timerId_ = 0;
  QString status_;
};

}  // namespace Davuz
