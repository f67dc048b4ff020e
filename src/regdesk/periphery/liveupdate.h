#pragma once
// The update window: the yes/no question of the update check with the release notes.
#include "platform/ui/controls.h"
#include "regdesk/periphery/netinternet.h"

class frmLiveUpdate : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::TextBox UI_CONTROL(Text1);

  // The answer: true after the first button. Closing the window keeps the last answer.
  bool chkSure = false;

  frmLiveUpdate();

  void Command1_Click();
  void Command2_Click();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
};

namespace NetInternet {
// The update check asking through the update window.
QString CheckUpdate(int mode, const QString& url, const QString& localPage, const QString& caption);
}  // namespace NetInternet
