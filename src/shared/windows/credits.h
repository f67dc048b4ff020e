#pragma once
// The credits window, opened from the entry window with Ctrl+F12. F11 on its button shows
// or hides a further line.
#include "platform/ui/controls.h"

class 我是誰 : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::CommandButton UI_CONTROL(Command1);

  我是誰();

  void Command1_Click();
  void Command1_KeyUp(int& keyCode, int shift);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
};
