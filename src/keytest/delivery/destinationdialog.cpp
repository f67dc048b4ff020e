/*
 * Implements the destination dialog and the exchange runner it hosts. askDestination sets the
 * kind, caption, hint and current value, then shows the dialog modally. OK checks the text by kind
 * through chkPath, chkTCPIP or chkHttp, and only a passing check sets chkSure before hiding, so
 * askDestination returns either the text or nothing. runTcp and runHttp clear chkSure and the
 * progress bar, start the exchange, then block in the modal progress window. The exchange's ended
 * signal stores its result in chkSure and hides that window, which is what lets the wait return;
 * every entry point clears chkSure first.
 */
#include "keytest/delivery/destinationdialog.h"

#include "keytest/results/delivery.h"
#include "keytest/typing/background.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/sys/prompts.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

digPath::digPath() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5400, 1600);
  setCaption(QStringLiteral("輸入指定儲存路徑"));
  Text1.move(180, 180, 5040, 330);
  Label1.move(180, 600, 5040, 300);
  Label1.setForeColor(QColor(255, 0, 0));
  OKButton.move(2520, 1050, 1260, 375);
  OKButton.setCaption(QStringLiteral("確定"));
  OKButton.setDefault(true);
  CancelButton.move(3960, 1050, 1260, 375);
  CancelButton.setCaption(QStringLiteral("取消"));
  CancelButton.setCancel(true);
  OKButton.Click.connect(this, &digPath::OKButton_Click);
  CancelButton.Click.connect(this, &digPath::CancelButton_Click);
  // Progress reaches the bar only while the progress window is loaded, so a report that comes
  // before that window exists changes nothing.
  QObject::connect(&exchange, &LinkExchange::progressChanged, this, [](int percent) {
    if (isFormLoaded<frmProcess>()) formInstance<frmProcess>().ProgressBar1.setValue(percent);
  });
  // For runTcp and runHttp this is the only place chkSure is set. Hiding the progress window ends
  // its modal show in waitInProgressWindow.
  QObject::connect(&exchange, &LinkExchange::ended, this, [this](bool sure) {
    chkSure = sure;
    if (isFormLoaded<frmProcess>()) formInstance<frmProcess>().hide();
  });
}

void digPath::Form_Load() {
  chkSure = false;
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(OKButton.font());
  PowerIni::SetLocaleFont(CancelButton.font());
  setCaption(uiText(10300, QStringLiteral("輸入指定儲存路徑")));
  OKButton.setCaption(uiText(10901, QStringLiteral("確定")));
  CancelButton.setCaption(uiText(10902, QStringLiteral("取消")));
}

std::optional<QString> digPath::askDestination(int kind, const QString& caption, const QString& hint,
                                               const QString& current, Form* owner) {
  setCaption(caption);
  // chkPathOrServer picks the check that OKButton_Click runs. Any value other than Folder or Host
  // falls through to the web address check.
  chkPathOrServer = kind;
  Text1.setText(current);
  Label1.setCaption(hint);
  chkSure = false;
  show(ShowMode::Modal, owner);
  // Only an accepted OK sets chkSure, so Cancel or any other way out returns nothing.
  if (!chkSure) return std::nullopt;
  return Text1.text();
}

bool digPath::chkPath() {
  // checkSaveFolder may rewrite the folder text, and the rewritten form goes back into Text1 even
  // when the check fails.
  QString folder = Text1.text();
  const bool ok = checkSaveFolder(folder);
  Text1.setText(folder);
  return ok;
}

bool digPath::chkTCPIP() { return checkReceiverHost(Text1.text()); }

bool digPath::chkHttp() {
  QString address = Text1.text();
  // A rejected address leaves Text1 as typed; only an accepted one is replaced by the checked
  // form.
  if (!checkWebAddress(address)) return false;
  Text1.setText(address);
  return true;
}

void digPath::OKButton_Click() {
  const bool ok = chkPathOrServer == Folder ? chkPath() : chkPathOrServer == Host ? chkTCPIP() : chkHttp();
  if (ok) {
    chkSure = true;
    hide();
    return;
  }
  // A failed check keeps the dialog open with the same hint, so the user can correct the text or
  // cancel.
  platform::sys::msgBox(uiText(10303, QStringLiteral("路徑不存在!")), Msg::Ok | Msg::Exclamation,
                        PowerIni::AutoSetTing(10098).toText());
}

void digPath::CancelButton_Click() {
  chkSure = false;
  hide();
}

bool digPath::waitInProgressWindow(const QString& caption, Form* owner) {
  auto& progress = formInstance<frmProcess>();
  progress.setCaption(caption);
  // The exchange ends only at a tick or an answered question, never before this show.
  if (exchange.running()) progress.show(ShowMode::Modal, owner);
  // The bar is filled whether the exchange finished or was given up.
  progress.ProgressBar1.setValue(100);
  return chkSure;
}

bool digPath::runTcp(LinkExchange::Purpose purpose, const QString& host, const QString& record,
                     const QString& caption, Form* owner) {
  chkSure = false;
  formInstance<frmProcess>().ProgressBar1.setValue(0);
  exchange.startTcp(purpose, host, record);
  return waitInProgressWindow(caption, owner);
}

bool digPath::runHttp(LinkExchange::Purpose purpose, const QString& url, const QString& caption, Form* owner) {
  chkSure = false;
  formInstance<frmProcess>().ProgressBar1.setValue(0);
  exchange.startHttp(purpose, url);
  return waitInProgressWindow(caption, owner);
}

}  // namespace keytest
