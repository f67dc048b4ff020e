// The launcher-mode upload window against a receiver on 127.0.0.1: the replies, silence on
// the fake clock, refusal and the retry panel, the cancel button's first attempts, and the
// way out after a failed step.
#include <QApplication>

#include <gtest/gtest.h>

#include "keytest/delivery/uploadclient.h"
#include "platform/text/codepage.h"
#include "platform/ui/form.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "testsupport/scriptedprompter.h"

namespace {

using keytest::frmClient;
using platform::ui::formInstance;
namespace Msg = platform::sys::Msg;

// The record as four fields; kLine is what the receiver must get, each field followed by '|' (the
// last one too), and it is compared only after encoding to code page 950.
const QStringList kFields = {QStringLiteral("Wexlot__"), QStringLiteral("英文打字檢定"), QStringLiteral("E001.TXT"),
                             QStringLiteral("王小明")};
const QString kLine = QStringLiteral("Wexlot__|英文打字檢定|E001.TXT|王小明|");

class UploadClient : public ::testing::Test {
 protected:
  // Resetting the forms makes formInstance hand the next test a new frmClient. The check fails the
  // test if the prompter still reports a scripted answer as unanswered.
  void TearDown() override {
    platform::ui::resetForms();
    EXPECT_EQ(0, prompts.unanswered());
  }
  frmClient& deliver(const testsupport::TcpPeer& peer) { return deliverTo(peer.port()); }
  // Host, port and record must all be set before show(), because the activation begins the
  // delivery with whatever they hold then.
  frmClient& deliverTo(quint16 port) {
    auto& c = formInstance<frmClient>();
    c.setRecord(kFields);
    c.RemoteHost = QStringLiteral("127.0.0.1");
    c.RemotePort = QString::number(port);
    c.show();  // the activation starts the delivery
    return c;
  }
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompts;
};

// Each case gets its own peer. The forms are reset at the end of every pass, so every case starts
// from a new window.
TEST_F(UploadClient, RepliesByTable) {
  struct Case {
    const char* what;
    std::function<void(testsupport::TcpPeer&)> script;
    bool hides;           // the record is stored and the window goes
    const char* message;  // the message line afterwards, when it stays
  } cases[] = {
      {"complete", [](testsupport::TcpPeer& p) { p.expectAny().send("Complete"); }, true, nullptr},
      {"close right after complete", [](testsupport::TcpPeer& p) { p.expectAny().send("Complete").close(); }, true,
       nullptr},
      {"reply then complete",
       [](testsupport::TcpPeer& p) { p.expectAny().send("REPLY").pause(20).send("Complete"); }, true, nullptr},
      {"greeting is strange text", [](testsupport::TcpPeer& p) { p.expectAny().send("101 hello"); }, false,
       "101 hello>不明來路!"},
      {"complete with a line end is not complete", [](testsupport::TcpPeer& p) { p.expectAny().send("Complete\r\n"); },
       false, "Complete\r\n>不明來路!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TcpPeer peer;
    c.script(peer);
    frmClient& w = deliver(peer);
    ASSERT_TRUE(testsupport::waitFor([&] { return !peer.received(0).isEmpty(); }));
    // Sent at once, without waiting for a greeting, and never enciphered.
    EXPECT_EQ(peer.received(0), platform::text::toCp950(kLine));
    // Waits for whichever comes first: the Stored step, or a '!' in the message line. The failing
    // cases' messages all end in "不明來路!".
    ASSERT_TRUE(testsupport::waitFor([&] { return w.step() == frmClient::Stored || w.lblMessage.caption().contains(u'!'); }));
    QApplication::processEvents();
    // Hiding happens on a timer tick, not at once. One kTickMs must pass on the fake clock before
    // visibility can be checked.
    clock.advance(frmClient::kTickMs);
    EXPECT_EQ(w.visible(), !c.hides);
    if (c.hides) {
      EXPECT_EQ(w.caption(), QStringLiteral("成績已經紀錄成功"));
      EXPECT_EQ(peer.connections(), 1);  // nothing is sent again
    } else {
      // The assertion uses startsWith, not equality, so text after the expected message does not
      // fail the case.
      EXPECT_TRUE(w.lblMessage.caption().startsWith(QString::fromUtf8(c.message))) << w.lblMessage.caption().toStdString();
    }
    platform::ui::resetForms();
  }
}

TEST_F(UploadClient, ErrorReplyAsksAndLeavesBothButtons) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Error");
  // The answer is queued before show(), since the error box comes up during the delivery itself.
  prompts.answer(Msg::AnsOk);
  frmClient& w = deliver(peer);
  EXPECT_FALSE(w.Command2.enabled());  // the first attempt
  ASSERT_TRUE(testsupport::waitFor([&] { return !prompts.prompts().isEmpty(); }));
  EXPECT_EQ(prompts.prompts().first().text, QStringLiteral("成績可能沒有輸入到伺服器，請向監考老師告知"));
  EXPECT_EQ(prompts.prompts().first().title, QStringLiteral("錯誤"));
  // Cancel works after a failed step, also in the first attempts.
  EXPECT_TRUE(w.Command1.enabled());
  EXPECT_TRUE(w.Command2.enabled());
  w.Command2.click();
  EXPECT_FALSE(w.visible());
}

// The check after thirty ticks proves nothing gives up early. At the thirty-first tick both
// buttons are enabled, the window stays up, and the message line ends in 31 '>' characters.
TEST_F(UploadClient, SilentReceiverIsGivenUpAtTheThirtyFirstTick) {
  testsupport::TcpPeer peer;  // takes the record and says nothing
  frmClient& w = deliver(peer);
  ASSERT_TRUE(testsupport::waitFor([&] { return w.step() == frmClient::Sent && !peer.received(0).isEmpty(); }));
  clock.advance(30 * frmClient::kTickMs);
  EXPECT_FALSE(w.Command1.enabled());
  clock.advance(frmClient::kTickMs);
  EXPECT_TRUE(w.Command1.enabled());
  EXPECT_TRUE(w.Command2.enabled());
  EXPECT_TRUE(w.visible());
  EXPECT_TRUE(w.lblMessage.caption().endsWith(QString(31, u'>')));
  // Waits for the client to close connection 0. The resend that follows must then arrive as
  // connection 1, carrying the same bytes.
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.clientClosed(0); }));
  // Sending again opens a new connection with the same record.
  w.Command1.click();
  ASSERT_TRUE(testsupport::waitFor([&] { return peer.received(1) == platform::text::toCp950(kLine); }));
}

// The port from unusedPort has no listener. The retry panel appears only on the eleventh tick, not
// the tenth.
TEST_F(UploadClient, RefusedHostBringsTheRetryPanelWhereAnotherHostIsTried) {
  const quint16 nobody = testsupport::unusedPort();
  frmClient& w = deliverTo(nobody);
  clock.advance(10 * frmClient::kTickMs);
  EXPECT_FALSE(w.retryPanelShown());
  clock.advance(frmClient::kTickMs);  // the 11th tick
  ASSERT_TRUE(w.retryPanelShown());
  EXPECT_EQ(w.caption(), QStringLiteral("無法傳送(錯誤訊息)"));
  EXPECT_EQ(w.height(), 2500);
  EXPECT_TRUE(w.lblMessage.caption().endsWith(QStringLiteral("連線失敗的訊息")));
  EXPECT_EQ(w.Text2.text(), QStringLiteral("127.0.0.1"));
  testsupport::saveScreenshot(w, QStringLiteral("keytest-upload-retry.png"));

  testsupport::TcpPeer peer;
  peer.expectAny().send("Complete");
  // The port is set on the field directly. Only the host comes from Text2, and clicking OK copies
  // that text into RemoteHost.
  w.RemotePort = QString::number(peer.port());
  w.Text2.setText(QStringLiteral("localhost"));
  w.OKButton.click();
  EXPECT_FALSE(w.retryPanelShown());
  EXPECT_EQ(w.RemoteHost, QStringLiteral("localhost"));
  ASSERT_TRUE(testsupport::waitFor([&] { return w.step() == frmClient::Stored; }));
  clock.advance(frmClient::kTickMs);
  EXPECT_FALSE(w.visible());
}

TEST_F(UploadClient, CancelIsLockedForTheFirstThreeAttemptsOnly) {
  const quint16 nobody = testsupport::unusedPort();
  frmClient& w = deliverTo(nobody);
  // The first entry is the state after show(), which counts as attempt one. The loop adds attempts
  // two to five, so {false, false, false, true, true} unlocks cancel from the fourth attempt on.
  std::vector<bool> cancelAtStart{w.Command2.enabled()};
  for (int i = 0; i < 4; ++i) {
    w.DovDeliver();  // the send button's work (the button itself is disabled while connecting)
    cancelAtStart.push_back(w.Command2.enabled());
  }
  EXPECT_EQ(cancelAtStart, (std::vector<bool>{false, false, false, true, true}));
  // The close box never closes it.
  w.close();
  EXPECT_TRUE(w.visible());
}

// RemoteHost is left unset, so show() prompts for a host. The scripted empty answer leaves
// RemoteHost as "test". List1 then holds four entries, the same count as kFields.
TEST_F(UploadClient, EmptyHostIsAskedForAndAnEmptyAnswerGivesTest) {
  auto& c = formInstance<frmClient>();
  c.setRecord(kFields);
  c.RemotePort = QString::number(testsupport::unusedPort());
  prompts.type(QString());
  c.show();
  EXPECT_EQ(prompts.prompts().first().text, QStringLiteral("請輸入伺服器電腦主機名稱或IP"));
  EXPECT_EQ(c.RemoteHost, QStringLiteral("test"));
  EXPECT_EQ(c.List1.listCount(), 4);
  testsupport::saveScreenshot(c, QStringLiteral("keytest-upload.png"));
}

}  // namespace
