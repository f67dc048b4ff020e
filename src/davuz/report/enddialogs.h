#pragma once
// The small windows around the end of a scored test: the removable-disk saving notice and
// the two last dialogs that decide whether the examinee tests again. The printing notice is
// the totals program's too: shared/windows/printingnotice.h.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

// Saving notice: copies the result files to a removable disk once a second until the copy
// succeeds or has failed four times, then closes.
class 處理存檔 : public platform::ui::Form {
 public:
  處理存檔();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Timer UI_CONTROL(Timer1);

  int state() const { return State; }
  int failures() const { return FailureCount; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Timer1_Timer();

 private:
  void closeWindow();
  std::uint8_t State = 0;  // 0 idle, 1 waiting for the next tick, 2 copying
  std::uint8_t FailureCount = 0;
};

// Continue testing: the number of the next test; test again, end, or contact.
class 直續測驗 : public platform::ui::Form {
 public:
  直續測驗();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  std::int16_t Activated = 0;
  bool leaving_ = false;
};

// End or retest: after the last allowed test when the retest offer is on.
class 是否結束 : public platform::ui::Form {
 public:
  是否結束();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

 protected:
  void Form_Load() override;
  void Form_Unload(int& cancel) override;

 private:
  bool leaving_ = false;
};
