/*
 * Builds the destination set-up window and runs its destination tests. Ticking a box clears that
 * destination's passed flag, raises its test flag and enables the one-second timer; the next tick
 * runs each raised test once and disables the timer. The folder and host are read from the
 * settings that the entry buttons write. The host test connects the socket to probePort, sends
 * "Test" once connected and waits for "Complete" or "Error".
 */
#include "regdesk/periphery/setupform.h"

#include <QFontMetrics>

#include "launcher/settings/launcherchecks.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/sys/prompts.h"
#include "regdesk/periphery/launchertexts.h"
#include "regdesk/periphery/operation.h"

using namespace platform::ui;

namespace Periphery {
namespace {
// The entry dialog lives in a function-local static and stays empty until setPathEntry stores one;
// askEntry then falls back to an input box.
PathEntry& entryHook() {
  static PathEntry e;
  return e;
}
}  // namespace
void setPathEntry(PathEntry entry) { entryHook() = std::move(entry); }
}  // namespace Periphery

namespace {
using Periphery::Key;
using Periphery::text;
}

// Sizes are in twips. The four destination rows are 360 apart from 300, and the three entry
// buttons take rows 1 to 3, so the drive row has none.
Form1::Form1() {
  setCaption(QStringLiteral("Form1"));
  setBorderStyle(BorderStyle::FixedSingle);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6600, 3600);

  Label1.move(240, 240, 2400, 300);
  Label1.setCaption(QStringLiteral("請輸入作答時間(分鐘)："));
  Text1.move(2700, 180, 600, 330);
  Text1.setText(QStringLiteral("Text1"));
  UpDown1.move(3300, 180, 255, 330);
  UpDown1.setMin(1);
  UpDown1.setMax(180);
  Frame1.move(240, 720, 3000, 1800);
  for (int i = 0; i < 4; ++i) {
    chkSave[i].move(120, 300 + 360 * i, 1500, 300);
    lblok[i].move(2100, 300 + 360 * i, 500, 300);
    lblok[i].setCaption(QStringLiteral("OK"));
    lblok[i].font().setItalic(true);
  }
  CommandButton* entries[] = {&cmdShare, &cmdAddress, &cmdURL};
  for (int i = 0; i < 3; ++i) {
    entries[i]->move(1700, 300 + 360 * (i + 1), 375, 300);
    entries[i]->setCaption(QStringLiteral(".."));
    entries[i]->setEnabled(false);
  }
  Frame2.move(240, 2640, 4200, 720);
  txtMsg.move(120, 300, 3960, 300);
  Command2.move(4680, 240, 1680, 420);
  Command2.setCaption(QStringLiteral("開始作答[&S]"));
  Command4.move(4680, 780, 1680, 420);
  Command4.setCaption(QStringLiteral("參數設定"));
  Command3.move(4680, 1320, 1680, 420);
  Command3.setCaption(QStringLiteral("操作說明[&H]"));
  Command1.move(4680, 1860, 1680, 420);
  Command1.setCaption(QStringLiteral("結束[&E]"));
  Timer1.setInterval(1000);

  chkSave.connect(&CheckBox::Click, this, &Form1::chkSave_Click);
  cmdShare.Click.connect(this, &Form1::cmdShare_Click);
  cmdAddress.Click.connect(this, &Form1::cmdAddress_Click);
  cmdURL.Click.connect(this, &Form1::cmdURL_Click);
  Timer1.Tick.connect(this, &Form1::Timer1_Timer);
  UpDown1.Change.connect(this, &Form1::UpDown1_Change);
  Command1.Click.connect(this, &Form1::Command1_Click);
  Command3.Click.connect(this, &Form1::Command3_Click);
  QObject::connect(&Winsock1, &platform::net::TcpSocket::connected, this, [this] { Winsock1_Connect(); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::dataArrival, this,
                   [this](qint64 n) { Winsock1_DataArrival(n); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::errorOccurred, this, [this] { Winsock1_Error(); });
}

// All test flags start raised, so the first timer tick tests every box ticked by then.
void Form1::Form_Load() {
  test1 = test2 = test3 = true;
  PowerIni::SetLocaleFont(Frame2.font());
  PowerIni::SetLocaleFont(Frame1.font());
  for (int i = 0; i < 4; ++i) PowerIni::SetLocaleFont(chkSave[i].font());
  Frame2.setCaption(text(11123, "連線狀態"));
  Frame1.setCaption(text(11124, "成績儲存於"));
  chkSave[0].setCaption(text(11125, "軟碟機"));
  chkSave[1].setCaption(text(11126, "指定路徑"));
  chkSave[2].setCaption(text(11127, "IP位址"));
  chkSave[3].setCaption(text(11128, "網址"));

  // Advances are pixels, times 15 for twips at 96 dots per inch; e.g. a widest caption of 80
  // pixels gives w = 1200, buttons at 1700, OK labels at 2100 and a frame 2500 wide.
  const QFontMetrics m(font().toQFont());
  int w = 0;
  for (int i = 0; i < 4; ++i) w = std::max(w, m.horizontalAdvance(chkSave[i].caption()) * 15);
  for (CommandButton* b : {&cmdShare, &cmdAddress, &cmdURL}) b->setLeft(w + 500);
  for (int i = 0; i < 4; ++i) {
    lblok[i].setLeft(w + 900);
    chkSave[i].setWidth(w + 700);
  }
  Frame1.setWidth(w + 1300);
}

// At least two digits: 5 shows as "05", 120 as "120".
void Form1::UpDown1_Change() { Text1.setText(QStringLiteral("%1").arg(UpDown1.value(), 2, 10, QLatin1Char('0'))); }

// A tick and an untick alike re-arm the test; the timer runs it only while the box is ticked. The
// web box has no test flag.
void Form1::chkSave_Click(int index) {
  Timer1.setEnabled(true);
  const bool on = chkSave[index].value() == 1;
  switch (index) {
    case 0:
      DriveABSave = false;
      test1 = true;
      break;
    case 1:
      cmdShare.setEnabled(on);
      ShareSave = false;
      test2 = true;
      break;
    case 2:
      cmdAddress.setEnabled(on);
      IPSave = false;
      test3 = true;
      break;
    case 3:
      cmdURL.setEnabled(on);
      URLSave = false;
      break;
    default:
      break;
  }
}

// Mode 2 to 4 also picks the caption, chkSave[mode - 1], that prompts the input box.
std::optional<QString> Form1::askEntry(int mode, PowerIni::Key key) {
  const QString current = PowerIni::GetText(key);
  if (const auto& hook = Periphery::entryHook()) return hook(mode, current, this);
  return platform::sys::inputBox(chkSave[mode - 1].caption(), caption(), current);
}

// An empty or cancelled entry keeps the old setting; a new folder is stored without re-arming its
// test.
void Form1::cmdShare_Click() {
  if (const auto v = askEntry(2, Key::DestinationFolder); v && !v->isEmpty()) PowerIni::AutoSetTing(Key::DestinationFolder, *v);
}

// A new host re-arms the host test, so the next tick probes it.
void Form1::cmdAddress_Click() {
  if (const auto v = askEntry(3, Key::DestinationHost); v && !v->isEmpty()) {
    PowerIni::AutoSetTing(Key::DestinationHost, *v);
    IPSave = false;
    test3 = true;
    Timer1.setEnabled(true);
  }
}

void Form1::cmdURL_Click() {
  if (const auto v = askEntry(4, Key::DestinationWeb); v && !v->isEmpty()) PowerIni::AutoSetTing(Key::DestinationWeb, *v);
}

// Each test runs only while its box is ticked, it has not passed and its flag is up, and lowers
// its flag, so it runs once per arming. The status line shows the last test run.
void Form1::Timer1_Timer() {
  if (chkSave[0].value() == 1 && !DriveABSave && test1) {
    const QString root = PowerIni::FindFloppyDrive();
    DriveABSave = !root.isEmpty();
    txtMsg.setCaption(root.startsWith(u'A')   ? text(11163, "A磁碟正常")
                      : root.startsWith(u'B') ? text(11164, "B磁碟正常")
                                              : text(11165, "軟碟機無法使用"));
    test1 = false;
  }
  // The folder and the host are the ones the entry buttons stored.
  if (chkSave[1].value() == 1 && !ShareSave && test2) {
    ShareSave = PowerIni::FolderExists(PowerIni::GetText(Key::DestinationFolder));
    txtMsg.setCaption(ShareSave ? text(11161, "指定路徑連線正常") : text(11162, "指定路徑無法使用"));
    test2 = false;
  }
  // Closing first drops any earlier probe; sendTest marks the coming connection as a probe for the
  // connect handler.
  if (chkSave[2].value() == 1 && !IPSave && test3) {
    const QString host = PowerIni::GetText(Key::DestinationHost);
    Winsock1.close();
    Winsock1.connectTo(host, probePort);
    txtMsg.setCaption(text(11168, "正在連線") + host);
    sendTest = true;
    test3 = false;
  }
  // The host's answer comes later, so the data handler shows its OK label itself.
  const bool tested[] = {DriveABSave, ShareSave, IPSave, URLSave};
  for (int i = 0; i < 4; ++i) lblok[i].setVisible(chkSave[i].value() == 1 && tested[i]);
  Timer1.setEnabled(false);
}

void Form1::Winsock1_Connect() {
  if (!sendTest) return;
  Winsock1.getBytes();
  Winsock1.sendText(QStringLiteral("Test"));
  sendTest = false;
}

// Only a reply that is exactly "Complete" or "Error" ends the probe; other text changes nothing.
void Form1::Winsock1_DataArrival(qint64) {
  const QString reply = Winsock1.getText();
  if (reply == QStringLiteral("Complete")) {
    Winsock1.close();
    txtMsg.setCaption(text(11166, "TCP/IP正常連線"));
    Timer1.setEnabled(false);
    IPSave = true;
    if (chkSave[2].value() == 1) lblok[2].setVisible(true);
  } else if (reply == QStringLiteral("Error")) {
    Winsock1.close();
    txtMsg.setCaption(text(11167, "TCP/IP無法連線"));
    IPSave = false;
    Timer1.setEnabled(false);
  }
}

// A socket error leaves IPSave as it was.
void Form1::Winsock1_Error() {
  txtMsg.setCaption(text(11167, "TCP/IP 無法連線"));
  Timer1.setEnabled(false);
}

void Form1::Command1_Click() { endProgram(); }

void Form1::Command3_Click() { formInstance<frmOperation>().show(ShowMode::Modeless); }
