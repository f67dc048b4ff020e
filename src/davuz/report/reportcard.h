#pragma once
// `SeeDavuz2`, the report card: the answer report of the scored test with print, save and
// exit. Its first activation saves to a removable disk and runs the deliveries; its exit
// decides how the run of the scorer ends.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class SeeDavuz2 : public platform::ui::Form {
 public:
  SeeDavuz2();

  // The answer report, one line per line of the file (read-only, scrolled).
  platform::ui::TextBox UI_CONTROL(RichTextBox1);
  platform::ui::CommandButton UI_CONTROL(Command2);  // print
  platform::ui::CommandButton UI_CONTROL(Command5);  // save to a removable disk
  platform::ui::CommandButton UI_CONTROL(Command3);  // exit

  void Command2_Click();
  void Command5_Click();
  void Command3_Click();
  // The delivery of the score file and the Sco file to the delivery folder.
  void Runbbc();

  bool savingDone() const { return SavingDone != 0; }
  bool deliveryDone() const { return DeliveryDone != 0; }

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void showReport();
  std::uint8_t SavingDone = 0;
  std::uint8_t DeliveryDone = 0;
};
