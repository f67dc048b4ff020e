#include "tallyboard/windows/uploadwindow.h"

#include <QFontMetrics>
#include <QStyle>

#include <cmath>

#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totalsrecord.h"
#include "tallyboard/engine/totalssettings.h"
#include "tallyboard/windows/formtexts.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"

using namespace platform::ui;

namespace tallyboard {
namespace {

constexpr int kWidth = 6200;
constexpr int kShortHeight = 1200;
constexpr int kTallHeight = 2800;

int receiverMode() {
  const QString field = Module3::GetField(0, SystemIni::text(293), QStringLiteral(","));
  return static_cast<int>(platform::text::roundHalfEven(platform::text::numberOfText(field)));
}

}  // namespace

frmClient::frmClient() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 5910, 2820);
  setCaption(QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！"));
  lblMessage.move(120, 80, 5800, 240);
  lblMessage.setWordWrap(false);
  Command3.move(120, 400, 1700, 330);
  Command3.setCaption(QStringLiteral("詳細資料>>"));
  Command4.move(1900, 400, 1000, 330);
  Command4.setCaption(QStringLiteral("修改IP"));
  Command4.setVisible(false);
  Command1.move(3000, 400, 1605, 330);
  Command1.setCaption(QStringLiteral("成績送出"));
  Command1.setDefault(true);
  Command2.move(4700, 400, 1200, 330);
  Command2.setCaption(QStringLiteral("取消"));
  List1.move(120, 900, 5780, 1120);
  Text1.move(120, 2100, 5780, 300);
  Text1.setLocked(true);
  Command1.Click.connect(this, &frmClient::Command1_Click);
  Command2.Click.connect(this, &frmClient::Command2_Click);
  Command3.Click.connect(this, &frmClient::Command3_Click);
  Command4.Click.connect(this, &frmClient::Command4_Click);
  QObject::connect(&Winsock1, &Davuz::DovClient::statusChanged, this, [this](const QString& s) {
    // The marks of a long wait push the outcome past the line's end: the end stays in view.
    const int twips = QFontMetrics(lblMessage.font().toQFont()).horizontalAdvance(s) * 15;
    lblMessage.setAlignment(twips > lblMessage.width() ? Alignment::RightJustify : Alignment::LeftJustify);
    lblMessage.setCaption(s);
  });
  QObject::connect(&Winsock1, &Davuz::DovClient::stored, this, [this] {
    setCaption(SystemIni::text(11809));
    finish();
  });
  QObject::connect(&Winsock1, &Davuz::DovClient::refused, this, [this] {
    platform::sys::msgBox(SystemIni::text(11810), platform::sys::Msg::Ok, SystemIni::text(14005));
    Command1.setEnabled(true);
  });
  QObject::connect(&Winsock1, &Davuz::DovClient::receiverClosed, this, [this] {
    Command1.setEnabled(true);
    Command2.setEnabled(true);
  });
  QObject::connect(&Winsock1, &Davuz::DovClient::gaveUp, this, [this](Davuz::DovClient::GiveUp why) {
    Command1.setEnabled(true);
    if (why == Davuz::DovClient::GiveUp::NoConnection) formInstance<Dialog>().show(ShowMode::Modal, this);
  });
}

void frmClient::Form_Load() {
  C::ApplyFormTexts(C::CodeUploadClient);
  setBounds(left(), top(), kWidth, kShortHeight);
  BuildRecord();
}

void frmClient::BuildRecord() {
  BuildRecord(isFormLoaded<Display>() ? formInstance<Display>().shown() : Module1::TotalsCaptions{});
}

void frmClient::BuildRecord(const Module1::TotalsCaptions& shown) {
  Module1::LocalAddress local{Winsock1.socket().localIp(), platform::net::TcpSocket::localHostName()};
  const int mode = receiverMode();
  const bool registry = mode >= 10 && mode <= 15;
  const QStringList f =
      Module1::TotalsUploadFields(shown, Module1::CurrentUploadInputs(12501, local), registry);
  List1.clear();
  QString line;
  for (const QString& field : f) {
    List1.addItem(field);
    line += field + u'|';
  }
  Text1.setText(line);
}

QStringList frmClient::fields() const {
  QStringList out;
  for (int i = 0; i < List1.listCount(); ++i) out << List1.list(i);
  return out;
}

void frmClient::Form_Activate() {
  if (activated_) return;
  activated_ = true;
  QString host = Module2::OptServerHost();
  if (host.isEmpty()) {
    host = platform::sys::inputBox(SystemIni::text(11807), Module2::GetAppTitle(), QString()).value_or(QString());
    if (host.isEmpty()) host = kDefaultReceiverHost;
    Module2::OptServerHost(host);
  } else {
    formInstance<Dialog>().Text1.setText(host);
  }
  DovDeliver();
}

void frmClient::DovDeliver() {
  if (!visible()) show(ShowMode::Modeless);
  Command1.setEnabled(false);
  if (!attempted_) {
    Command2.setEnabled(false);
    attempted_ = true;
  } else {
    Command2.setEnabled(true);
    Command3.setFocus();
  }
  QString portText = SystemIni::text(5902).trimmed();
  if (portText.isEmpty()) portText = kDefaultReceiverPort;
  bool isNumber = false;
  const double port = portText.toDouble(&isNumber);
  if (!isNumber || port < 1 || port > 65535 || port != std::floor(port)) {
    // Nothing goes to a port nobody configured; the send button stays for another try.
    Command1.setEnabled(true);
    Command2.setEnabled(true);
    lblMessage.setCaption(Module2::OptServerHost() + SystemIni::text(11808));
    return;
  }
  Winsock1.setRecord(Text1.text());
  Winsock1.DovDeliver({Module2::OptServerHost(), static_cast<int>(port), false});
}

void frmClient::finish() {
  hide();
  activated_ = false;
  formInstance<成績單>().show(ShowMode::Modeless);
}

void frmClient::Command2_Click() {
  Winsock1.cancel();
  hide();
}

void frmClient::Command3_Click() {
  if (Command3.caption() == SystemIni::text(11805)) {
    setBounds(left(), top(), kWidth, kTallHeight);
    Command3.setCaption(SystemIni::text(11806));
  } else {
    setBounds(left(), top(), kWidth, kShortHeight);
    Command3.setCaption(SystemIni::text(11805));
  }
}

void frmClient::Command4_Click() { formInstance<Dialog>().show(ShowMode::Modeless, this); }

Dialog::Dialog() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(4830, 2025);
  setCaption(QStringLiteral("無法傳送(錯誤訊息)"));
  Image1.move(120, 120, 480, 480);
  Image1.setPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Label1.move(795, 120, 3855, 1000);
  Label1.setWordWrap(true);
  Text1.move(840, 1200, 3855, 300);
  OKButton.move(2160, 1560, 1215, 375);
  OKButton.setCaption(QStringLiteral("確定"));
  CancelButton.move(3480, 1560, 1215, 375);
  CancelButton.setCaption(QStringLiteral("放棄"));
  OKButton.Click.connect(this, &Dialog::OKButton_Click);
  CancelButton.Click.connect(this, &Dialog::CancelButton_Click);
}

void Dialog::Form_Load() { C::ApplyFormTexts(C::CodeUploadFailure); }

void Dialog::OKButton_Click() {
  hide();
  // An empty box keeps the host that was tried; the attempt goes to it again.
  if (!Text1.text().isEmpty()) Module2::OptServerHost(Text1.text());
  formInstance<frmClient>().DovDeliver();
}

}  // namespace tallyboard
