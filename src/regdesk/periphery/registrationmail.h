#pragma once
// The registration mail: the examinee's data sent as a plain SMTP exchange to the recipient
// that the settings name. The exchange is driven by socket events and a clock timer, so the
// window stays live while it runs; it stops at the first reply that is late or carries
// another code, and that failure is reported once.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

#include "platform/net/tcpsocket.h"

namespace RegistrationMail {

// The fields the body is made of, as the registration window holds them.
struct Fields {
  QString name;
  QString birthday;   // year/month/day as the window's date routine gives it
  QString id;
  QString classText;  // group, grade and school run together
  QString seat;
  QString email;
};

// Where the mail goes: host (optionally "host:port", port 25 otherwise), recipient name and
// address. These come from the launcher's settings.
struct Destination {
  QString host;
  int port = 25;
  QString toName;
  QString toMail;
};

struct Envelope {
  QString server;
  int port = 25;
  QString fromName;
  QString fromMail;
  QString toName;
  QString toMail;
  QString subject;
  QString body;  // lines ending in CR LF
};

// A field that goes into a command or a header: CR and LF removed, so no typed text can
// end a line and start another command or header.
QString oneLine(const QString& field);
// The six body lines, each label right-aligned to nine characters, each line cleaned.
QString body(const Fields& f);
// The body as it goes on the wire: a line that starts with "." gets one more in front of it,
// so the server never takes it for the end of the data.
QString dotStuffed(const QString& body);
// "host" or "host:port" as a destination; the port stays 25 unless a valid one is given.
void splitHostPort(const QString& text, QString& host, int& port);
// The envelope that the mail button sends; nothing when the name or the e-mail is empty.
bool makeEnvelope(const Fields& f, const Destination& d, Envelope& out);
// The Date header text for `t`: English weekday and month names, as mail readers expect.
QString dateText(const QDateTime& t);

// The mail server and recipient of the launcher's settings (their shipped values when unset).
Destination destinationFromSettings();

enum class Outcome { Running, Sent, Busy, Refused, Closed, TimedOut, WrongReply, NotSent };

// One exchange at a time over one socket.
class SmtpDialogue : public QObject {
 public:
  static constexpr int kReplyTimeoutMs = 20000;

  explicit SmtpDialogue(platform::net::TcpSocket& socket, QObject* parent = nullptr);
  ~SmtpDialogue() override;

  // Shows the progress texts ("連結中 ...", "正在傳送信件 ...", "斷線中 ...", "傳送完成").
  std::function<void(const QString&)> progress;
  // Called once when the exchange ends, whatever the outcome.
  std::function<void(Outcome)> finished;

  // Starts the exchange. When the socket is still open, shows its state number and returns
  // Busy; otherwise Running, and the outcome follows through `finished`.
  Outcome start(const Envelope& e);
  Outcome outcome() const { return outcome_; }
  // The reply that ended a failed exchange, for the log.
  QString lastReply() const { return lastReply_; }

 private:
  void onConnected();
  void onData();
  void onClosed();
  void onError();
  void expect(const char* code);
  void replyComplete(const QString& reply);
  void send(const QString& line);
  void fail(Outcome o);
  void stopTimer();

  platform::net::TcpSocket& ws_;
  Envelope env_;
  Outcome outcome_ = Outcome::Sent;
  QString awaited_;
  QString buffer_;
  QString lastReply_;
  int step_ = 0;
  int timer_ = 0;
  QList<QMetaObject::Connection> links_;
};

// The mail button: the fields to the settings' recipient through `d`. NotSent, with no
// message, when the name or the e-mail is empty; otherwise as SmtpDialogue::start.
Outcome sendRegistration(const Fields& f, SmtpDialogue& d);
// The same over the mail socket this library keeps for the program; `progress` receives the
// progress texts of this exchange.
Outcome sendRegistration(const Fields& f, std::function<void(const QString&)> progress);

}  // namespace RegistrationMail
