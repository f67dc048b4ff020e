/*
 * Puts the current UI texts on the totals program's windows: ApplyFormTexts picks a window by its
 * form code, gives the listed controls the locale fonts through LocaleFonts, then sets the caption
 * of the window and of its controls from numbered UI texts. Each window is the instance
 * formInstance returns for its type. The printing window sets its own texts, and a code with no
 * case changes nothing.
 */
#include "tallyboard/windows/formtexts.h"

#include "shared/windows/contact.h"
#include "shared/windows/formtexts.h"
#include "shared/windows/printingnotice.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"
#include "tallyboard/windows/unshownwindows.h"
#include "tallyboard/windows/uploadwindow.h"

using platform::ui::formInstance;
using A::LocaleFonts;
using A::UiText;

namespace tallyboard::C {
namespace {

// The totals screen: its caption, 12400, is shared with the report card.
void totals() {
  Display& f = formInstance<Display>();
  // TEXT01 to TEXT14 and Label2 to Label4 get only fonts here; no caption of theirs is set in this
  // file.
  LocaleFonts(f, {&f.Label01, &f.Label02, &f.Label03, &f.Label04, &f.Label05, &f.Label06, &f.Label07, &f.Label08,
                  &f.Label09, &f.Label10, &f.Label11, &f.Label12, &f.Label14, &f.Command1, &f.Command2, &f.Command3,
                  &f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.TEXT01, &f.TEXT02, &f.TEXT03, &f.TEXT04, &f.TEXT05,
                  &f.TEXT06, &f.TEXT07, &f.TEXT08, &f.TEXT09, &f.TEXT10, &f.TEXT11, &f.TEXT12, &f.TEXT13, &f.TEXT14});
  f.setCaption(UiText(12400));
  f.Label01.setCaption(UiText(13934));
  f.Label02.setCaption(UiText(13936));
  f.Label03.setCaption(UiText(13935));
  f.Label04.setCaption(UiText(13948));
  f.Label05.setCaption(UiText(13947));
  f.Label06.setCaption(UiText(13938));
  f.Label07.setCaption(UiText(13941));
  f.Label08.setCaption(UiText(13942));
  f.Label09.setCaption(UiText(13943));
  f.Label10.setCaption(UiText(13944));
  f.Label11.setCaption(UiText(13945));
  f.Label12.setCaption(UiText(13946));
  f.Label14.setCaption(UiText(13937));
  f.Command1.setCaption(UiText(12402));
  f.Command2.setCaption(UiText(12403));
  // Command3 takes its text from the 10100 range, not the 12400 one used by the other two buttons.
  f.Command3.setCaption(UiText(10119));
  f.Label1.setCaption(UiText(12401));
}

// The report card: Command6 is neither in the font list nor given a caption here.
void reportCard() {
  成績單& f = formInstance<成績單>();
  LocaleFonts(f, {&f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.Label5, &f.Label6, &f.Label7, &f.Label8, &f.Label9,
                  &f.Label10, &f.Label11, &f.Label12, &f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5,
                  &f.Command7, &f.Command8, &f.Command9, &f.Command10});
  f.setCaption(UiText(12400));
  platform::ui::Label* labels[] = {&f.Label1, &f.Label2, &f.Label3, &f.Label4,  &f.Label5, &f.Label6,
                                   &f.Label7, &f.Label8, &f.Label9, &f.Label10, &f.Label11};
  // Label1 to Label11 take 11501 to 11511 in order (i = 10 gives Label11 text 11511); Label12 then
  // jumps to 11514.
  for (int i = 0; i < 11; ++i) labels[i]->setCaption(UiText(11501 + i));
  f.Label12.setCaption(UiText(11514));
  f.Command1.setCaption(UiText(11515));
  f.Command2.setCaption(UiText(11516));
  f.Command3.setCaption(UiText(11517));
  f.Command4.setCaption(UiText(11518));
  f.Command5.setCaption(UiText(11519));
  f.Command7.setCaption(UiText(12601));
  // Command8 and Command9 take 12603 and 12602, the reverse of their numbering.
  f.Command8.setCaption(UiText(12603));
  f.Command9.setCaption(UiText(12602));
  f.Command10.setCaption(UiText(12604));
}

}  // namespace

void ApplyFormTexts(std::int16_t formCode) {
  switch (formCode) {
    case CodeUploadFailure: {
      Dialog& d = formInstance<Dialog>();
      LocaleFonts(d, {&d.Label1, &d.OKButton, &d.CancelButton});
      d.setCaption(UiText(11600));
      d.Label1.setCaption(UiText(11601));
      d.OKButton.setCaption(UiText(11602));
      d.CancelButton.setCaption(UiText(11603));
      break;
    }
    case CodeUploadClient: {
      frmClient& c = formInstance<frmClient>();
      // lblMessage, List1 and Text1 get fonts only; no caption of theirs is set here.
      LocaleFonts(c, {&c.Command1, &c.Command2, &c.Command3, &c.Command4, &c.lblMessage, &c.List1, &c.Text1});
      c.setCaption(UiText(11800));
      c.Command1.setCaption(UiText(11801));
      c.Command2.setCaption(UiText(11802));
      c.Command3.setCaption(UiText(11803));
      c.Command4.setCaption(UiText(11804));
      break;
    }
    case CodeLiaison: {
      frmLiaison& l = formInstance<frmLiaison>();
      LocaleFonts(l, {&l.Label1, &l.Label2, &l.Label3, &l.Label4, &l.Label5, &l.Command1});
      l.setCaption(UiText(10800));
      l.Label1.setCaption(UiText(10801));
      l.Label2.setCaption(UiText(10802));
      l.Label3.setCaption(UiText(10803));
      l.Label4.setCaption(UiText(10804));
      l.Label5.setCaption(UiText(10805));
      l.Command1.setCaption(UiText(10806));
      break;
    }
    case CodeTotals: totals(); break;
    case CodeCredits: {
      // The credits window takes 11100 to 11104 for its caption and four labels.
      我是誰& w = formInstance<我是誰>();
      LocaleFonts(w, {&w.Label1, &w.Label2, &w.Label3, &w.Label4});
      w.setCaption(UiText(11100));
      w.Label1.setCaption(UiText(11101));
      w.Label2.setCaption(UiText(11102));
      w.Label3.setCaption(UiText(11103));
      w.Label4.setCaption(UiText(11104));
      break;
    }
    // This window applies its texts itself, with no font list here.
    case CodePrinting: formInstance<處理列印中>().applyTexts(); break;
    case CodeManualEntry: {
      輸入資料& e = formInstance<輸入資料>();
      LocaleFonts(e, {&e.Command1, &e.Command2, &e.Command3, &e.Command7, &e.Command8});
      e.setCaption(UiText(12300));
      e.Command1.setCaption(UiText(12301));
      e.Command2.setCaption(UiText(12302));
      e.Command3.setCaption(UiText(12303));
      e.Command7.setCaption(UiText(12304));
      e.Command8.setCaption(UiText(12305));
      break;
    }
    case CodeReportCard: reportCard(); break;
    default: break;
  }
}

}  // namespace tallyboard::C
