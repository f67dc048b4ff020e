#pragma once
// Windows of the totals program that nothing opens: a credits box, a full-screen backdrop
// and a data-entry window for scoring by hand. They are kept working for a station that
// wires them in later.
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace tallyboard {

class 我是誰 : public platform::ui::Form {
 public:
  我是誰();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(TEXT2);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Command1_Click() { hide(); }

 protected:
  void Form_Activate() override;
  void Form_Resize() override;
};

class 全螢幕黑景 : public platform::ui::Form {
 public:
  全螢幕黑景();
  platform::ui::ControlArray<platform::ui::Label> Label{this, "Label", {1, 2, 3, 4, 5, 6, 7, 8, 9}};

 protected:
  void Form_Load() override;
};

class 輸入資料 : public platform::ui::Form {
 public:
  輸入資料();
  platform::ui::TextBox UI_CONTROL(UName);
  platform::ui::TextBox UI_CONTROL(UNum);
  platform::ui::TextBox UI_CONTROL(UTime);
  platform::ui::TextBox UI_CONTROL(SFILE);
  platform::ui::TextBox UI_CONTROL(TFILE);
  platform::ui::TextBox UI_CONTROL(FFILE);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command7);
  platform::ui::CommandButton UI_CONTROL(Command8);

  void Command1_Click() { choose(SFILE); }
  void Command2_Click() { choose(TFILE); }
  void Command3_Click() { choose(FFILE); }
  // This program holds no scoring window: with three existing files it only says so in
  // the error report file.
  void Command7_Click();
  void Command8_Click();

 protected:
  // Behind the backdrop, with the settings read and the sample score file written; a
  // command line's first field (the typed hand-off record) goes into TFILE and the window
  // is disabled.
  void Form_Load() override;

 private:
  void choose(platform::ui::TextBox& box);
};

}  // namespace tallyboard
