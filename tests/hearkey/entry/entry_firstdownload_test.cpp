// The entry window of a station whose flag string fetches the question file when the window
// first appears: the window is opened the way main opens it, the download window runs modally
// inside its first activation, and the examinee's clicks and the window's ticks come from the
// event loop while that modal show runs. Whatever the download brings, the station ends up
// in the entry window, and hiding the download window never brings it back.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "entryfixture.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/downloadprotocol.h"
#include "hearkey/entry/entrywindow.h"
#include "testsupport/netpeers.h"

using namespace entry_test;
using platform::ui::formInstance;

namespace {

QByteArray cp(const QString& s) { return platform::text::toCp950(s); }

enum class Server { Answers, Silent, Refused };
enum class Examinee { Waits, PressesLeave, PressesGiveUp };

struct Case {
  const char* name;
  const char* flags;
  Server server;
  Examinee examinee;
  bool fileArrives;
};

class FirstDownload : public EntryFixture, public ::testing::WithParamInterface<Case> {
 protected:
  ExamServer server;
  testsupport::HttpPeer http;
  bool gaveUp = false;

  Answer examAnswer(const QString& r) const {
    if (GetParam().server == Server::Silent) return silence();
    if (r == QLatin1String("GETQUS Qabrut__")) return say("QUSSET T001.TXT,T002.TXT");
    if (r == QLatin1String("GETDEF 027 028 029 030 031")) return say("DEFLST 127.0.0.1,21,exam,secret,q");
    if (r == QLatin1String("GETDEF 005")) return say(cp(QStringLiteral("DEFLST ") + http.url("/note/ad.htm")));
    if (r == QLatin1String("FILSIZ Qabrut__ T001.TXT")) return say("FILSIZ 8");
    if (r == QLatin1String("FILBIN Qabrut__ T001.TXT")) return say(cp(QStringLiteral("第一題\r\n")));
    return silence();
  }

  // Opens the entry window as main does, while a driver plays the room: the clock moves on
  // (so the download window's tick runs) and the examinee clicks when `act` says so. The
  // opening returns once the start-up, with its modal download, is through.
  輸入資料表面& openStation(const std::function<bool(FrmDownload3&)>& act) {
    // Qt never runs a timer's handler inside itself, and a click or a tick may open a
    // nested modal loop: the clock, the examinee and the watch each have their own timer,
    // and the examinee's click runs from a one-off timer of its own.
    bool acted = false;
    QElapsedTimer real;
    real.start();
    // Slower than the paced clock's quiet moment, so its waits still pass.
    QTimer time;
    time.setInterval(5);
    QObject::connect(&time, &QTimer::timeout, [&] { clock.advance(250); });
    QTimer examinee;
    examinee.setInterval(10);
    QObject::connect(&examinee, &QTimer::timeout, [&] {
      if (acted || !platform::ui::isFormLoaded<FrmDownload3>()) return;
      auto& d = formInstance<FrmDownload3>();
      if (d.visible() && act(d)) acted = true;
    });
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      if (real.elapsed() < 20000 || gaveUp) return;
      // The station never got back to the entry window: end this run.
      gaveUp = true;
      ADD_FAILURE() << "the download window keeps the station: "
                    << formInstance<FrmDownload3>().Label1.caption().toStdString();
      platform::ui::endProgram(0);
    });
    for (QTimer* t : {&time, &examinee, &watch}) t->start();
    輸入資料表面::setArguments({QStringLiteral("王小明,A123456789,1990/5/3")});
    auto& entry = formInstance<輸入資料表面>();
    for (QTimer* t : {&time, &examinee, &watch}) t->stop();
    return entry;
  }
};

TEST_P(FirstDownload, StationReachesTheEntryWindowAndStaysThere) {
  const Case c = GetParam();
  QFile::copy(QStringLiteral(HK_DIST_DIR "/Key.Ini"), dir.file(QStringLiteral("Key.Ini")));
  QDir().mkpath(dir.file(QStringLiteral("NOTE")));
  const quint16 port = c.server == Server::Refused ? testsupport::unusedPort() : server.port();
  setUpProgram(QStringLiteral("989,x=%1\r\n293,x=[1,127.0.0.1]\r\n5902,x=%2\r\n181,x=0\r\n5951,x=0\r\n701,x=0\r\n")
                   .arg(QLatin1String(c.flags))
                   .arg(port));
  http.serve(QStringLiteral("/note/ad.htm"), "<html>notice</html>");
  server.answer = [this](const QString& r) { return examAnswer(r); };

  // The examinee's click comes from an event of its own, as a real click would.
  auto press = [](platform::ui::CommandButton& b) { QTimer::singleShot(0, [&b] { b.click(); }); };
  auto act = [&c, &press](FrmDownload3& d) {
    switch (c.examinee) {
      case Examinee::Waits:
        return false;
      case Examinee::PressesGiveUp:
        // While the exchange waits for the exam server's answer.
        if (d.Command7.enabled() && !d.Command5.enabled()) return press(d.Command7), true;
        return false;
      case Examinee::PressesLeave:
        // Once the job is over, whichever way it ended.
        if (d.Command5.enabled() && d.UserSw == 12) return press(d.Command5), true;
        return false;
    }
    return false;
  };
  auto& entry = openStation(act);
  ASSERT_FALSE(gaveUp);
  auto& download = formInstance<FrmDownload3>();
  // Made at the first activation, it still got what the entry window handed it at load.
  EXPECT_EQ(download.Text1.text(), hearkey::download::kTypingSubject);
  EXPECT_EQ(download.UserSetData, QLatin1String(c.flags));

  EXPECT_FALSE(download.visible());
  EXPECT_TRUE(entry.visible());
  EXPECT_TRUE(entry.enabled());
  EXPECT_EQ(platform::ui::Form::activeForm(), &entry);
  if (c.fileArrives) {
    EXPECT_EQ(entry.Text3.text(), dir.file(QStringLiteral("Data/T001.TXT")));
    EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("Data/T001.TXT"))));
  } else {
    // No file: the examinee fetches one by hand.
    EXPECT_TRUE(entry.Command10.enabled());
  }

  // Later activations of the entry window start nothing again.
  const int connections = server.connections;
  download.hide();
  entry.hide();
  entry.show();
  clock.advance(5000);
  EXPECT_FALSE(download.visible());
  EXPECT_EQ(server.connections, connections);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, FirstDownload,
    ::testing::Values(Case{"HidesWhenTheFileIsIn", "4311000001012", Server::Answers, Examinee::Waits, true},
                      Case{"LeaveAfterTheFileIsIn", "4301000001012", Server::Answers, Examinee::PressesLeave, true},
                      Case{"GiveUpWhileTheServerIsSilent", "4311000001012", Server::Silent, Examinee::PressesGiveUp,
                           false},
                      Case{"LeaveWhenTheServerIsDown", "4311000001012", Server::Refused, Examinee::PressesLeave,
                           false}),
    [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
