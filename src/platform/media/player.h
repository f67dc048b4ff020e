#pragma once
// The paragraph-audio player, which windows drive by command texts: a file name, commands
// ("OPEN", "CLOSE", "play", "PAUSE", "prev", "stop" in any letter case), a time format, an
// update interval for the periodic status event, the length, position and mode, and a click
// event per button.
//
// Status updates run on the settable clock (platform::sys::clockService()), so tests pass
// seconds of playing with testsupport::FakeClock; position and end of file follow the same
// clock wherever no sound is produced.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform::media {

// Mode numbers callers compare with.
enum Mode : int {
  ModeNotOpen = 524,
  ModeStopped = 525,
  ModePlaying = 526,
  ModeRecording = 527,
  ModeSeeking = 528,
  ModePaused = 529,
  ModeReady = 530,
};

enum class Button { Play, Pause, Prev, Stop };

// What went wrong with the last command (0 = nothing).
enum PlayerError : int {
  PlayerOk = 0,
  PlayerNoFileName,       // OPEN with an empty file name
  PlayerFileNotFound,     // OPEN of a file that does not exist or cannot be read
  PlayerUnsupportedFile,  // OPEN of a file that is no audio this player can measure
  PlayerNotOpen,          // play, pause, prev or stop with no file open
  PlayerUnknownCommand,   // a command text this player does not know
  PlayerOutputFailed,     // the sound output failed; playing goes on silently
};

class Player : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~Player() override = default;

  virtual QString fileName() const = 0;
  virtual void setFileName(const QString& name) = 0;

  // Sends a command text; the outcome is in error() afterwards. Commands: OPEN, CLOSE,
  // PLAY (from the starting point when one was set, else from the current position),
  // PAUSE, STOP (holds the position), PREV (back to the start, stopped).
  virtual void command(const QString& text) = 0;

  // Only 0 (milliseconds) is supported; other values are kept but read as milliseconds.
  virtual int timeFormat() const = 0;
  virtual void setTimeFormat(int format) = 0;

  // Milliseconds between status updates; 0 stops them. Setting it restarts the period.
  virtual int updateInterval() const = 0;
  virtual void setUpdateInterval(int ms) = 0;

  // Starting point of the next PLAY in milliseconds (used once, then forgotten).
  virtual void setFrom(qint64 ms) = 0;

  virtual qint64 length() const = 0;    // of the open file, ms; 0 when none is open
  virtual qint64 position() const = 0;  // ms from the start
  virtual int mode() const = 0;         // a Mode value

  virtual int error() const = 0;             // a PlayerError of the last command
  virtual QString errorMessage() const = 0;  // readable cause, empty when error() is 0

  // False while the file plays without sound (no audio device, or output failed).
  virtual bool audible() const = 0;

  // A click on one of the player's buttons: the click event first (its handler may set
  // `cancel`), then the button's own command unless cancelled.
  virtual void press(Button b) = 0;

 signals:
  void playClick(bool& cancel);
  void pauseClick(bool& cancel);
  void prevClick(bool& cancel);
  void stopClick(bool& cancel);
  // Every update interval while it is above 0.
  void statusUpdate();
};

// Makes the player of a window: the real one (AudioPlayer), or what a test installed.
std::unique_ptr<Player> createPlayer();
// Tests install a factory (e.g. one that makes FakePlayers); an empty one restores the real player.
void setPlayerFactory(std::function<std::unique_ptr<Player>()> factory);

}  // namespace platform::media
