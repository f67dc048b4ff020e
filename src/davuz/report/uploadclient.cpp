#include "davuz/report/uploadclient.h"

#include <QPointer>
#include <QStyle>

#include <cmath>

#include "davuz/engine/uploadrecord.h"
#include "davuz/report/formtexts_b.h"
#include "davuz/report/reportcard.h"
#include "davuz/report/reportexit.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/formtexts.h"
#include "shared/settings/module3_options.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using namespace platform::ui;

namespace Davuz {
namespace {

constexpr int kWidth = 6000;
constexpr int kShortHeight = 1400;
constexpr int kTallHeight = 3200;

const B::FormTextsRow kClientTexts{B::CodeUploadClient, [] {
  frmClient& f = formInstance<frmClient>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.lblMessage, &f.List1, &f.TEXT1});
  f.setCaption(A::UiText(11800));
  f.Command1.setCaption(A::UiText(11801));
  f.Command2.setCaption(A::UiText(11802));
  f.Command3.setCaption(A::UiText(11803));
  f.Command4.setCaption(A::UiText(11804));
}};

const B::FormTextsRow kDialogTexts{B::CodeUploadFailure, [] {
  Dialog& d = formInstance<Dialog>();
  A::LocaleFonts(d, {&d.Label1, &d.OKButton, &d.CancelButton});
  d.setCaption(A::UiText(11600));
  d.Label1.setCaption(A::UiText(11601));
  d.OKButton.setCaption(A::UiText(11602));
  d.CancelButton.setCaption(A::UiText(11603));
}};

int uploadMode(const QString& networkValues) {
  return static_cast<int>(
      platform::text::roundHalfEven(platform::text::numberOfText(Module3::GetField(0, networkValues, QStringLiteral(",")))));
}

}  // namespace

bool UploadWanted(const QString& networkValues) {
  switch (uploadMode(networkValues)) {
    case 1: case 3: case 5: case 11: case 13: case 15: return true;
    default: return false;
  }
}

frmClient::frmClient() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setCaption(QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！"));
  lblMessage.move(120, 120, 5700, 200);
  Command3.move(100, 430, 1700, 315);
  Command3.setCaption(QStringLiteral("詳細資料>>"));
  Command3.setEnabled(false);
  Command4.move(1900, 430, 1000, 315);
  Command4.setCaption(QStringLiteral("修改IP"));
  Command4.setVisible(false);
  Command1.move(3000, 430, 1605, 315);
  Command1.setCaption(QStringLiteral("成績送出"));
  Command1.setDefault(true);
  Command2.move(4700, 430, 1100, 315);
  Command2.setCaption(QStringLiteral("取消"));
  List1.move(100, 1005, 5700, 1500);
  List1.setEnabled(false);
  TEXT1.move(120, 2760, 5655, 255);
  TEXT1.setBorderStyle(1);
  Command1.Click.connect(this, &frmClient::Command1_Click);
  Command2.Click.connect(this, &frmClient::Command2_Click);
  Command3.Click.connect(this, &frmClient::Command3_Click);
  Command4.Click.connect(this, &frmClient::Command4_Click);
  QObject::connect(&Winsock1, &DovClient::statusChanged, this, [this](const QString& s) { lblMessage.setCaption(s); });
  QObject::connect(&Winsock1, &DovClient::stored, this, [this] {
    setCaption(SystemIni::text(11809));
    finish();
  });
  QObject::connect(&Winsock1, &DovClient::refused, this, [this] {
    platform::sys::msgBox(SystemIni::text(11810), platform::sys::Msg::Ok, SystemIni::text(14005));
    Command1.setEnabled(true);
  });
  QObject::connect(&Winsock1, &DovClient::receiverClosed, this, [this] {
    Command1.setEnabled(true);
    Command2.setEnabled(true);
  });
  QObject::connect(&Winsock1, &DovClient::gaveUp, this, [this](DovClient::GiveUp) { gaveUp(); });
}

void frmClient::Form_Load() {
  std::int16_t code = B::CodeUploadClient;
  B::ApplyFormTexts(code);
  setBounds(left(), top(), kWidth, kShortHeight);
  setRecord(Module7::UploadRecordItems(), Module7::UploadRecordLine());
}

void frmClient::setRecord(const QStringList& fields, const QString& line) {
  List1.clear();
  for (const QString& f : fields) List1.addItem(f);
  TEXT1.setCaption(line);
}

void frmClient::Form_Activate() {
  if (deliveredOnActivation_) return;
  deliveredOnActivation_ = true;
  QString host = Module3::OptServerHost();
  if (host.isEmpty()) {
    host = platform::sys::inputBox(SystemIni::text(11807), Module3::GetAppTitle(), QString()).value_or(QString());
    if (host.isEmpty()) host = kDefaultReceiverHost;
    Module3::OptServerHost(host);
  } else {
    formInstance<Dialog>().Text1.setText(host);
  }
  DovDeliver();
}

void frmClient::DovDeliver() {
  if (!visible()) show(ShowMode::Modeless);
  Command1.setEnabled(false);
  if (!repeatedAttempt_) {
    Command2.setEnabled(false);
    repeatedAttempt_ = true;
  } else {
    Command2.setEnabled(true);
  }
  const QString portText = SystemIni::text(5902);
  bool isNumber = false;
  const double port = portText.trimmed().toDouble(&isNumber);
  if (!isNumber || port < 1 || port > 65535 || port != std::floor(port)) {
    // Nothing is sent to a port nobody configured; the send button stays for a retry.
    Command1.setEnabled(true);
    Module3::ShowErrorBox(13, QStringLiteral("Type mismatch: port ") + portText);
    return;
  }
  Winsock1.setRecord(TEXT1.caption());
  Winsock1.DovDeliver({Module3::OptServerHost(), static_cast<int>(port), SystemIni::number(5951) == 1});
}

void frmClient::finish() {
  hide();
  deliveredOnActivation_ = false;
  Stored();
}

void frmClient::gaveUp() {
  Command1.setEnabled(true);
  Dialog& d = formInstance<Dialog>();
  if (d.Text1.text().isEmpty()) d.Text1.setText(Module3::OptServerHost());
  d.show(ShowMode::Modal, this);
}

void frmClient::Command1_Click() { DovDeliver(); }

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
  Label1.move(795, 120, 3855, 900);
  Label1.setCaption(QStringLiteral("您指定的遠端主機或IP位址目前無法儲存成績,\r\n"
                                   "請告知考場負責人查明原因,待伺服器可正常連線運作之後再按下[確定]鈕重新傳遞您的成績。"));
  Text1.move(840, 1200, 3855, 270);
  OKButton.move(2160, 1550, 1215, 375);
  OKButton.setCaption(QStringLiteral("確定"));
  CancelButton.move(3480, 1550, 1215, 375);
  CancelButton.setCaption(QStringLiteral("放棄"));
  OKButton.Click.connect(this, &Dialog::OKButton_Click);
  CancelButton.Click.connect(this, &Dialog::CancelButton_Click);
}

void Dialog::Form_Load() {
  std::int16_t code = B::CodeUploadFailure;
  B::ApplyFormTexts(code);
}

void Dialog::OKButton_Click() {
  hide();
  if (!Text1.text().isEmpty()) Module3::OptServerHost(Text1.text());
  formInstance<frmClient>().DovDeliver();
}

void Dialog::CancelButton_Click() { hide(); }

void InstallUploadClient() {
  Module7::SetUploadDeliverer([] {
    auto& client = platform::ui::formInstance<frmClient>();
    // Once per window: a window unloaded and made again needs its handler again.
    static QPointer<frmClient> wired;
    if (wired != &client) {
      wired = &client;
      client.Stored.connect([] {
        if (platform::ui::isFormLoaded<SeeDavuz2>()) platform::ui::formInstance<SeeDavuz2>().show();
      });
    }
    client.show();
  });
}

}  // namespace Davuz
