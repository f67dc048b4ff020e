/*
 * Declares the dialog's controls and the handlers that react to them: four groups of option
 * buttons, three numeric entries that each pair a text box with an up-down in one frame, one plain
 * text box, and seven command buttons. Each option handler takes the index of the clicked button
 * within its group, so one method serves a whole group.
 */
#pragma once
// The advanced settings dialog: the proctor shapes the test window before a test. Every
// control writes its option the moment it changes; nothing is written to a settings file.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 進階修定 : public platform::ui::Form {
 public:
  進階修定();

  platform::ui::Frame UI_CONTROL(Frame1);
  // Option1 is built from an explicit list of six indices, 1 to 6, while the other groups are
  // given a single number; Option1_Click receives one of these indices.
  platform::ui::ControlArray<platform::ui::OptionButton> Option1{Frame1, "Option1", {1, 2, 3, 4, 5, 6}};
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::ControlArray<platform::ui::OptionButton> Option2{Frame2, "Option2", 2};
  platform::ui::Frame UI_CONTROL(Frame3);
  platform::ui::ControlArray<platform::ui::OptionButton> Option3{Frame3, "Option3", 3};
  platform::ui::Frame UI_CONTROL(Frame4);
  platform::ui::ControlArray<platform::ui::OptionButton> Option4{Frame4, "Option4", 2};
  platform::ui::Frame UI_CONTROL(Frame5);
  platform::ui::TextBox UI_CONTROL_IN(Frame5, Text1);
  // UpDown1 sits in Frame5 beside Text1, as UpDown2 does with Text3 and UpDown3 with Text4; each
  // up-down has its own change handler below.
  platform::ui::UpDown UI_CONTROL_IN(Frame5, UpDown1);
  platform::ui::Frame UI_CONTROL(Frame6);
  platform::ui::TextBox UI_CONTROL_IN(Frame6, Text2);
  platform::ui::Frame UI_CONTROL(Frame7);
  platform::ui::TextBox UI_CONTROL_IN(Frame7, Text3);
  platform::ui::UpDown UI_CONTROL_IN(Frame7, UpDown2);
  platform::ui::Frame UI_CONTROL(Frame8);
  platform::ui::TextBox UI_CONTROL_IN(Frame8, Text4);
  platform::ui::UpDown UI_CONTROL_IN(Frame8, UpDown3);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::CommandButton UI_CONTROL(Command6);
  platform::ui::CommandButton UI_CONTROL(Command7);

  void Option1_Click(int index);
  void Option2_Click(int index);
  void Option3_Click(int index);
  void Option4_Click(int index);
  void UpDown1_Change();
  void UpDown2_Change();
  void UpDown3_Change();
  // Text2 has no up-down beside it, so its only declared handler runs when it loses focus.
  void Text2_LostFocus();
  void Command1_Click();
  // Colour choice for colour number `colour` of the test window.
  void chooseColour(int colour);
  void applyTexts();

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
};
