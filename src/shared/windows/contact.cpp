/*
 * Shows the contact addresses from the module options and opens them as links when their labels
 * are clicked. Form_Load first runs the row registered below for form code 8, then overwrites the
 * caption and the two address labels that row set with the app title and the addresses. It also
 * keeps those values in members, and the click handlers build their links only from these members,
 * so they rely on Form_Load having run.
 */
#include "shared/windows/contact.h"

#include <QCoreApplication>
#include <QUrl>

#include "platform/sys/process.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using SystemIni::text;

namespace {

// Row of form code 8: the locale fonts of the window and of all six controls, then texts 10800 to
// 10806.
const A::FormTextsRow kTexts{A::CodeLiaison, [] {
  auto& f = formInstance<frmLiaison>();
  A::LocaleFonts(f, {&f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.Label5, &f.Command1});
  f.setCaption(A::UiText(10800));
  f.Label1.setCaption(A::UiText(10801));
  f.Label2.setCaption(A::UiText(10802));
  f.Label3.setCaption(A::UiText(10803));
  f.Label4.setCaption(A::UiText(10804));
  f.Label5.setCaption(A::UiText(10805));
  f.Command1.setCaption(A::UiText(10806));
}};

}  // namespace

frmLiaison::frmLiaison() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5400, 2880);
  Label1.move(240, 160, 4920, 300);
  Label2.move(480, 560, 4680, 300);
  Label2.setForeColor(QColor(0, 0, 255));
  Label3.move(480, 920, 4680, 300);
  Label4.move(240, 1320, 4920, 300);
  Label5.move(240, 1680, 4920, 300);
  Label3.setForeColor(QColor(0, 0, 255));
  Command1.move(3960, 2220, 1200, 420);
  Label2.Click.connect(this, &frmLiaison::Label2_Click);
  Label3.Click.connect(this, &frmLiaison::Label3_Click);
  Command1.Click.connect(this, &frmLiaison::Command1_Click);
}

void frmLiaison::Form_Load() {
  A::ApplyFormTexts(A::CodeLiaison);
  mail_ = Module3::GetContactInfo(1).toText();
  web_ = Module3::GetContactInfo(2).toText();
  title_ = Module3::GetAppTitle();
  setCaption(title_);
  Label2.setCaption(QStringLiteral("mail:") + mail_);
  Label3.setCaption(QStringLiteral("http:") + web_);
}

// Only blanks are removed from the title, and only the subject is percent-encoded, not the
// address; title "A B" and version "2.1" give mailto:x?subject=AB%5B2.1%5D.
QString frmLiaison::mailAddressLink(const QString& mail, const QString& title, const QString& version) {
  QString subject = title;
  subject.remove(u' ');
  return QStringLiteral("mailto:") + mail + QStringLiteral("?subject=") +
         QString::fromLatin1(QUrl::toPercentEncoding(subject + u'[' + version + u']'));
}

void frmLiaison::Label2_Click() {
  const QString v = QCoreApplication::applicationVersion();
  // An empty application version goes into the subject as 1.0.0.
  platform::sys::openUrl(mailAddressLink(mail_, title_, v.isEmpty() ? QStringLiteral("1.0.0") : v));
  platform::sys::beep();
}

void frmLiaison::Label3_Click() {
  platform::sys::openUrl(QStringLiteral("http:") + web_);
  platform::sys::beep();
}
