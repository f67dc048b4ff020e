#include "hearkey/testwindow/typingmonitor.h"

#include <cmath>

namespace hearkey {

void TypingMonitor::restart(double now) {
  windowStart_ = now;
  sampleCount_ = 0;
  times_.fill(0);
}

TypingMonitor::Step TypingMonitor::sample(int previousRowLength, double now) {
  Step s;
  s.sinceStart = now - windowStart_;
  if (s.sinceStart > 2.0) {
    restart(now);
    return s;
  }
  if (sampleCount_ > 35) {
    // The ended cycle's times stay and are compared again; new samples overwrite them.
    sampleCount_ = 0;
  } else if (lastSampledLength_ != previousRowLength) {
    // Hundredths, rounded half away from zero as the "0.00" format does.
    times_[sampleCount_] = std::round(s.sinceStart * 100.0) / 100.0;
    ++sampleCount_;
    lastSampledLength_ = previousRowLength;
  }
  for (int i = 0; i <= sampleCount_; ++i) {
    if (times_[i] == times_[i + 1]) ++s.equalCount;
  }
  s.react = s.equalCount > threshold_;
  return s;
}

}  // namespace hearkey
