/*
 * Implements the link-check form. Form_Load resets the DovClient's attempts, takes the host from
 * the options and sends at once, and Command1 sends again. The client's signals drive the status
 * label, the enabled state of the two buttons and the hide on a stored result. An answer the
 * client keeps reaches the entry window only when it is a plain file name. A close from the
 * control menu is refused.
 */
#include "hearkey/entry/davuzsendtest.h"

#include "hearkey/testwindow/entrylink.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"

using namespace platform::ui;

namespace hearkey {

namespace {

const QString kStored = QStringLiteral("成績已經紀錄成功");

// The fixed text goes out as soon as the connection stands; whatever else the receiver says
// to it, even "REPLY", is its answer, and the window closes at the tick after the answer.
receiver::Protocol sendTestProtocol() {
  receiver::Protocol p;
  p.endAtNextTick = true;
  p.yieldAfterStep = true;
  p.keepAliveWord.clear();
  p.recordReplyAnswers = true;
  return p;
}

}  // namespace

Form1::Form1() : Winsock1(sendTestProtocol()) {
  setCaption(QStringLiteral("Form1"));
  Command1.move(1990, 330, 1605, 315);
  Command1.setCaption(QStringLiteral("成績送出"));
  Command1.setDefault(true);
  Command2.move(3670, 330, 855, 315);
  Command2.setCaption(QStringLiteral("取消"));
  Command3.move(0, 330, 1100, 315);
  Command3.setCaption(QStringLiteral("詳細資料>>"));
  Command3.setVisible(false);
  Command3.font().setName(QStringLiteral("新細明體"));
  Command3.font().setSize(8.25);
  lblMessage.move(70, 0, 4335, 200);
  List1.move(30, 720, 4500, 1140);
  Text1.move(30, 1930, 4500, 240);
  Text1.font().setName(QStringLiteral("新細明體"));
  Text1.font().setSize(8.25);
  Command1.Click.connect(this, &Form1::Command1_Click);
  Command2.Click.connect(this, &Form1::Command2_Click);
  Command3.Click.connect(this, &Form1::Command3_Click);
  Winsock1.record = QStringLiteral("SendText1");
  Winsock1.texts.connected = QStringLiteral("接收連線成功的訊息");
  // The same text is written to the label by the ended handler before the form hides.
  Winsock1.texts.done = kStored;
  Winsock1.texts.failed = QStringLiteral("連線失敗的訊息");
  using receiver::DovClient;
  QObject::connect(&Winsock1, &DovClient::statusChanged, this, [this](const QString& s) { lblMessage.setCaption(s); });
  QObject::connect(&Winsock1, &DovClient::buttonsChanged, this, [this] {
    Command1.setEnabled(Winsock1.sendEnabled());
    Command2.setEnabled(Winsock1.cancelEnabled());
  });
  QObject::connect(&Winsock1, &DovClient::replyKept, this, [this](const QString& r) { takeAnswer(r); });
  QObject::connect(&Winsock1, &DovClient::refused, this, [] {
    platform::sys::msgBox(QStringLiteral("成績可能沒有輸入到伺服器, 請向監考老師告知"), platform::sys::Msg::Ok,
                          QStringLiteral("錯誤"));
  });
  QObject::connect(&Winsock1, &DovClient::ended, this, [this](bool stored) {
    // A failed end leaves the form shown with the client's own status text, so Command1 can send
    // again.
    if (!stored) return;
    lblMessage.setCaption(kStored);
    hide();
  });
}

void Form1::Form_Load() {
  // The form starts at height 1200, the collapsed view that Command3 toggles against 2750.
  setBounds(left(), top(), 4720, 1200);
  Winsock1.resetAttempts();
  // The host is read again from the options on each load.
  HostAddress = Module3::OptServerHost();
  Text1.setText(QString());
  List1.clear();
  DovDeliver();
}

void Form1::Form_QueryUnload(int& cancel, int unloadMode) {
  // Only the control-menu close is refused; other unload causes go through.
  if (unloadMode == FormControlMenu) cancel = 1;
}

void Form1::Command1_Click() { DovDeliver(); }

void Form1::DovDeliver() {
  // Host and port are copied into the client on every send, so a change to HostAddress or
  // RemotePort takes effect at the next send.
  Winsock1.host = HostAddress;
  Winsock1.port = RemotePort;
  Winsock1.DovDeliver();
}

void Form1::DovDeliverLoop() { Winsock1.DovDeliverLoop(); }

void Form1::takeAnswer(const QString& text) {
  // The answer names a question file; only a plain name may reach the entry window.
  if (platform::fs::isPlainName(text)) {
    entryFields().setText(EntryBox::Text3, text);
  } else {
    Module3::WriteErrorLog(QStringLiteral("Refused file name>") + text);
  }
}

void Form1::Command2_Click() {
  // The client is cancelled before the form hides, so the exchange stops first.
  Winsock1.cancel();
  hide();
}

void Form1::Command3_Click() {
  // The caption doubles as the toggle state. At 1200 only the buttons and label show; 2750 also
  // reveals List1 (720 to 1860) and Text1 (1930 to 2170).
  if (Command3.caption() == QLatin1String("詳細資料>>")) {
    setBounds(left(), top(), 4720, 2750);
    Command3.setCaption(QStringLiteral("<<詳細資料"));
  } else {
    setBounds(left(), top(), 4720, 1200);
    Command3.setCaption(QStringLiteral("詳細資料>>"));
  }
}

}  // namespace hearkey
