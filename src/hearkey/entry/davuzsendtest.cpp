#include "hearkey/entry/davuzsendtest.h"

#include <QCoreApplication>

#include "hearkey/testwindow/entrylink.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"

using namespace platform::ui;

namespace hearkey {

namespace {
const QString kFailed = QStringLiteral("連線失敗的訊息");
const QString kStored = QStringLiteral("成績已經紀錄成功");
}  // namespace

Form1::Form1() {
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
  Timer1.setInterval(5000);
  Timer1.setEnabled(false);
  Command1.Click.connect(this, &Form1::Command1_Click);
  Command2.Click.connect(this, &Form1::Command2_Click);
  Command3.Click.connect(this, &Form1::Command3_Click);
  Timer1.Tick.connect(this, &Form1::Timer1_Timer);
  QObject::connect(&Winsock1, &platform::net::TcpSocket::connected, this, [this] { Winsock1_Connect(); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::dataArrival, this,
                   [this](qint64 n) { Winsock1_DataArrival(n); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::peerClosed, this, [this] { Winsock1_Close(); });
}

void Form1::Form_Load() {
  setBounds(left(), top(), 4720, 1200);
  TryCount = 0;
  HostAddress = Module3::OptServerHost();
  Timer1.setInterval(1000);
  Text1.setText(QString());
  List1.clear();
  DovDeliver();
}

void Form1::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode == FormControlMenu) cancel = 1;
}

void Form1::Command1_Click() { DovDeliver(); }

void Form1::DovDeliver() {
  Command1.setEnabled(false);
  if (TryCount < 3) {
    Command2.setEnabled(false);
    ++TryCount;
  } else {
    Command2.setEnabled(true);
    if (TryCount < 10) ++TryCount;
  }
  lblMessage.setCaption(HostAddress);
  if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
  StepNo = 0;
  DovDeliverLoop();
}

void Form1::DovDeliverLoop() {
  if (StepNo == 0) Winsock1.connectTo(HostAddress, RemotePort);
  if (StepNo == 1) Winsock1.sendText(QStringLiteral("SendText1"));
  if (StepNo == 2) {
    Timer1.setEnabled(false);
    lblMessage.setCaption(kStored);
    Winsock1.close();
    hide();
  }
  if (StepNo < 2) {
    TickCount = 0;
    Timer1.setEnabled(true);
  }
  QCoreApplication::processEvents();
}

void Form1::Winsock1_Connect() {
  if (StepNo != 0) return;
  lblMessage.setCaption(QStringLiteral("接收連線成功的訊息"));
  StepNo = 1;
  Timer1.setEnabled(false);
  DovDeliverLoop();
}

void Form1::Winsock1_DataArrival(qint64 /*bytesTotal*/) {
  const QString text = Winsock1.getText();
  if (text == QLatin1String("Complete")) {
    lblMessage.setCaption(kStored);
    StepNo = 2;
  } else if (text == QLatin1String("Error")) {
    platform::sys::msgBox(QStringLiteral("成績可能沒有輸入到伺服器, 請向監考老師告知"), platform::sys::Msg::Ok,
                          QStringLiteral("錯誤"));
    Command1.setEnabled(true);
  } else if (StepNo == 1) {
    // The answer names a question file; only a plain name may reach the entry window.
    if (platform::fs::isPlainName(text)) {
      entryFields().setText(EntryBox::Text3, text);
    } else {
      Module3::WriteErrorLog(QStringLiteral("Refused file name>") + text);
    }
    StepNo = 2;
  }
}

void Form1::Winsock1_Close() {
  Timer1.setEnabled(false);
  lblMessage.setCaption(kFailed);
  Winsock1.close();
  Command1.setEnabled(true);
  Command2.setEnabled(true);
}

void Form1::Timer1_Timer() {
  lblMessage.setCaption(lblMessage.caption() + QLatin1Char('>'));
  ++TickCount;
  if (StepNo == 0) {
    if (TickCount > 10) {
      Timer1.setEnabled(false);
      if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
      Command1.setEnabled(true);
      lblMessage.setCaption(lblMessage.caption() + kFailed);
    } else {
      if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
      Winsock1.connectTo(HostAddress, RemotePort);
    }
  } else if (StepNo == 1) {
    if (TickCount > 30) {
      Timer1.setEnabled(false);
      Command1.setEnabled(true);
      if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
    }
  } else {
    Timer1.setEnabled(false);
    DovDeliverLoop();
  }
}

void Form1::Command2_Click() {
  Winsock1.close();
  Timer1.setEnabled(false);
  hide();
}

void Form1::Command3_Click() {
  if (Command3.caption() == QLatin1String("詳細資料>>")) {
    setBounds(left(), top(), 4720, 2750);
    Command3.setCaption(QStringLiteral("<<詳細資料"));
  } else {
    setBounds(left(), top(), 4720, 1200);
    Command3.setCaption(QStringLiteral("詳細資料>>"));
  }
}

}  // namespace hearkey
