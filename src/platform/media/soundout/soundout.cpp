// The plugin behind SoundOutput: Qt Multimedia's player on the default output device.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/media/soundoutput.h"

namespace {

class QtSoundOutput final : public platform::media::SoundOutput {
 public:
  // Returns false when no audio output exists, which leaves the caller on the clock; otherwise it
  // sets the source and reports success at once, and a later load error arrives through onFailed.
  bool open(const QString& file) override {
    // Without an output device the back end may wait for one that never comes.
    if (QMediaDevices::audioOutputs().isEmpty()) return false;
    // The media player and its audio output are built on the first open and reused by later ones.
    if (!player_) {
      player_ = std::make_unique<QMediaPlayer>();
      output_ = new QAudioOutput(QMediaDevices::defaultAudioOutput(), player_.get());
      player_->setAudioOutput(output_);
      // The player is the context of both connections, so they end when the player is destroyed.
      QObject::connect(player_.get(), &QMediaPlayer::errorOccurred, player_.get(),
                       [this](QMediaPlayer::Error, const QString& text) {
                         if (onFailed) onFailed(text);
                       });
      QObject::connect(player_.get(), &QMediaPlayer::mediaStatusChanged, player_.get(),
                       [this](QMediaPlayer::MediaStatus s) {
                         if (s == QMediaPlayer::EndOfMedia && onEnded) onEnded();
                       });
    }
    player_->setSource(QUrl::fromLocalFile(file));
    return true;
  }
  void play(qint64 fromMs) override {
    player_->setPosition(fromMs);
    player_->play();
  }
  void pause() override { player_->pause(); }
  void stopAt(qint64 ms) override {
    // QMediaPlayer::stop() rewinds.
    player_->pause();
    player_->setPosition(ms);
  }
  // An output that was never opened has nothing to stop.
  void close() override {
    if (!player_) return;
    player_->stop();
    player_->setSource(QUrl());
  }
  // Gives 0 before any file was opened.
  qint64 position() const override { return player_ ? player_->position() : 0; }

 private:
  std::unique_ptr<QMediaPlayer> player_;
  QAudioOutput* output_ = nullptr;
};

}  // namespace

extern "C" Q_DECL_EXPORT platform::media::SoundOutput* hk_create_sound_output() { return new QtSoundOutput; }
