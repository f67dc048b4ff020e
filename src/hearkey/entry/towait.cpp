/*
 * Counts Sw seconds down on Timer1, one second per tick, moving the progress bar one step each
 * time. On the tick after Sw reaches zero it fills the bar, hides, stops the timer and starts the
 * test, through the starter set for tests or else the default path. On every eighth tick it also
 * looks for the next audio part by number, and a found part drops the tick to 160 ms and beeps.
 * Form_Load resets the part count and tick count, and Form_Activate sizes the bar to Sw.
 */
#include "hearkey/entry/towait.h"

#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "shared/settings/moduleoptions.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {

// A function-local static holds the test starter; while it is empty, startTest takes the default
// path below.
std::function<void()>& starter() {
  static std::function<void()> s;
  return s;
}

void startTest() {
  if (starter()) {
    starter()();
    return;
  }
  auto& test = formInstance<正式測驗>();
  test.setEnabled(true);
  test.show(ShowMode::Modeless, &formInstance<背景>());
}

const A::FormTextsRow countdownTexts{A::CodeCountdown, [] {
  auto& f = formInstance<FrmToWait>();
  A::LocaleFonts(f, {});
  f.setCaption(A::UiText(10900));
}};

}  // namespace

void FrmToWait::setTestStarter(std::function<void()> s) { starter() = std::move(s); }

FrmToWait::FrmToWait() {
  setCaption(QStringLiteral("Form2"));
  setBorderStyle(BorderStyle::FixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5910, 885);
  Label1.move(0, 120, 6000, 495);
  Label1.setAlignment(Alignment::Center);
  Label1.font().setName(QStringLiteral("新細明體"));
  Label1.font().setSize(12);
  Label1.setCaption(QStringLiteral("處理中，請稍候．．．"));
  Label2.move(5300, 0, 615, 180);
  Label2.setAlignment(Alignment::RightJustify);
  ProgressBar1.move(530, 550, 5000, 255);
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
  Timer1.Tick.connect(this, &FrmToWait::Timer1_Timer);
}

void FrmToWait::Form_Load() {
  // The caption of the form texts gives way to the program title at once.
  A::ApplyFormTexts(A::CodeCountdown);
  setCaption(Module3::GetAppTitle());
  Label2.setCaption(QString::number(Sw));
  PartNo = 0;
  CheckTicks = 0;
}

void FrmToWait::Form_Activate() {
  if (Sw == 0) return;
  ProgressBar1.setValue(0);
  // One step per second: with Sw 30 the bar fills over 30 ticks.
  ProgressBar1.setMax(Sw);
  // Resets the pace, undoing a 160 ms interval left by an earlier fast countdown.
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
}

void FrmToWait::Timer1_Timer() {
  if (Sw > 0) {
    --Sw;
    ProgressBar1.setValue(std::min(ProgressBar1.value() + 1, ProgressBar1.max()));
  } else {
    // Reached one tick after Sw hits zero: Sw 3 starts the test on the fourth tick.
    ProgressBar1.setValue(ProgressBar1.max());
    hide();
    Sw = 0;
    Timer1.setEnabled(false);
    startTest();
  }
  if (CheckTicks < 7) {
    ++CheckTicks;
  } else {
    ++PartNo;
    // PartNo rises before the lookup, so the first check asks for part 1.
    if (platform::fs::exists(platform::fs::localPath(Module2::GetAudioFileName(PartNo)))) {
      // A part has come: the download keeps up, so the rest of the wait runs fast.
      Timer1.setInterval(160);
      platform::sys::beep();
    } else if (PartNo > 1) {
      PartNo = 0;
    }
    CheckTicks = 0;
  }
}
