#pragma once
// The end-test dialog: end the test now, or go on with it.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 是否暫離 : public platform::ui::Form {
 public:
  是否暫離();

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label2);

  void Command1_Click();
  void Command2_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
};
