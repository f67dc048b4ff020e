#pragma once
// The full-screen background behind the English test's windows, and the small progress
// window shown while a run is scored or a link is tested.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class frmBk : public platform::ui::Form {
 public:
  frmBk();
  platform::ui::Image UI_CONTROL(Image1);  // top centre
  platform::ui::Image UI_CONTROL(Image2);  // band along the bottom left
  platform::ui::Image UI_CONTROL(Image3);  // bottom right

 protected:
  void Form_Load() override;
};

class frmProcess : public platform::ui::Form {
 public:
  frmProcess();
  platform::ui::ProgressBar UI_CONTROL(ProgressBar1);

 protected:
  void Form_Load() override;
};

}  // namespace keytest
