#pragma once
// Operation: the operating instructions, "NOTE\readme.htm" of the program folder, brought
// up to date from the web by a one-line version file before they are shown.
#include <QString>

#include <cstdint>

#include "hearkey/entry/webbrowser.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class Operation : public platform::ui::Form {
 public:
  Operation();

  hearkey::WebBrowser UI_CONTROL(WebBrowser1);
  platform::ui::CheckBox UI_CONTROL(Check1);
  platform::ui::CommandButton UI_CONTROL(Command1);

  // Mode 1 asks before replacing an existing page, 0 replaces without asking.
  void NetDownload_New(std::uint8_t mode, const QString& address, const QString& page);
  void Command1_Click();

  // The name of a page's version file: its last character becomes "x".
  static QString versionName(const QString& name);

 protected:
  void Form_Load() override;
};
