#pragma once
// Form1 of the Chinese test program: a small check of the TCP link to the score receiver.
// It connects on port 5567, sends one fixed text and shows whether the receiver answered
// "Complete" or "Error"; any other answer names a question file for the entry window. Its
// DovClient does the exchange. No window of the program opens it.
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "shared/receiver/dovclient.h"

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
  receiver::DovClient Winsock1;

  // The score receiver: the configured score-receiver host.
  QString HostAddress;
  int RemotePort = kPort;

  void DovDeliver();
  void DovDeliverLoop();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void takeAnswer(const QString& text);
};

}  // namespace hearkey
