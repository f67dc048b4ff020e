/*
 * Shows a dialog that checks the keyboard is in plain English input before a test starts. A timer
 * ticks each second, lists the input methods the platform reports, selects the current one and
 * copies it to Label4. cmdOk hides the dialog with chkSure set only when three things hold: the
 * selection does not name an input method, Label4 does not name one, and the typing box holds the
 * first character of Label1's text. cmdCancel hides it with chkSure false.
 */
#include "keytest/typing/inputmodecheck.h"

#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/sys/inputmethods.h"

namespace keytest {

using namespace platform::ui;

namespace {
// An item that names an input method; a plain keyboard reads "English (American)".
bool namesInputMethod(const QString& item) { return !item.isEmpty() && !item.startsWith(u'E'); }
}  // namespace

FrmTest::FrmTest() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 4740, 4740);
  Label2.move(120, 120, 3700, 800);
  Label2.setForeColor(QColor(0, 0, 255));
  Label2.setWordWrap(true);
  Label1.move(1080, 1080, 1095, 255);
  Label1.setCaption(QStringLiteral("abcABC123"));
  Label3.move(120, 1440, 855, 255);
  Label3.setAlignment(Alignment::RightJustify);
  ABCDEFGHIJ.move(1005, 1320, 1200, 375);
  ABCDEFGHIJ.setScrollBars(0);
  cmdOk.move(2500, 1000, 1335, 375);
  cmdCancel.move(2500, 1450, 1335, 375);
  Label4.move(90, 1920, 3735, 345);  // a CJK system face needs more than 255 twips of line
  Label4.setBorderStyle(1);
  Combo1.move(600, 2400, 3920, 2220);
  Combo1.setStyle(2);
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  cmdOk.Click.connect(this, &FrmTest::cmdOk_Click);
  cmdCancel.Click.connect(this, &FrmTest::cmdCancel_Click);
  Timer1.Tick.connect(this, &FrmTest::Timer1_Timer);
}

void FrmTest::Form_Load() {
  // These five get the locale font here; the typing box, Label1, Label4 and Combo1 are not passed
  // to SetLocaleFont.
  for (Font* f : {&font(), &Label2.font(), &cmdOk.font(), &cmdCancel.font(), &Label3.font()})
    PowerIni::SetLocaleFont(*f);
  setWidth(4000);
  setHeight(2800);
  setCaption(PowerIni::GetText(11220, QStringLiteral("輸入法確認")));
  Label2.setCaption(PowerIni::GetText(
      11221, QStringLiteral("請在下列輸入區練習輸入英文字，以便確認您已正確切換至英數輸入模式，然後再按 開始 鈕正式進入測驗畫面。")));
  cmdOk.setCaption(PowerIni::GetText(11222, QStringLiteral("開始測驗[&S]")));
  cmdCancel.setCaption(PowerIni::GetText(11223, QStringLiteral("結束測驗[&E]")));
  Label3.setCaption(PowerIni::GetText(11224, QStringLiteral("請輸入：")));
  Timer1.setEnabled(true);
}

void FrmTest::Form_Activate() {
  ABCDEFGHIJ.setText({});
  // Ok and Cancel stop the timer when they hide the dialog, so every reactivation clears the box
  // and starts the timer again.
  Timer1.setEnabled(true);
}

void FrmTest::Timer1_Timer() {
  CheckIME();
  // With nothing selected, Label4 goes blank, and cmdOk_Click does not count a blank caption as
  // naming an input method.
  Label4.setCaption(Combo1.listIndex() >= 0 ? Combo1.list(Combo1.listIndex()) : QString());
}

void FrmTest::CheckIME() {
  Combo1.clear();
  // At most 25 input methods are listed, which keeps the rebuild every second short. Only the
  // current method counts (Label4 shows it); one past the 25th leaves nothing chosen.
  const QList<platform::sys::InputMethod> methods = platform::sys::inputMethods().list().mid(0, 25);
  for (const auto& m : methods) {
    const QString item = m.isIme ? m.name.left(255) : platform::sys::kPlainKeyboardName;
    Combo1.addItem(item);
    if (m.isCurrent) {
      // The first equal entry is selected, so when several plain keyboards share one name, the
      // earliest of them is chosen.
      for (int i = 0; i < Combo1.listCount(); ++i)
        if (Combo1.list(i) == item) {
          Combo1.setListIndex(i);
          break;
        }
    }
  }
}

void FrmTest::cmdOk_Click() {
  // Returning here leaves the dialog open, and the focus does not move.
  if (Combo1.listIndex() >= 0 && namesInputMethod(Combo1.list(Combo1.listIndex()))) return;
  if (namesInputMethod(Label4.caption())) return;
  // Label1 reads "abcABC123", so the box must contain a lowercase "a". The test is case-sensitive,
  // so "A" alone fails.
  if (ABCDEFGHIJ.text().contains(Label1.caption().left(1))) {
    chkSure = true;
    Timer1.setEnabled(false);
    hide();
    return;
  }
  ABCDEFGHIJ.setFocus();
}

void FrmTest::cmdCancel_Click() {
  chkSure = false;
  Timer1.setEnabled(false);
  hide();
}

}  // namespace keytest
