/*
 * Builds the update window and the adapter through which CheckUpdate asks its questions.
 * WindowDialog writes into the single form instance, shows it modally, and reads chkSure once a
 * button hides it again.
 */
#include "regdesk/periphery/liveupdate.h"

#include <QApplication>
#include <QStyle>

#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"

using namespace platform::ui;

frmLiveUpdate::frmLiveUpdate() {
  setCaption(QStringLiteral("更新程式"));
  setBorderStyle(BorderStyle::FixedToolWindow);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 5115, 2500);

  Image1.move(120, 120, 480, 480);
  Image1.setStretch(true);
  Image1.setPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  Label1.move(705, 210, 4300, 450);
  Label1.setWordWrap(true);
  Command1.move(1750, 700, 1600, 360);
  Command2.move(3400, 700, 1600, 360);
  Text1.setMultiLine(true);
  Text1.setScrollBars(2);
  Text1.setLocked(true);
  Text1.move(0, 1150, 5100, 900);

  Command1.Click.connect(this, &frmLiveUpdate::Command1_Click);
  Command2.Click.connect(this, &frmLiveUpdate::Command2_Click);
}

void frmLiveUpdate::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Label1.font());
  PowerIni::SetLocaleFont(Command1.font());
  PowerIni::SetLocaleFont(Command2.font());
  Label1.setCaption(QStringLiteral("123"));
  // No defaults: these read empty until the check sets the window's texts.
  setCaption(PowerIni::GetText(10900));
  Command1.setCaption(PowerIni::GetText(10902));
  Command2.setCaption(PowerIni::GetText(10903));
  Command1.setToolTipText(PowerIni::GetText(10904));
  Command2.setToolTipText(PowerIni::GetText(10905));
}

// Hiding the window ends the modal show, so ask then returns this answer.
void frmLiveUpdate::Command1_Click() {
  chkSure = true;
  hide();
}

void frmLiveUpdate::Command2_Click() {
  chkSure = false;
  hide();
}

// Only a close from the control menu is turned into a hide; other unload modes proceed.
void frmLiveUpdate::Form_QueryUnload(int& cancel, int unloadMode) {
  // The close box only hides the window, so its notes and last answer stay.
  if (unloadMode == FormControlMenu) {
    cancel = 1;
    hide();
  }
}

namespace {

// Every adapter points at the same form instance. appendNote adds each line plus CRLF to the
// locked box, and nothing here clears it.
struct WindowDialog : NetInternet::UpdateDialog {
  frmLiveUpdate& f = formInstance<frmLiveUpdate>();
  void setCaption(const QString& c) override { f.setCaption(c); }
  void appendNote(const QString& line) override { f.Text1.setText(f.Text1.text() + line + QStringLiteral("\r\n")); }
  bool ask(const QString& question, int height, const QString& yes, const QString& no) override {
    f.Label1.setCaption(question);
    f.setHeight(height);
    // An empty caption keeps the button's current text, whether from Form_Load or an earlier ask.
    if (!yes.isEmpty()) f.Command1.setCaption(yes);
    if (!no.isEmpty()) f.Command2.setCaption(no);
    f.show(ShowMode::Modal);
    return f.chkSure;
  }
};

}  // namespace

namespace NetInternet {

// Each call builds a fresh adapter over the shared window.
QString CheckUpdate(int mode, const QString& url, const QString& localPage, const QString& caption) {
  WindowDialog d;
  return CheckUpdate(mode, url, localPage, caption, d);
}

}  // namespace NetInternet
