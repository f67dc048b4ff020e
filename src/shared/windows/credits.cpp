/*
 * Builds the credits window, whose texts come from the row registered for form code 11 and applied
 * by Form_Load. That row runs after the constructor, so on a Japanese system its size 16 for
 * Label2 replaces the constructor's 14. Label1 starts hidden, and only F11 released on the exit
 * button toggles it.
 */
#include "shared/windows/credits.h"

#include "platform/ui/keys.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {

const A::FormTextsRow creditsRow{A::CodeCredits, [] {
  auto& f = formInstance<我是誰>();
  A::LocaleFonts(f, {&f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.Label5});
  // JapaneseSystem reads key 105, which the LocaleFonts call just above has written.
  if (A::JapaneseSystem()) f.Label2.font().setSize(16);
  f.setCaption(A::UiText(11100));
  Label* labels[] = {&f.Label1, &f.Label2, &f.Label3, &f.Label4, &f.Label5};
  // Label1 to Label5 take texts 11101 to 11105.
  for (int i = 0; i < 5; ++i) labels[i]->setCaption(A::UiText(11101 + i));
}};

}  // namespace

我是誰::我是誰() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6915, 2625);

  Image1.setStretch(true);
  Image1.move(240, 240, 720, 720);
  Label1.move(1200, 120, 5595, 255);
  Label1.setVisible(false);
  Label2.move(1200, 420, 5595, 480);
  Label2.font().setSize(14);
  Label2.font().setBold(true);
  Label3.move(1200, 1020, 3960, 255);
  Label4.move(1200, 1380, 5595, 255);
  Label5.move(1200, 1740, 5595, 255);
  Text1.move(5280, 960, 855, 375);
  Text2.move(6240, 960, 615, 375);
  Command1.move(5640, 2100, 1155, 375);
  Command1.setCaption(QStringLiteral("Exit"));

  Command1.Click.connect(this, &我是誰::Command1_Click);
  Command1.KeyUp.connect(this, &我是誰::Command1_KeyUp);
}

void 我是誰::Form_Load() { A::ApplyFormTexts(A::CodeCredits); }

// The two boxes are reset at every activation, so edits do not survive reopening.
void 我是誰::Form_Activate() {
  Text1.setText(QStringLiteral("240"));
  Text2.setText(QStringLiteral("60"));
}

void 我是誰::Command1_Click() { hide(); }

void 我是誰::Command1_KeyUp(int& keyCode, int) {
  if (keyCode == Key::F11) Label1.setVisible(!Label1.visible());
}
