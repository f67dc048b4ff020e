#pragma once
// The closing window: thanks the examinee when the program is left; its button ends the
// program at once.
#include "platform/ui/controls.h"

class FrmEnd : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(Command1);

  FrmEnd();

  void Command1_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
};
