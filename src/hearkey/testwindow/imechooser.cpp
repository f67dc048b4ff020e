/*
 * Keeps the examinee on a named input method. CheckIME rebuilds the list from the desktop's input
 * methods, selects and counts the active one in the shared counter, and copies the counter's five
 * slots and its most-used pair into the boxes. Form_Load runs it once and keeps the name selected
 * then in Text1. Timer1 repeats it every second, but only while chkSure was set when the window
 * last activated. Form_Activate and Combo1_Click hide the window once a name not starting with "E"
 * is selected.
 */
#include "hearkey/testwindow/imechooser.h"

#include "hearkey/testwindow/imecounter.h"
#include "platform/sys/inputmethods.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {
const A::FormTextsRow texts{A::CodeIme, [] {
  auto& f = formInstance<frmIME>();
  A::LocaleFonts(f, {});
  f.setCaption(A::UiText(10700));
}};

// Only the first character is tested, so an empty name counts as not English and makes
// Form_Activate hide the window.
bool isEnglish(const QString& name) { return name.startsWith(QLatin1Char('E')); }
}  // namespace

frmIME::frmIME() {
  setBorderStyle(BorderStyle::SizableToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 3915, 5745);
  Combo1.move(0, 0, 3920, 2220);
  Label1.move(100, 50, 4000, 255);
  Label1.setCaption(QStringLiteral("請選擇你的輸入法!"));
  Text1.move(0, 2400, 3855, 270);
  const int teTop[] = {2820, 3270, 3675, 4080, 4500};
  const int teLeft[] = {100, 100, 100, 105, 90};
  const int countTop[] = {2835, 3240, 3705, 4110, 4530};
  const int countLeft[] = {2300, 2300, 2300, 2310, 2295};
  for (int j = 0; j < 5; ++j) {
    Te[j].move(teLeft[j], teTop[j], 2000, 300);
    Te_a[j].move(countLeft[j], countTop[j], 500, 300);
  }
  TeQ.move(135, 5055, 2000, 300);
  Te_aQ.move(2340, 5085, 500, 300);
  Te_aQ.setText(QStringLiteral("0"));
  // The timer stays off after Form_Load; only Form_Activate turns it on, and only when chkSure is
  // true.
  Timer1.setInterval(1000);
  Combo1.Click.connect(this, &frmIME::Combo1_Click);
  Timer1.Tick.connect(this, &frmIME::Timer1_Timer);
}

void frmIME::Form_Load() {
  A::ApplyFormTexts(A::CodeIme);
  Timer1.setEnabled(false);
  CheckIME();
  Text1.setText(Combo1.text());
}

void frmIME::CheckIME() {
  Combo1.clear();
  const QList<platform::sys::InputMethod> methods = platform::sys::inputMethods().list();
  // At most 25 methods are listed; any later ones are neither shown nor counted.
  const int n = std::min<int>(25, static_cast<int>(methods.size()));
  for (int i = 0; i < n; ++i) {
    // Every method that is no IME shows under the one plain keyboard name, so several such layouts
    // give equal lines.
    const QString name = methods[i].isIme ? methods[i].name : platform::sys::kPlainKeyboardName;
    Combo1.addItem(name);
    // When no method is current, this check counts nothing.
    if (methods[i].isCurrent) {
      Combo1.setListIndex(Combo1.listCount() - 1);
      hearkey::imeCounter().count(Combo1.text());
    }
  }
  const auto& c = hearkey::imeCounter();
  for (int j = 0; j < hearkey::ImeCounter::kSlots; ++j) {
    Te[j].setText(c.name(j));
    Te_a[j].setText(c.countOf(j) ? QString::number(c.countOf(j)) : QString());
  }
  TeQ.setText(c.mostUsed());
  Te_aQ.setText(QString::number(c.mostUsedCount()));
}

// Selects the first equal line; with no match the selection stays as it was.
void frmIME::selectName(const QString& name) {
  for (int i = 0; i < Combo1.listCount(); ++i) {
    if (Combo1.list(i) == name) {
      Combo1.setListIndex(i);
      return;
    }
  }
}

// The window stays open only when the selected line and Text1 both start with "E", the preferred
// method is shorter than three characters or starts with "E", and the stays-open setting is 1.
// Otherwise a known non-E name is selected where one exists, and the window hides.
void frmIME::Form_Activate() {
  Timer1.setEnabled(chkSure);
  if (!isEnglish(Combo1.text())) {
    hide();
  } else if (!isEnglish(Text1.text())) {
    selectName(Text1.text());
    hide();
  } else {
    const QString preferred = SystemIni::text(SystemIni::Key::PreferredInputMethod);
    if (preferred.size() >= 3 && !isEnglish(preferred)) {
      selectName(preferred);
      hide();
    } else if (SystemIni::number(SystemIni::Key::ImeChooserStaysOpen) == 1) {
      // Moved down to 350 so that Label1's prompt at the top stays visible, and focused so the
      // examinee can pick a line at once.
      Combo1.move(Combo1.left(), 350, Combo1.width(), 2000);
      Combo1.setFocus();
    } else {
      hide();
    }
  }
}

void frmIME::Combo1_Click() {
  // Emptying the list selects nothing; only a chosen line counts.
  if (Combo1.listIndex() >= 0 && !isEnglish(Combo1.text())) hide();
}
