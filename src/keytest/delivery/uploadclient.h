#pragma once
// The launcher-mode upload window: it sends the run's launcher-mode record to the score
// receiver, one connection per attempt, the record as soon as the connection stands, and
// waits for "Complete" (its DovClient does the exchange). A 1 s tick reconnects up to ten
// times and then offers the retry panel with an editable host; a sent record waits 30 ticks
// for its reply. It hides itself once the receiver has stored the record or the user
// cancels. keytest never enciphers.
//
//   auto& c = platform::ui::formInstance<keytest::frmClient>();
//   c.setRecord(fields);            // List1 and the joined Text1
//   c.RemoteHost = host;
//   c.show(ShowMode::Modal, owner); // the activation starts the delivery
#include <QString>
#include <QStringList>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "shared/receiver/dovclient.h"

namespace keytest {

class frmClient : public platform::ui::Form {
 public:
  static constexpr int kTickMs = 1000;
  using Step = receiver::DovClient::State;
  static constexpr Step Connecting = receiver::DovClient::Connecting;
  static constexpr Step Sent = receiver::DovClient::AwaitingReply;
  static constexpr Step Stored = receiver::DovClient::Finished;  // the next tick hides the window

  frmClient();
  ~frmClient() override;

  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::Label UI_CONTROL(Text1);
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);
  platform::ui::Label UI_CONTROL(Label1);
  QString RemoteHost;
  QString RemotePort = QStringLiteral("5566");

  // List1 gets the fields, Text1 each field followed by "|".
  void setRecord(const QStringList& fields);

  void DovDeliver();
  void DovDeliverLoop();
  // Switches between the normal and the retry panel.
  void aaa();
  bool retryPanelShown() const { return Text2.visible(); }

  Step step() const { return Winsock1.state(); }
  int ticks() const { return Winsock1.ticks(); }
  int tries() const { return Winsock1.tries(); }

  receiver::DovClient Winsock1;

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void leaveAWayOut();
  void setNormalPanel(bool normal);
};

}  // namespace keytest
