#pragma once
// The printing notice of the scorer and the totals program: it stands while a report is
// printed and gives the window that started the printout back at its sixth tick.
//
//   auto& notice = formInstance<處理列印中>();
//   notice.giveBackTo(this);
//   notice.show(ShowMode::Modeless);  // then print; the ticks run once the printout returns
#include <QPointer>

#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 處理列印中 : public platform::ui::Form {
 public:
  處理列印中();
  // The window enabled and shown again at the end; none named, the notice only goes.
  void giveBackTo(platform::ui::Form* window) { giveBack_ = window; }
  // Fonts and UI texts of form code 21 (caption 12100, message 12101), the same in both
  // programs.
  void applyTexts();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Timer UI_CONTROL(Timer1);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Timer1_Timer();

 private:
  std::int16_t TickCount = 0;
  QPointer<platform::ui::Form> giveBack_;
};
