#pragma once
// The score-destination dialog (a folder, or the host of the score receiver, tried before it
// is confirmed) and the reminder box shown after a destination was chosen or when the score
// folder cannot be written.
#include <cstdint>

#include "platform/net/tcpsocket.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class digPath : public platform::ui::Form {
 public:
  digPath();

  // Set by the caller before the show; read afterwards.
  bool chkSure = false;
  // 1 the entry is a folder, any other value a host.
  std::int16_t chkPathOrServer = 1;
  // The host test: 0 started, 2 retrying, 3 given up, 1 the host answered.
  std::int16_t LinkStatus = 0;

  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);
  platform::ui::Timer UI_CONTROL(Timer1);
  platform::net::TcpSocket Winsock1;

  void OKButton_Click();
  void CancelButton_Click();
  void Timer1_Timer();
  // The OK action, as the entry window runs it without a click.
  void Auto() { OKButton_Click(); }
  bool chkPath();
  // Tries the host; true when the OK action may go on to its confirmation.
  bool DovDeliver();

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void Winsock1_Connect();
  void Winsock1_Error(const platform::net::NetError& e);
  void connectAgain();
  std::int16_t tries_ = 0;
  std::uint8_t answered_ = 0;
  bool waiting_ = false;
  bool cancelled_ = false;
};

class Dialog : public platform::ui::Form {
 public:
  Dialog();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  void OKButton_Click() { hide(); }

 protected:
  void Form_Load() override;
};
