/*
 * Shows the printing notice and closes it by timer. Each activation restarts a one-second count.
 * Form_Load replaces the UI caption with the app title.
 */
#include "shared/windows/printingnotice.h"

#include "shared/settings/moduleoptions.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

處理列印中::處理列印中() {
  setBorderStyle(BorderStyle::FixedToolWindow);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5910, 450);
  Label1.move(0, 120, 5895, 240);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("成績列印中，請稍候．．．"));
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  Timer1.Tick.connect(this, &處理列印中::Timer1_Timer);
}

void 處理列印中::applyTexts() {
  A::LocaleFonts(*this, {&Label1});
  setCaption(A::UiText(12100));
  Label1.setCaption(A::UiText(12101));
}

void 處理列印中::Form_Load() {
  applyTexts();
  setCaption(Module3::GetAppTitle());
}

void 處理列印中::Form_Activate() {
  Timer1.setEnabled(true);
  TickCount = 0;
}

void 處理列印中::Timer1_Timer() {
  // Ticks one to five only raise the count to 5; the sixth tick ends the notice.
  if (Timer1.enabled() && TickCount < 5) {
    ++TickCount;
    return;
  }
  Timer1.setEnabled(false);
  hide();
  unload();
  // QPointer is null when the window was destroyed after giveBackTo, so nothing is shown then.
  if (Form* window = giveBack_.data()) {
    window->setEnabled(true);
    window->show();
  }
}
