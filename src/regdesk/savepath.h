#pragma once
// frmSavePath: the small modal entry of a score destination (a shared folder, a receiver's
// host, a web address). The opener reads chkSure and Text1 after the dialog returns.
#include <QString>

#include <cstdint>
#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace regdesk {

class frmSavePath : public platform::ui::Form {
 public:
  frmSavePath();

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);

  std::int16_t chkPathOrServer = 0;  // 2 shared folder, 3 receiver host, 4 web address
  bool chkSure = false;

  void Command1_Click();
  void Command2_Click();
  void Text1_GotFocus();

 protected:
  void Form_Load() override;

 private:
  QString hint_;  // the hint line as it stood before a message replaced it
};

// Asks for the destination of `mode` (2 shared folder, 3 receiver host, 4 web address) with
// `current` filled in, modally over `owner`; the accepted text, or nothing when cancelled.
std::optional<QString> askDestination(int mode, const QString& current, platform::ui::Form* owner);

}  // namespace regdesk
