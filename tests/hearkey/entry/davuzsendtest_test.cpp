// The score-link test window against a receiver double.
#include "entryfixture.h"
#include "hearkey/entry/davuzsendtest.h"
#include "hearkey/testwindow/entrylink.h"
#include "testsupport/netpeers.h"

using namespace entry_test;

namespace {

// Each test gets a freshly set-up program and builds its own window through make.
class SendTestWindow : public EntryFixture {
 protected:
  void SetUp() override { setUpProgram(); }
  // The window's fixed port is taken by the test's own peer through the host setting.
  std::unique_ptr<hearkey::Form1> make(quint16 port) {
    auto w = std::make_unique<hearkey::Form1>();
    w->RemotePort = port;
    // The window connects to this host on the given port, so each test's own peer or unused port
    // receives the connection.
    Module3::OptServerHost(QStringLiteral("127.0.0.1"));
    w->loadNow();
    return w;
  }
};

// The peer waits for nine bytes, exactly what "SendText1" fills, then replies "Complete"; the
// window shows the success caption and hides only after one more second of fake time.
TEST_F(SendTestWindow, CompleteReplyHidesTheWindowAtTheNextTick) {
  testsupport::TcpPeer peer;
  peer.expect(9).send("Complete");
  auto w = make(peer.port());
  w->show();
  clock.pump(100, [&] { return w->Winsock1.state() == receiver::DovClient::Finished; });
  EXPECT_EQ(peer.received(0), QByteArray("SendText1"));
  clock.advance(1000);
  EXPECT_EQ(w->lblMessage.caption(), QStringLiteral("成績已經紀錄成功"));
  EXPECT_FALSE(w->visible());
}

TEST_F(SendTestWindow, ReceiverNotListeningGivesUpAfterTenConnects) {
  auto w = make(testsupport::unusedPort());
  // Eleven one-second pumps leave room for all ten connect attempts to run out with no listener on
  // the port.
  for (int i = 0; i < 11; ++i) clock.pump(1000, {});
  EXPECT_TRUE(w->lblMessage.caption().endsWith(QStringLiteral(">>>>>>>>>>>連線失敗的訊息")));
  EXPECT_TRUE(w->Command1.enabled());
  EXPECT_FALSE(w->Command2.enabled());  // the cancel button comes with the fourth send
}

// A reply naming a path that climbs out of the folder must leave the entry window's Text3 box
// holding the name set before.
TEST_F(SendTestWindow, OtherRepliesReachTheEntryWindowOnlyAsPlainNames) {
  testsupport::TcpPeer peer;
  peer.expect(9).send("../x.TXT");
  hearkey::entryFieldStore().setText(hearkey::EntryBox::Text3, QStringLiteral("T001.TXT"));
  auto w = make(peer.port());
  clock.pump(100, [&] { return w->Winsock1.state() == receiver::DovClient::Finished; });
  EXPECT_EQ(hearkey::entryFields().text(hearkey::EntryBox::Text3), QStringLiteral("T001.TXT"));
}

}  // namespace
