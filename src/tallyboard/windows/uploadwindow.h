#pragma once
// The totals' upload window and its failure window. The window takes the totals screen's
// values as an UploadRecord when it loads and, at its first activation, delivers it to the
// score receiver in plain text (Davuz::DovClient does the exchange). Once the receiver has
// stored it, the window hides and the report-card browser comes to the front.
//
//   auto& c = platform::ui::formInstance<tallyboard::frmClient>();
//   c.show();   // modeless; the first activation starts the delivery
#include <QString>
#include <QStringList>

#include "davuz/report/dovclient.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard {

// The host of an empty answer to the host prompt.
inline const QString kDefaultReceiverHost = QStringLiteral("test");
inline const QString kDefaultReceiverPort = QStringLiteral("5568");

class frmClient : public platform::ui::Form {
 public:
  frmClient();

  platform::ui::Label UI_CONTROL(lblMessage);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::TextBox UI_CONTROL(Text1);
  Davuz::DovClient Winsock1;

  // Rebuilds List1 and Text1 from the totals screen as it shows now, or from `shown`.
  void BuildRecord();
  void BuildRecord(const Module1::TotalsCaptions& shown);
  QStringList fields() const;
  QString record() const { return Text1.text(); }

  // One delivery attempt to the configured host.
  void DovDeliver();

  void Command1_Click() { DovDeliver(); }
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();

  bool activated() const { return activated_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  void finish();
  bool activated_ = false;
  bool attempted_ = false;
};

// The cannot-deliver window: the host to try next; OK tries again, cancel leaves it.
class Dialog : public platform::ui::Form {
 public:
  Dialog();

  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);

  void OKButton_Click();
  void CancelButton_Click() { hide(); }

 protected:
  void Form_Load() override;
};

}  // namespace tallyboard
