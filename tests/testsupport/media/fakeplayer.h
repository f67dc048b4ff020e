#pragma once
// A player for tests: files "exist" with the lengths the test gives them, play silently on
// the settable clock (advance a testsupport::FakeClock to let them play), and every
// command text sent is recorded.
#include <QHash>
#include <QPointer>
#include <QStringList>

#include "platform/media/playerbase.h"

namespace testsupport {

class FakePlayer : public platform::media::PlayerBase {
  Q_OBJECT

 public:
  explicit FakePlayer(QObject* parent = nullptr) : PlayerBase(parent) {}

  // A file OPEN accepts, `ms` long. Names are compared as given.
  void setLength(const QString& file, qint64 ms) { lengths_.insert(file, ms); }
  // A file that is there but is no audio the player can open.
  void setUnplayable(const QString& file) { lengths_.insert(file, kUnplayable); }
  // Length of any file without its own; negative (the default) makes such files missing.
  void setDefaultLength(qint64 ms) { defaultLength_ = ms; }

  void command(const QString& text) override {
    commands_ << text;
    PlayerBase::command(text);
  }
  // The command texts in the order sent, as written.
  const QStringList& commands() const { return commands_; }
  void clearCommands() { commands_.clear(); }

 protected:
  Probe probe(const QString& file) override;

 private:
  static constexpr qint64 kUnplayable = -2;
  QHash<QString, qint64> lengths_;
  qint64 defaultLength_ = -1;
  QStringList commands_;
};

// Makes createPlayer() hand out FakePlayers for its lifetime; `made` lists them in order
// (a player that has been deleted reads as null).
class FakePlayerFactory {
 public:
  FakePlayerFactory();
  ~FakePlayerFactory();
  FakePlayer* last() const { return made.isEmpty() ? nullptr : made.last().data(); }
  QList<QPointer<FakePlayer>> made;
  // Applied to each new player (e.g. scripted lengths).
  std::function<void(FakePlayer&)> setup;
};

}  // namespace testsupport
