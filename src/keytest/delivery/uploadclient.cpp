#include "keytest/delivery/uploadclient.h"

#include <QStyle>

#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "shared/settings/textroutines.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

constexpr int kWidth = 4720;
constexpr int kShortHeight = 1200;
constexpr int kDetailsHeight = 2750;
constexpr int kRetryHeight = 2500;
constexpr int kRetryOffset = 5000;  // the retry controls wait right of the visible area

const QString kDetailsClosed = QStringLiteral("詳細資料>>");
const QString kDetailsOpen = QStringLiteral("<<詳細資料");
const QString kConnectFailed = QStringLiteral("連線失敗的訊息");

}  // namespace

frmClient::frmClient() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setCaption(QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！"));
  setBounds(0, 0, kWidth, kShortHeight);
  lblMessage.move(120, 90, 4400, 255);
  Command3.move(120, 420, 1300, 375);
  Command3.setCaption(kDetailsClosed);
  Command3.setEnabled(false);
  Command1.move(1620, 420, 1400, 375);
  Command1.setCaption(QStringLiteral("成績送出"));
  Command1.setDefault(true);
  Command2.move(3220, 420, 1300, 375);
  Command2.setCaption(QStringLiteral("取消"));
  List1.move(120, 960, 4400, 1100);
  List1.setEnabled(false);
  Text1.move(120, 2130, 4400, 255);
  Text1.setBorderStyle(1);
  Image1.move(kRetryOffset + 120, 120, 480, 480);
  Image1.setPicture(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  Label1.move(kRetryOffset + 700, 120, 3850, 1150);
  Label1.setWordWrap(true);
  Label1.setCaption(QStringLiteral("您指定的遠端主機或IP位址目前無法儲存成績,\r\n"
                                   "請告知考場負責人查明原因,待伺服器可正常連線運作之後再按下[確定]鈕重新傳遞您的成績。"));
  Text2.move(kRetryOffset + 700, 1350, 3850, 330);
  OKButton.move(kRetryOffset + 1900, 1800, 1250, 375);
  OKButton.setCaption(QStringLiteral("確定"));
  CancelButton.move(kRetryOffset + 3300, 1800, 1250, 375);
  CancelButton.setCaption(QStringLiteral("放棄"));
  for (Control* c : std::initializer_list<Control*>{&Image1, &Label1, &Text2, &OKButton, &CancelButton})
    c->setVisible(false);
  Command1.Click.connect(this, &frmClient::Command1_Click);
  Command2.Click.connect(this, &frmClient::Command2_Click);
  Command3.Click.connect(this, &frmClient::Command3_Click);
  OKButton.Click.connect(this, &frmClient::OKButton_Click);
  CancelButton.Click.connect(this, &frmClient::CancelButton_Click);
  QObject::connect(&socket_, &platform::net::TcpSocket::connected, this, [this] { onConnected(); });
  QObject::connect(&socket_, &platform::net::TcpSocket::dataArrival, this, [this](qint64) { onData(); });
  QObject::connect(&socket_, &platform::net::TcpSocket::peerClosed, this, [this] { onPeerClosed(); });
  // A refused or unreachable host shows only as the missing connect; the next tick retries.
}

frmClient::~frmClient() { stopTimer(); }

void frmClient::Form_Load() {
  setBounds(left(), top(), kWidth, kShortHeight);
  tries_ = 0;
}

void frmClient::setRecord(const QStringList& fields) {
  List1.clear();
  Text1.setCaption(QString());
  for (const QString& f : fields) List1.addItem(f);
  Text1.setCaption(Module3::JoinRecordFields(fields));
}

void frmClient::Form_Activate() {
  if (RemoteHost.isEmpty()) {
    RemoteHost = platform::sys::inputBox(QStringLiteral("請輸入伺服器電腦主機名稱或IP"), caption(), QString())
                     .value_or(QString());
    if (RemoteHost.isEmpty()) RemoteHost = QStringLiteral("test");
  }
  Text2.setText(RemoteHost);
  DovDeliver();
  if (step_ > Sent) hide();
}

void frmClient::DovDeliver() {
  Command1.setEnabled(false);
  if (tries_ < kLockedTries) {
    Command2.setEnabled(false);
    ++tries_;
  } else {
    Command2.setEnabled(true);
    if (tries_ < 10) ++tries_;
  }
  lblMessage.setCaption(RemoteHost);
  closeSocket();
  step_ = Connecting;
  DovDeliverLoop();
}

void frmClient::DovDeliverLoop() {
  if (step_ == Connecting) {
    startTimer();
    socket_.connectTo(RemoteHost, RemotePort.trimmed().toInt());
  }
  if (step_ == Sent) {
    lblMessage.setCaption(QStringLiteral("送出成績紀錄"));
    socket_.sendText(Text1.caption());
  }
  if (step_ == Stored) {
    stopTimer();
    step_ = Finished;
    ticks_ = 0;
    closeSocket();
    hide();
    return;
  }
  if (step_ < Stored) startTimer();
  ticks_ = 0;
}

void frmClient::onConnected() {
  if (step_ != Connecting) return;
  lblMessage.setCaption(QStringLiteral("接收連線成功的訊息"));
  step_ = Sent;
  stopTimer();
  DovDeliverLoop();
}

void frmClient::onData() {
  const QString reply = socket_.getText();
  if (reply == QLatin1String("Complete")) {
    setCaption(QStringLiteral("成績已經紀錄成功"));
    lblMessage.setCaption(QStringLiteral("已經送出成績紀錄成功"));
    step_ = Stored;
    // The record is stored: the connection is of no more use, and a receiver that closes it
    // right after its reply must not turn the stored record into a failure.
    closeSocket();
  } else if (reply == QLatin1String("Error")) {
    platform::sys::msgBox(QStringLiteral("成績可能沒有輸入到伺服器，請向監考老師告知"), Msg::Ok, QStringLiteral("錯誤"));
    leaveAWayOut();
  } else if (reply != QLatin1String("REPLY")) {
    lblMessage.setCaption(reply + QStringLiteral(">不明來路!"));
  }
}

void frmClient::onPeerClosed() {
  if (step_ >= Stored) return;
  stopTimer();
  lblMessage.setCaption(kConnectFailed);
  closeSocket();
  leaveAWayOut();
}

void frmClient::tick() {
  lblMessage.setCaption(lblMessage.caption() + u'>');
  ++ticks_;
  if (step_ > Sent) {
    stopTimer();
    DovDeliverLoop();
    return;
  }
  if (step_ == Sent) {
    if (ticks_ > kReplyTicks) {
      stopTimer();
      closeSocket();
      leaveAWayOut();
    }
    return;
  }
  if (ticks_ > kConnectTicks) {
    stopTimer();
    closeSocket();
    leaveAWayOut();
    lblMessage.setCaption(lblMessage.caption() + kConnectFailed);
    aaa();
  } else {
    closeSocket();
    socket_.connectTo(RemoteHost, RemotePort.trimmed().toInt());
  }
  if (step_ != Connecting) stopTimer();
}

// After any failed step both buttons work, also in the first attempts where cancel would
// otherwise stay disabled: the window refuses its close box, so the user needs a way on.
void frmClient::leaveAWayOut() {
  Command1.setEnabled(true);
  Command2.setEnabled(true);
}

void frmClient::setNormalPanel(bool normal) {
  for (Control* c : std::initializer_list<Control*>{&lblMessage, &Command1, &Command2, &Command3, &List1, &Text1})
    c->setVisible(normal);
  const int offset = normal ? kRetryOffset : 0;
  Image1.move(offset + 120, Image1.top(), Image1.width(), Image1.height());
  Text2.move(offset + 700, Text2.top(), Text2.width(), Text2.height());
  OKButton.move(offset + 1900, OKButton.top(), OKButton.width(), OKButton.height());
  CancelButton.move(offset + 3300, CancelButton.top(), CancelButton.width(), CancelButton.height());
  Label1.move(offset + 700, Label1.top(), Label1.width(), Label1.height());
  for (Control* c : std::initializer_list<Control*>{&Image1, &Label1, &Text2, &OKButton, &CancelButton})
    c->setVisible(!normal);
}

void frmClient::aaa() {
  if (width() == kWidth && (height() == kShortHeight || height() == kDetailsHeight)) {
    setNormalPanel(false);
    setBounds(left(), top(), kWidth, kRetryHeight);
    setCaption(QStringLiteral("無法傳送(錯誤訊息)"));
  } else {
    setNormalPanel(true);
    setBounds(left(), top(), kWidth, Command3.caption() == kDetailsOpen ? kDetailsHeight : kShortHeight);
    setCaption(QStringLiteral("成績上傳中，請稍後勿隨意按鍵中斷！"));
  }
}

void frmClient::Command1_Click() { DovDeliver(); }

void frmClient::Command2_Click() {
  closeSocket();
  stopTimer();
  hide();
}

void frmClient::Command3_Click() {
  if (Command3.caption() == kDetailsClosed) {
    setBounds(left(), top(), kWidth, kDetailsHeight);
    Command3.setCaption(kDetailsOpen);
  } else {
    setBounds(left(), top(), kWidth, kShortHeight);
    Command3.setCaption(kDetailsClosed);
  }
}

void frmClient::OKButton_Click() {
  RemoteHost = Text2.text();
  aaa();
  DovDeliver();
}

void frmClient::CancelButton_Click() { aaa(); }

void frmClient::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode == FormControlMenu) cancel = 1;
}

void frmClient::startTimer() {
  if (timerId_ != 0) return;
  timerId_ = platform::sys::clockService().addTimer(kTickMs, [this] { tick(); });
}

void frmClient::stopTimer() {
  if (timerId_ == 0) return;
  platform::sys::clockService().removeTimer(timerId_);
  timerId_ = 0;
}

void frmClient::closeSocket() {
  if (socket_.state() != platform::net::TcpSocket::Closed) socket_.close();
}

}  // namespace keytest
