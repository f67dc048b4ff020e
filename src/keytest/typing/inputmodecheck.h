#pragma once
// The check before the first run that the keyboard types plain letters: the examinee types
// the sample's first letter into a practice box while the active input method, read once a
// second, is no input method.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/richtextbox.h"

namespace keytest {

class FrmTest : public platform::ui::Form {
 public:
  FrmTest();
  // True once the examinee passed the check, false after cancel.
  bool chkSure = false;

  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::RichTextBox UI_CONTROL(ABCDEFGHIJ);
  platform::ui::CommandButton UI_CONTROL(cmdOk);
  platform::ui::CommandButton UI_CONTROL(cmdCancel);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::ComboBox UI_CONTROL(Combo1);
  platform::ui::Timer UI_CONTROL(Timer1);

  // Lists the input methods and selects the active one.
  void CheckIME();
  void cmdOk_Click();
  void cmdCancel_Click();
  void Timer1_Timer();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
};

}  // namespace keytest
