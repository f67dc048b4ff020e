/*
 * frmAbout shows the program's title and version and can start a system-information program.
 * Form_Load takes the title from Module3 and the version from the application, with a fixed text
 * as fallback. cmdSysInfo goes through StartSysInfo, which reads the program's path from the
 * per-user settings with GetKeyValue, starts it only if the file exists, and otherwise shows a
 * message.
 */
#include "hearkey/entry/about.h"

#include <QCoreApplication>

#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "shared/settings/moduleoptions.h"

using namespace platform::ui;

namespace {

// An empty application version shows as "1.0.0".
QString versionText() {
  const QString v = QCoreApplication::applicationVersion();
  return v.isEmpty() ? QStringLiteral("1.0.0") : v;
}

}  // namespace

frmAbout::frmAbout() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5730, 3480);
  picIcon.move(240, 240, 540, 540);
  lblTitle.move(1050, 240, 4440, 480);
  lblTitle.font().setSize(12);
  lblVersion.move(1050, 780, 4440, 225);
  lblDescription.move(1050, 1125, 4440, 1170);
  lblDescription.setWordWrap(true);
  Text1.move(1050, 2340, 4440, 285);
  Text1.setBorderStyle(0);
  Text1.setLocked(true);
  lblDisclaimer.move(255, 2700, 3870, 625);
  lblDisclaimer.setWordWrap(true);
  cmdOK.move(4245, 2625, 1260, 345);
  cmdOK.setCaption(QStringLiteral("確定"));
  cmdOK.setDefault(true);
  // cmdOK is both default and cancel, so Enter and Esc both close the box through cmdOK_Click.
  cmdOK.setCancel(true);
  cmdSysInfo.move(4260, 3075, 1245, 345);
  cmdSysInfo.setCaption(QStringLiteral("系統資訊(&S)..."));
  cmdOK.Click.connect(this, &frmAbout::cmdOK_Click);
  cmdSysInfo.Click.connect(this, &frmAbout::cmdSysInfo_Click);
}

void frmAbout::Form_Load() {
  setCaption(QStringLiteral("關於 ") + Module3::GetAppTitle());
  lblVersion.setCaption(QStringLiteral("版本 ") + versionText());
  lblTitle.setCaption(Module3::GetAppTitle());
}

bool frmAbout::GetKeyValue(const QString& keyRoot, const QString& keyName, const QString& subKeyRef, QString& keyVal) {
  keyVal = platform::sys::getUserSetting(keyRoot, keyName, subKeyRef);
  // One trailing NUL is dropped, so a value that is only a NUL counts as absent.
  if (keyVal.endsWith(QChar(0))) keyVal.chop(1);
  return !keyVal.isEmpty();
}

void frmAbout::StartSysInfo() {
  // The program is configured in the per-user store; nothing else is guessed or run.
  QString path;
  // Three checks in order, each needed for the next: a non-empty stored path, an existing file, a
  // successful start. Any failure falls through to the message.
  if (GetKeyValue(QStringLiteral("SharedTools"), QStringLiteral("SysInfo"), QStringLiteral("PATH"), path) &&
      platform::fs::exists(platform::fs::localPath(path)) &&
      platform::sys::startProgram(platform::fs::localPath(path), {})) {
    return;
  }
  platform::sys::msgBox(QStringLiteral("無法取得系統資訊!"), platform::sys::Msg::Ok);
}
