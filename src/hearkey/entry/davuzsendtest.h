#pragma once
// Form1 of the Chinese test program: a small check of the TCP link to the score receiver.
// It connects on port 5567, sends one fixed text and shows whether the receiver answered
// "Complete" or "Error". No window of the program opens it.
#include <QString>

#include <cstdint>

#include "platform/net/tcpsocket.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace hearkey {

class Form1 : public platform::ui::Form {
 public:
  Form1();

  static constexpr int kPort = 5567;

  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Timer UI_CONTROL(Timer1);
  platform::net::TcpSocket Winsock1;

  // The score receiver: the configured score-receiver host.
  QString HostAddress;
  int RemotePort = kPort;
  std::uint8_t StepNo = 0;
  std::uint8_t TryCount = 0;
  int TickCount = 0;

  void DovDeliver();
  void DovDeliverLoop();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Timer1_Timer();
  void Winsock1_Connect();
  void Winsock1_DataArrival(qint64 bytesTotal);
  void Winsock1_Close();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
};

}  // namespace hearkey
