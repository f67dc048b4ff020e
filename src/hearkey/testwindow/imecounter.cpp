/*
 * Tallies active input-method names into five slots, filled in order of first sight, and keeps the
 * most-counted name.
 */
#include "hearkey/testwindow/imecounter.h"

namespace hearkey {

void ImeCounter::count(const QString& selected) {
  // Names of two characters or fewer are never counted.
  if (selected.size() <= 2) return;
  for (int j = 0; j < kSlots; ++j) {
    if (counts_[j] > mostUsedCount_) {
      mostUsedCount_ = counts_[j];
      mostUsed_ = names_[j];
    }
    if (names_[j] == selected) {
      ++counts_[j];
      return;
    }
    // A slot whose name is shorter than two characters is free.
    if (names_[j].size() < 2) {
      names_[j] = selected;
      counts_[j] = 1;
      return;
    }
  }
}

ImeCounter& imeCounter() {
  static ImeCounter c;
  return c;
}

}  // namespace hearkey
