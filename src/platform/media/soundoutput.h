#pragma once
// The sound device side of the real player. It lives in a plugin library loaded when the
// first file is opened, so a program that never plays a file never loads the multimedia
// libraries and their sound server clients. Plain virtuals and callbacks only: the plugin
// needs nothing from the program but Qt itself.
#include <QString>

#include <functional>
#include <memory>

namespace platform::media {

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // False when there is no output device; the caller then plays on the clock.
  virtual bool open(const QString& file) = 0;
  virtual void play(qint64 fromMs) = 0;
  virtual void pause() = 0;
  // Pauses and keeps the place `ms` (a stopped file here does not rewind).
  virtual void stopAt(qint64 ms) = 0;
  virtual void close() = 0;
  virtual qint64 position() const = 0;

  std::function<void(const QString& text)> onFailed;
  std::function<void()> onEnded;
};

// The plugin's one entry point: `extern "C" SoundOutput* hk_create_sound_output()`.
using CreateSoundOutput = SoundOutput* (*)();
inline constexpr char kSoundOutputEntry[] = "hk_create_sound_output";

// A new output from the plugin beside the program, loaded on first use; null when the plugin
// is missing or unusable (the player then plays on the clock, as without a device).
std::unique_ptr<SoundOutput> loadSoundOutput();

}  // namespace platform::media
