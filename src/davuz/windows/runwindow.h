#pragma once
// The run window `Form3`: carries one scoring run from the start-up window to the report
// card.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// The run window: reads the record when it loads, scores it on its activation, and after
// about three seconds hands over to the report card `SeeDavuz2` (or back to the start-up window).
class Form3 : public platform::ui::Form {
 public:
  Form3();

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::ProgressBar UI_CONTROL(ProgressBar1);
  platform::ui::Timer UI_CONTROL(Timer1);

  bool armed() const { return DavuzArmed != 0; }
  int tickCount() const { return RunTickCount; }
  bool scored() const { return scored_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Timer1_Timer();

 private:
  void backToStartWindow();
  std::uint8_t DavuzArmed = 0;
  int RunTickCount = 0;
  // One run per load: a window that is activated again (a message box closing, another
  // window giving the focus back) must not score and append the record twice.
  bool scored_ = false;
};
