#include "shared/windows/uploadform.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <cmath>
#include <utility>

#include "platform/sys/prompts.h"
#include "platform/ui/twips.h"
#include "shared/settings/systemini.h"

using namespace platform::ui;

namespace receiver {

void setUploadFrame(Form& window) {
  window.setBorderStyle(BorderStyle::FixedSingle);
  window.setMinButton(false);
  window.setMaxButton(false);
  window.setShowInTaskbar(false);
  window.setStartUpPosition(StartUpPosition::CenterScreen);
  window.setCaption(kUploadingCaption);
}

UploadForm::UploadForm(UploadLook look) : look_(std::move(look)) {
  setUploadFrame(*this);
  Command3.setCaption(QStringLiteral("詳細資料>>"));
  Command4.setCaption(QStringLiteral("修改IP"));
  Command4.setVisible(false);
  Command1.setCaption(QStringLiteral("成績送出"));
  Command1.setDefault(true);
  Command2.setCaption(QStringLiteral("取消"));
  if (look_.keepStatusEndInView) lblMessage.setWordWrap(false);
  Command1.Click.connect(this, &UploadForm::Command1_Click);
  Command2.Click.connect(this, &UploadForm::Command2_Click);
  Command3.Click.connect(this, &UploadForm::Command3_Click);
  Command4.Click.connect(this, &UploadForm::Command4_Click);
  QObject::connect(&Winsock1, &DovClient::statusChanged, this, [this](const QString& s) { showStatus(s); });
  QObject::connect(&Winsock1, &DovClient::buttonsChanged, this, [this] {
    Command1.setEnabled(Winsock1.sendEnabled());
    Command2.setEnabled(Winsock1.cancelEnabled());
  });
  QObject::connect(&Winsock1, &DovClient::succeeded, this, [this] { setCaption(SystemIni::text(11809)); });
  QObject::connect(&Winsock1, &DovClient::ended, this, [this](bool stored) {
    if (stored) finish();
  });
  QObject::connect(&Winsock1, &DovClient::refused, this, [] {
    platform::sys::msgBox(SystemIni::text(11810), platform::sys::Msg::Ok, SystemIni::text(14005));
  });
  QObject::connect(&Winsock1, &DovClient::gaveUp, this, [this](DovClient::GiveUp why) { gaveUp(why); });
}

Protocol uploadProtocol() {
  Protocol p;
  p.markAfterTick = true;
  // The window stays up with the stored caption until the next tick; a receiver that closes
  // right after its "Complete" has still stored the record.
  p.endAtNextTick = true;
  p.replyTicks = 31;
  // Only the very first attempt cannot be cancelled.
  p.lockedAttempts = 1;
  return p;
}

void UploadForm::showStatus(const QString& s) {
  if (look_.keepStatusEndInView) {
    // The marks of a long wait push the outcome past the line's end: the end stays in view.
    const int twips = QFontMetrics(lblMessage.font().toQFont()).horizontalAdvance(s) * 15;
    lblMessage.setAlignment(twips > lblMessage.width() ? Alignment::RightJustify : Alignment::LeftJustify);
  }
  lblMessage.setCaption(s);
}

void UploadForm::Form_Activate() {
  if (deliveredOnActivation_) return;
  deliveredOnActivation_ = true;
  QString host = serverHost();
  if (host.isEmpty()) {
    host = platform::sys::inputBox(SystemIni::text(11807), appTitle(), QString()).value_or(QString());
    if (host.isEmpty()) host = look_.defaultHost;
    serverHost(host);
  } else {
    failureWindow().Text1.setText(host);
  }
  DovDeliver();
}

void UploadForm::DovDeliver() {
  if (!visible()) show(ShowMode::Modeless);
  QString portText = SystemIni::text(SystemIni::Key::ServerPort);
  if (portText.trimmed().isEmpty() && !look_.defaultPort.isEmpty()) portText = look_.defaultPort;
  bool isNumber = false;
  const double port = portText.trimmed().toDouble(&isNumber);
  if (!isNumber || port < 1 || port > 65535 || port != std::floor(port)) {
    // Nothing goes to a port nobody configured; the send button stays for another try.
    Winsock1.countAttempt();
    Command1.setEnabled(true);
    portRejected(portText);
    return;
  }
  Winsock1.texts.connected = SystemIni::text(11811);
  Winsock1.texts.done = SystemIni::text(11809);
  Winsock1.texts.failed = SystemIni::text(11808);
  Winsock1.host = serverHost();
  Winsock1.port = static_cast<int>(port);
  Winsock1.encipher = enciphered();
  Winsock1.record = recordLine();
  Winsock1.DovDeliver();
  if (Winsock1.tries() > 1 && Command3.enabled()) Command3.setFocus();
}

void UploadForm::gaveUp(DovClient::GiveUp why) {
  // The failure window says the score could not be stored and offers to send it again: it
  // is for a receiver that could not be reached, never for one that was sent the record.
  if (why != DovClient::GiveUp::NoConnection) return;
  UploadFailureForm& d = failureWindow();
  if (d.Text1.text().isEmpty()) d.Text1.setText(serverHost());
  d.show(ShowMode::Modal, this);
}

void UploadForm::finish() {
  hide();
  deliveredOnActivation_ = false;
  Stored();
}

void UploadForm::Command2_Click() {
  Winsock1.cancel();
  hide();
}

void UploadForm::Command3_Click() {
  if (Command3.caption() == SystemIni::text(11805)) {
    setBounds(left(), top(), look_.width, look_.tallHeight);
    Command3.setCaption(SystemIni::text(11806));
  } else {
    setBounds(left(), top(), look_.width, look_.shortHeight);
    Command3.setCaption(SystemIni::text(11805));
  }
}

void UploadForm::Command4_Click() { failureWindow().show(ShowMode::Modeless, this); }

UploadFailureForm::UploadFailureForm() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(4830, 2025);
  setCaption(QStringLiteral("無法傳送(錯誤訊息)"));
  Image1.move(120, 120, 480, 480);
  Image1.setPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  OKButton.setCaption(QStringLiteral("確定"));
  CancelButton.setCaption(QStringLiteral("放棄"));
  OKButton.Click.connect(this, &UploadFailureForm::OKButton_Click);
  CancelButton.Click.connect(this, &UploadFailureForm::CancelButton_Click);
}

void UploadFailureForm::fitExplanation() {
  // The wording comes from the settings file and the face from the locale, so the design
  // height of the explanation can be a line short of what they need.
  auto* label = qobject_cast<QLabel*>(Label1.widget());
  if (!label) return;
  const int grow = toTwips(label->heightForWidth(toPixels(Label1.width()))) - Label1.height();
  if (grow <= 0) return;
  Label1.move(Label1.left(), Label1.top(), Label1.width(), Label1.height() + grow);
  Control* below[] = {&Text1, &OKButton, &CancelButton};
  for (Control* c : below) c->move(c->left(), c->top() + grow, c->width(), c->height());
  setClientSize(scaleWidth(), scaleHeight() + grow);
}

void UploadFailureForm::OKButton_Click() {
  hide();
  // An empty box keeps the host that was tried; the attempt goes to it again.
  UploadForm& w = uploadWindow();
  if (!Text1.text().isEmpty()) w.serverHost(Text1.text());
  w.DovDeliver();
}

}  // namespace receiver
