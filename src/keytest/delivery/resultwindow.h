#pragma once
// The result window: it shows a run's result text and, once per showing, delivers the
// run's record to the score receiver (launcher mode through the upload window, stand-alone
// through the destination dialog) and the run's values to the web score page. Continue,
// confirmed, hides it; the next showing delivers again.
#include <QString>

#include "keytest/results/runrecord.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class frmMsg : public platform::ui::Form {
 public:
  frmMsg();

  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::CommandButton UI_CONTROL(Command1);

  // The run whose record this showing delivers.
  RunValues run;

  bool receiverDelivered() const { return receiverFlag_ != 0; }
  bool webDelivered() const { return webFlag_ != 0; }

  void Command1_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void deliverToReceiver();
  void deliverToWebPage();
  std::int16_t receiverFlag_ = 0;
  std::int16_t webFlag_ = 0;
};

// Who took the run, as records carry it: the typing window's examinee, the registration
// record and the machine's address and name.
Examinee currentExaminee();

}  // namespace keytest
