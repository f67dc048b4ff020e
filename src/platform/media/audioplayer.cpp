/*
 * Connects PlayerBase's output hooks to a SoundOutput from the plugin, and supplies the probe that
 * measures a file for OPEN. The output is loaded on the first open and kept for later ones.
 * active_ is true only while the output accepted the open file; while it is false, every hook,
 * position query and output callback does nothing and the clock plays instead. createPlayer hands
 * out this player unless a test installed a factory.
 */
#include "platform/media/audioplayer.h"

#include <QFileInfo>

#include "platform/media/audiolength.h"
#include "platform/sys/pluginlibrary.h"

namespace platform::media {
namespace {
// A function-local static, so the factory exists before any caller first uses it.
std::function<std::unique_ptr<Player>()>& factory() {
  static std::function<std::unique_ptr<Player>()> f;
  return f;
}
}  // namespace

std::unique_ptr<Player> createPlayer() {
  if (factory()) return factory()();
  return std::make_unique<AudioPlayer>();
}

void setPlayerFactory(std::function<std::unique_ptr<Player>()> f) { factory() = std::move(f); }

std::unique_ptr<SoundOutput> loadSoundOutput() {
  // The plugin library is opened once per process and kept; each call makes a fresh output through
  // its first entry, or null when that entry is missing.
  static platform::sys::PluginLibrary plugin(HK_SOUNDOUT_FILE, QStringLiteral("sound"), {kSoundOutputEntry});
  const auto create = plugin.entry<CreateSoundOutput>(0);
  return std::unique_ptr<SoundOutput>(create ? create() : nullptr);
}

AudioPlayer::AudioPlayer(QObject* parent) : PlayerBase(parent) {}

AudioPlayer::~AudioPlayer() { release(); }

PlayerBase::Probe AudioPlayer::probe(const QString& file) {
  Probe p;
  QFileInfo info(file);
  if (!info.isFile() || !info.isReadable()) {
    p.error = PlayerFileNotFound;
    p.message = QStringLiteral("The file \"%1\" does not exist or cannot be read.").arg(file);
    return p;
  }
  auto ms = audioFileLengthMs(file);
  if (!ms) {
    p.error = PlayerUnsupportedFile;
    p.message = QStringLiteral("The file \"%1\" cannot be played: it is not a WAV, MP3 or WMA file, or it is damaged.").arg(file);
    return p;
  }
  p.ok = true;
  p.lengthMs = *ms;
  return p;
}

void AudioPlayer::outputOpen(const QString& file) {
  active_ = false;
  if (!output_) {
    output_ = loadSoundOutput();
    if (!output_) return;
    // Once a failure has cleared active_, a second failure or a late end report is ignored.
    output_->onFailed = [this](const QString& text) {
      if (!active_) return;
      active_ = false;
      outputFailed(text.isEmpty() ? QStringLiteral("The sound output failed.") : text);
    };
    output_->onEnded = [this] {
      if (active_) outputEnded();
    };
  }
  // Without an output device the clock plays the file instead.
  active_ = output_->open(file);
}

void AudioPlayer::outputPlay(qint64 fromMs) {
  if (active_) output_->play(fromMs);
}

void AudioPlayer::outputPause() {
  if (active_) output_->pause();
}

void AudioPlayer::outputStop() {
  // stopAt keeps the place rather than rewinding, matching the stopped position that PlayerBase
  // holds.
  if (active_) output_->stopAt(position());
}

void AudioPlayer::outputClose() {
  if (output_) output_->close();
  active_ = false;
}

std::optional<qint64> AudioPlayer::outputPosition() const {
  if (!active_) return std::nullopt;
  return output_->position();
}

void AudioPlayer::release() {
  active_ = false;
  if (!output_) return;
  // The output may report while it is torn down; nothing is listening by then.
  output_->onFailed = nullptr;
  output_->onEnded = nullptr;
  output_->close();
  output_.reset();
}

}  // namespace platform::media
