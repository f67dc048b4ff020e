/*
 * Turns registration form fields into a mail and sends it through SmtpDialogue, a state machine
 * over one TcpSocket. sendRegistration builds the envelope from the fields and the mail settings,
 * and start connects and waits for the greeting. Each complete reply with the awaited code
 * advances step_ through HELO, sender, recipient, DATA, headers and body, and QUIT, and the step
 * after that closes the socket as Sent. A wrong code, timeout, close or socket error goes to fail,
 * which ends the dialogue once. Values are stripped of line breaks before they enter commands or
 * headers.
 */
#include "regdesk/periphery/registrationmail.h"

#include <QLocale>

#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "regdesk/periphery/launchertexts.h"

namespace RegistrationMail {

namespace {
const QString kServerError = QStringLiteral("SMTP 伺服器錯誤!!");
}

// Removing CR and LF keeps a field from starting an extra command or header line.
QString oneLine(const QString& field) {
  QString s = field;
  s.remove(u'\r');
  s.remove(u'\n');
  return s;
}

// Each line is a label, the value and CRLF, for example "    Name:" followed by the name. The
// labels are padded to nine characters, so the colons line up.
QString body(const Fields& f) {
  const auto line = [](const char* label, const QString& value) {
    return QString::fromLatin1(label) + oneLine(value) + QStringLiteral("\r\n");
  };
  return line("    Name:", f.name) + line("Birthday:", f.birthday) + line("      ID:", f.id) +
         line("   Class:", f.classText) + line("      No:", f.seat) + line("  E-mail:", f.email);
}

// A line starting with "." gets a second one, so ".x" becomes "..x" and no body line can look like
// the lone "." terminator.
QString dotStuffed(const QString& text) {
  QStringList lines = text.split(QStringLiteral("\r\n"));
  for (QString& l : lines)
    if (l.startsWith(u'.')) l.prepend(u'.');
  return lines.join(QStringLiteral("\r\n"));
}

// "host:587" gives host "host" and port 587. "::1" has two colons and keeps port 25. ":25",
// "host:0" and "host:abc" stay whole with port 25.
void splitHostPort(const QString& text, QString& host, int& port) {
  host = oneLine(text).trimmed();
  port = 25;
  const qsizetype colon = host.lastIndexOf(u':');
  // One colon only: an IPv6 address has several and no port of its own here.
  if (colon > 0 && host.indexOf(u':') == colon) {
    bool ok = false;
    const int p = host.mid(colon + 1).toInt(&ok);
    if (ok && p > 0 && p <= 65535) {
      port = p;
      host.truncate(colon);
    }
  }
}

// Name and e-mail are required. The envelope is reset first, so no field survives from an earlier
// call.
bool makeEnvelope(const Fields& f, const Destination& d, Envelope& out) {
  if (f.name.isEmpty() || f.email.isEmpty()) return false;
  out = Envelope{};
  out.server = d.host;
  out.port = d.port;
  out.fromName = f.name;
  out.fromMail = f.email;
  out.toName = d.toName;
  out.toMail = d.toMail;
  out.subject = QStringLiteral("測試寄信");
  out.body = body(f);
  return true;
}

Destination destinationFromSettings() {
  using namespace Periphery;
  Destination d;
  splitHostPort(option(Key::MailHost, kDefaultMailHost), d.host, d.port);
  d.toName = oneLine(option(Key::MailToName, kDefaultMailToName));
  d.toMail = oneLine(option(Key::MailToAddress, kDefaultMailToAddress)).trimmed();
  return d;
}

Outcome sendRegistration(const Fields& f, SmtpDialogue& d) {
  Envelope e;
  if (!makeEnvelope(f, destinationFromSettings(), e)) return Outcome::NotSent;
  return d.start(e);
}

Outcome sendRegistration(const Fields& f, std::function<void(const QString&)> progress) {
  // One socket for the whole program, so a second press while a mail is under way only
  // shows its state.
  static platform::net::TcpSocket* socket = new platform::net::TcpSocket;
  // Both objects live for the rest of the program. progress is replaced only when the socket is
  // closed, so during a send the first caller keeps the updates and start reports Busy.
  static SmtpDialogue* dialogue = new SmtpDialogue(*socket);
  if (socket->state() == platform::net::TcpSocket::Closed) dialogue->progress = std::move(progress);
  return sendRegistration(f, *dialogue);
}

// The C locale gives English day and month names. The offset prints as ±hhmm: 480 minutes gives
// "+0800", and -210 gives "-0330".
QString dateText(const QDateTime& t) {
  const QLocale c = QLocale::c();
  const int offset = t.offsetFromUtc() / 60;
  const QChar sign = offset < 0 ? u'-' : u'+';
  const int a = std::abs(offset);
  return c.toString(t, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")) + sign +
         QStringLiteral("%1%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
}

SmtpDialogue::SmtpDialogue(platform::net::TcpSocket& socket, QObject* parent) : QObject(parent), ws_(socket) {}

SmtpDialogue::~SmtpDialogue() {
  stopTimer();
  for (const auto& l : links_) disconnect(l);
}

// Signal links are rebuilt on each start, so repeated sends never deliver an event twice. The 220
// greeting is awaited, with its timer, before the connect is issued.
Outcome SmtpDialogue::start(const Envelope& e) {
  if (ws_.state() != platform::net::TcpSocket::Closed) {
    platform::sys::msgBox(QString::number(ws_.state()));
    return Outcome::Busy;
  }
  using platform::net::TcpSocket;
  for (const auto& l : links_) disconnect(l);
  links_ = {connect(&ws_, &TcpSocket::connected, this, &SmtpDialogue::onConnected),
            connect(&ws_, &TcpSocket::dataArrival, this, &SmtpDialogue::onData),
            connect(&ws_, &TcpSocket::peerClosed, this, &SmtpDialogue::onClosed),
            connect(&ws_, &TcpSocket::errorOccurred, this, &SmtpDialogue::onError)};
  env_ = e;
  outcome_ = Outcome::Running;
  buffer_.clear();
  lastReply_.clear();
  step_ = 0;
  expect("220");
  ws_.connectTo(oneLine(e.server), e.port);
  return outcome_;
}

void SmtpDialogue::onConnected() {}

// Every wait restarts the timer, so each step gets its own kReplyTimeoutMs.
void SmtpDialogue::expect(const char* code) {
  awaited_ = QString::fromLatin1(code);
  stopTimer();
  timer_ = platform::sys::clockService().addTimer(kReplyTimeoutMs, [this] { fail(Outcome::TimedOut); });
}

void SmtpDialogue::stopTimer() {
  if (timer_) platform::sys::clockService().removeTimer(timer_);
  timer_ = 0;
}

void SmtpDialogue::onData() {
  if (outcome_ != Outcome::Running) return;
  buffer_ += ws_.getText();
  // A reply may come in pieces and may have continuation lines ("250-..."); it is whole when
  // a complete line has no hyphen after its code.
  qsizetype from = 0;
  while (true) {
    const qsizetype nl = buffer_.indexOf(u'\n', from);
    if (nl < 0) return;
    const QString line = buffer_.mid(from, nl - from);
    from = nl + 1;
    // "250-A\r\n250 B\r\n" is one reply, ending at the line without a hyphen. Lines shorter than
    // four characters also end a reply.
    if (line.size() < 4 || line.at(3) != u'-') {
      const QString reply = buffer_.left(from);
      buffer_.remove(0, from);
      replyComplete(reply);
      // After a failure or the final step, the remaining buffer is ignored.
      if (outcome_ != Outcome::Running) return;
      from = 0;
    }
  }
}

void SmtpDialogue::send(const QString& text) {
  if (outcome_ != Outcome::Running) return;
  if (!ws_.sendText(text + QStringLiteral("\r\n"))) fail(Outcome::Closed);
}

// The awaited code is matched as a prefix of the whole reply. step_ is read before it increments,
// so step 0 answers the greeting and the default case handles the 221 after quit.
void SmtpDialogue::replyComplete(const QString& reply) {
  stopTimer();
  if (!reply.startsWith(awaited_)) {
    lastReply_ = reply.trimmed();
    fail(Outcome::WrongReply);
    return;
  }
  const auto show = [this](const char* text) {
    if (progress) progress(QString::fromUtf8(text));
  };
  switch (step_++) {
    case 0:
      show("連結中 ...");
      send(QStringLiteral("HELO ") + oneLine(env_.server));
      expect("250");
      break;
    case 1:
      send(QStringLiteral("mail from: ") + oneLine(env_.fromMail));
      show("正在傳送信件 ...");
      expect("250");
      break;
    case 2:
      send(QStringLiteral("rcpt to: ") + oneLine(env_.toMail));
      expect("250");
      break;
    case 3:
      send(QStringLiteral("data"));
      expect("354");
      break;
    case 4:
      send(QStringLiteral("From: ") + oneLine(env_.fromName));
      send(QStringLiteral("Date: ") + dateText(platform::sys::clockService().now()));
      send(QStringLiteral("X-Mailer: dera"));
      send(QStringLiteral("To: ") + oneLine(env_.toName));
      // The extra CRLF leaves an empty line between the headers and the body.
      send(QStringLiteral("Subject: ") + oneLine(env_.subject) + QStringLiteral("\r\n"));
      send(dotStuffed(env_.body));
      send(QStringLiteral("."));
      expect("250");
      break;
    case 5:
      send(QStringLiteral("quit"));
      show("斷線中 ...");
      expect("221");
      break;
    default:
      stopTimer();
      for (const auto& l : links_) disconnect(l);
      links_.clear();
      ws_.close();
      outcome_ = Outcome::Sent;
      show("傳送完成");
      if (finished) finished(outcome_);
      break;
  }
}

void SmtpDialogue::onClosed() {
  // Pending data is read first, so a final reply that arrives together with the close can still
  // finish the dialogue.
  if (ws_.bytesAvailable() > 0) onData();
  if (outcome_ == Outcome::Running) fail(Outcome::Closed);
}

void SmtpDialogue::onError() {
  // An error before the greeting is answered counts as Refused, and any later error counts as
  // Closed.
  if (outcome_ == Outcome::Running) fail(step_ == 0 ? Outcome::Refused : Outcome::Closed);
}

// The Running guard lets each dialogue fail once. Links are cut before the close, so closing
// cannot re-enter these handlers.
void SmtpDialogue::fail(Outcome o) {
  if (outcome_ != Outcome::Running) return;
  outcome_ = o;
  stopTimer();
  for (const auto& l : links_) disconnect(l);
  links_.clear();
  ws_.close();
  platform::sys::msgBox(kServerError);
  if (finished) finished(o);
}

}  // namespace RegistrationMail
