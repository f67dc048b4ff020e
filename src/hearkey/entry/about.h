#pragma once
// The about box: the program's title and version, and the system-information program.
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class frmAbout : public platform::ui::Form {
 public:
  frmAbout();
  platform::ui::Image UI_CONTROL(picIcon);
  platform::ui::Label UI_CONTROL(lblTitle);
  platform::ui::Label UI_CONTROL(lblVersion);
  platform::ui::Label UI_CONTROL(lblDescription);
  platform::ui::Label UI_CONTROL(lblDisclaimer);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::CommandButton UI_CONTROL(cmdOK);
  platform::ui::CommandButton UI_CONTROL(cmdSysInfo);

  void cmdOK_Click() { unload(); }
  void cmdSysInfo_Click() { StartSysInfo(); }
  // Starts the configured system-information program, or says that there is none.
  void StartSysInfo();
  // A text value of the per-user store (application, section, value); false when absent.
  static bool GetKeyValue(const QString& keyRoot, const QString& keyName, const QString& subKeyRef, QString& keyVal);

 protected:
  void Form_Load() override;
};
