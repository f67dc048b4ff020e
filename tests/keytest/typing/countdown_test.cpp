// The run's clock: remaining-time text, the last ten seconds' warnings and the end.
#include <gtest/gtest.h>

#include "keytest/typing/countdown.h"
#include "keytest/typing/typingscreen.h"

namespace {

// Ticks once per second and stops at the first tick that reports timeUp. The bound of 600 is ten
// minutes of seconds, so endedAt stays 0 if the run never ends.
TEST(Countdown, TenMinuteRunCountsDownWarnsInItsLastSecondsAndEndsAtTheSixHundredthTick) {
  keytest::Countdown c;
  c.start(10);
  EXPECT_EQ(QStringLiteral("10:00"), c.startText());
  QStringList shown;
  QList<int> warned, captionOn;
  int endedAt = 0;
  for (int tick = 1; tick <= 600 && !endedAt; ++tick) {
    const auto t = c.tick();
    shown << t.remaining;
    if (t.warning) warned << tick;
    if (t.captionOn) captionOn << tick;
    if (t.timeUp) endedAt = tick;
  }
  EXPECT_EQ(QStringLiteral("09:59"), shown.at(0));
  EXPECT_EQ(QStringLiteral("09:00"), shown.at(59));
  EXPECT_EQ(QStringLiteral("08:59"), shown.at(60));
  // Element 589 is the 590th tick: 600 - 590 leaves 10 seconds, the same tick at which the
  // warnings begin.
  EXPECT_EQ(QStringLiteral("00:10"), shown.at(589));
  EXPECT_EQ(QStringLiteral("00:00"), shown.last());
  EXPECT_EQ(600, endedAt);
  // Seconds 50 to 59 of the tenth minute: ten beeps, the caption on the even seconds.
  EXPECT_EQ(QList<int>({590, 591, 592, 593, 594, 595, 596, 597, 598, 599}), warned);
  EXPECT_EQ(QList<int>({590, 592, 594, 596, 598}), captionOn);
}

TEST(Countdown, OneMinuteRunWarnsFromItsFiftiethSecond) {
  keytest::Countdown c;
  c.start(1);
  int warnings = 0, endedAt = 0;
  for (int tick = 1; tick <= 60 && !endedAt; ++tick) {
    const auto t = c.tick();
    if (t.warning) {
      ++warnings;
      // Every warning must come at tick 50 or later. With ten warnings in a 60-tick run, that pins
      // them to ticks 50 to 59.
      EXPECT_GE(tick, 50);
    }
    if (t.timeUp) endedAt = tick;
  }
  EXPECT_EQ(10, warnings);
  EXPECT_EQ(60, endedAt);
}

TEST(Countdown, MinutesSecondsText) {
  const struct {
    int value;
    const char* text;
  } cases[] = {{1000, "10:00"}, {959, "09:59"}, {0, "00:00"}, {6000, "60:00"}, {5, "00:05"}};
  // Streaming the value tags any failure with the case that caused it.
  for (const auto& c : cases) EXPECT_EQ(QString::fromLatin1(c.text), keytest::minutesSeconds(c.value)) << c.value;
}

// Launcher mode needs exactly one argument equal to the word, matched case-sensitively. A changed
// case, a trailing blank, a second argument or no argument at all each rejects it.
TEST(LaunchWord, OnlyTheExactWordAloneMeansLauncherMode) {
  EXPECT_TRUE(keytest::isLaunchWord({QStringLiteral("xogUnhqa")}));
  EXPECT_FALSE(keytest::isLaunchWord({QStringLiteral("XOGUNHQA")}));
  EXPECT_FALSE(keytest::isLaunchWord({QStringLiteral("xogUnhqa ")}));
  EXPECT_FALSE(keytest::isLaunchWord({QStringLiteral("xogUnhqa"), QStringLiteral("x")}));
  EXPECT_FALSE(keytest::isLaunchWord({}));
}

}  // namespace
