#pragma once
// The destination set-up window: an answer time and its own copy of the score-destination
// frame with its tests (floppy drive, shared folder, score receiver, web address).
#include <QString>

#include <functional>
#include <optional>

#include "launcher/settings/launcherkeys.h"
#include "platform/net/tcpsocket.h"
#include "platform/ui/controls.h"

namespace Periphery {
// The entry dialog of the destinations: mode 2 folder, 3 host, 4 web address; returns the
// accepted text, or nothing when cancelled. The launcher installs its own dialog; without
// one an input box asks.
using PathEntry = std::function<std::optional<QString>(int mode, const QString& current, platform::ui::Form* owner)>;
void setPathEntry(PathEntry entry);
}  // namespace Periphery

class Form1 : public platform::ui::Form {
 public:
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::UpDown UI_CONTROL(UpDown1);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::ControlArray<platform::ui::CheckBox> chkSave{Frame1, "chkSave", 4};
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdShare);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdAddress);
  platform::ui::CommandButton UI_CONTROL_IN(Frame1, cmdURL);
  platform::ui::ControlArray<platform::ui::Label> lblok{Frame1, "lblok", 4};
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::Label UI_CONTROL_IN(Frame2, txtMsg);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::Timer UI_CONTROL(Timer1);
  platform::net::TcpSocket Winsock1;

  bool test1 = false, test2 = false, test3 = false;
  bool DriveABSave = false, ShareSave = false, IPSave = false, URLSave = false;
  bool sendTest = false;

  // The port the receiver probe connects to (tests point it at their own peer).
  static inline int probePort = 5566;

  Form1();

  void chkSave_Click(int index);
  void cmdShare_Click();
  void cmdAddress_Click();
  void cmdURL_Click();
  void Timer1_Timer();
  void Winsock1_Connect();
  void Winsock1_DataArrival(qint64 bytesTotal);
  void Winsock1_Error();
  void UpDown1_Change();
  void Command1_Click();
  void Command3_Click();

 protected:
  void Form_Load() override;

 private:
  std::optional<QString> askEntry(int mode, PowerIni::Key key);
};
