#include "shared/windows/closing.h"

#include "shared/settings/systemini.h"
#include "shared/windows/localefonts.h"

using namespace platform::ui;

FrmEnd::FrmEnd() {
  setCaption(QStringLiteral("測驗完成"));
  setBorderStyle(BorderStyle::FixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(3915, 1710);
  Image1.setStretch(true);
  Image1.setBorderStyle(1);
  Image1.move(807, 120, 2385, 660);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("感謝您的參加。"));
  Label1.move(1050, 915, 1995, 225);
  Command1.setCaption(QStringLiteral("確定"));
  Command1.move(1530, 1245, 1000, 360);
  Command1.Click.connect(this, &FrmEnd::Command1_Click);
}

void FrmEnd::Form_Load() {
  SystemIni::SetLocaleFont(font());
  SystemIni::SetLocaleFont(Label1.font());
  SystemIni::SetLocaleFont(Command1.font());
  setCaption(SystemIni::text(12800));
  Label1.setCaption(SystemIni::text(12801));
  Command1.setCaption(SystemIni::text(12802));
}

// Nothing more is saved: the program ends here.
void FrmEnd::Command1_Click() { endProgram(); }

// It is the last window of the run: closing it by its close box ends the program too,
// instead of leaving the program running with only the backdrop on screen.
void FrmEnd::Form_Unload(int&) { endProgram(); }
