#pragma once
// frmClient: the window of one request exchange with the exam server. A caller fills its host,
// port and request list, sets DovAtt and DovStart, shows it modally and reads the replies from
// List2 once it has hidden itself. It is hidden, never unloaded, between exchanges.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "regdesk/requestexchange.h"

namespace regdesk {

class frmClient : public platform::ui::Form {
 public:
  frmClient();

  platform::ui::TextBox UI_CONTROL(RemoteHost);
  platform::ui::TextBox UI_CONTROL(RemotePort);
  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::ListBox UI_CONTROL(List2);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text3);
  platform::ui::TextBox UI_CONTROL(Text4);
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);

  std::uint8_t DovAtt = 0;
  bool DovStart = false;
  bool DovTest = false;

  RequestExchange& exchange() { return exchange_; }
  bool retryPanelShown() const { return OKButton.visible(); }

  void DovDeliver();
  void AAA();
  QString DovListOut();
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
  void fillSampleData();
  void showButtons();
  RequestExchange exchange_;
};

}  // namespace regdesk
