#pragma once
// The help viewer: the local operating instructions, kept up to date from the help page on
// the web by the update check when it first opens and at its refresh button.
#include "platform/ui/controls.h"
#include "regdesk/periphery/webbrowser.h"

class frmOperation : public platform::ui::Form {
 public:
  Periphery::WebBrowser UI_CONTROL(WebBrowser1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command1);

  frmOperation();

  void Command1_Click() { hide(); }
  void Command2_Click();

  // The local page and the address it is kept up to date from.
  static QString localPage();
  static QString helpAddress();

 protected:
  void Form_Load() override;
};
