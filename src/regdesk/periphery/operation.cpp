/*
 * Runs the help viewer window. On load it creates the NOTE folder, runs the update check in mode 1
 * and shows the local page. The refresh button repeats the check in mode 0 and then navigates to
 * the page again.
 */
#include "regdesk/periphery/operation.h"

#include <QDir>

#include "launcher/windows/localefont.h"
#include "regdesk/periphery/launchertexts.h"
#include "regdesk/periphery/liveupdate.h"

using namespace platform::ui;

frmOperation::frmOperation() {
  setCaption(QStringLiteral("操作說明"));
  setBorderStyle(BorderStyle::FixedToolWindow);
  setControlBox(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(8115, 5685);

  WebBrowser1.move(0, 0, 8100, 5200);
  Command2.move(5040, 5280, 1695, 375);
  Command2.setCaption(QStringLiteral("重新整理[&R]"));
  Command1.move(6800, 5280, 1200, 375);
  Command1.setCaption(QStringLiteral("關閉[&E]"));

  Command1.Click.connect(this, &frmOperation::Command1_Click);
  Command2.Click.connect(this, &frmOperation::Command2_Click);
}

QString frmOperation::localPage() { return Periphery::appPath() + QStringLiteral("NOTE/readme.htm"); }

QString frmOperation::helpAddress() {
  return Periphery::option(Periphery::Key::HelpPage, Periphery::kDefaultHelpPage);
}

void frmOperation::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  PowerIni::SetLocaleFont(Command2.font());
  setCaption(Periphery::text(13300, "操作說明"));
  Command1.setCaption(Periphery::text(14019, "關閉[&E]"));
  Command2.setCaption(Periphery::text(13302, "重新整理[&R]"));
  const QString page = localPage();
  // The update check writes the page and its version file into NOTE, so the folder must exist even
  // on a first run.
  QDir().mkpath(QFileInfo(page).path());
  // In mode 1, CheckUpdate asks before downloading a differing version, but downloads without
  // asking when there is no local version file yet.
  NetInternet::CheckUpdate(1, helpAddress(), page, caption());
  WebBrowser1.Navigate(page);
}

void frmOperation::Command2_Click() {
  const QString page = localPage();
  // In mode 0, a differing version is downloaded without a question, and a matching one returns at
  // once.
  NetInternet::CheckUpdate(0, helpAddress(), page, caption());
  WebBrowser1.Navigate(page);
}
