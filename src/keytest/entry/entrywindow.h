#pragma once
// The English test's entry window: the examinee's data, the answer time, the question file
// and the score destinations of each run, with the field rules while typing and the start
// checks of the start button.
#include <QString>

#include <functional>
#include <optional>

#include "keytest/entry/newspane.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class frmMain;

class frmInput : public platform::ui::Form {
 public:
  frmInput();

  // --- what later parts of the program plug in ---
  // The exit button: settles the runs and ends the program (ends it at once when unset).
  static inline std::function<void()> exitTest;
  // The destination dialog of the ".." buttons: kind 1 folder, 2 score receiver, 3 web
  // address; the chosen value, or nothing when cancelled. Unset: an input box.
  static inline std::function<std::optional<QString>(int kind, const QString& caption, const QString& hint,
                                                     const QString& current)>
      destinationDialog;
  // The link test before a run: kind 0 the score receiver, 1 the web score host; true when
  // the peer answered. Unset: a plain connection test (see entrywindow.cpp).
  static inline std::function<bool(int kind, const QString& address)> linkTest;
  // The help button's page (nothing happens when unset).
  static inline std::function<void()> showHelp;
  // The news pane's page: a fetched one kept on disk, or the shipped one (unset: the shipped one).
  static inline std::function<QString()> newsPage;
  // After a passed input-mode check, before the first run (the result window empties its text).
  static inline std::function<void()> inputModePassed;

  // Installs the entry window as the typing window's preparation of each run.
  static void install();

  platform::ui::ControlArray<platform::ui::Label> Label2{this, "Label2", 4};
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::TextBox UI_CONTROL(Text4);
  platform::ui::TextBox UI_CONTROL(Text5);
  platform::ui::TextBox UI_CONTROL(Text6);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text3);
  platform::ui::UpDown UI_CONTROL(VScroll1);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::OptionButton UI_CONTROL_IN(Frame1, Option1);
  platform::ui::OptionButton UI_CONTROL_IN(Frame1, Option2);
  platform::ui::ComboBox UI_CONTROL_IN(Frame1, Combo1);
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::CheckBox UI_CONTROL_IN(Frame2, Check4);
  platform::ui::CheckBox UI_CONTROL_IN(Frame2, Check5);
  platform::ui::CommandButton UI_CONTROL_IN(Frame2, cmdPath);
  platform::ui::CheckBox UI_CONTROL_IN(Frame2, Check6);
  platform::ui::CommandButton UI_CONTROL_IN(Frame2, cmdServer);
  platform::ui::CheckBox UI_CONTROL_IN(Frame2, Check7);
  platform::ui::CommandButton UI_CONTROL_IN(Frame2, cmdWWW);
  platform::ui::CheckBox UI_CONTROL(Check1);
  platform::ui::CheckBox UI_CONTROL(Check2);
  platform::ui::CheckBox UI_CONTROL(Check3);
  platform::ui::ComboBox UI_CONTROL(Combo2);
  platform::ui::CommandButton UI_CONTROL(cmdStart);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  NewsPane UI_CONTROL(WebBrowser1);

  void GetKeyNetBox2();
  void GetKeyNetBox3();
  void cmdStart_Click();
  void Command1_Click();
  void Command2_Click();
  void cmdPath_Click();
  void cmdServer_Click();
  void cmdWWW_Click();
  void Check3_Click();
  void Check5_Click();
  void Check6_Click();
  void Check7_Click();
  void Option1_Click();
  void Option2_Click();
  void VScroll1_Change();
  void Text1_KeyPress(int& keyAscii);
  void Text2_KeyPress(int& keyAscii);
  void Text3_KeyPress(int& keyAscii);
  void Text4_KeyPress(int& keyAscii);
  void Text5_KeyPress(int& keyAscii);
  void Text6_KeyPress(int& keyAscii);
  void Text2_LostFocus();
  void Text3_LostFocus();
  void Text4_LostFocus();
  void Text5_LostFocus();
  void Text6_LostFocus();

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void placeFieldsOnBlanks();
  void launcherPrefill();
  void prescribedQuestion();
  void askDestination(int kind, int captionKey, const QString& caption, int hintKey, const QString& hint,
                      QString& value);
  bool activated_ = false;
};

}  // namespace keytest
