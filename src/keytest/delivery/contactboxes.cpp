/*
 * Builds three small dialogs: frmAbout, frmCopyright and frmLiaison. Each constructor gives a
 * fixed border without minimise or maximise buttons, centres the window on screen, places the
 * controls and connects the click handlers. Each Form_Load applies the locale font to the form,
 * its button and its labels before filling captions from PowerIni texts. frmAbout and frmLiaison
 * share the makeLink styling and the webAddress check. Both build their mail link with
 * ::frmLiaison::mailAddressLink, using the application version with its spaces removed. frmAbout
 * opens frmCopyright modally on Ctrl+F12.
 */
#include "keytest/delivery/contactboxes.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyle>

#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/sys/process.h"
#include "platform/ui/keys.h"
#include "shared/windows/contact.h"

namespace keytest {

using namespace platform::ui;

namespace {

using PowerIni::text;

// kF12 is the key number of F12. kCtrlOnly is the Ctrl bit alone, so Ctrl+Shift+F12 or
// Ctrl+Alt+F12 does not match.
constexpr int kF12 = 123;
constexpr int kCtrlOnly = 2;

// Styles a label as a link: blue text and an underline, plus a pointing-hand cursor when the label
// already has a widget.
void makeLink(Label& l) {
  l.setForeColor(QColor(0, 0, 255));
  l.font().setUnderline(true);
  if (l.widget()) l.widget()->setCursor(Qt::PointingHandCursor);
}

}  // namespace

frmAbout::frmAbout() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5640, 4560);
  // Key preview lets Form_KeyUp see keys while the close button has focus.
  setKeyPreview(true);
  Frame1.move(120, 60, 5400, 2280);
  Label3.move(120, 240, 5160, 720);
  Label3.setWordWrap(true);
  Label1.move(360, 1000, 4920, 270);
  Label4.move(120, 1360, 5160, 450);
  Label4.setWordWrap(true);
  Label2.move(360, 1860, 4920, 270);
  makeLink(Label1);
  makeLink(Label2);
  Label5.move(180, 2520, 300, 270);
  Label6.move(480, 2520, 5040, 450);
  Label9.move(180, 3000, 300, 270);
  Label7.move(480, 3000, 5040, 450);
  Label10.move(180, 3480, 300, 270);
  Label8.move(480, 3480, 5040, 450);
  for (Label* l : {&Label6, &Label7, &Label8}) l->setWordWrap(true);
  Command1.move(4080, 4020, 1440, 420);
  // As the cancel button, Command1 also answers the Escape key.
  Command1.setCancel(true);
  Label1.Click.connect(this, &frmAbout::Label1_Click);
  Label2.Click.connect(this, &frmAbout::Label2_Click);
  Command1.Click.connect(this, &frmAbout::Command1_Click);
}

void frmAbout::Form_Load() {
  // Fonts are set before the captions are filled, so every caption is drawn in the locale font.
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10})
    PowerIni::SetLocaleFont(l->font());
  // Each text call takes a stored text number and the wording to use for it.
  setCaption(text(10700, QStringLiteral("最新消息...")));
  Command1.setCaption(text(14002, QStringLiteral("關閉[&E]")));
  Label3.setCaption(
      text(10701, QStringLiteral("感謝您對本軟體的愛用，使用本軟體如有任何問題或建議，請與我們聯絡：")));
  Label1.setCaption(text(10702, QStringLiteral("service@example.org")));
  Label4.setCaption(text(10703, QStringLiteral("歡迎到我們的網站查看最新的版本與說明：")));
  Label2.setCaption(text(10704, QStringLiteral("https://www.example.org/")));
  Label6.setCaption(text(10705, QStringLiteral("本軟體及其說明文件之著作權屬原作者所有。")));
  Label7.setCaption(text(10706, QStringLiteral("文中提及之產品名稱為各該公司之商標。")));
  Label8.setCaption(text(10707, QStringLiteral("未經授權，請勿複製或散布本軟體。")));
  // The three marker labels share one text number, so they always show the same mark.
  for (Label* l : {&Label5, &Label9, &Label10}) l->setCaption(text(10708, QStringLiteral("◎")));
}

QString frmAbout::webAddress(const QString& t) {
  const QString a = t.trimmed();
  if (a.isEmpty()) return {};
  if (!a.contains(QStringLiteral("://"))) return QStringLiteral("http://") + a;
  const bool web = a.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive) ||
                   a.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive);
  return web ? a : QString();
}

// A link that cannot be opened only beeps, as every click does.
void frmAbout::Label1_Click() {
  // The version with its spaces removed goes into the mail link built by frmLiaison's helper.
  QString version = QCoreApplication::applicationVersion();
  version.remove(u' ');
  platform::sys::openUrl(::frmLiaison::mailAddressLink(text(10702, QStringLiteral("service@example.org")),
                                                     text(10097, QStringLiteral("英文打字測驗")), version));
  platform::sys::beep();
}

void frmAbout::Label2_Click() {
  // Runs the stored web text through webAddress, so an empty or non-web entry opens nothing and
  // only beeps.
  const QString address = webAddress(text(10704, QStringLiteral("https://www.example.org/")));
  if (!address.isEmpty()) platform::sys::openUrl(address);
  platform::sys::beep();
}

// The window sees its button's keys first (key preview), so Ctrl+F12 works on either.
void frmAbout::Form_KeyUp(int& keyCode, int shift) {
  if (keyCode == kF12 && shift == kCtrlOnly) formInstance<frmCopyright>().show(ShowMode::Modal, this);
}

frmCopyright::frmCopyright() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6720, 2535);
  Image1.setStretch(true);
  Image1.move(240, 240, 720, 720);
  // Uses the style's desktop icon at 48 by 48 pixels, stretched to fill the image box.
  Image1.setPicture(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(48, 48));
  Label2.move(1200, 240, 5280, 300);
  Label3.move(1200, 600, 5280, 300);
  Label4.move(1200, 960, 5280, 540);
  Label4.setWordWrap(true);
  Label5.move(1200, 1560, 5280, 300);
  Command1.move(5280, 1980, 1200, 400);
  Command1.setCancel(true);
  Command1.Click.connect(this, &frmCopyright::Command1_Click);
}

void frmCopyright::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  for (Label* l : {&Label2, &Label3, &Label4, &Label5}) PowerIni::SetLocaleFont(l->font());
  setCaption(text(10400, QStringLiteral("版權聲明")));
  Command1.setCaption(text(10904, QStringLiteral("關閉")));
  Label2.setCaption(text(10901, QStringLiteral("英文打字測驗")));
  Label3.setCaption(text(10904, QStringLiteral("關閉")));
  Label4.setCaption(text(10902, QStringLiteral("本軟體之著作權屬其作者所有，受著作權法保護。")));
  Label5.setCaption(text(10903, QStringLiteral("著作權所有，翻印必究。")));
}

// Unlike the other two dialogs, this one uses a single fixed border and sets its outer bounds
// rather than its client size.
frmLiaison::frmLiaison() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 5280, 3045);
  Label1.move(240, 180, 4800, 540);
  Label1.setWordWrap(true);
  Label2.move(480, 780, 4560, 270);
  Label3.move(240, 1140, 4800, 450);
  Label3.setWordWrap(true);
  Label4.move(480, 1650, 4560, 270);
  Label5.move(240, 2010, 3360, 450);
  Label5.setWordWrap(true);
  makeLink(Label2);
  makeLink(Label4);
  Command1.move(3720, 2040, 1320, 420);
  Label2.Click.connect(this, &frmLiaison::Label2_Click);
  Label4.Click.connect(this, &frmLiaison::Label4_Click);
  Command1.Click.connect(this, &frmLiaison::Command1_Click);
}

void frmLiaison::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Command1.font());
  for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5}) PowerIni::SetLocaleFont(l->font());
  // The stored texts alone: this box has no wording of its own.
  setCaption(PowerIni::GetText(10700));
  Label1.setCaption(PowerIni::GetText(10701));
  Label2.setCaption(PowerIni::GetText(10702));
  Label3.setCaption(PowerIni::GetText(10703));
  Label4.setCaption(PowerIni::GetText(10704));
  Label5.setCaption(PowerIni::GetText(10707));
  Command1.setCaption(PowerIni::GetText(10903));
  // Kept at load so the click handlers reuse the same stored mail, web and subject texts.
  mail_ = PowerIni::GetText(10702);
  web_ = PowerIni::GetText(10704);
  subject_ = PowerIni::GetText(10200);
}

void frmLiaison::Label2_Click() {
  QString version = QCoreApplication::applicationVersion();
  version.remove(u' ');
  platform::sys::openUrl(::frmLiaison::mailAddressLink(mail_, subject_, version));
  platform::sys::beep();
}

void frmLiaison::Label4_Click() {
  // Applies frmAbout's webAddress rules, so both windows accept and reject the same web texts.
  const QString address = frmAbout::webAddress(web_);
  if (!address.isEmpty()) platform::sys::openUrl(address);
  platform::sys::beep();
}

}  // namespace keytest
