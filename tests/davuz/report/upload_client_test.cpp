// The upload window against a score receiver on 127.0.0.1: what goes over the wire, the
// replies, and the give-ups on the fake clock.
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "davuz/engine/uploadrecord.h"
#include "davuz/report/reportcard.h"
#include "davuz/report/reportexit.h"
#include "davuz/report/uploadclient.h"
#include "reportfixture.h"
#include "shared/settings/cipher.h"
#include "testsupport/netpeers.h"
#include "platform/ui/twips.h"
#include "testsupport/screenshots.h"

namespace davuz_report_test {
namespace {

using platform::ui::formInstance;
using Davuz::Dialog;
using Davuz::frmClient;

const QString kRecord = QStringLiteral("Qabrul__|第一回|Data\\T1.TXT|王小明|A123456789301|");

class UploadClient : public ReportFixture {
 public:
  int stored = 0;

  // The shipped texts, the receiver on `port`, the cipher switch, and a built record.
  void configure(quint16 port, const char* cipher = "0", const QString& host = QStringLiteral("127.0.0.1")) {
    dir.write(QStringLiteral("hearkey.Ini"),
              shippedSettings({{"5902", QString::number(port)}, {"5951", QString::fromLatin1(cipher)},
                               {"293", QStringLiteral("1,") + host}}));
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::OptReturnProgram(dir.path() + QStringLiteral("hearkey"));
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
    if (!host.isEmpty()) Module3::OptServerHost(host);
    Module7::State().uploadRecord = kRecord;
    Module7::State().uploadFields = kRecord.split(u'|').mid(0, 5);
  }
  frmClient& start() {
    frmClient& c = formInstance<frmClient>();
    c.Stored.connect([this] { ++stored; });
    c.show();
    return c;
  }
  // Real time for the socket events, no clock time.
  static bool settle(const std::function<bool()>& done) { return testsupport::waitFor(done, 3000); }
  // Lets the socket events that are due run, without clock time.
  static void drain() { testsupport::waitFor([] { return false; }, 30); }
  // Presses a button of the failure window once it is up (it is modal inside a tick).
  static void whenDialogShows(platform::ui::CommandButton Dialog::*button, QString* statusSeen = nullptr) {
    QTimer::singleShot(0, [button, statusSeen] {
      if (statusSeen) *statusSeen = formInstance<frmClient>().lblMessage.caption();
      Dialog& d = formInstance<Dialog>();
      EXPECT_TRUE(d.visible());
      testsupport::saveScreenshot(d, QStringLiteral("davuz-cannotdeliver.png"));
      (d.*button).click();
    });
  }
  static QString t(int key) { return SystemIni::text(key); }
};

TEST_F(UploadClient, CompleteStoresTheRecordPlainOrEnciphered) {
  for (const char* cipher : {"0", "1"}) {
    SCOPED_TRACE(cipher);
    testsupport::TcpPeer peer;
    peer.expectAny().send("Complete");
    configure(peer.port(), cipher);
    frmClient& c = start();
    EXPECT_EQ(kRecord, c.TEXT1.caption());
    EXPECT_EQ(5, c.List1.listCount());
    ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
    drain();
    EXPECT_TRUE(c.visible());  // until the next tick
    EXPECT_EQ(0, stored);
    clock.advance(1000);
    EXPECT_EQ(1, stored);
    const QByteArray got = peer.received(0);
    if (QByteArrayView(cipher) == "1") {
      EXPECT_NE(platform::text::toCp950(kRecord), got);
      EXPECT_EQ(kRecord, encryption::DecryptText(platform::text::fromCp950(got)));
    } else {
      EXPECT_EQ(platform::text::toCp950(kRecord), got);  // no terminator, no prefix
    }
    EXPECT_FALSE(c.visible());
    EXPECT_EQ(t(11809), c.caption());
    EXPECT_EQ(t(11809), c.lblMessage.caption());
    EXPECT_FALSE(c.Winsock1.timerRunning());
    ASSERT_TRUE(settle([&] { return peer.clientClosed(0); }));
    platform::ui::resetForms();
    stored = 0;
  }
}

TEST_F(UploadClient, TheReportCardsDeliveryShowsThisWindowAndStoresTheRecord) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Complete");
  configure(peer.port());
  Davuz::InstallUploadClient();
  auto& card = formInstance<SeeDavuz2>();  // loaded, not yet shown
  Module7::DeliverUpload();
  ASSERT_TRUE(platform::ui::isFormLoaded<frmClient>());
  frmClient& c = formInstance<frmClient>();
  ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
  drain();
  EXPECT_TRUE(c.visible());
  EXPECT_FALSE(card.visible());
  EXPECT_EQ(platform::text::toCp950(kRecord), peer.received(0));
  clock.advance(1000);
  EXPECT_FALSE(c.visible());
  EXPECT_EQ(t(11809), c.lblMessage.caption());
  EXPECT_TRUE(card.visible());
  EXPECT_EQ(1, peer.connections());
  Module7::SetUploadDeliverer({});
}

TEST_F(UploadClient, ReceiverThatClosesRightAfterCompleteIsASuccess) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Complete").close();
  configure(peer.port());
  frmClient& c = start();
  ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
  drain();  // the receiver's close comes in before the tick that ends the upload
  EXPECT_TRUE(c.visible());
  clock.advance(1000);
  EXPECT_EQ(1, stored);
  clock.advance(5000);
  drain();
  EXPECT_EQ(1, stored);
  EXPECT_EQ(1, peer.connections());
  EXPECT_FALSE(c.visible());
  EXPECT_EQ(t(11809), c.lblMessage.caption());
  EXPECT_FALSE(formInstance<Dialog>().visible());
}

TEST_F(UploadClient, ErrorIsShownAndTheWaitGoesOnUntilComplete) {
  testsupport::TcpPeer peer;
  peer.expectAny().send("Error").pause(20).send("Complete");
  configure(peer.port());
  prompter.answer(platform::sys::Msg::AnsOk);
  frmClient& c = start();
  ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
  clock.advance(1000);
  EXPECT_EQ(1, stored);
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(t(11810), prompter.prompts()[0].text);
  EXPECT_EQ(t(14005), prompter.prompts()[0].title);
  EXPECT_EQ(1, peer.connections());
  EXPECT_FALSE(c.visible());
}

TEST_F(UploadClient, RepliesThatAreNotExactlyCompleteAreIgnored) {
  for (const char* reply : {"complete", "Complete\r\n", "Comp"}) {
    SCOPED_TRACE(reply);
    testsupport::TcpPeer peer;
    peer.expectAny().send(reply);
    configure(peer.port());
    frmClient& c = start();
    ASSERT_TRUE(settle([&] { return !peer.received(0).isEmpty(); }));
    drain();
    EXPECT_EQ(0, stored);
    EXPECT_TRUE(c.Winsock1.awaitingReply());
    platform::ui::resetForms();
  }
}

TEST_F(UploadClient, SilentReceiverEndsTheWaitQuietlyAndANewAttemptWaitsAfresh) {
  testsupport::TcpPeer peer;  // accepts and never answers
  configure(peer.port());
  bool failureShown = false;
  QTimer guard;  // the failure window is modal: one that opens is noted and closed
  QObject::connect(&guard, &QTimer::timeout, [&] {
    if (!formInstance<Dialog>().visible()) return;
    failureShown = true;
    formInstance<Dialog>().CancelButton.click();
  });
  guard.start(0);
  frmClient& c = start();
  ASSERT_TRUE(settle([&] { return c.Winsock1.awaitingReply() && !peer.received(0).isEmpty(); }));
  clock.advance(31000);
  EXPECT_EQ(31, c.Winsock1.ticks());
  EXPECT_FALSE(c.Command1.enabled());
  clock.advance(1000);  // the 32nd tick after the send ends the wait
  drain();
  // The record went out and may well be stored: no failure window and no failure text,
  // only the send button for the proctor who wants to send it again.
  EXPECT_FALSE(failureShown);
  EXPECT_EQ(t(11811) + QString(31, u'>'), c.lblMessage.caption());
  EXPECT_FALSE(c.Winsock1.awaitingReply());
  EXPECT_FALSE(c.Winsock1.timerRunning());
  EXPECT_TRUE(c.Command1.enabled());
  EXPECT_TRUE(c.visible());
  EXPECT_TRUE(prompter.prompts().isEmpty());
  EXPECT_EQ(0, stored);
  ASSERT_TRUE(settle([&] { return peer.clientClosed(0); }));
  EXPECT_EQ(1, peer.connections());

  // The send button starts a new attempt whose reply wait starts from nothing: while it
  // still connects, its ticks reconnect instead of ending an old wait.
  peer.stopListening();
  c.Command1.click();
  EXPECT_TRUE(c.Command2.enabled());  // a repeated attempt may be cancelled
  drain();
  clock.advance(1000);
  EXPECT_FALSE(failureShown);
  EXPECT_FALSE(c.Winsock1.awaitingReply());
  EXPECT_EQ(1, c.Winsock1.ticks());
  EXPECT_TRUE(c.Winsock1.timerRunning());
  EXPECT_FALSE(c.Command1.enabled());
  guard.stop();
}

// Whether `label` shows the end of its text: the rightmost ink of its picture is the last
// character of the text as the label's font draws the whole text unclipped. The line's
// height depends on every face the text falls back to, so that character is looked for at
// any height.
::testing::AssertionResult showsItsTextsEnd(QLabel& label) {
  using Mask = std::vector<std::vector<bool>>;
  // Ink is whatever is nearer the text colour than the background's.
  const auto inkOf = [](const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    Mask ink(gray.height(), std::vector<bool>(gray.width()));
    for (int y = 0; y < gray.height(); ++y)
      for (int x = 0; x < gray.width(); ++x) ink[y][x] = gray.pixelColor(x, y).value() < 128;
    return ink;
  };
  const auto rightmost = [](const Mask& ink) {
    int right = -1;
    for (const auto& row : ink)
      for (int x = 0; x < int(row.size()); ++x)
        if (row[x]) right = std::max(right, x);
    return right;
  };
  const auto at = [](const Mask& ink, int x, int y) {
    return y >= 0 && y < int(ink.size()) && x >= 0 && x < int(ink[y].size()) && ink[y][x];
  };
  const QString text = label.text();
  if (text.isEmpty()) return ::testing::AssertionFailure() << "the label has no text";
  const QFontMetrics metrics(label.font());
  const int last = metrics.horizontalAdvance(text) - metrics.horizontalAdvance(text.chopped(1));
  QImage whole(metrics.horizontalAdvance(text) + 2 * metrics.height(), metrics.height() * 2, QImage::Format_RGB32);
  whole.fill(Qt::white);
  {
    QPainter p(&whole);
    p.setFont(label.font());
    p.setPen(Qt::black);
    p.drawText(QPoint(metrics.height(), metrics.height()), text);
  }
  const Mask seen = inkOf(label.grab().toImage());
  const Mask end = inkOf(whole);
  const int seenRight = rightmost(seen);
  const int endRight = rightmost(end);
  if (seenRight < 0) return ::testing::AssertionFailure() << "the label shows nothing";
  int endInk = 0;
  for (const auto& row : end)
    for (int x = std::max(0, endRight - last + 1); x <= endRight; ++x) endInk += row[x];
  int fewest = endInk * 2;
  for (int dy = -int(end.size()); dy <= int(seen.size()); ++dy) {
    int differ = 0;
    for (int y = 0; y < int(end.size()); ++y)
      for (int dx = 0; dx < last; ++dx) differ += at(seen, seenRight - dx, y + dy) != at(end, endRight - dx, y);
    fewest = std::min(fewest, differ);
  }
  // Anti-aliasing may move an edge pixel; another character, or one cut off, differs in most.
  if (endInk > 0 && fewest * 4 <= endInk) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << fewest << " of the " << endInk << " ink pixels of the text's last character, "
                                       << text.right(1).toStdString() << ", differ from the label's last ink";
}

TEST_F(UploadClient, LongReplyWaitKeepsTheNewestMarksInViewOnOneLine) {
  testsupport::TcpPeer peer;  // accepts and never answers
  configure(peer.port());
  frmClient& c = start();
  const int windowWidth = c.width();
  const int windowHeight = c.height();
  auto* label = qobject_cast<QLabel*>(c.lblMessage.widget());
  ASSERT_NE(nullptr, label);
  ASSERT_TRUE(settle([&] { return c.Winsock1.awaitingReply() && !peer.received(0).isEmpty(); }));
  int ticks = 0;
  // Early in the wait the line still fits; at the wait's end the marks run past its width.
  for (auto [upTo, pastTheWidth] : {std::pair{10, false}, std::pair{31, true}}) {
    SCOPED_TRACE(upTo);
    for (; ticks < upTo; ++ticks) clock.advance(1000);
    ASSERT_EQ(upTo, c.Winsock1.ticks());
    ASSERT_EQ(t(11811) + QString(upTo, u'>'), c.lblMessage.caption());
    ASSERT_EQ(pastTheWidth, QFontMetrics(label->font()).horizontalAdvance(label->text()) > label->width());
    // One line: the label would need no more height at its width than a single line takes.
    EXPECT_LT(label->heightForWidth(label->width()), 2 * QFontMetrics(label->font()).height());
    // The text ends with the newest mark; that end is what the line shows.
    EXPECT_TRUE(showsItsTextsEnd(*label));
    testsupport::saveScreenshot(c, QStringLiteral("davuz-upload-wait-%1.png").arg(upTo));
  }
  EXPECT_EQ(windowWidth, c.width());
  EXPECT_EQ(windowHeight, c.height());
}

TEST_F(UploadClient, RefusedConnectionRetriesTenTimesThenOffersAnotherTry) {
  const quint16 port = testsupport::unusedPort();
  configure(port);
  frmClient& c = start();
  for (int i = 0; i < 10; ++i) {
    drain();
    clock.advance(1000);
  }
  EXPECT_EQ(10, c.Winsock1.ticks());
  QString seen;
  whenDialogShows(&Dialog::CancelButton, &seen);
  clock.advance(1000);
  EXPECT_EQ(QStringLiteral("127.0.0.1") + QString(10, u'>') + t(11808), seen);
  EXPECT_EQ(seen + u'>', c.lblMessage.caption());
  EXPECT_FALSE(c.Winsock1.timerRunning());
  EXPECT_TRUE(c.Command1.enabled());
  EXPECT_FALSE(c.Command2.enabled());  // the first attempt cannot be cancelled

  // OK on the failure window tries again with the host typed there.
  testsupport::TcpPeer peer;
  peer.expectAny().send("Complete");
  configure(peer.port());
  formInstance<Dialog>().Text1.setText(QStringLiteral("127.0.0.1"));
  formInstance<Dialog>().OKButton.click();
  ASSERT_TRUE(settle([&] { return c.caption() == t(11809); }));
  clock.advance(1000);
  EXPECT_EQ(1, stored);
  EXPECT_EQ(platform::text::toCp950(kRecord), peer.received(0));
}

TEST_F(UploadClient, FailureWindowShowsItsWholeExplanation) {
  configure(testsupport::unusedPort());
  Dialog& d = formInstance<Dialog>();
  EXPECT_EQ(t(11601), d.Label1.caption());
  // Every wrapped line of the shipped text in the locale's font fits the label, and the
  // host box and the buttons stay below it, inside the window.
  auto* label = qobject_cast<QLabel*>(d.Label1.widget());
  ASSERT_NE(nullptr, label);
  EXPECT_GE(d.Label1.height(), platform::ui::toTwips(label->heightForWidth(platform::ui::toPixels(d.Label1.width()))));
  EXPECT_LE(d.Label1.top() + d.Label1.height(), d.Text1.top());
  EXPECT_LT(d.Text1.top() + d.Text1.height(), d.OKButton.top());
  EXPECT_LE(d.OKButton.top() + d.OKButton.height(), d.scaleHeight());
  EXPECT_EQ(d.OKButton.top(), d.CancelButton.top());
}

TEST_F(UploadClient, NoHostConfiguredAsksForOneAndAnEmptyAnswerTakesTheDefault) {
  testsupport::TcpPeer peer;
  configure(peer.port(), "0", QString());
  ASSERT_EQ(QString(), Module3::OptServerHost());
  prompter.type(QString());
  frmClient& c = start();
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(t(11807), prompter.prompts()[0].text);
  EXPECT_EQ(Davuz::kDefaultReceiverHost, Module3::OptServerHost());
  c.Command2.setEnabled(true);
  c.Command2.click();
  EXPECT_FALSE(c.visible());
}

TEST(UploadModes, ModesThatAskForTheReceiver) {
  for (int mode = -1; mode <= 16; ++mode) {
    SCOPED_TRACE(mode);
    const bool wanted = mode == 1 || mode == 3 || mode == 5 || mode == 11 || mode == 13 || mode == 15;
    EXPECT_EQ(wanted, Davuz::UploadWanted(QString::number(mode) + QStringLiteral(",host")));
  }
}

}  // namespace
}  // namespace davuz_report_test
