/*
 * Checks the Player command language on a FakePlayer whose time moves only when the test advances
 * a FakeClock, so positions and update counts are exact numbers. The checks cover play, pause,
 * stop, prev, from, open, close, errors and button events. The factory test shows that
 * createPlayer hands out the installed fake while FakePlayerFactory lives and a real AudioPlayer
 * after it is gone. The last test builds a small silent WAV and runs the real AudioPlayer against
 * it, a text file and a missing name.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "platform/media/audioplayer.h"
#include "testsupport/fakeclock.h"
#include "testsupport/media/fakeplayer.h"
#include "testsupport/tempfolder.h"

using namespace platform::media;
using testsupport::FakeClock;
using testsupport::FakePlayer;

namespace {

// The fixture gives every test one clock, one player and a count of every statusUpdate the player
// emits.
struct PlayerTest : ::testing::Test {
  FakeClock clock;
  FakePlayer player;
  int updates = 0;

  PlayerTest() {
    // Only this name has a length on the fake. An OPEN of an unregistered name such as /q/none.wav
    // reports PlayerFileNotFound.
    player.setLength(QStringLiteral("/q/p1.wav"), 2500);
    QObject::connect(&player, &Player::statusUpdate, [this] { ++updates; });
  }
  // open() defaults to the registered /q/p1.wav.
  void open(const QString& file = QStringLiteral("/q/p1.wav")) {
    player.setFileName(file);
    player.command(QStringLiteral("OPEN"));
  }
};

}  // namespace

TEST_F(PlayerTest, PlaysToTheEndOnTheClockThenReportsStopped) {
  open();
  ASSERT_EQ(PlayerOk, player.error());
  EXPECT_EQ(2500, player.length());
  EXPECT_EQ(ModeStopped, player.mode());
  player.setUpdateInterval(1000);
  player.command(QStringLiteral("play"));
  // Updates come every 1000 ms whether or not the player is playing. After the further 2000 ms the
  // player is at 3000 ms, which is past the 2500 ms length, so the position stops at 2500 and the
  // mode turns to stopped. The ticks at 1000, 2000 and 3000 give 3 updates.
  clock.advance(1000);
  EXPECT_EQ(ModePlaying, player.mode());
  EXPECT_EQ(1000, player.position());
  clock.advance(2000);
  EXPECT_EQ(ModeStopped, player.mode());
  EXPECT_EQ(2500, player.position());
  EXPECT_EQ(3, updates);
  // Playing again at the end plays nothing; after "prev" it starts from the beginning.
  player.command(QStringLiteral("play"));
  EXPECT_EQ(ModeStopped, player.mode());
  player.command(QStringLiteral("prev"));
  player.command(QStringLiteral("play"));
  clock.advance(300);
  EXPECT_EQ(300, player.position());
}

// During the 5000 ms of pause the position stays at 400. The second PAUSE resumes from there, so
// 100 ms later the position is 400 + 100 = 500.
TEST_F(PlayerTest, PauseFreezesThePositionAndASecondPauseResumes) {
  open();
  player.command(QStringLiteral("play"));
  clock.advance(400);
  player.command(QStringLiteral("PAUSE"));
  clock.advance(5000);
  EXPECT_EQ(ModePaused, player.mode());
  EXPECT_EQ(400, player.position());
  player.command(QStringLiteral("PAUSE"));
  clock.advance(100);
  EXPECT_EQ(ModePlaying, player.mode());
  EXPECT_EQ(500, player.position());
}

TEST_F(PlayerTest, StopHoldsThePlacePrevRewindsAndFromStartsThere) {
  open();
  player.command(QStringLiteral("play"));
  clock.advance(700);
  // Stop keeps the position where it was, so a later play resumes at 700 and reaches 800 after 100
  // ms. Prev both stops and rewinds to 0.
  player.command(QStringLiteral("stop"));
  clock.advance(1000);
  EXPECT_EQ(ModeStopped, player.mode());
  EXPECT_EQ(700, player.position());
  player.command(QStringLiteral("play"));
  clock.advance(100);
  EXPECT_EQ(800, player.position());
  player.command(QStringLiteral("Prev"));
  EXPECT_EQ(ModeStopped, player.mode());
  EXPECT_EQ(0, player.position());
  // setFrom sets where the next play starts, so 100 ms after play the position is 2000 + 100 =
  // 2100.
  player.setFrom(2000);
  player.command(QStringLiteral("play"));
  clock.advance(100);
  EXPECT_EQ(2100, player.position());
}

TEST_F(PlayerTest, StatusUpdatesFollowTheIntervalAndStopAtZero) {
  player.setUpdateInterval(1000);
  // With a 1000 ms interval, 2500 ms gives ticks at 1000 and 2000, so 2 updates. An interval of 0
  // turns the ticks off.
  clock.advance(2500);
  EXPECT_EQ(2, updates);  // they run whether or not a file is open
  player.setUpdateInterval(0);
  clock.advance(5000);
  EXPECT_EQ(2, updates);
  // A handler that switches the updates off from inside an update.
  player.setUpdateInterval(500);
  // Handlers run in the order they were connected, so the counter from the constructor sees the
  // first tick at 500 ms (updates becomes 3) before this handler sets the interval to 0.
  // activeTimers() being 0 shows the timer was removed and not merely left idle.
  QObject::connect(&player, &Player::statusUpdate, [this] { player.setUpdateInterval(0); });
  clock.advance(2000);
  EXPECT_EQ(3, updates);
  EXPECT_EQ(0, clock.activeTimers());
}

TEST_F(PlayerTest, CommandsThatCannotRunReportAnErrorAndChangeNothing) {
  struct Case {
    const char* name;
    QString file;
    QString command;
    int error;
  } cases[] = {
      {"play with nothing open", QString(), QStringLiteral("play"), PlayerNotOpen},
      {"pause with nothing open", QString(), QStringLiteral("PAUSE"), PlayerNotOpen},
      {"open without a file name", QString(), QStringLiteral("OPEN"), PlayerNoFileName},
      {"open of a missing file", QStringLiteral("/q/none.wav"), QStringLiteral("OPEN"), PlayerFileNotFound},
      {"unknown command", QString(), QStringLiteral("EJECT"), PlayerUnknownCommand},
  };
  // All cases share one player, so each failing command must leave it not open with length 0, or
  // the next case would start from a different state.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player.setFileName(c.file);
    player.command(c.command);
    EXPECT_EQ(c.error, player.error());
    EXPECT_FALSE(player.errorMessage().isEmpty());
    EXPECT_EQ(ModeNotOpen, player.mode());
    EXPECT_EQ(0, player.length());
  }
  // The next good command clears the error.
  player.command(QStringLiteral("CLOSE"));
  EXPECT_EQ(PlayerOk, player.error());
}

TEST_F(PlayerTest, OpenReplacesTheOpenFileAndCloseKeepsTheName) {
  player.setLength(QStringLiteral("/q/p2.mp3"), 9000);
  open();
  player.command(QStringLiteral("play"));
  clock.advance(500);
  // Opening a new file while another is playing replaces it: the new length, position 0 and
  // stopped.
  open(QStringLiteral("/q/p2.mp3"));
  EXPECT_EQ(9000, player.length());
  EXPECT_EQ(0, player.position());
  EXPECT_EQ(ModeStopped, player.mode());
  player.command(QStringLiteral("CLOSE"));
  EXPECT_EQ(ModeNotOpen, player.mode());
  EXPECT_EQ(0, player.length());
  // CLOSE drops the file but keeps its name. commands() lists each command string in the order it
  // was sent, including those sent by the fixture's open().
  EXPECT_EQ(QStringLiteral("/q/p2.mp3"), player.fileName());
  EXPECT_EQ(QStringList({"OPEN", "play", "OPEN", "CLOSE"}), player.commands());
}

TEST_F(PlayerTest, AButtonRaisesItsEventBeforeItsCommandUnlessCancelled) {
  open();
  QStringList seen;
  // The handler records the mode while the button's event runs. The mode is playing afterwards, so
  // this value is the mode before play ran.
  QObject::connect(&player, &Player::playClick, [&](bool&) {
    seen << QStringLiteral("event mode %1").arg(player.mode());
  });
  QObject::connect(&player, &Player::stopClick, [&](bool& cancel) {
    // The handler plays the file again from its start instead of stopping it.
    cancel = true;
    player.setFrom(0);
    player.command(QStringLiteral("play"));
  });
  player.press(Button::Play);
  EXPECT_EQ(QStringList({"event mode 525"}), seen);
  EXPECT_EQ(ModePlaying, player.mode());
  clock.advance(600);
  player.press(Button::Stop);
  EXPECT_EQ(ModePlaying, player.mode());
  EXPECT_EQ(0, player.position());
  // Buttons without a handler simply run their command: Pause pauses and Prev stops.
  player.press(Button::Pause);
  EXPECT_EQ(ModePaused, player.mode());
  player.press(Button::Prev);
  EXPECT_EQ(ModeStopped, player.mode());
}

TEST(PlayerFactory, HandsOutWhatATestInstalled) {
  {
    // While fakes lives, createPlayer returns the fake it made, and setup runs on it.
    // setDefaultLength gives any file name, such as anything.wav, a length of 1234.
    testsupport::FakePlayerFactory fakes;
    fakes.setup = [](FakePlayer& p) { p.setDefaultLength(1234); };
    auto p = createPlayer();
    ASSERT_EQ(fakes.last(), p.get());
    p->setFileName(QStringLiteral("anything.wav"));
    p->command(QStringLiteral("OPEN"));
    EXPECT_EQ(1234, p->length());
  }
  // After the factory's scope has closed, createPlayer gives the real player again.
  auto real = createPlayer();
  EXPECT_NE(nullptr, dynamic_cast<AudioPlayer*>(real.get()));
}

namespace {
// A few hundred samples of silence: 16-bit mono at 8 kHz.
QByteArray silentWav(int samples) {
  auto le32 = [](quint32 v) {
    char c[4];
    qToLittleEndian(v, c);
    return QByteArray(c, 4);
  };
  auto le16 = [](quint16 v) {
    char c[2];
    qToLittleEndian(v, c);
    return QByteArray(c, 2);
  };
  // The header is 44 bytes, for 16-bit mono sound: a byte rate of 16000 = 8000 samples × 2 bytes,
  // a block size of 2 and a data size of samples × 2.
  QByteArray b = "RIFF" + le32(36 + samples * 2) + "WAVEfmt " + le32(16) + le16(1) + le16(1) + le32(8000) +
                 le32(16000) + le16(2) + le16(16) + "data" + le32(samples * 2);
  return b + QByteArray(samples * 2, '\0');
}
}  // namespace

TEST(AudioPlayer, OpensMeasuresAndClosesARealFile) {
  testsupport::TempFolder dir;
  const QString wavPath = dir.write(QStringLiteral("TEST-F.wav"), silentWav(400));
  const QString textPath = dir.write(QStringLiteral("notes.wav"), "not audio at all");
  AudioPlayer p;
  p.setFileName(wavPath);
  p.command(QStringLiteral("OPEN"));
  ASSERT_EQ(PlayerOk, p.error()) << p.errorMessage().toStdString();
  // 400 samples at 8000 a second make 400 / 8000 s = 50 ms.
  EXPECT_EQ(50, p.length());
  EXPECT_EQ(ModeStopped, p.mode());
  // Sending play must neither hang nor fail, with or without a sound device.
  p.command(QStringLiteral("play"));
  EXPECT_EQ(PlayerOk, p.error());
  p.command(QStringLiteral("CLOSE"));
  EXPECT_EQ(ModeNotOpen, p.mode());

  // A .wav name on text is refused as unsupported. A name with no file behind it gives
  // PlayerFileNotFound, and the player stays not open.
  p.setFileName(textPath);
  p.command(QStringLiteral("OPEN"));
  EXPECT_EQ(PlayerUnsupportedFile, p.error());
  p.setFileName(dir.file(QStringLiteral("missing.wav")));
  p.command(QStringLiteral("OPEN"));
  EXPECT_EQ(PlayerFileNotFound, p.error());
  EXPECT_EQ(ModeNotOpen, p.mode());
}
