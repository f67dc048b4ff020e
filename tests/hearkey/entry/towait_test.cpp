// The countdown before a listening test, on the fake clock.
#include "entryfixture.h"
#include "hearkey/entry/towait.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/testwindow.h"
#include "shared/windows/backdrop.h"

using namespace entry_test;
using platform::ui::formInstance;
using platform::ui::ShowMode;

namespace {

class ToWaitTest : public EntryFixture {
 protected:
  int started = 0;
  qint64 startedAt = -1;
  qint64 shownAt = 0;

  void SetUp() override {
    // Module2 is reset and the audio mode set after the settings load, so the loaded question file
    // sees both.
    setUpProgram(QStringLiteral("701,x=1\r\n"));
    Module2::Reset();
    Module3::OptAudioMode(1);
    // Uses the shipped T002.txt when present, otherwise two short fallback lines, so the question
    // file always loads.
    dir.write(QStringLiteral("Data/T002.txt"), [] {
      QFile f(QStringLiteral(HK_DIST_DIR "/Data/T002.txt"));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("\xa1\x40\xa1\x40" "A\r\n\xa1\x40\xa1\x40" "B\r\n");
    }());
    ASSERT_TRUE(Module2::LoadQuestionFile(dir.file(QStringLiteral("Data/T002.txt"))));
    // Replaces the real test start, counting starts and noting the fake time of each.
    FrmToWait::setTestStarter([this] {
      ++started;
      startedAt = clock.monotonicMs();
    });
  }
  void TearDown() override {
    FrmToWait::setTestStarter(nullptr);
    Module2::Reset();
    EntryFixture::TearDown();
  }
  // Sw holds the countdown in seconds; being narrowed to 8 bits, 300 would become 44.
  FrmToWait& showWith(int seconds) {
    auto& w = formInstance<FrmToWait>();
    w.Sw = static_cast<std::uint8_t>(seconds);
    shownAt = clock.monotonicMs();
    w.show(ShowMode::Modeless);
    return w;
  }
  // An empty file at part n's audio path is enough for the countdown to treat that part as
  // arrived.
  void addPart(int n) {
    const QString path = platform::fs::localPath(Module2::GetAudioFileName(n));
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
};

TEST_F(ToWaitTest, WithoutAudioTheTestStartsAfterTheWholeCountdown) {
  auto& w = showWith(60);
  EXPECT_EQ(w.caption(), Module3::GetAppTitle());
  EXPECT_EQ(w.ProgressBar1.max(), 60);
  // At 60 s Sw has reached 0, but the start waits for one more tick.
  clock.advance(60000);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(w.Sw, 0);
  EXPECT_TRUE(w.visible());
  clock.advance(1000);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(w.visible());
  EXPECT_EQ(w.ProgressBar1.value(), 60);
  EXPECT_EQ(beeps, 0);
  clock.advance(5000);
  EXPECT_EQ(started, 1);  // the timer stopped
}

TEST_F(ToWaitTest, AnArrivedPartShortensTheRestOfTheCountdown) {
  addPart(1);
  auto& w = showWith(60);
  // Part 1 is found at second 8, so the remaining 60 − 8 = 52 seconds run at 160 ms a tick.
  clock.advance(8000);  // the eighth tick finds part 1
  EXPECT_EQ(beeps, 1);
  EXPECT_EQ(w.Timer1.interval(), 160);
  EXPECT_EQ(w.Sw, 52);
  clock.advance(52 * 160 + 160);  // 52 countdown ticks and the closing one
  EXPECT_EQ(started, 1);
  // 8000 ms of full ticks, then 52 countdown ticks plus the closing one at 160 ms each: 8000 +
  // 8480 = 16480 ms.
  EXPECT_EQ(startedAt - shownAt, 8000 + 53 * 160);
  // Part 2 is missing: the checks went back and forth between parts 1 and 2.
  EXPECT_GE(beeps, 3);
}

TEST_F(ToWaitTest, ChecksLookForPartsOneAndTwoInTurn) {
  auto& w = showWith(60);
  std::vector<int> looked;
  for (int tick = 1; tick <= 32; ++tick) {
    clock.advance(1000);
    // Every eighth one-second tick runs a check, so the part number is sampled right after each
    // one.
    if (tick % 8 == 0) looked.push_back(w.partNo());
  }
  EXPECT_EQ(looked, (std::vector<int>{1, 0, 1, 0}));  // 2 is looked for, then counting starts over
}

TEST_F(ToWaitTest, ZeroSecondsStartsTheTestAtTheFirstTick) {
  showWith(0);
  clock.advance(1000);
  EXPECT_EQ(started, 1);
}

TEST_F(ToWaitTest, CountdownEndShowsTheTestWindowOwnedByTheBackground) {
  // With no starter the countdown's end opens the real test window.
  FrmToWait::setTestStarter(nullptr);
  Module3::OptAudioMode(0);  // a typing test: the test window plays nothing when it opens
  auto& w = showWith(1);
  clock.advance(2000);
  EXPECT_FALSE(w.visible());
  auto& test = formInstance<正式測驗>();
  EXPECT_TRUE(test.visible());
  EXPECT_TRUE(test.isEnabled());
  EXPECT_EQ(test.owner(), &formInstance<背景>());
  EXPECT_FALSE(formInstance<背景>().visible());  // the owner itself is never shown
}

}  // namespace
