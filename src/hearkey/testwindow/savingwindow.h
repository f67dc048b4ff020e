#pragma once
// The saving window: on a 300 ms step timer it shows a wait text, writes the hand-off
// record, starts the scorer, lets a background download finish and ends the program.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 處理下 : public platform::ui::Form {
 public:
  處理下();

  platform::ui::Label UI_CONTROL(Label1);
  // The record to write and the answer report the scorer makes; the Start of the test fills them.
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::Timer UI_CONTROL(Timer1);

  int SaveTick = 0;
  bool saved() const { return saved_; }

  void Timer1_Timer();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void save();
  void finish();
  bool saved_ = false;
};
