// The registration mail against a small SMTP peer on 127.0.0.1: the transcript, the stop at
// a wrong or missing reply, and fields that try to add lines of their own.
#include <gtest/gtest.h>

#include "launcher/settings/powerini.h"
#include "platform/text/codepage.h"
#include "regdesk/periphery/registrationmail.h"
#include "smtppeer.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"

namespace {

using namespace RegistrationMail;

using regdesk_test::SmtpPeer;

class MailTest : public ::testing::Test {
 protected:
  // Builds the envelope the tests send. makeEnvelope fills e and reports success, checked here,
  // and the destination points at the local peer.
  Envelope envelope(quint16 port) {
    Fields f{QStringLiteral("王小明"), QStringLiteral("1990/5/3"), QStringLiteral("A123456789"),
             QStringLiteral("甲組三年忠班市立高中"), QStringLiteral("12"), QStringLiteral("ming@example.org")};
    Envelope e;
    EXPECT_TRUE(makeEnvelope(f, Destination{QStringLiteral("127.0.0.1"), port, QStringLiteral("Desk"),
                                            QStringLiteral("desk@example.org")},
                             e));
    return e;
  }
  // start() must return Running because the dialogue goes on asynchronously. The first reported
  // outcome is returned, or Running if none arrives within waitFor's limit.
  Outcome run(SmtpDialogue& d, const Envelope& e) {
    d.progress = [this](const QString& s) { progress << s; };
    d.finished = [this](Outcome o) { ended << o; };
    EXPECT_EQ(Outcome::Running, d.start(e));
    testsupport::waitFor([&] { return !ended.isEmpty(); });
    return ended.value(0, Outcome::Running);
  }

  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompts;
  // One socket shared with each dialogue. Tests check that it ends Closed after both success and
  // failure.
  platform::net::TcpSocket ws;
  QStringList progress;
  QList<Outcome> ended;
};

TEST_F(MailTest, SendsTheWholeDialogueAndReportsDoneAfterTheQuit) {
  SmtpPeer peer;
  SmtpDialogue d(ws);
  ASSERT_EQ(Outcome::Sent, run(d, envelope(peer.tcp.port())));
  // The client closes the connection only after quit.
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.tcp.clientClosed(0); }));

  const QByteArray expected =
      "HELO 127.0.0.1\r\n"
      "mail from: ming@example.org\r\n"
      "rcpt to: desk@example.org\r\n"
      "data\r\n"
      "From: " + platform::text::toCp950(QStringLiteral("王小明"));
  // Bytes received on the peer's first connection.
  const QByteArray got = peer.tcp.received(0);
  const QByteArray tail =
      "\r\nDate: Sat, 12 Dec 2026 09:00:00 +0000\r\n"
      "X-Mailer: dera\r\n"
      "To: Desk\r\n"
      "Subject: \xb4\xfa\xb8\xd5\xb1H\xabH\r\n\r\n"
      "    Name:\xa4\xfd\xa4p\xa9\xfa\r\n"
      "Birthday:1990/5/3\r\n"
      "      ID:A123456789\r\n";
  // The transcript is checked in three pieces: the commands and the CP950 From header, a block of
  // later headers and fields, and the final field followed by the terminating dot line and quit.
  EXPECT_TRUE(got.startsWith(expected)) << got.toStdString();
  EXPECT_TRUE(got.contains(tail)) << got.toStdString();
  EXPECT_TRUE(got.endsWith("  E-mail:ming@example.org\r\n\r\n.\r\nquit\r\n")) << got.toStdString();
  // Four progress messages in order, with the completion message last.
  EXPECT_EQ(QStringList({"連結中 ...", "正在傳送信件 ...", "斷線中 ...", "傳送完成"}), progress);
  EXPECT_TRUE(prompts.prompts().isEmpty());
  EXPECT_EQ(platform::net::TcpSocket::Closed, ws.state());

}

TEST_F(MailTest, ServerAndRecipientComeFromTheSettings) {
  PowerIni::ResetStore();
  PowerIni::SetDefaultSettings();
  // These are the defaults shipped in the settings store.
  Destination shipped = destinationFromSettings();
  EXPECT_EQ(QStringLiteral("mail.example.com"), shipped.host);
  EXPECT_EQ(25, shipped.port);
  EXPECT_EQ(QStringLiteral("registration@example.com"), shipped.toMail);

  SmtpPeer peer;
  // The server setting carries the host and port as one host:port value.
  PowerIni::AutoSetTing(981, QStringLiteral("127.0.0.1:%1").arg(peer.tcp.port()));
  PowerIni::AutoSetTing(982, QStringLiteral("考場"));
  PowerIni::AutoSetTing(983, QStringLiteral("room@example.org"));
  SmtpDialogue d(ws);
  d.finished = [this](Outcome o) { ended << o; };
  // Only the name and e-mail are filled in, and the other fields may stay empty.
  Fields f{QStringLiteral("王小明"), {}, {}, {}, {}, QStringLiteral("ming@example.org")};
  EXPECT_EQ(Outcome::Running, sendRegistration(f, d));
  ASSERT_TRUE(testsupport::waitFor([&] { return !ended.isEmpty(); }));
  EXPECT_TRUE(peer.tcp.received(0).contains("rcpt to: room@example.org\r\n"));
  // An empty name or e-mail sends nothing and says nothing.
  f.email.clear();
  // An empty e-mail returns NotSent at once, with no prompt and nothing sent.
  EXPECT_EQ(Outcome::NotSent, sendRegistration(f, d));
  EXPECT_TRUE(prompts.prompts().isEmpty());
  // Resets the store so later tests see the defaults again.
  PowerIni::ResetStore();
}

TEST_F(MailTest, AWrongOrMissingReplyStopsTheDialogueAndIsReportedOnce) {
  struct Case {
    const char* name;
    QByteArray greeting;
    QByteArray word, reply;  // the command whose answer changes
    Outcome outcome;
    QByteArray lastSent;     // the last command the peer got
  } cases[] = {
      {"greeting refused", "554 no service", "", "", Outcome::WrongReply, ""},
      {"recipient refused", "220 ready", "rcpt", "550 no such user", Outcome::WrongReply, "rcpt to: desk@example.org\r\n"},
      {"continuation lines still match", "220-first\r\n220 ready", "data", "451 later", Outcome::WrongReply, "data\r\n"},
      {"server falls silent", "220 ready", "mail", "", Outcome::TimedOut, "mail from: ming@example.org\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SmtpPeer peer(c.greeting);
    if (!c.word.isEmpty()) peer.codes[c.word] = c.reply;
    progress.clear();
    ended.clear();
    prompts.clear();
    // One OK answer for the single error box each case expects.
    prompts.answer(platform::sys::Msg::AnsOk);
    SmtpDialogue d(ws);
    d.progress = [this](const QString& s) { progress << s; };
    d.finished = [this](Outcome o) { ended << o; };
    ASSERT_EQ(Outcome::Running, d.start(envelope(peer.tcp.port())));
    if (c.outcome == Outcome::TimedOut) {
      ASSERT_TRUE(testsupport::waitFor([&] { return peer.tcp.received(0).contains("mail from"); }));
      testsupport::waitFor([] { return false; }, 30);
      // The reply timer runs on the fake clock, so advancing it by kReplyTimeoutMs fires the
      // timeout once the mail from command has gone out.
      clock.advance(SmtpDialogue::kReplyTimeoutMs);
    }
    ASSERT_TRUE(testsupport::waitFor([&] { return !ended.isEmpty(); }));
    EXPECT_EQ(c.outcome, ended.value(0));
    testsupport::waitFor([] { return false; }, 50);
    // Nothing goes out after the failure, and the one report is the server error.
    EXPECT_TRUE(peer.tcp.received(0).endsWith(c.lastSent)) << peer.tcp.received(0).toStdString();
    // Wrong replies and timeouts show the same server error text.
    EXPECT_EQ(QStringList{QStringLiteral("SMTP 伺服器錯誤!!")}, prompts.texts());
    EXPECT_FALSE(progress.contains(QStringLiteral("傳送完成")));
    EXPECT_EQ(platform::net::TcpSocket::Closed, ws.state());
    // Advancing the clock well past the timeout gives no second report and no second box, so no
    // leftover timer fires.
    clock.advance(3 * SmtpDialogue::kReplyTimeoutMs);
    EXPECT_EQ(1, ended.size());
    EXPECT_EQ(1, prompts.prompts().size());
  }
}

TEST_F(MailTest, LineBreaksInFieldsCannotAddCommandsHeadersOrEndTheData) {
  SmtpPeer peer;
  Fields f{QStringLiteral("Eve\r\nBcc: all@example.org"), QStringLiteral("1990/5/3"), QStringLiteral("A1\n.\nquit"),
           QString(), QString(), QStringLiteral("eve@example.org\r\nrcpt to: other@example.org")};
  Envelope e;
  ASSERT_TRUE(makeEnvelope(f, Destination{QStringLiteral("127.0.0.1"), peer.tcp.port(), QStringLiteral("Desk\r\nCc: x@y"),
                                          QStringLiteral("desk@example.org")},
                           e));
  // Body lines starting with a dot must be sent with an extra dot, so that ".\r\n" and "..two"
  // cannot end the data early.
  e.body += QStringLiteral(".\r\n..two\r\n");
  SmtpDialogue d(ws);
  ASSERT_EQ(Outcome::Sent, run(d, e));

  // Splitting on '\n' leaves the '\r' at the end of each line, hence the comparison with "quit\r".
  const QList<QByteArray> lines = peer.tcp.received(0).split('\n');
  int rcpts = 0, quits = 0;
  for (const QByteArray& l : lines) {
    EXPECT_FALSE(l.startsWith("Bcc:") || l.startsWith("Cc:")) << l.toStdString();
    // Lower-casing counts any injected "RCPT TO" line too. The real recipient gives exactly one.
    if (l.toLower().startsWith("rcpt to")) ++rcpts;
    if (l == "quit\r") ++quits;
  }
  EXPECT_EQ(1, rcpts);
  EXPECT_EQ(1, quits);
  const QByteArray got = peer.tcp.received(0);
  EXPECT_TRUE(got.contains("From: EveBcc: all@example.org\r\n"));
  EXPECT_TRUE(got.contains("To: DeskCc: x@y\r\n"));
  EXPECT_TRUE(got.contains("      ID:A1.quit\r\n"));
  // The dot lines arrive as ".." and "...two", followed by the real terminating dot line and then
  // quit.
  EXPECT_TRUE(got.contains("\r\n..\r\n...two\r\n\r\n.\r\nquit\r\n")) << got.toStdString();
}

}  // namespace
