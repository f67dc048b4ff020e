#include "hearkey/entry/download.h"

#include <QDateTime>
#include <QSaveFile>
#include <QTimer>

#include <random>

#include "hearkey/entry/downloadpages.h"
#include "hearkey/entry/downloadui.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "platform/ui/screen.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/formtexts.h"
#include "shared/settings/module3_options.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using namespace platform::ui;
using namespace hearkey::download::ui;
namespace dl = hearkey::download;
namespace fs = platform::fs;

namespace {

// How long the window waits for a reply.
constexpr int kReplyWaitMs = 20000;

// The port in a text box as the socket wants it; 0 when it is no port number.
int portOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok && v > 0 && v < 65536 ? v : 0;
}

const A::FormTextsRow downloadTexts{A::CodeDownload, [] {
  auto& f = formInstance<FrmDownload3>();
  A::LocaleFonts(f, {});
  f.setCaption(A::UiText(10600));
}};

}  // namespace

FrmDownload3::FrmDownload3() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(9825, 7590);
  setCaption(QStringLiteral("FrmDownload3"));

  // The status line and the labels are as tall as a line of the CJK font in use, whose
  // line is taller than its size: shorter ones cut off the lower part of the characters.
  Label1.move(120, 45, 7575, 375);
  Label1.font().setName(QStringLiteral("新細明體"));
  Label1.font().setSize(12);
  Line1.setBorderWidth(3);
  Line1.setPoints(100, 500, 2500, 500);
  Line2.setBorderWidth(2);
  Line2.setPoints(100, 720, 200, 720);
  Command6.move(2700, 420, 1215, 375);
  Command6.setCaption(QStringLiteral("重試"));
  Command7.move(4000, 420, 1335, 375);
  Command7.setCaption(QStringLiteral("放棄"));
  Command1.move(60, 945, 2100, 360);
  Command1.setCaption(QStringLiteral("依照接收器指定的考題"));
  Command2.move(60, 1350, 2100, 360);
  Command2.setCaption(QStringLiteral("電腦抽題並下載題目"));
  Command3.move(60, 1755, 2100, 360);
  Command3.setCaption(QStringLiteral("受測者選擇題目並下載"));
  Command4.move(60, 2145, 2100, 360);
  Command4.setCaption(QStringLiteral("中斷連線"));
  Command5.move(60, 2550, 2100, 360);
  Command5.setCaption(QStringLiteral("離開"));
  Frame1.move(2250, 940, 3100, 2050);
  Frame1.setCaption(QStringLiteral("設定 FTP Remote 端"));
  L1.move(50, 250, 1000, 270);
  L1.setCaption(QStringLiteral("下載IP位址"));
  T1.move(1100, 250, 1900, 270);
  L2.move(100, 520, 600, 270);
  L2.setCaption(QStringLiteral("Port"));
  T2.move(100, 780, 600, 270);
  L4.move(800, 520, 1200, 270);
  L4.setCaption(QStringLiteral("登入密碼"));
  T3.move(800, 780, 1250, 270);
  L3.move(2050, 520, 1000, 270);
  L3.setCaption(QStringLiteral("登入帳號"));
  T4.move(2050, 780, 950, 270);
  T4.setPasswordChar(QStringLiteral("*"));
  L5.move(480, 1080, 1900, 270);
  L5.setCaption(QStringLiteral("成績接收IP位址"));
  T5.move(480, 1350, 1900, 270);
  L6.move(2400, 1080, 600, 270);
  L6.setCaption(QStringLiteral("Port"));
  T6.move(2400, 1350, 600, 270);
  T6.setText(QStringLiteral("5566"));
  T7.move(60, 1730, 1300, 270);
  T8.move(1400, 1730, 1300, 270);
  List1.move(5450, 940, 1200, 2040);
  Check1.move(7440, 1320, 2055, 375);
  Check1.setCaption(QStringLiteral("背景下載"));
  Check2.move(7200, 720, 1215, 180);
  Check2.setCaption(QStringLiteral("Check2"));
  Text13.move(7560, 960, 2175, 270);
  Text13.setText(QStringLiteral("C2A2B3"));
  List2.move(6750, 1920, 3000, 5460);
  WebBrowser1.move(50, 3100, 6600, 900);
  Text1.move(120, 4080, 1575, 270);
  Text1.setToolTipText(QStringLiteral("科目代碼"));
  Text3.move(1800, 4080, 1000, 270);
  Text3.setText(QStringLiteral("*.TXT"));
  Text12.move(2880, 4080, 975, 270);
  lstRemoteFile.move(3960, 4080, 1600, 1680);
  Text2.move(120, 4440, 3735, 270);
  Text2.setToolTipText(QStringLiteral("取得試題檔名範例"));
  Text4.move(120, 4755, 3375, 270);
  Text4.setToolTipText(QStringLiteral("下載各類檔案"));
  Text5.move(3600, 4755, 255, 270);
  Text5.setText(QStringLiteral("1"));
  Text4B.move(120, 5040, 3735, 270);
  Text6.move(240, 5520, 3015, 270);
  Text7.move(120, 5880, 3100, 270);
  Label3.move(3360, 5880, 3255, 375);
  Text8.move(120, 6240, 3100, 270);
  Text9.move(120, 6600, 3100, 270);
  // The FTP definitions (with account and password) come from the settings through the
  // entry window; nothing is built into the window.
  Text10.move(3300, 6255, 3000, 270);
  Text11.move(3300, 6600, 3000, 270);
  Label2.move(240, 7080, 6255, 270);
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);

  Command1.Click.connect(this, &FrmDownload3::Command1_Click);
  Command2.Click.connect(this, &FrmDownload3::Command2_Click);
  Command3.Click.connect(this, &FrmDownload3::Command3_Click);
  Command4.Click.connect(this, &FrmDownload3::Command4_Click);
  Command5.Click.connect(this, &FrmDownload3::Command5_Click);
  Command6.Click.connect(this, &FrmDownload3::Command6_Click);
  Command7.Click.connect(this, &FrmDownload3::Command7_Click);
  List1.Click.connect(this, &FrmDownload3::List1_Click);
  Timer1.Tick.connect(this, &FrmDownload3::Timer1_Timer);
  QObject::connect(&Winsock1, &platform::net::TcpSocket::connected, this, [this] { Winsock1_Connect(); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::dataArrival, this,
                   [this](qint64 n) { Winsock1_DataArrival(n); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::errorOccurred, this,
                   [this](const platform::net::NetError& e) {
                     addTraffic(QStringLiteral("Winsock>") + e.description + QLatin1Char(' ') +
                                QString::number(e.number));
                   });
  QObject::connect(&Inet1, &platform::net::Transfer::stateChanged, this,
                   [this](int state) { Inet1_StateChanged(state); });
}

FrmDownload3::~FrmDownload3() {
  if (&hearkey::downloadLink() == this) hearkey::setDownloadLink(nullptr);
}

// ---- load, activation, tick ----------------------------------------------------------------

void FrmDownload3::Form_Load() {
  A::ApplyFormTexts(A::CodeDownload);
  hearkey::setDownloadLink(this);
  setBounds(left(), top(), 5600, 1200);
  move((screenWidth() - width()) / 2, (screenHeight() - height()) / 2);
  NetLinkStatus = 0;
}

void FrmDownload3::sizeAndCenter(int height, int width) {
  setBounds(left(), top(), width, height);
}

void FrmDownload3::Form_Activate() {
  if (UserSTOP) return;
  if (UserSw == 1) {
    TickCount = 0;
    Label1.setCaption(t(10615));
    sizeAndCenter(1200, 5600);
    UserSTOP = true;
    Timer1.setEnabled(true);
    Command6.setEnabled(false);
    Command7.setEnabled(false);
  } else if (UserSw == 2 && NetLinkStatus == 0) {
    if (flag(13) == 9) {
      rotation_.reset();
      Revolve_Order();
    }
    Label1.setCaption(t(10616));
    sizeAndCenter(1200, 5600);
    UserSTOP = false;
    Timer1.setEnabled(true);
  } else if (UserSw == 7) {
    Timer1.setEnabled(true);
    // The caller's modeless show returns at once; the job runs from the event loop.
    QTimer::singleShot(0, this, [this] { DownloadBackground(0); });
  } else {
    switch (flag(1)) {
      case 1: sizeAndCenter(4250, 9600); break;
      case 2: sizeAndCenter(8000, 9600); break;
      case 9: sizeAndCenter(8000, 10000); break;
      default: sizeAndCenter(3250, width()); break;
    }
  }
  if (UserSw < 3 && flag(1) == 4) sizeAndCenter(8000, 10000);
  move((screenWidth() - width()) / 2, (screenHeight() - height()) / 2);
}

void FrmDownload3::Form_QueryUnload(int& cancel, int /*unloadMode*/) { cancel = 1; }

void FrmDownload3::Timer1_Timer() {
  if (UserSTOP) {
    Line2.setBorderColor(kRed);
    if (NetLinkStatus != 0 && NetLinkStatus != 5) {
      if (TickCount > 12) {
        if (UserSw == 1) hide();
      } else {
        ++TickCount;
      }
    } else {
      const bool closing = UserSw == 1 || UserSw == 13;
      EndTransfer(99);
      TickCount = 0;
      // The program ends right after a closing wait: once nothing runs, let it go.
      if (closing) hide();
      UserSw = 0;
      Timer1.setEnabled(false);
    }
  } else if (UserSw == 2 && NetLinkStatus == 0) {
    Command1_Click();
    UserSw = 12;
  }
  Label3.setCaption(QString::number(NetLinkStatus) + QLatin1Char(' ') +
                    platform::text::generalText(sysClock().secondsAfterMidnight()) + QLatin1Char(' ') +
                    QString::number(TickCount) + QLatin1Char(' ') + QString::number(UserSw));
  if (UserSw == 7) Line2.setBorderColor(kYellow);
}

void FrmDownload3::finishTransfers() {
  UserSw = 1;
  show(ShowMode::Modal, Form::activeForm() != this ? Form::activeForm() : nullptr);
}

// ---- buttons -----------------------------------------------------------------------------------

void FrmDownload3::Command4_Click() {
  Label1.setCaption(t(10608));
  UserSTOP = true;
  Timer1.setEnabled(true);
}

void FrmDownload3::Command7_Click() {
  Command4_Click();
  UserSw = 5;
}

void FrmDownload3::Command5_Click() { hide(); }

void FrmDownload3::Command6_Click() { Command1_Click(); }

void FrmDownload3::BeginTransfer(int /*mode*/) {
  Command1.setEnabled(false);
  Command2.setEnabled(false);
  Command3.setEnabled(false);
  Command4.setEnabled(true);
  Command5.setEnabled(false);
  Command6.setEnabled(false);
  Command7.setEnabled(true);
  Frame1.setEnabled(false);
  List1.setEnabled(false);
  UserSTOP = false;
  Timer1.setEnabled(true);
  Label1.setCaption(t(10609));
}

void FrmDownload3::EndTransfer(int mode) {
  Label1.setCaption(t(10611));
  if (mode == 99) {
    NetLinkStatus = 5;
    Label1.setCaption(t(10612));
  }
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  Command1.setEnabled(true);
  Command2.setEnabled(true);
  Command3.setEnabled(true);
  Command4.setEnabled(false);
  Command5.setEnabled(true);
  Command6.setEnabled(true);
  Command7.setEnabled(true);
  Frame1.setEnabled(true);
  List1.setEnabled(true);
  Timer1.setEnabled(false);
  if (UserSTOP) {
    NetLinkStatus = 0;
  } else if (flag(13) == 9 && (UserSw == 12 || UserSw == 2) && NetLinkStatus == 5) {
    // The channel failed during the rotation: the next channel gets its attempt at once.
    Revolve_Order();
    if (UserSw == 12) UserSw = 2;
    NetLinkStatus = 0;
    Timer1.setEnabled(true);
    Command1_Click();
  }
  Line1.setBorderColor(kBlack);
  if (UserSw == 1) {
    UserSw = 13;
    Timer1.setEnabled(true);
    Command6.setEnabled(false);
    Command7.setEnabled(false);
  }
  if (UserSw == 5) hide();
}

QString FrmDownload3::CheckListBox(const ListBox& xList, const QString& text) {
  QStringList items;
  for (int i = 0; i < xList.listCount(); ++i) items << xList.list(i);
  return dl::CheckListBox(items, text);
}

void FrmDownload3::FillListFromText(ListBox& list, const QString& text) {
  list.clear();
  for (const QString& item : dl::FillListFromText(text)) list.addItem(item);
}

void FrmDownload3::Inet1_StateChanged(int state) {
  static const char* const kStates[] = {
      "0 無狀態可報告",
      "1 此控制項正在查詢所指定的主機的 IP 位址",
      "2 此控制項已成功地找到所指定的主機的 IP 位址",
      "3 此控制項正在與主機連接",
      "4 此控制項已與主機連接成功",
      "5 此控制項正在向主機傳送請求",
      "6 此控制項傳送請求已成功",
      "7 此控制項正在接收主機的回應",
      "8 此控制項已成功地接收到主機的回應",
      "9 此控制項正在解除與主機的連接",
      "10 此控制項已成功地與主機解除了連接",
      "11 與主機通訊時出現了錯誤",
  };
  if (state >= 0 && state <= 11) Label2.setCaption(QString::fromUtf8(kStates[state]));
}

// ---- the exam server's messages ---------------------------------------------------------------

void FrmDownload3::addTraffic(const QString& line) {
  List2.addItem(line);
  List2.setTopIndex(std::max(0, List2.listCount() - 1));
}

void FrmDownload3::sendRequest(const QString& request) { Winsock1.sendText(dl::wireRequest(request)); }

void FrmDownload3::closeSocket() {
  if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
}

bool FrmDownload3::WaitReply(const QString& timeoutText) {
  ReplyText.clear();
  Line1.setBorderColor(kRed);
  const qint64 start = sysClock().monotonicMs();
  bool got = false;
  for (;;) {
    if (!ReplyText.isEmpty()) {
      got = true;
      break;
    }
    const qint64 waited = sysClock().monotonicMs() - start;
    if (waited >= kReplyWaitMs) {
      Label1.setCaption(timeoutText);
      break;
    }
    if (UserSTOP) break;
    sysClock().pump(static_cast<int>(std::min<qint64>(100, kReplyWaitMs - waited)),
                 [this] { return !ReplyText.isEmpty() || UserSTOP; });
  }
  Line1.setBorderColor(kBlack);
  return got;
}

void FrmDownload3::Winsock1_Connect() { ReplyText = t(10617); }

void FrmDownload3::Winsock1_DataArrival(qint64 /*bytesTotal*/) {
  if (BinaryMode) {
    const QByteArray chunk = Winsock1.getBytes();
    if (chunk.isEmpty()) return;
    // Bytes past the announced size belong to no file.
    const qint64 room = std::max<qint64>(0, FileSize - BytesReceived);
    const QByteArray part = chunk.left(room);
    if (transferFile_ && !part.isEmpty()) transferFile_->write(part);
    BytesReceived += part.size();
    const QString progress = QString::number(BytesReceived) + QLatin1Char('/') + QString::number(FileSize);
    if (List2.listCount() > 0) List2.setList(List2.listCount() - 1, progress);
    else List2.addItem(progress);
    ReplyText = QStringLiteral("received!");
    return;
  }
  const QString text = Winsock1.getText();
  if (text.isEmpty()) return;
  ReplyText = text;
  addTraffic(dl::listedReply(text));
  const dl::Reply r = dl::parseReply(text);
  switch (r.kind) {
    case dl::ReplyKind::QuestionSet:
      Text2.setText(text);
      break;
    case dl::ReplyKind::NoticeAddress:
      Text6.setText(r.rest);
      break;
    case dl::ReplyKind::Definitions:
      T1.setText(r.fields.value(0));
      T2.setText(r.fields.value(1));
      T3.setText(r.fields.value(2));
      T4.setText(r.fields.value(3));
      T7.setText(r.fields.value(4));
      break;
    case dl::ReplyKind::FileSize:
      FileSize = r.size.value_or(-1);
      break;
    case dl::ReplyKind::Error2:
      platform::sys::msgBox(t(10618), platform::sys::Msg::Ok, t(14005));
      if (SystemIni::AutoSetTing(SystemIni::Key::ServerErrorPage).toNumber() == 1) {
        // The page of the exam server's notice opens in the desktop's browser, never
        // through a command interpreter.
        QString why;
        if (!platform::sys::openUrl(QStringLiteral("http:") + SystemIni::AutoSetTing(SystemIni::Key::ServerErrorPageAddress).toText(), &why))
          Module3::WriteErrorLog(QStringLiteral("Error-2>") + why);
        platform::sys::beep();
      }
      break;
    case dl::ReplyKind::Error:
      platform::sys::msgBox(t(10619), platform::sys::Msg::Ok, t(14005));
      break;
    default:
      break;
  }
}

bool FrmDownload3::connectToServer(const QString& waitText) {
  closeSocket();
  const int port = portOf(T6.text());
  if (port == 0) {
    // A port that is no number ends the job the way the socket's own error did.
    Timer1.setEnabled(false);
    Module3::ShowErrorBox(platform::net::SocketError::InvalidArgument,
                          QStringLiteral("Invalid port: ") + T6.text());
    return false;
  }
  Winsock1.connectTo(T5.text().trimmed(), port);
  return WaitReply(waitText);
}

bool FrmDownload3::acceptName(const QString& name) {
  if (fs::isPlainName(name) && name != QLatin1String(".")) return true;
  const QString line = t(10613) + name + t(10614);
  Label1.setCaption(line);
  addTraffic(QStringLiteral("Refused>") + name);
  Module3::WriteErrorLog(QStringLiteral("Refused file name>") + name);
  return false;
}

// ---- jobs ----------------------------------------------------------------------------------------

void FrmDownload3::Command1_Click() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  const int serial = ++runSerial_;
  BeginTransfer(1);
  Label1.setCaption(t(10601) + QStringLiteral(".."));
  if (!connectToServer(t(10602) + QStringLiteral(".."))) {
    closeSocket();
    if (Timer1.enabled() || NetLinkStatus == 0 || NetLinkStatus == 5) EndTransfer(99);
    return;
  }
  for (int cycle = 0;; ) {
    Label1.setCaption(t(10601) + QStringLiteral("...."));
    if (SystemIni::AutoSetTing(SystemIni::Key::SkipQuestionSetRequest).toNumber() != 1) sendRequest(dl::questionSetRequest(Text1.text()));
    bool ok = WaitReply(t(10602) + QStringLiteral("...."));
    if (ok) {
      Label1.setCaption(t(10601) + QStringLiteral("......"));
      sendRequest(dl::definitionsRequest());
      ok = WaitReply(t(10602) + QStringLiteral("......"));
    }
    if (ok) {
      Label1.setCaption(t(10601) + QStringLiteral("........"));
      sendRequest(dl::noticePageRequest());
      ok = WaitReply(t(10602) + QStringLiteral("........"));
    }
    if (!ok) {
      closeSocket();
      EndTransfer(99);
      return;
    }
    Label1.setCaption(t(10601) + QStringLiteral(".........."));
    const bool complete = !T1.text().isEmpty() && !T2.text().isEmpty() && !T3.text().isEmpty() &&
                          !T4.text().isEmpty() && !T7.text().isEmpty() && !Text2.text().isEmpty();
    if (complete) break;
    if (cycle < 9) {
      ++cycle;
      addTraffic(t(10603) + QStringLiteral("...") + QString::number(cycle));
      continue;
    }
    closeSocket();
    Module3::WriteErrorLog(t(10603) + QStringLiteral("..."));
    EndTransfer(99);
    return;
  }
  closeSocket();
  Label1.setCaption(t(10604) + QStringLiteral("............."));

  const double testNumber = platform::text::roundHalfEven(platform::text::numberOfText(Text5.text()));
  Text12.setText(testNumber >= 0 && testNumber <= 255 ? DivisionWordS(static_cast<int>(testNumber), Text2.text())
                                                      : QString());
  if (Text12.text().isEmpty()) {
    Label1.setCaption(t(10605));
    EndTransfer(99);
    return;
  }
  if (!acceptName(Text12.text())) {
    Text4.setText(QString());
    EndTransfer(99);
    return;
  }
  Text4.setText(dl::dataPath(Text12.text()));
  const int encode = SystemIni::AutoSetTing(SystemIni::Key::FileEncoding).toInt();
  if (encode == 1 || encode == 3) Text4B.setText(dl::encodedCopyName(Text4.text()));
  if (!fs::exists(Text4.text())) {
    Label1.setCaption(Text12.text() + t(10606));
    AutoDownload();
    if (serial != runSerial_) return;  // the rotation's nested run has settled the job
    if (NetLinkStatus == 5 || !fs::exists(Text4.text())) {
      // Cleared first: a rotation started by EndTransfer sets its own result.
      Text4.setText(QString());
      EndTransfer(99);
      return;
    }
  }
  if ((encode == 1 || encode == 3) && fs::exists(Text4.text()) && Text4B.text() != Text4.text()) {
    // The plain question goes only once its encoded copy is whole; otherwise it is used as it is.
    const auto encoded = Module3::EncodeFile6(Text4.text(), Text4B.text());
    if (encoded.ok) {
      fs::removeFile(Text4.text());
      Text4.setText(Text4B.text());
    } else {
      Module3::WriteErrorLog(QStringLiteral("EncodeFile6>") + encoded.message);
    }
  }
  if (flag(3) == 1) hide();
  if (UserSTOP) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
  if (Check1.value() == 1) {
    DownloadBackground(1);
  } else {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
  if (!Text6.text().isEmpty()) WebBrowser1.Navigate(Text6.text());
}

void FrmDownload3::drawRandomItem() {
  static std::mt19937 generator;
  generator.seed(static_cast<std::mt19937::result_type>(sysClock().now().toMSecsSinceEpoch()));
  if (List1.listCount() > 0) {
    std::uniform_int_distribution<int> pick(0, List1.listCount() - 1);
    List1.setListIndex(-1);  // so that drawing the item selected before still fetches it
    List1.setListIndex(pick(generator));
  } else {
    Label1.setCaption(t(10607));
  }
}

bool FrmDownload3::listDefinitions() {
  // The definitions just fetched name the server and folder of the remote list; a list
  // from an earlier server would offer files that are not there.
  NetLinkStatus = 0;
  Set_Ftp2(List1, QStringLiteral("dir ") + Text3.text());
  if (NetLinkStatus == 5) {
    EndTransfer(99);
    return false;
  }
  return true;
}

void FrmDownload3::Command2_Click() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  BeginTransfer(1);
  if (!Enter_Sc2() || !listDefinitions()) return;
  inJob_ = true;
  drawRandomItem();
  inJob_ = false;
  if (NetLinkStatus == 5) return;
  if (UserSTOP) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
  if (Check1.value() == 1 && !Text4.text().isEmpty()) {
    DownloadBackground(1);
  } else {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
}

void FrmDownload3::Command3_Click() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  BeginTransfer(1);
  if (!Enter_Sc2() || !listDefinitions()) return;
  if (UserSTOP) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
  if (Check1.value() == 1 && !Text4.text().isEmpty()) {
    DownloadBackground(1);
  } else {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
}

void FrmDownload3::List1_Click() {
  const QString item = List1.text();
  if (item.isEmpty()) return;
  Text12.setText(item);
  // A click of the examinee's own is a job of its own; inside a draw the draw owns it.
  const bool ownJob = !inJob_;
  if (!acceptName(item)) {
    Text4.setText(QString());
    EndTransfer(99);
    return;
  }
  Text4.setText(dl::dataPath(item));
  Text4B.setText(Text4.text());
  if (fs::exists(Text4.text())) return;
  if (ownJob) BeginTransfer(1);
  Label1.setCaption(item + t(10606));
  AutoDownload();
  if (NetLinkStatus == 5 || !fs::exists(Text4.text())) {
    Text4.setText(QString());
    EndTransfer(99);
  } else if (ownJob) {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
}
