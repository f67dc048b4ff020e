/*
 * Implements the download window as a view over the QuestionDownload engine in engine_. The
 * controls hold the inputs and the FTP definition, and the engine's signals write status, traffic,
 * progress, the link colour, lists and the busy state back into them. Every entry into the engine
 * goes through a Call guard, which copies the controls into engine_.in and engine_.def on the
 * outermost call only. Form_Load registers the window as the download link and the destructor
 * clears it. Activation sizes the window from UserSw and flag(1).
 */
#include "hearkey/entry/download.h"

#include <QDir>

#include "hearkey/entry/downloadpages.h"
#include "hearkey/entry/downloadui.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/text/number.h"
#include "platform/ui/screen.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using namespace hearkey::download::ui;
namespace dl = hearkey::download;
namespace fs = platform::fs;

namespace {

// Applied by Form_Load through ApplyFormTexts; it sets only the fonts and the window caption.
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
  // Line1's colour follows the engine's shadeChanged; Line2 is a short mark that the timer turns
  // red or yellow.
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
  // readInputs and showData treat T4 as the password and T3 as the account, so T4 is the masked
  // one.
  T4.setPasswordChar(QStringLiteral("*"));
  L5.move(480, 1080, 1900, 270);
  L5.setCaption(QStringLiteral("成績接收IP位址"));
  T5.move(480, 1350, 1900, 270);
  L6.move(2400, 1080, 600, 270);
  L6.setCaption(QStringLiteral("Port"));
  T6.move(2400, 1350, 600, 270);
  // T6 is read as the score-receiver port, with 5566 until it is changed.
  T6.setText(QStringLiteral("5566"));
  T7.move(60, 1730, 1300, 270);
  T8.move(1400, 1730, 1300, 270);
  List1.move(5450, 940, 1200, 2040);
  Check1.move(7440, 1320, 2055, 375);
  Check1.setCaption(QStringLiteral("背景下載"));
  Check2.move(7200, 720, 1215, 180);
  Check2.setCaption(QStringLiteral("Check2"));
  Text13.move(7560, 960, 2175, 270);
  // Text13's starting text becomes in.rotationOrder when the controls are read.
  Text13.setText(QStringLiteral("C2A2B3"));
  List2.move(6750, 1920, 3000, 5460);
  WebBrowser1.move(50, 3100, 6600, 900);
  Text1.move(120, 4080, 1575, 270);
  Text1.setToolTipText(QStringLiteral("科目代碼"));
  Text3.move(1800, 4080, 1000, 270);
  // Text3 is read as the listing pattern and Text5 as the test number; both have starting values.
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
  // The timer ticks once a second from construction; the engine turns it on and off through
  // tickingChanged.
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

  using hearkey::QuestionDownload;
  QObject::connect(&engine_, &QuestionDownload::statusChanged, this, [this](const QString& t) { Label1.setCaption(t); });
  QObject::connect(&engine_, &QuestionDownload::trafficAdded, this, [this](const QString& l) { addTraffic(l); });
  QObject::connect(&engine_, &QuestionDownload::progressChanged, this, [this](const QString& l) {
    // Progress rewrites the last line of List2 instead of adding one, so one transfer's progress
    // stays on a single line; an empty list gets its first line.
    if (List2.listCount() > 0) List2.setList(List2.listCount() - 1, l);
    else List2.addItem(l);
  });
  // Idle is black, waiting red, transferring magenta and done green.
  QObject::connect(&engine_, &QuestionDownload::shadeChanged, this, [this](hearkey::LinkShade s) {
    switch (s) {
      case hearkey::LinkShade::Idle: Line1.setBorderColor(kBlack); break;
      case hearkey::LinkShade::Waiting: Line1.setBorderColor(kRed); break;
      case hearkey::LinkShade::Transferring: Line1.setBorderColor(kMagenta); break;
      case hearkey::LinkShade::Done: Line1.setBorderColor(kGreen); break;
    }
  });
  QObject::connect(&engine_, &QuestionDownload::transferStateChanged, this, [this](int s) { Inet1_StateChanged(s); });
  QObject::connect(&engine_, &QuestionDownload::dataChanged, this, [this] { showData(); });
  QObject::connect(&engine_, &QuestionDownload::questionListChanged, this, [this] {
    List1.clear();
    for (const QString& item : engine_.questionList) List1.addItem(item);
  });
  QObject::connect(&engine_, &QuestionDownload::questionDrawn, this, [this](int index) {
    // The draw has chosen already; the list only shows it.
    showingDraw_ = true;
    List1.setListIndex(-1);
    List1.setListIndex(index);
    showingDraw_ = false;
  });
  QObject::connect(&engine_, &QuestionDownload::busyChanged, this, [this](bool busy) { showBusy(busy); });
  QObject::connect(&engine_, &QuestionDownload::tickingChanged, this, [this](bool on) { Timer1.setEnabled(on); });
  QObject::connect(&engine_, &QuestionDownload::hideRequested, this, [this] { hide(); });
  QObject::connect(&engine_, &QuestionDownload::closingStarted, this, [this] {
    Command6.setEnabled(false);
    Command7.setEnabled(false);
  });
  QObject::connect(&engine_, &QuestionDownload::pageRequested, this,
                   [this](const QString& address) { WebBrowser1.Navigate(address); });
}

FrmDownload3::~FrmDownload3() {
  // The link is cleared only if it still points at this window, so destroying another instance
  // leaves the current link in place.
  if (&hearkey::downloadLink() == this) hearkey::setDownloadLink(nullptr);
}

// ---- the engine's side ------------------------------------------------------------------------

class FrmDownload3::Call {
 public:
  explicit Call(FrmDownload3& w) : w_(w) {
    // Depth 0 to 1 reads the controls; a nested Call at 1 to 2 does not, so it keeps whatever the
    // engine has set meanwhile.
    if (w_.callDepth_++ == 0) w_.readInputs();
  }
  // Depth drops on every exit from the scope, including one through an exception.
  ~Call() { --w_.callDepth_; }
  Call(const Call&) = delete;
  Call& operator=(const Call&) = delete;

 private:
  FrmDownload3& w_;
};

void FrmDownload3::readInputs() {
  auto& in = engine_.in;
  in.subject = Text1.text();
  in.testNumber = Text5.text();
  in.listPattern = Text3.text();
  in.rotationOrder = Text13.text();
  in.serverHost = T5.text();
  in.serverPort = T6.text();
  // Only a value of exactly 1 counts as checked.
  in.background = Check1.value() == 1;
  in.stayShown = Check2.value() == 1;
  engine_.noticeAddress = Text6.text();
  auto& def = engine_.def;
  def.host = T1.text();
  def.port = T2.text();
  def.account = T3.text();
  def.password = T4.text();
  def.folder = T7.text();
}

// The reverse of readInputs for the definition, plus fields only the engine fills: the question
// set, names, paths and the remote file list.
void FrmDownload3::showData() {
  const auto& def = engine_.def;
  T1.setText(def.host);
  T2.setText(def.port);
  T3.setText(def.account);
  T4.setText(def.password);
  T7.setText(def.folder);
  Text2.setText(engine_.questionSet);
  Text6.setText(engine_.noticeAddress);
  Text12.setText(engine_.questionName);
  Text4.setText(engine_.questionPath);
  Text4B.setText(engine_.encodedPath);
  lstRemoteFile.clear();
  // lstRemoteFile is rebuilt whole from engine_.remoteFiles each time.
  for (const QString& item : engine_.remoteFiles) lstRemoteFile.addItem(item);
}

// Busy disables every starter, the settings frame and the question list, and enables only
// Command4, the stop. Command7 stays enabled in both states.
void FrmDownload3::showBusy(bool busy) {
  Command1.setEnabled(!busy);
  Command2.setEnabled(!busy);
  Command3.setEnabled(!busy);
  Command4.setEnabled(busy);
  Command5.setEnabled(!busy);
  Command6.setEnabled(!busy);
  Command7.setEnabled(true);
  Frame1.setEnabled(!busy);
  List1.setEnabled(!busy);
}

void FrmDownload3::addTraffic(const QString& line) {
  List2.addItem(line);
  // Keeps the newest line in view; with an empty list the max turns -1 into 0.
  List2.setTopIndex(std::max(0, List2.listCount() - 1));
}

// ---- load, activation, tick ----------------------------------------------------------------

void FrmDownload3::Form_Load() {
  A::ApplyFormTexts(A::CodeDownload);
  hearkey::setDownloadLink(this);
  // The window starts at 5600 by 1200 and centred; Form_Activate resizes it later.
  setBounds(left(), top(), 5600, 1200);
  move((screenWidth() - width()) / 2, (screenHeight() - height()) / 2);
  // NetLinkStatus 0 marks the link as idle for Form_Activate.
  NetLinkStatus = 0;
}

// Height comes first, then width. The left and top are kept, so callers centre the window
// afterwards.
void FrmDownload3::sizeAndCenter(int height, int width) {
  setBounds(left(), top(), width, height);
}

void FrmDownload3::Form_Activate() {
  // While UserSTOP is set, activation neither calls the engine nor resizes.
  if (UserSTOP) return;
  // job and idle are taken before engine_.activate runs, so the first size choice follows the
  // values seen beforehand.
  const int job = UserSw;
  const bool idle = NetLinkStatus == 0;
  {
    Call call(*this);
    engine_.activate();
  }
  // UserSw 1, or 2 while idle, gives the small 5600 by 1200. UserSw 7 keeps the size. Otherwise
  // flag(1) chooses: 2 gives 9600 wide by 8000 high, and an unlisted value keeps the width at 3250
  // high.
  if (job == 1 || (job == 2 && idle)) {
    sizeAndCenter(1200, 5600);
  } else if (job != 7) {
    switch (flag(1)) {
      case 1: sizeAndCenter(4250, 9600); break;
      case 2: sizeAndCenter(8000, 9600); break;
      case 9: sizeAndCenter(8000, 10000); break;
      default: sizeAndCenter(3250, width()); break;
    }
  }
  // UserSw is read again here, after the engine ran. With flag(1) equal to 4 and UserSw below 3,
  // the window becomes 10000 by 8000 even after the small size was chosen.
  if (UserSw < 3 && flag(1) == 4) sizeAndCenter(8000, 10000);
  // The window is centred again after any resize.
  move((screenWidth() - width()) / 2, (screenHeight() - height()) / 2);
}

// Every close request is refused; the window leaves only by hiding.
void FrmDownload3::Form_QueryUnload(int& cancel, int /*unloadMode*/) { cancel = 1; }

void FrmDownload3::Timer1_Timer() {
  // Line2 turns red while UserSTOP is set, before the engine's tick runs.
  if (UserSTOP) Line2.setBorderColor(kRed);
  {
    Call call(*this);
    engine_.tick();
  }
  // The status line shows NetLinkStatus, the time of day, the engine's tick count and UserSw.
  Label3.setCaption(QString::number(NetLinkStatus) + QLatin1Char(' ') +
                    platform::text::generalText(sysClock().secondsAfterMidnight()) + QLatin1Char(' ') +
                    QString::number(engine_.tickCount()) + QLatin1Char(' ') + QString::number(UserSw));
  if (UserSw == 7) Line2.setBorderColor(kYellow);
}

void FrmDownload3::finishTransfers() {
  // UserSw 1 is set before the modal show, so Form_Activate chooses the small 5600 by 1200 size.
  UserSw = 1;
  // The owner is the active form, or none when the active form is this window itself.
  show(ShowMode::Modal, Form::activeForm() != this ? Form::activeForm() : nullptr);
}

// ---- buttons -----------------------------------------------------------------------------------

void FrmDownload3::Command1_Click() {
  Call call(*this);
  engine_.runAssigned();
}

void FrmDownload3::Command2_Click() {
  Call call(*this);
  engine_.drawQuestion();
}

void FrmDownload3::Command3_Click() {
  Call call(*this);
  engine_.offerQuestions();
}

void FrmDownload3::Command4_Click() {
  Call call(*this);
  engine_.stop();
}

void FrmDownload3::Command7_Click() {
  Call call(*this);
  engine_.stopAndHide();
}

void FrmDownload3::Command5_Click() { hide(); }

// Retry runs exactly what Command1 runs.
void FrmDownload3::Command6_Click() { Command1_Click(); }

void FrmDownload3::List1_Click() {
  // Ignores the selection made by the questionDrawn handler.
  if (showingDraw_) return;
  Call call(*this);
  engine_.chooseQuestion(List1.text(), true);
}

void FrmDownload3::DownloadFile3(const QString& s1, const QString& s2) {
  Call call(*this);
  engine_.DownloadFile3(s1, s2);
}

void FrmDownload3::DownloadBackground(int K) {
  Call call(*this);
  engine_.DownloadBackground(K);
}

// The list's items are copied into a QStringList and the check is left to the download routine.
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
  // A state outside 0 to 11 leaves Label2 as it was.
  if (state >= 0 && state <= 11) Label2.setCaption(QString::fromUtf8(kStates[state]));
}

// ---- pages -------------------------------------------------------------------------------------

QString FrmDownload3::GetUrl(const QString& surl) { return hearkey::pages::GetUrl(surl); }

bool FrmDownload3::WriteFile(const QString& pathWww, const QString& file) {
  return hearkey::pages::WriteFile(pathWww, file);
}

bool FrmDownload3::DownloadWriteFile(const QString& dataWww, const QString& pathWww, const QString& fileWww) {
  return hearkey::pages::DownloadWriteFile(dataWww, pathWww, fileWww);
}

QString FrmDownload3::DownloadWriteFile2(const QString& dataWww, const QString& pathWww, const QString& fileWww,
                                         const QString& tempWww) {
  return hearkey::pages::DownloadWriteFile2(dataWww, pathWww, fileWww, tempWww);
}

void FrmDownload3::CheckWwwPage() {
  // The notice page is kept as NOTE/AD.HTM under the program folder; the folder is made first so
  // WriteFile has somewhere to write.
  Internet_PutFile = Module3::AppPath() + QStringLiteral("NOTE/AD.HTM");
  QDir().mkpath(fs::localPath(Module3::PathPart(2, Internet_PutFile)));
  // With flag(6) at 0, Text6 is tried first and Text7 only when Text6 gives nothing; Label1
  // reports which case happened.
  if (flag(6) == 0) {
    // GetUrl serves only as a test that the address gives something; WriteFile then fetches and
    // stores it.
    if (!GetUrl(Text6.text()).isEmpty()) {
      Label1.setCaption(t(10602));
      WriteFile(Text6.text(), Internet_PutFile);
      WebBrowser1.Navigate(fs::localPath(Internet_PutFile));
    } else {
      Label1.setCaption(t(10603));
      if (!GetUrl(Text7.text()).isEmpty()) {
        WriteFile(Text7.text(), Internet_PutFile);
        WebBrowser1.Navigate(fs::localPath(Internet_PutFile));
      } else {
        Label1.setCaption(t(10604));
      }
    }
  }
  // With flag(8) at 0, the first of Text8 and Text9 that gives something is stored as NOTE/Jex
  // plus its extension, and the loop stops there, so at most one file is written.
  if (flag(8) == 0) {
    for (const QString& address : {Text8.text(), Text9.text()}) {
      if (GetUrl(address).isEmpty()) continue;
      // The extension comes from an address; it may not lead out of the NOTE folder.
      if (!fs::isPlainName(QStringLiteral("Jex") + Module3::PathPart(5, address))) break;
      WriteFile(address, Module3::AppPath() + QStringLiteral("NOTE/Jex") + Module3::PathPart(5, address));
      break;
    }
  }
}
