#pragma once
// What the scoring reads of the program's numbered-key store. The engine owns this small
// interface so that it can be built and tested before, and apart from, the store itself.
#include <QHash>
#include <QString>

namespace KeyScoring {

class ScoringSettings {
 public:
  virtual ~ScoringSettings() = default;
  // The options the scoring reads, by their keys in the program's store.
  enum Option : int {
    ErrorRateRule = 801,   // 1: the score is 0 when the error rate reaches ErrorRateLimit
    ErrorRateLimit = 881,  // error rate in percent
  };
  // The option's value; 0 when it is not set.
  virtual int option(Option key) const = 0;
  // The stored UI text of a key; empty when none is stored, so the caller's default shows.
  virtual QString storedText(int key) const = 0;

  // The stored text, or `fallback` when the stored one is empty.
  QString text(int key, const QString& fallback) const;
};

// Settings held in a table: for tests, the developer's driver and a program that has not
// got its store yet. Option values are read as whole numbers.
class MapScoringSettings : public ScoringSettings {
 public:
  void set(int key, const QString& value) { values_.insert(key, value); }
  int option(Option key) const override;
  QString storedText(int key) const override { return values_.value(key); }

 private:
  QHash<int, QString> values_;
};

}  // namespace KeyScoring
