// The control-station window: what the protocol's messages do to it, the timed poll on the
// clock, and the runs it hands to the request client.
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "regdesk/periphery/stationwindow.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"

namespace {

using namespace platform::ui;

class StationWindow : public ::testing::Test {
 protected:
  StationWindow() {
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    Form2::listenPort = 0;
    ControlStation::setRequestClient(
        [this](const QString& host, int port, const QStringList& lines, Form*) {
          runs << host + u':' + QString::number(port) + u' ' + lines.join(u'|');
          QStringList replies;
          for (const QString& l : lines) replies << QStringLiteral("QUSSET ") + l.mid(7);
          return replies;
        },
        [this] { return busy; });
  }
  ~StationWindow() override {
    resetForms();
    ControlStation::setRequestClient({});
    Form2::listenPort = ControlStation::kPort;
    PowerIni::ResetStore();
  }
  // Sends one message from 127.0.0.1 and returns the reply.
  static QByteArray tell(quint16 port, const QByteArray& message) {
    QTcpSocket s;
    QByteArray got;
    QObject::connect(&s, &QTcpSocket::readyRead, [&] { got += s.readAll(); });
    s.connectToHost(QStringLiteral("127.0.0.1"), port);
    testsupport::waitFor([&] { return got.startsWith("101 "); });
    got.clear();
    s.write(message);
    testsupport::waitFor([&] { return !got.isEmpty(); });
    return got;
  }

  testsupport::FakeClock clock{QDateTime(QDate(2026, 12, 12), QTime(8, 29, 58))};
  QStringList runs;
  bool busy = false;
};

TEST_F(StationWindow, ServesOnlyWhenTurnedOn) {
  Form2& off = formInstance<Form2>();
  EXPECT_FALSE(off.server().listening());
  EXPECT_FALSE(off.Frame1.enabled());
  off.show();
  testsupport::saveScreenshot(off, QStringLiteral("station.png"));
  resetForms();
  PowerIni::AutoSetTing(984, QStringLiteral("1"));
  EXPECT_TRUE(formInstance<Form2>().server().listening());
}

TEST_F(StationWindow, MessagesFillTheWindowAndTheTimedPollRunsOnTheClock) {
  PowerIni::AutoSetTing(984, QStringLiteral("1"));
  PowerIni::AutoSetTing(985, QStringLiteral("127.0.0.1"));
  Form2& f = formInstance<Form2>();
  const quint16 port = f.server().port();
  EXPECT_EQ(QStringLiteral("127.0.0.1"), f.Text2.text());

  // A station that reports twice is listed twice.
  EXPECT_EQ("OK", tell(port, "TEST"));
  EXPECT_EQ("OK", tell(port, "test"));
  EXPECT_EQ(2, f.List2.listCount());
  EXPECT_EQ(QStringLiteral("127.0.0.1"), f.List2.list(1));

  // A timed command sets the time; nothing polls until the station is armed.
  EXPECT_EQ("Complete", tell(port, "CRSRUNAUT2 10.0.0.9 08:30:00"));
  EXPECT_EQ(QStringLiteral("10.0.0.9"), f.Text1.text());
  EXPECT_EQ(QStringList({"08", "30", "00"}), QStringList({f.TH.text(), f.TM.text(), f.TS.text()}));
  clock.advance(3000);
  EXPECT_TRUE(runs.isEmpty());
  clock.setWallClock(QDateTime(QDate(2026, 12, 13), QTime(8, 29, 58)));
  f.Command5.click();
  EXPECT_EQ(QStringLiteral("Stop"), f.Command5.caption());
  clock.advance(3000);
  const QString poll = QStringLiteral("10.0.0.9:5566 GETQUS Qabrul__|GETQUS Qabrut__|GETQUS Wexlot__|GETQUS Vemdarqa|"
                                      "GETQUS Vemdarqb|GETQUS Kolsinqa|GETQUS Kolsinqb");
  EXPECT_EQ(QStringList{poll}, runs);
  EXPECT_EQ(7, f.List1.listCount());
  EXPECT_EQ(QStringLiteral("QUSSET Qabrul__"), f.List1.list(0));

  // A command at once polls the named receiver; a poll while the client is busy is dropped.
  runs.clear();
  EXPECT_EQ("Complete", tell(port, "CRSRUNAUTO 10.0.0.8"));
  EXPECT_EQ(QStringLiteral("10.0.0.8"), f.Text1.text());
  EXPECT_EQ(1, runs.size());
  busy = true;
  EXPECT_EQ("Complete", tell(port, "CRSRUNAUTO 10.0.0.7"));
  EXPECT_EQ(1, runs.size());
  busy = false;

  // The headquarters commands every listed station, once per listing.
  runs.clear();
  f.Command3.click();
  EXPECT_TRUE(runs.isEmpty());  // no receiver host to hand on yet
  f.Text3.setText(QStringLiteral("10.0.0.1"));
  f.Command3.click();
  f.Command7.click();
  EXPECT_EQ(QStringList({"127.0.0.1:5566 CRSRUNAUTO 10.0.0.1", "127.0.0.1:5566 CRSRUNAUTO 10.0.0.1",
                         "127.0.0.1:5566 CRSRUNAUT2 10.0.0.1 08:30:00", "127.0.0.1:5566 CRSRUNAUT2 10.0.0.1 08:30:00"}),
            runs);

  // Reporting to the headquarters, then becoming it.
  runs.clear();
  f.Command6.click();
  EXPECT_EQ(QStringList{"127.0.0.1:5566 TEST|TIME"}, runs);
  f.Text2.setText({});
  f.Command6.click();
  EXPECT_TRUE(f.Frame1.enabled());
}

}  // namespace
