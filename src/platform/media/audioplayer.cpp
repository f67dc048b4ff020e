#include "platform/media/audioplayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/media/audiolength.h"

namespace platform::media {
namespace {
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
    p.message = QStringLiteral("The file \"%1\" is not a WAV, MP3 or WMA file.").arg(file);
    return p;
  }
  p.ok = true;
  p.lengthMs = *ms;
  return p;
}

void AudioPlayer::outputOpen(const QString& file) {
  active_ = false;
  // Without an output device the back end may wait for one that never comes; the clock
  // plays the file instead.
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  if (!player_) {
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(QMediaDevices::defaultAudioOutput(), this);
    player_->setAudioOutput(output_);
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& text) {
      if (!active_) return;
      active_ = false;
      outputFailed(text.isEmpty() ? QStringLiteral("The sound output failed.") : text);
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
      if (active_ && s == QMediaPlayer::EndOfMedia) outputEnded();
    });
  }
  player_->setSource(QUrl::fromLocalFile(file));
  active_ = true;
}

void AudioPlayer::outputPlay(qint64 fromMs) {
  if (!active_) return;
  player_->setPosition(fromMs);
  player_->play();
}

void AudioPlayer::outputPause() {
  if (active_) player_->pause();
}

void AudioPlayer::outputStop() {
  if (!active_) return;
  // QMediaPlayer::stop() rewinds; a stopped file here keeps its place.
  player_->pause();
  player_->setPosition(position());
}

void AudioPlayer::outputClose() {
  if (player_) {
    player_->stop();
    player_->setSource(QUrl());
  }
  active_ = false;
}

std::optional<qint64> AudioPlayer::outputPosition() const {
  if (!active_) return std::nullopt;
  return player_->position();
}

void AudioPlayer::release() {
  active_ = false;
  if (player_) player_->stop();
}

}  // namespace platform::media
