// The real player measuring files on disk: the shipped samples, a download cut short and
// a file that is no audio at all.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

#include "platform/media/audioplayer.h"
#include "testsupport/tempfolder.h"

using namespace platform::media;

namespace {

// What one OPEN left behind on a player: its error code, the length it measured in milliseconds
// and the text that goes with the error.
struct Opened {
  int error;
  qint64 length;
  QString message;
};

// Each call builds a new AudioPlayer, so no case inherits a file, an error or a length from the
// case before it.
Opened open(const QString& file) {
  AudioPlayer player;
  player.setFileName(file);
  player.command(QStringLiteral("OPEN"));
  return {player.error(), player.length(), player.errorMessage()};
}

// HK_DIST_DIR is a compile-time path to the shipped files. If a sample cannot be read, the failure
// names it.
QByteArray sample(const char* name) {
  QFile f(QStringLiteral(HK_DIST_DIR "/Data/") + QLatin1String(name));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

}  // namespace

TEST(AudioFiles, SamplesCutDownloadsAndGarbageOpenWithTheirLengthOrAClearRefusal) {
  testsupport::TempFolder dir;
  QByteArray garbage(4096, '\0');
  QRandomGenerator random(21);
  // The fixed seed 21 gives the same 4096 bytes on every run, so a failure can be repeated.
  for (char& c : garbage) c = static_cast<char>(random.bounded(256));
  // Expected lengths follow 16 bytes per millisecond of sound, so cutting the data after 20000
  // bytes gives 20000 / 16 = 1250 ms.
  struct Case {
    const char* name;
    QByteArray bytes;
    int error;
    qint64 length;
  } cases[] = {
      // 16-bit mono at 8 kHz: 16 bytes a millisecond after the 44-byte header.
      {"T002-01.wav", sample("T002-01.wav"), PlayerOk, 7124},
      {"T002-02.wav", sample("T002-02.wav"), PlayerOk, 6572},
      {"T002-03.wav", sample("T002-03.wav"), PlayerOk, 6594},
      {"T002-04.wav", sample("T002-04.wav"), PlayerOk, 6502},
      {"TEST-F.wav", sample("TEST-F.wav"), PlayerOk, 7707},
      {"TEST-M.wav", sample("TEST-M.wav"), PlayerOk, 7859},
      {"cut after 20000 bytes of sound", sample("T002-01.wav").left(44 + 20000), PlayerOk, 1250},
      {"cut inside the header", sample("T002-01.wav").left(30), PlayerUnsupportedFile, 0},
      {"random bytes", garbage, PlayerUnsupportedFile, 0},
      {"a WAV name on a text file", QByteArray("RIFF? no, just text\r\n"), PlayerUnsupportedFile, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case is written over the same name, p.wav, so only the bytes decide the result and
    // never the extension.
    const QString path = dir.write(QStringLiteral("p.wav"), c.bytes);
    const Opened o = open(path);
    EXPECT_EQ(c.error, o.error);
    EXPECT_EQ(c.length, o.length);
    // A refusal must also give a readable reason and not only a code.
    if (c.error != PlayerOk) {
      EXPECT_TRUE(o.message.contains(QLatin1String("cannot be played"))) << qPrintable(o.message);
    }
  }
}
