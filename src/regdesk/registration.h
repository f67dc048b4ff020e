#pragma once
// frmInput: the registration window and main window of the launcher. The examinee enters the
// personal data, the proctor chooses and tests where scores go, and the start button checks
// both, asks the exam server for the question set, writes the registration record and starts
// the test program with the launch word.
#include <QColor>
#include <QString>

#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "regdesk/destinationprobe.h"
#include "regdesk/periphery/webbrowser.h"
#include "regdesk/store.h"

namespace regdesk {

class frmInput : public platform::ui::Form {
 public:
  frmInput();

  // ---- controls ------------------------------------------------------------------------
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::ControlArray<platform::ui::Label> LA{this, "LA", {1, 2, 3, 4, 5, 6, 7, 8, 10}};
  platform::ui::ControlArray<platform::ui::TextBox> T{this, "T", {1, 3, 4, 5, 6}};
  platform::ui::ComboBox UI_CONTROL(T2C1);
  platform::ui::Label UI_CONTROL(L2a);
  platform::ui::ComboBox UI_CONTROL(T2C2);
  platform::ui::Label UI_CONTROL(L2b);
  platform::ui::ComboBox UI_CONTROL(T2C3);
  platform::ui::Label UI_CONTROL(L2c);
  platform::ui::Label UI_CONTROL(LA3);
  platform::ui::ComboBox UI_CONTROL(T4C4);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::ComboBox UI_CONTROL(T4C1);
  platform::ui::ComboBox UI_CONTROL(T4C2);
  platform::ui::ComboBox UI_CONTROL(T4C3);
  platform::ui::ComboBox UI_CONTROL(T10C);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::ComboBox UI_CONTROL(Combo1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::TextBox UI_CONTROL(Text3);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::ControlArray<platform::ui::CheckBox> chkSave{Frame1, "chkSave", 4};
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdShare);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdAddress);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdURL);
  platform::ui::ControlArray<platform::ui::Label> lblok{Frame1, "lblok", 4};
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::Label UI_CONTROL_IN(Frame2, txtMsg);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command1);
  Periphery::WebBrowser UI_CONTROL(WebBrowser1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Timer UI_CONTROL(Timer1);
  DestinationProbe Winsock2;

  // ---- destination state -----------------------------------------------------------------
  bool test1 = false, test2 = false, test3 = false;
  bool DriveABSave = false, ShareSave = false, IPSave = false, URLSave = false;
  std::int16_t launchErrors = 0;
  // The receiver's port; tests on 127.0.0.1 point it at their own peer.
  static void setReceiverPort(int port);
  static int receiverPort();

  // ---- routines ------------------------------------------------------------------------
  void ShowSetDataBox3();
  void SaveNet();
  void CheckIME();
  void CallClass();
  QString DateOut(const QString& DY, const QString& DM, const QString& DD, std::uint8_t Sw) const;
  // The alternative layout: the rows in the order of key 900, the group row by key 924.
  // Nothing opens the window in this layout.
  void Magic();

  // ---- handlers ------------------------------------------------------------------------
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void T_LostFocus(int index);
  void T2C1_LostFocus();
  void T4C1_Click();
  void chkSave_Click(int index);
  void cmdShare_Click();
  void cmdAddress_Click();
  void cmdURL_Click();
  void Timer1_Timer();
  void Winsock2_Complete();
  void Winsock2_Error();
  void Winsock2_SocketError();

 protected:
  void Form_Load() override;

 private:
  void placeRows();
  bool checkFields();
  bool checkDestinations();
  void askQuestionSet(QString& subject, bool& stop);
  void startTestProgram();
  bool entryDialog(int mode, Key key);
  void showStatus(const QString& text);
  void paintBox(int index, const QColor& c);
};

}  // namespace regdesk
