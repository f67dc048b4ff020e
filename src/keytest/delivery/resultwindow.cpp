/*
 * Implements the result window, which delivers on activation rather than on show. For each target,
 * Form_Activate checks that a destination is set, its entry-window box is ticked and its flag is
 * not yet 1, then sets the flag before delivering, so later activations in the same showing skip
 * it. Only a confirmed Continue clears both flags and hides the window, and the close box cannot
 * unload it. Receiver delivery goes through the upload window in launcher mode, or otherwise
 * through a TCP exchange of the destination dialog. Web delivery is an HTTP exchange. A failed
 * exchange brings a message and a beep.
 */
#include "keytest/delivery/resultwindow.h"

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/destinationdialog.h"
#include "keytest/delivery/uploadclient.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/results/delivery.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

QString boxTitle() { return PowerIni::AutoSetTing(10098).toText(); }

// Shows the text for key, or fallback, under the program's box title, then beeps.
void tellFailure(int key, const QString& fallback) {
  platform::sys::msgBox(uiText(key, fallback), Msg::Ok | Msg::Exclamation, boxTitle());
  platform::sys::beep();
}

}  // namespace

// Unlike the exit flow's examinee, this reads the registration lines whatever xx3 is, and takes
// the local address from the destination dialog's exchange.
Examinee currentExaminee() {
  const frmMain& m = formInstance<frmMain>();
  Examinee who;
  who.name = m.YourName;
  who.idNumber = m.YourNo;
  who.birthday = m.YourBirth;
  for (int i = 1; i <= 9; ++i)
    who.registration << platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"),
                                                      QStringLiteral("L%1").arg(i));
  who.localIp = formInstance<digPath>().exchange.localIp();
  who.hostName = LinkExchange::localHostName();
  return who;
}

frmMsg::frmMsg() {
  setBorderStyle(BorderStyle::FixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  // The continue button ends at 7215 twips: the window's size is its client area, so the
  // caption bar does not cut it off.
  setClientSize(11925, 7335);
  setCaption(QStringLiteral("測驗結果"));
  Text1.setMultiLine(true);
  Text1.setScrollBars(2);
  Text1.setLocked(true);
  Text1.move(90, 120, 11715, 6495);
  Command1.move(10020, 6720, 1815, 495);
  Command1.setCaption(QStringLiteral("繼續[&C]"));
  Command1.Click.connect(this, &frmMsg::Command1_Click);
}

void frmMsg::Form_Load() {
  Text1.font().setName(QStringLiteral("Courier New"));
  Text1.font().setSize(10);
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  setCaption(uiText(10600, QStringLiteral("測驗結果")));
  Command1.setCaption(uiText(10601, QStringLiteral("繼續[&C]")));
}

void frmMsg::Form_QueryUnload(int& cancel, int unloadMode) {
  // Only a close from the control menu is refused; other unload modes go through.
  if (unloadMode == FormControlMenu) cancel = 1;
}

void frmMsg::Form_Activate() {
  // The upload and progress windows closing over this one activate it again; the flags
  // keep those activations from delivering a second time, and this guard keeps them from
  // starting the web delivery inside the receiver's.
  static bool activating = false;
  // A reentrant activation during a delivery returns at once without checking either target.
  if (activating) return;
  activating = true;
  const frmMain& m = formInstance<frmMain>();
  const frmInput& in = formInstance<frmInput>();
  if (!m.SetSaveServer1.isEmpty() && in.Check6.value() == 1 && receiverFlag_ != 1) {
    receiverFlag_ = 1;
    deliverToReceiver();
  }
  if (!m.SetSaveWWW.isEmpty() && webFlag_ != 1 && in.Check7.value() == 1) {
    webFlag_ = 1;
    deliverToWebPage();
  }
  activating = false;
}

void frmMsg::deliverToReceiver() {
  const frmMain& m = formInstance<frmMain>();
  const QDateTime now = platform::sys::clockService().now();
  // In launcher mode the upload window does the sending, given the record fields and the
  // receiver's host and port. This method returns once that window closes.
  if (m.xx3 == 1) {
    auto& client = formInstance<frmClient>();
    client.setRecord(launcherRecordFields(run, currentExaminee(), now));
    client.RemoteHost = m.SetSaveServer1;
    client.RemotePort = QString::number(receiverPort());
    client.show(ShowMode::Modal, this);
    return;
  }
  auto& dialog = formInstance<digPath>();
  // The port is set before runTcp so that the exchange connects to it.
  dialog.exchange.setReceiverPort(receiverPort());
  const bool sure = dialog.runTcp(LinkExchange::Purpose::Deliver, m.SetSaveServer1,
                                  standaloneRecord(run, currentExaminee(), now),
                                  uiText(10603, QStringLiteral("與IP主機連線中，請稍後....")), this);
  // A false result from runTcp brings the failure message. The flag stays 1, so this showing does
  // not try again.
  if (!sure)
    tellFailure(10604, QStringLiteral("測驗主機IP位址連線失敗，請變更成績儲存路徑，或將主機及參數檔案設定好再繼續..."));
}

void frmMsg::deliverToWebPage() {
  const frmMain& m = formInstance<frmMain>();
  auto& dialog = formInstance<digPath>();
  // The whole run goes into the query address built by webScoreQuery, so the web delivery is a
  // single HTTP request.
  const bool sure = dialog.runHttp(LinkExchange::Purpose::Deliver, webScoreQuery(m.SetSaveWWW, run, currentExaminee()),
                                   uiText(10605, QStringLiteral("與WWW主機連線中，請稍後....")), this);
  if (!sure)
    tellFailure(10606, QStringLiteral("測驗主機WWW網址連線失敗，請通知監考老師記錄成績,或將測驗路徑下的成績檔複製下來!"));
}

void frmMsg::Command1_Click() {
  const int answer = platform::sys::msgBox(uiText(10602, QStringLiteral("確定已記錄成績?")),
                                           Msg::OkCancel | Msg::Information | Msg::DefaultButton2, boxTitle());
  if (answer != Msg::AnsOk) return;
  // Clearing the flags lets the next showing deliver again.
  receiverFlag_ = 0;
  webFlag_ = 0;
  hide();
}

}  // namespace keytest
