#pragma once
// Watches the rows for text that arrives faster than a person types: length changes noted
// within one two-second window that carry the same hundredth of a second.
#include <QString>

#include <array>
#include <cstdint>

namespace hearkey {

class TypingMonitor {
 public:
  static constexpr int kTimes = 41;

  void configure(bool on, double threshold) {
    on_ = on;
    threshold_ = threshold;
  }
  bool isOn() const { return on_; }

  void restart(double now);

  struct Step {
    int equalCount = 0;
    double sinceStart = 0;
    bool react = false;  // too many equal times: warn and erase the row
  };
  // One sampling step; `previousRowLength` is the row's length before its last change.
  Step sample(int previousRowLength, double now);

  int sampleCount() const { return sampleCount_; }
  double sampleTime(int i) const { return times_.at(i); }

 private:
  bool on_ = true;
  double threshold_ = 26;
  double windowStart_ = 0;
  int sampleCount_ = 0;
  int lastSampledLength_ = 0;
  std::array<double, kTimes> times_{};
};

}  // namespace hearkey
