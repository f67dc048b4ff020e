#pragma once
// The upload window and its failure window as the scorer and the totals program show them.
// The window delivers its record at its first activation (its DovClient does the exchange);
// when the receiver has stored the record the window hides itself and raises Stored. A
// program derives its own pair and supplies what differs: where the record and the
// receiver's host live, the port rules, the layout.
//
//   class frmClient : public receiver::UploadForm { ... };   // one per program
//   formInstance<frmClient>().show();                         // modeless; activation delivers
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/event.h"
#include "platform/ui/form.h"
#include "shared/receiver/dovclient.h"

namespace receiver {

class UploadFailureForm;

// The parts of the window that are data rather than behaviour.
struct UploadLook {
  int width = 0;
  int shortHeight = 0;  // details folded away
  int tallHeight = 0;   // details shown
  QString defaultHost;  // replaces an empty answer to the host box
  QString defaultPort;  // stands for an empty port setting; empty: none
  // The status line stays one line and, once the marks of a long wait outgrow it, shows its
  // end: a station that is still waiting never looks stuck.
  bool keepStatusEndInView = false;
};

// The caption of an upload window while it delivers.
inline const QString kUploadingCaption = QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！");

// How an upload window stands on the screen: a fixed frame without minimise or maximise
// box, outside the task bar, centred, with the delivering caption.
void setUploadFrame(platform::ui::Form& window);

// How the score receiver takes an upload: the record as soon as the connection stands, ten
// reconnects a second apart, a reply wait of 31 counted ticks after the send, and after
// "Complete" the end at the next tick.
Protocol uploadProtocol();

class UploadForm : public platform::ui::Form {
 public:
  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::ListBox UI_CONTROL(List1);
  DovClient Winsock1{uploadProtocol()};

  // One delivery attempt to the configured host (the failure window's OK and the send button).
  void DovDeliver();

  // The receiver stored the record; the window is hidden already.
  platform::ui::Event<> Stored;

  void Command1_Click() { DovDeliver(); }
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();

  bool deliveredOnActivation() const { return deliveredOnActivation_; }

  // The receiver's host as this program keeps it; an empty value reads it.
  virtual QString serverHost(const QString& value = {}) = 0;

 protected:
  explicit UploadForm(UploadLook look);

  void Form_Activate() override;

  virtual QString appTitle() const = 0;
  virtual QString recordLine() const = 0;
  virtual UploadFailureForm& failureWindow() = 0;
  virtual bool enciphered() const { return false; }
  // The port setting is not a port: nothing was sent; the send button is back already.
  virtual void portRejected(const QString& portText) = 0;

 private:
  void showStatus(const QString& s);
  void gaveUp(DovClient::GiveUp why);
  void finish();

  UploadLook look_;
  bool deliveredOnActivation_ = false;
};

// The cannot-deliver window: the host to try next; OK tries again, cancel leaves it.
class UploadFailureForm : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);

  void OKButton_Click();
  void CancelButton_Click() { hide(); }

 protected:
  UploadFailureForm();

  // Called once the texts and fonts are applied: where the explanation needs more lines
  // than its place holds, the place grows and the host box, the buttons and the window's
  // lower edge move down with it.
  void fitExplanation();

  virtual UploadForm& uploadWindow() = 0;
};

}  // namespace receiver
