#pragma once
// The real player: WAV, MP3 and WMA files through Qt Multimedia (in the sound output plugin,
// loaded on the first file opened). The length comes from the
// file's own headers at OPEN; where no audio output exists (a server, a test run) or the
// sound back end cannot play the file, it plays silently on the clock with the same
// length, position and mode, so a test window never hangs on its audio.
#include <memory>

#include "platform/media/playerbase.h"
#include "platform/media/soundoutput.h"

namespace platform::media {

class AudioPlayer : public PlayerBase {
  Q_OBJECT

 public:
  explicit AudioPlayer(QObject* parent = nullptr);
  ~AudioPlayer() override;

  bool audible() const override { return active_; }

 protected:
  Probe probe(const QString& file) override;
  void outputOpen(const QString& file) override;
  void outputPlay(qint64 fromMs) override;
  void outputPause() override;
  void outputStop() override;
  void outputClose() override;
  std::optional<qint64> outputPosition() const override;
  bool outputActive() const override { return active_; }

 private:
  void release();

  std::unique_ptr<SoundOutput> output_;
  bool active_ = false;
};

}  // namespace platform::media
