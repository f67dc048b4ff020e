#pragma once
// frmClient: the window of one request exchange with the exam server. A caller fills its host,
// port and request list, sets DovAtt and DovStart, shows it modally and reads the replies from
// List2 once it has hidden itself. It is hidden, never unloaded, between exchanges.
//
// The exchange (its DovClient): connect, wait for the server's greeting, send the request
// lines one at a time and collect one reply per line. "Complete" ends the exchange, "Error" is
// reported and the wait goes on, "Err4" skips to the next line, "REPLY" is ignored. A 1 s
// tick reconnects up to ten times, then the retry panel is offered; a sent line waits 30
// ticks for its reply, any step 40. The client outlives its exchanges, so the attempt count
// and an interrupted line position carry over to the next one.
#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "shared/receiver/dovclient.h"

namespace regdesk {

// The exam server's request exchange, and its status texts from the program's store.
receiver::Protocol requestProtocol();
receiver::DovClient::Texts requestTexts();

class frmClient : public platform::ui::Form {
 public:
  // DovAtt: what the window sends.
  enum Mode : std::uint8_t {
    Lines = 0,      // the List1 lines, one reply each into List2
    Record = 1,     // Text1 as one record
    LastReply = 2,  // the List1 lines, each reply into Text3
    FixedList = 7,  // a fixed request list, never sent
  };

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

  receiver::DovClient& exchange() { return exchange_; }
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
  receiver::DovClient exchange_;
};

}  // namespace regdesk
