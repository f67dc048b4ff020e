#pragma once
// FrmToWait: the countdown between the entry window and a listening test whose audio parts
// are still arriving. It counts Sw seconds down, looks every eighth tick for the next audio
// part and, once one is there, runs the rest of the countdown fast; at zero it hides and
// starts the test window.
#include <cstdint>
#include <functional>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmToWait : public platform::ui::Form {
 public:
  FrmToWait();

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::ProgressBar UI_CONTROL(ProgressBar1);
  platform::ui::Timer UI_CONTROL(Timer1);

  // Seconds still to count; the caller sets it before the show.
  std::uint8_t Sw = 0;

  void Timer1_Timer();

  int partNo() const { return PartNo; }

  // What "start the test" does: enable the test window and show it modeless, owned by the
  // background window. Tests replace it; nullptr restores it.
  static void setTestStarter(std::function<void()> starter);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  std::uint8_t CheckTicks = 0;
  std::uint8_t PartNo = 0;
};
