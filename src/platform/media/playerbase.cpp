#include "platform/media/playerbase.h"

#include "platform/sys/clock.h"

namespace platform::media {
namespace {
// A sound output that never reports its end must not keep the player "playing" for ever:
// this long after the clock says the file is over, it counts as over anyway.
constexpr qint64 kOutputEndGraceMs = 3000;

qint64 monoNow() { return platform::sys::clockService().monotonicMs(); }
}  // namespace

PlayerBase::PlayerBase(QObject* parent) : Player(parent) {}

PlayerBase::~PlayerBase() { stopTimer(); }

void PlayerBase::setUpdateInterval(int ms) {
  stopTimer();
  interval_ = ms > 0 ? ms : 0;
  if (interval_ > 0) {
    timerClock_ = &platform::sys::clockService();
    timerId_ = timerClock_->addTimer(interval_, [this] { emit statusUpdate(); });
  }
}

void PlayerBase::stopTimer() {
  // Only the clock that made the timer can remove it; a test that swapped clocks since
  // has already dropped its timers.
  if (timerId_ && timerClock_ == &platform::sys::clockService()) timerClock_->removeTimer(timerId_);
  timerId_ = 0;
  timerClock_ = nullptr;
}

qint64 PlayerBase::clockPosition() const {
  if (state_ != State::Playing) return posMark_;
  return posMark_ + (monoNow() - monoMark_);
}

bool PlayerBase::playedToEnd() const {
  if (state_ != State::Playing) return false;
  if (ended_) return true;
  return clockPosition() >= length_ + (outputActive() ? kOutputEndGraceMs : 0);
}

qint64 PlayerBase::position() const {
  if (!open_) return 0;
  if (playedToEnd()) return length_;
  if (state_ == State::Playing) {
    if (auto p = outputPosition()) return std::min(*p, length_);
  }
  return std::min(clockPosition(), length_);
}

int PlayerBase::mode() const {
  if (!open_) return ModeNotOpen;
  switch (state_) {
    case State::Playing:
      return playedToEnd() ? ModeStopped : ModePlaying;
    case State::Paused:
      return ModePaused;
    case State::Stopped:
      break;
  }
  return ModeStopped;
}

// Turns a file that has played to its end into a stopped one at its end.
void PlayerBase::settle() {
  if (playedToEnd()) {
    state_ = State::Stopped;
    posMark_ = length_;
    ended_ = false;
  }
}

void PlayerBase::outputEnded() {
  if (state_ == State::Playing) ended_ = true;
}

void PlayerBase::outputFailed(const QString& message) {
  setError(PlayerOutputFailed, message);
  // From now on the clock alone drives this file; re-anchor it where the sound stopped.
  if (state_ == State::Playing) {
    posMark_ = position();
    monoMark_ = monoNow();
  }
}

void PlayerBase::setError(int code, const QString& message) {
  error_ = code;
  errorMessage_ = message;
}

bool PlayerBase::requireOpen() {
  if (open_) return true;
  setError(PlayerNotOpen, QStringLiteral("No file is open."));
  return false;
}

void PlayerBase::command(const QString& text) {
  setError(PlayerOk, QString());
  const QString c = text.trimmed().toUpper();
  if (c == QLatin1String("OPEN")) {
    doOpen();
  } else if (c == QLatin1String("CLOSE")) {
    doClose();
  } else if (c == QLatin1String("PLAY")) {
    doPlay();
  } else if (c == QLatin1String("PAUSE")) {
    doPause();
  } else if (c == QLatin1String("STOP")) {
    doStop();
  } else if (c == QLatin1String("PREV")) {
    doPrev();
  } else {
    setError(PlayerUnknownCommand, QStringLiteral("Unknown player command \"%1\".").arg(text));
  }
}

void PlayerBase::doOpen() {
  // A second OPEN replaces the open file rather than failing, so no caller is left with
  // the previous paragraph when it forgot its CLOSE.
  if (open_) doClose();
  if (fileName_.isEmpty()) {
    setError(PlayerNoFileName, QStringLiteral("No file name is set."));
    return;
  }
  Probe p = probe(fileName_);
  if (!p.ok) {
    setError(p.error ? p.error : PlayerUnsupportedFile, p.message);
    return;
  }
  open_ = true;
  length_ = std::max<qint64>(0, p.lengthMs);
  state_ = State::Stopped;
  posMark_ = 0;
  ended_ = false;
  from_.reset();
  outputOpen(fileName_);
}

void PlayerBase::doClose() {
  if (open_) outputClose();
  open_ = false;
  length_ = 0;
  state_ = State::Stopped;
  posMark_ = 0;
  ended_ = false;
  from_.reset();
}

void PlayerBase::doPlay() {
  if (!requireOpen()) return;
  settle();
  if (state_ == State::Playing && !from_) return;
  qint64 start = from_ ? std::clamp<qint64>(*from_, 0, length_) : position();
  from_.reset();
  if (start >= length_) {  // at the end there is nothing left to play
    state_ = State::Stopped;
    posMark_ = length_;
    return;
  }
  state_ = State::Playing;
  posMark_ = start;
  monoMark_ = monoNow();
  ended_ = false;
  outputPlay(start);
}

// PAUSE toggles: on a paused file it resumes, so one button pauses and resumes.
void PlayerBase::doPause() {
  if (!requireOpen()) return;
  settle();
  if (state_ == State::Playing) {
    posMark_ = position();
    state_ = State::Paused;
    outputPause();
  } else if (state_ == State::Paused) {
    state_ = State::Playing;
    monoMark_ = monoNow();
    outputPlay(posMark_);
  }
}

void PlayerBase::doStop() {
  if (!requireOpen()) return;
  settle();
  if (state_ == State::Stopped) return;
  posMark_ = position();
  state_ = State::Stopped;
  outputStop();
}

void PlayerBase::doPrev() {
  if (!requireOpen()) return;
  state_ = State::Stopped;
  posMark_ = 0;
  ended_ = false;
  outputStop();
}

void PlayerBase::press(Button b) {
  bool cancel = false;
  const char* cmd = "";
  switch (b) {
    case Button::Play:
      emit playClick(cancel);
      cmd = "play";
      break;
    case Button::Pause:
      emit pauseClick(cancel);
      cmd = "pause";
      break;
    case Button::Prev:
      emit prevClick(cancel);
      cmd = "prev";
      break;
    case Button::Stop:
      emit stopClick(cancel);
      cmd = "stop";
      break;
  }
  if (!cancel) command(QString::fromLatin1(cmd));
}

}  // namespace platform::media
