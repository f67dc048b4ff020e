#include "davuz/report/formtexts.h"

#include <initializer_list>
#include <map>

#include "davuz/report/hiddenreport.h"
#include "platform/ui/controls.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace B {
namespace {

void fonts(Form& form, std::initializer_list<Control*> controls) { A::LocaleFonts(form, controls); }

QString text(int key) { return A::UiText(key); }

void reportForm() {
  成績單& f = formInstance<成績單>();
  fonts(f, {&f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.Label5, &f.Label6, &f.Label7,
            &f.Label8, &f.Label9, &f.Label10, &f.Label11, &f.Label12, &f.Label13, &f.Label15,
            &f.Label16, &f.Label17, &f.Label18, &f.Label19, &f.Label20, &f.Label21,
            &f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command6,
            &f.TEXT1, &f.Text12, &f.Text2, &f.Text15, &f.TEXT4, &f.Text13});
  f.setCaption(text(11500));
  Label* captions[] = {&f.Label1, &f.Label2, &f.Label3, &f.Label4,  &f.Label5,  &f.Label6, &f.Label7,
                       &f.Label8, &f.Label9, &f.Label10, &f.Label11, &f.Label12, &f.Label13};
  for (int i = 0; i < 13; ++i) captions[i]->setCaption(text(11501 + i));
  f.Label15.setCaption(text(11514));
  for (Label* l : {&f.Label16, &f.Label17, &f.Label18}) l->setCaption(text(11533));
  for (Label* l : {&f.Label19, &f.Label20}) l->setCaption(text(11534));
  f.Label21.setCaption(text(11535));
  CommandButton* buttons[] = {&f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command6};
  for (int i = 0; i < 6; ++i) buttons[i]->setCaption(text(11515 + i));
  // Keys 11527..11532 are no UI texts of the store: the tool tips always come out empty.
  for (int i = 0; i < 6; ++i) buttons[i]->setToolTipText(text(11527 + i));
}

std::map<std::int16_t, FormTextsRoutine>& rows() {
  static std::map<std::int16_t, FormTextsRoutine> r;
  return r;
}

}  // namespace

void ApplyFormTexts(std::int16_t& formCode) {
  switch (formCode) {
    case CodeReportForm: reportForm(); break;
    // The contact and credits windows are shared with the test program and take their
    // texts through its routine (same rows); the upload and end-of-test windows take
    // theirs here as they join the program. The start-up and run windows, built on top
    // of this library, bring their own rows.
    default: {
      auto it = rows().find(formCode);
      if (it != rows().end() && it->second) it->second();
    }
  }
}

FormTextsRow::FormTextsRow(std::int16_t formCode, FormTextsRoutine routine) { rows()[formCode] = routine; }

}  // namespace B
