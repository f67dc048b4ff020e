#pragma once
// The totals' upload window and its failure window. The window takes the totals screen's
// values as an UploadRecord when it loads and, at its first activation, delivers it to the
// score receiver in plain text (receiver::UploadForm does the rest). Once the receiver has
// stored it, the window hides and the report-card browser comes to the front.
//
//   auto& c = platform::ui::formInstance<tallyboard::frmClient>();
//   c.show();   // modeless; the first activation starts the delivery
#include <QString>
#include <QStringList>

#include "platform/ui/controls.h"
#include "shared/windows/uploadform.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard {

// The host of an empty answer to the host prompt.
inline const QString kDefaultReceiverHost = QStringLiteral("test");
inline const QString kDefaultReceiverPort = QStringLiteral("5568");

class frmClient : public receiver::UploadForm {
 public:
  frmClient();

  platform::ui::TextBox UI_CONTROL(Text1);

  // Rebuilds List1 and Text1 from the totals screen as it shows now, or from `shown`.
  void BuildRecord();
  void BuildRecord(const Module1::TotalsCaptions& shown);
  QStringList fields() const;
  QString record() const { return Text1.text(); }

  bool activated() const { return deliveredOnActivation(); }

  QString serverHost(const QString& value = {}) override;

 protected:
  void Form_Load() override;
  QString appTitle() const override;
  QString recordLine() const override { return Text1.text(); }
  receiver::UploadFailureForm& failureWindow() override;
  void portRejected(const QString& portText) override;
};

// The cannot-deliver window: the host to try next; OK tries again, cancel leaves it.
class Dialog : public receiver::UploadFailureForm {
 public:
  Dialog();

 protected:
  void Form_Load() override;
  receiver::UploadForm& uploadWindow() override;
};

}  // namespace tallyboard
