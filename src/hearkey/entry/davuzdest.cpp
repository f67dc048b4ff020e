/*
 * Implements the destination dialog and its reminder box. OK first refuses entries shorter than
 * two characters. For a folder (chkPathOrServer 1) it checks that the folder exists. Otherwise
 * DovDeliver connects to the host on the configured port and pumps events until the socket
 * connects, the retries run out, or Cancel is pressed. Only a success sets chkSure, hides the
 * dialog, shows the reminder modeless and calls Module3::OptPathDialogDone.
 */
#include "hearkey/entry/davuzdest.h"

#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using SystemIni::text;

namespace {

// Registered under CodeDestination; Form_Load applies it through ApplyFormTexts, so the captions
// and fonts are set again on each load.
const A::FormTextsRow kDestinationTexts{A::CodeDestination, [] {
  auto& f = formInstance<digPath>();
  A::LocaleFonts(f, {&f.OKButton, &f.CancelButton, &f.Label1, &f.lblMessage});
  f.setCaption(A::UiText(10500));
  f.OKButton.setCaption(A::UiText(10507));
  f.CancelButton.setCaption(A::UiText(10508));
}};

const A::FormTextsRow kWarningTexts{A::CodeDestinationWarning, [] {
  auto& f = formInstance<Dialog>();
  A::LocaleFonts(f, {&f.Label1, &f.OKButton});
  f.setCaption(A::UiText(10400));
  f.Label1.setCaption(A::UiText(10401));
  f.OKButton.setCaption(A::UiText(10402));
}};

}  // namespace

digPath::digPath() {
  setCaption(QStringLiteral("指定"));
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5475, 2010);
  Label1.move(120, 120, 5235, 375);
  Label1.setForeColor(QColor(255, 0, 0));
  Label1.setAlignment(Alignment::Center);
  Label1.setWordWrap(true);
  Text1.move(120, 600, 5235, 360);
  lblMessage.move(120, 1080, 5235, 300);
  OKButton.move(2760, 1500, 1215, 375);
  OKButton.setDefault(true);
  CancelButton.move(4140, 1500, 1215, 375);
  CancelButton.setCancel(true);
  Timer1.setEnabled(false);
  OKButton.Click.connect(this, &digPath::OKButton_Click);
  CancelButton.Click.connect(this, &digPath::CancelButton_Click);
  Timer1.Tick.connect(this, &digPath::Timer1_Timer);
  QObject::connect(&Winsock1, &platform::net::TcpSocket::connected, this, [this] { Winsock1_Connect(); });
  QObject::connect(&Winsock1, &platform::net::TcpSocket::errorOccurred, this,
                   [this](const platform::net::NetError& e) { Winsock1_Error(e); });
}

void digPath::Form_Load() {
  A::ApplyFormTexts(A::CodeDestination);
  // chkSure starts false on each load, so a caller reading it after the show sees true only when
  // the OK action got through.
  chkSure = false;
}

void digPath::Form_Activate() {
  // Activation enables both buttons again, because DovDeliver disables OK while a host is being
  // tried.
  OKButton.setEnabled(true);
  CancelButton.setEnabled(true);
}

void digPath::OKButton_Click() {
  // An entry of zero or one character is refused for both a folder and a host.
  if (Text1.text().size() < 2) {
    platform::sys::msgBox(text(10503), platform::sys::Msg::Ok, text(14001));
    return;
  }
  if (chkPathOrServer == 1) {
    if (!chkPath()) {
      platform::sys::msgBox(text(10501) + QStringLiteral("\r\n") + text(10502), platform::sys::Msg::Exclamation,
                            Module3::GetAppTitle());
      return;
    }
  } else {
    // A blank host names nobody: it is refused like too short an entry, never confirmed.
    if (Text1.text().trimmed().isEmpty()) {
      platform::sys::msgBox(text(10503), platform::sys::Msg::Ok, text(14001));
      return;
    }
    if (!DovDeliver()) return;
  }
  // Reached only when the folder exists or the host answered.
  chkSure = true;
  hide();
  // The reminder gets this dialog's owner, because this dialog is hidden just before.
  formInstance<Dialog>().show(ShowMode::Modeless, owner());
  Module3::OptPathDialogDone(2);
}

void digPath::CancelButton_Click() {
  chkSure = false;
  // cancelled_ ends DovDeliver's wait loop at its next check, so Cancel works while a host is
  // being tried.
  cancelled_ = true;
  Timer1.setEnabled(false);
  hide();
}

bool digPath::chkPath() {
  // A trailing separator is added first, so "D:\Scores" becomes "D:\Scores\". The corrected text
  // stays in the box for the caller to read.
  if (!Text1.text().endsWith(u'\\') && !Text1.text().endsWith(u'/')) Text1.setText(Text1.text() + u'\\');
  return !Text1.text().isEmpty() && platform::fs::isFolder(platform::fs::localPath(Text1.text()));
}

bool digPath::DovDeliver() {
  LinkStatus = 0;
  // OK stays disabled during the wait, so a second click cannot start a nested wait.
  OKButton.setEnabled(false);
  Winsock1.close();
  bool portOk = false;
  // The port must parse as a whole number from 1 to 65535; "abc" and "70000" are both refused.
  const int port = SystemIni::text(SystemIni::Key::ServerPort).trimmed().toInt(&portOk);
  if (!portOk || port < 1 || port > 65535) {
    // The test cannot be made; the dialog stays open and confirms nothing.
    Module3::WriteErrorLog(QStringLiteral("DovDeliver>port ") + SystemIni::text(SystemIni::Key::ServerPort));
    Module3::ShowErrorBox(380, QStringLiteral("port ") + SystemIni::text(SystemIni::Key::ServerPort));
    OKButton.setEnabled(true);
    return false;
  }
  // The timer retries once a second. Ticks 1 to 10 close the socket and connect again, and tick 11
  // gives up with LinkStatus 3, which is roughly eleven seconds after the first attempt.
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
  tries_ = 0;
  lblMessage.setCaption(text(10505));
  answered_ = 0;
  cancelled_ = false;
  waiting_ = true;
  Winsock1.connectTo(Text1.text().trimmed(), port);
  platform::sys::Clock& clock = platform::sys::clockService();
  // Events are pumped in 100 ms slices so the socket, the timer and Cancel can run. The loop also
  // stops when the program is ending.
  while (answered_ == 0 && LinkStatus != 3 && !cancelled_ && !platform::ui::programEnding()) {
    clock.pump(100, [this] { return answered_ != 0 || LinkStatus == 3 || cancelled_; });
  }
  waiting_ = false;
  Timer1.setEnabled(false);
  Winsock1.close();
  if (answered_ == 0) return false;  // given up, or cancelled: nothing is confirmed
  LinkStatus = 1;
  hide();
  return true;
}

void digPath::Winsock1_Connect() {
  // A connect that arrives after the wait has ended changes nothing.
  if (!waiting_) return;
  lblMessage.setCaption(text(10506));
  // Setting answered_ ends DovDeliver's loop at its next check.
  answered_ = 1;
  Timer1.setEnabled(false);
}

void digPath::Winsock1_Error(const platform::net::NetError& e) {
  // A refused or failed attempt waits for the next tick's retry.
  Module3::WriteErrorLog(QStringLiteral("DovDeliver>") + e.description);
}

void digPath::connectAgain() {
  Winsock1.close();
  // The port is read again here without the range check; DovDeliver checks it before the timer
  // starts.
  Winsock1.connectTo(Text1.text().trimmed(), SystemIni::text(SystemIni::Key::ServerPort).trimmed().toInt());
}

void digPath::Timer1_Timer() {
  ++tries_;
  if (tries_ <= 10) {
    connectAgain();
    LinkStatus = 2;
  } else {
    Timer1.setEnabled(false);
    Winsock1.close();
    tries_ = 0;
    LinkStatus = 3;
    lblMessage.setCaption(text(10504));
    // OK becomes usable again so the host can be corrected. The wait loop sees LinkStatus 3 and
    // returns false.
    OKButton.setEnabled(true);
  }
  // A tick that fires after the answer, but before the loop has noticed it, stops the timer again.
  if (answered_ != 0) Timer1.setEnabled(false);
  // Each tick appends ">" to the message as a mark of progress; after a give-up the mark follows
  // message 10504.
  lblMessage.setCaption(lblMessage.caption() + u'>');
}

Dialog::Dialog() {
  setCaption(QStringLiteral("Dialog"));
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5400, 1800);
  Label1.move(120, 120, 5160, 1080);
  Label1.setWordWrap(true);
  OKButton.move(2100, 1320, 1215, 375);
  OKButton.setDefault(true);
  OKButton.Click.connect(this, &Dialog::OKButton_Click);
}

// The reminder's captions and fonts come from the CodeDestinationWarning row on each load.
void Dialog::Form_Load() { A::ApplyFormTexts(A::CodeDestinationWarning); }
