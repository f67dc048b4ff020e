#pragma once
// What every player shares: the command texts, the mode, the status-update timer and a
// playing position kept on the settable clock. A subclass says how a file is measured
// (probe) and may add sound output through the output hooks; without sound the file
// "plays" silently with the right length and position.
#include <optional>

#include "platform/media/player.h"

namespace platform::sys {
class Clock;
}

namespace platform::media {

class PlayerBase : public Player {
  Q_OBJECT

 public:
  explicit PlayerBase(QObject* parent = nullptr);
  ~PlayerBase() override;

  QString fileName() const override { return fileName_; }
  void setFileName(const QString& name) override { fileName_ = name; }
  void command(const QString& text) override;
  int timeFormat() const override { return timeFormat_; }
  void setTimeFormat(int format) override { timeFormat_ = format; }
  int updateInterval() const override { return interval_; }
  void setUpdateInterval(int ms) override;
  void setFrom(qint64 ms) override { from_ = ms; }
  qint64 length() const override { return open_ ? length_ : 0; }
  qint64 position() const override;
  int mode() const override;
  int error() const override { return error_; }
  QString errorMessage() const override { return errorMessage_; }
  bool audible() const override { return false; }
  void press(Button b) override;

 protected:
  struct Probe {
    bool ok = false;
    qint64 lengthMs = 0;
    int error = PlayerOk;
    QString message;
  };
  // Measures `file` for OPEN: its length, or why it cannot be opened.
  virtual Probe probe(const QString& file) = 0;

  // Sound output; the defaults produce none. Called after the state has changed.
  virtual void outputOpen(const QString& /*file*/) {}
  virtual void outputPlay(qint64 /*fromMs*/) {}
  virtual void outputPause() {}
  virtual void outputStop() {}  // stopped at position()
  virtual void outputClose() {}
  // While sound plays, its own position; nullopt to use the clock.
  virtual std::optional<qint64> outputPosition() const { return std::nullopt; }
  // True while an output drives playing, so the end of file waits for outputEnded().
  virtual bool outputActive() const { return false; }

  // The output reached the end of the file.
  void outputEnded();
  // The output failed: playing goes on silently from where the clock says it is.
  void outputFailed(const QString& message);

 private:
  enum class State { Stopped, Playing, Paused };
  qint64 clockPosition() const;
  bool playedToEnd() const;
  void settle();
  void setError(int code, const QString& message);
  bool requireOpen();
  void doOpen();
  void doClose();
  void doPlay();
  void doPause();
  void doStop();
  void doPrev();
  void stopTimer();

  QString fileName_;
  int timeFormat_ = 0;
  int interval_ = 0;
  int timerId_ = 0;
  platform::sys::Clock* timerClock_ = nullptr;
  std::optional<qint64> from_;

  bool open_ = false;
  qint64 length_ = 0;
  State state_ = State::Stopped;
  qint64 posMark_ = 0;   // position when the state last changed
  qint64 monoMark_ = 0;  // clock at that moment
  bool ended_ = false;

  int error_ = PlayerOk;
  QString errorMessage_;
};

}  // namespace platform::media
