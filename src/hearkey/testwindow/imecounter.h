#pragma once
// Which input method the examinee types with: once a second the active one is counted
// into up to five slots; the one counted most often goes into the hand-off record.
#include <QString>

namespace hearkey {

class ImeCounter {
 public:
  static constexpr int kSlots = 5;

  // One check found `selected` active. The most-used pair follows the counts one check
  // behind, and a sixth different name is not counted.
  void count(const QString& selected);

  QString name(int slot) const { return names_[slot]; }
  int countOf(int slot) const { return counts_[slot]; }
  QString mostUsed() const { return mostUsed_; }
  int mostUsedCount() const { return mostUsedCount_; }
  void reset() { *this = ImeCounter(); }

 private:
  QString names_[kSlots];
  int counts_[kSlots] = {};
  QString mostUsed_;
  int mostUsedCount_ = 0;
};

// The one counter of the program, shown by the input-method chooser and read by the
// hand-off record's writer.
ImeCounter& imeCounter();

}  // namespace hearkey
