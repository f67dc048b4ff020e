#pragma once
// The full-screen backdrop behind the entry window and the scorer's windows, and the
// never-shown window that owns the test window.
#include "platform/ui/controls.h"

// Covers the desktop with a solid colour and up to three pictures named by keys 772 to 774
// (file names inside the program folder): one centred at the top, one along the bottom
// edge from the left, one in the bottom right corner.
class 全螢幕黑景 : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Image UI_CONTROL(Image2);
  platform::ui::Image UI_CONTROL(Image3);

  全螢幕黑景();

 protected:
  void Form_Load() override;
};

// Owner of the test window, so the test window stays in front of it; never shown itself.
class 背景 : public platform::ui::Form {
 public:
  背景();
};
