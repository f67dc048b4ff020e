#pragma once
// The launcher's start-up window (it reads the settings and greets the examinee for a second)
// and the full-screen background that stays behind the registration window.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace regdesk {

class frmSplash : public platform::ui::Form {
 public:
  frmSplash();

  platform::ui::Image UI_CONTROL(imgLogo);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Timer UI_CONTROL(Timer1);

  void Timer1_Timer();

 protected:
  void Form_Load() override;
  void Form_KeyPress(int& keyAscii) override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void OpenInputForm();
};

class FrmAll : public platform::ui::Form {
 public:
  FrmAll();

  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Image UI_CONTROL(Image2);
  platform::ui::Image UI_CONTROL(Image3);

 protected:
  void Form_Load() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  bool builtInDrawn_ = false;
};

}  // namespace regdesk
