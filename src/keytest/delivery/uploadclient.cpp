/*
 * Builds and drives the upload window around its DovClient. The constructor lays out two panels on
 * one form: the normal panel (status, send, cancel, details toggle, record list and joined text)
 * and the retry panel (warning icon, explanation, editable host, OK and abandon), which starts
 * hidden and parked kRetryOffset to the right. The client's signals set the status line, the
 * button states and the caption, and hide the window once the record is stored. setRecord fills
 * the record first, Form_Activate asks for a host when none is set and starts delivery, and aaa
 * flips between the panels by the window's current height.
 */
#include "keytest/delivery/uploadclient.h"

#include <QStyle>

#include "platform/sys/prompts.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/uploadform.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

// Every setBounds in this file uses kWidth, so aaa can tell the panels apart by height alone:
// short or details height means the normal panel, kRetryHeight the retry panel.
constexpr int kWidth = 4720;
constexpr int kShortHeight = 1200;
constexpr int kDetailsHeight = 2750;
constexpr int kRetryHeight = 2500;
constexpr int kRetryOffset = 5000;  // the retry controls wait right of the visible area

// Command3's caption doubles as the state of the details toggle: Command3_Click and aaa compare it
// with these two exact strings.
const QString kDetailsClosed = QStringLiteral("詳細資料>>");
const QString kDetailsOpen = QStringLiteral("<<詳細資料");
const QString kConnectFailed = QStringLiteral("連線失敗的訊息");

// The receiver takes the record as soon as the connection stands; after "Complete" the
// window stays for one more tick.
receiver::Protocol uploadProtocol() {
  receiver::Protocol p;
  p.tickMs = frmClient::kTickMs;
  p.endAtNextTick = true;
  return p;
}

}  // namespace

// Winsock1 is built with the upload protocol before the body runs, so the texts and signal
// connections below exist before any delivery can start.
frmClient::frmClient() : Winsock1(uploadProtocol()) {
  receiver::setUploadFrame(*this);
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
  // Each retry control sits at kRetryOffset plus its x; setNormalPanel(false) moves it back to
  // that x when the retry panel shows.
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
  // These are the status texts the client reports through statusChanged, which the connection
  // below puts into lblMessage.
  auto& t = Winsock1.texts;
  t.connected = QStringLiteral("接收連線成功的訊息");
  t.sendingRecord = QStringLiteral("送出成績紀錄");
  t.done = QStringLiteral("已經送出成績紀錄成功");
  t.failed = kConnectFailed;
  t.unexpected = QStringLiteral("不明來路!");
  using receiver::DovClient;
  QObject::connect(&Winsock1, &DovClient::statusChanged, this, [this](const QString& s) { lblMessage.setCaption(s); });
  QObject::connect(&Winsock1, &DovClient::buttonsChanged, this, [this] {
    Command1.setEnabled(Winsock1.sendEnabled());
    Command2.setEnabled(Winsock1.cancelEnabled());
  });
  QObject::connect(&Winsock1, &DovClient::succeeded, this, [this] { setCaption(QStringLiteral("成績已經紀錄成功")); });
  // An end without a stored record leaves the window open, so the user can still send again or
  // cancel.
  QObject::connect(&Winsock1, &DovClient::ended, this, [this](bool stored) {
    if (stored) hide();
  });
  QObject::connect(&Winsock1, &DovClient::refused, this, [this] {
    platform::sys::msgBox(QStringLiteral("成績可能沒有輸入到伺服器，請向監考老師告知"), Msg::Ok, QStringLiteral("錯誤"));
    leaveAWayOut();
  });
  // Both buttons work after any give-up; only a missing connection also calls aaa, which turns a
  // normal-sized window into the retry panel.
  QObject::connect(&Winsock1, &DovClient::gaveUp, this, [this](DovClient::GiveUp why) {
    leaveAWayOut();
    if (why == DovClient::GiveUp::NoConnection) aaa();
  });
}

frmClient::~frmClient() = default;

void frmClient::Form_Load() {
  // Each load keeps the position, goes back to the short height and resets the client's attempt
  // count.
  setBounds(left(), top(), kWidth, kShortHeight);
  Winsock1.resetAttempts();
}

void frmClient::setRecord(const QStringList& fields) {
  // Text1 is cleared before the list is rebuilt, then set once from all fields, so a second call
  // replaces the earlier record and does not add to it.
  List1.clear();
  Text1.setCaption(QString());
  for (const QString& f : fields) List1.addItem(f);
  Text1.setCaption(Module3::JoinRecordFields(fields));
}

void frmClient::Form_Activate() {
  // An empty host is asked for; a cancelled or empty answer gives "test".
  if (RemoteHost.isEmpty()) {
    RemoteHost = platform::sys::inputBox(QStringLiteral("請輸入伺服器電腦主機名稱或IP"), caption(), QString())
                     .value_or(QString());
    if (RemoteHost.isEmpty()) RemoteHost = QStringLiteral("test");
  }
  // Text2 carries the host into the retry panel, where OKButton_Click reads it back after the user
  // edits it.
  Text2.setText(RemoteHost);
  DovDeliver();
  // The whole exchange may have run while the attempt started.
  if (step() == Stored || step() == receiver::DovClient::Ended) hide();
}

// Host, port and record are copied into the client on every attempt, so a host edited in the retry
// panel counts on the next try. A port that is not a number gives 0.
void frmClient::DovDeliver() {
  Winsock1.host = RemoteHost;
  Winsock1.port = RemotePort.trimmed().toInt();
  Winsock1.record = Text1.caption();
  Winsock1.DovDeliver();
}

void frmClient::DovDeliverLoop() { Winsock1.DovDeliverLoop(); }

// After any failed step both buttons work, also in the first attempts where cancel would
// otherwise stay disabled: the window refuses its close box, so the user needs a way on.
void frmClient::leaveAWayOut() {
  Command1.setEnabled(true);
  Command2.setEnabled(true);
}

void frmClient::setNormalPanel(bool normal) {
  for (Control* c : std::initializer_list<Control*>{&lblMessage, &Command1, &Command2, &Command3, &List1, &Text1})
    c->setVisible(normal);
  // Showing the normal panel parks the retry controls kRetryOffset to the right as well as hiding
  // them; showing the retry panel brings them back to their own x.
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
  // Example: with details open at 2750 the retry panel takes 2500; the next call finds 2500, shows
  // the normal panel and goes back to 2750, because Command3 still reads kDetailsOpen.
  if (width() == kWidth && (height() == kShortHeight || height() == kDetailsHeight)) {
    setNormalPanel(false);
    setBounds(left(), top(), kWidth, kRetryHeight);
    setCaption(QStringLiteral("無法傳送(錯誤訊息)"));
  } else {
    setNormalPanel(true);
    setBounds(left(), top(), kWidth, Command3.caption() == kDetailsOpen ? kDetailsHeight : kShortHeight);
    setCaption(receiver::kUploadingCaption);
  }
}

void frmClient::Command1_Click() { DovDeliver(); }

void frmClient::Command2_Click() {
  Winsock1.cancel();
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

// The edited host is taken first, then the normal panel returns, and only then does the next
// attempt start.
void frmClient::OKButton_Click() {
  RemoteHost = Text2.text();
  aaa();
  DovDeliver();
}

// Abandoning only brings back the normal panel; the buttons stay enabled by leaveAWayOut.
void frmClient::CancelButton_Click() { aaa(); }

void frmClient::Form_QueryUnload(int& cancel, int unloadMode) {
  // Only the close box is refused; any other way of unloading goes through.
  if (unloadMode == FormControlMenu) cancel = 1;
}

}  // namespace keytest
