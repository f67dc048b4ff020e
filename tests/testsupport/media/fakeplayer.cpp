/*
 * Answers probes from a per-file length table, and installs a factory that builds FakePlayers,
 * applies the test's setup to each and keeps a guarded pointer to it.
 */
#include "testsupport/media/fakeplayer.h"

namespace testsupport {

FakePlayer::Probe FakePlayer::probe(const QString& file) {
  Probe p;
  qint64 ms = lengths_.value(file, defaultLength_);
  // The -2 marker is tested before the general negative case, so an unplayable file is reported as
  // such rather than as missing.
  if (ms == kUnplayable) {
    p.error = platform::media::PlayerUnsupportedFile;
    p.message = QStringLiteral("The file \"%1\" cannot be played: it is not a WAV, MP3 or WMA file, or it is damaged.").arg(file);
    return p;
  }
  if (ms < 0) {
    p.error = platform::media::PlayerFileNotFound;
    p.message = QStringLiteral("The file \"%1\" does not exist or cannot be read.").arg(file);
    return p;
  }
  p.ok = true;
  p.lengthMs = ms;
  return p;
}

FakePlayerFactory::FakePlayerFactory() {
  platform::media::setPlayerFactory([this] {
    auto p = std::make_unique<FakePlayer>();
    if (setup) setup(*p);
    made << p.get();
    return std::unique_ptr<platform::media::Player>(std::move(p));
  });
}

FakePlayerFactory::~FakePlayerFactory() { platform::media::setPlayerFactory({}); }

}  // namespace testsupport
