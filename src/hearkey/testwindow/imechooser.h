#pragma once
// The input-method chooser: lists the desktop's input methods, counts once a second which
// one is active, and asks the examinee to choose one when only a plain keyboard is active.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class frmIME : public platform::ui::Form {
 public:
  frmIME();

  platform::ui::ListBox UI_CONTROL(Combo1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::ControlArray<platform::ui::TextBox> Te{this, "Te", 5};
  platform::ui::ControlArray<platform::ui::TextBox> Te_a{this, "Te_a", 5};
  platform::ui::TextBox UI_CONTROL(TeQ);
  platform::ui::TextBox UI_CONTROL(Te_aQ);
  platform::ui::Timer UI_CONTROL(Timer1);

  bool chkSure = false;

  void CheckIME();
  void Combo1_Click();
  void Timer1_Timer() { CheckIME(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void selectName(const QString& name);
};
