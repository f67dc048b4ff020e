/*
 * Asks whether to end the test now or go on with it. The end button closes the test window's
 * player when OptAudioMode is above zero, hides the dialog, and shows the test window and then the
 * saving window, both modeless. The continue button, and closing the dialog, hide it and return to
 * the test window. That return is skipped when the saving window is already showing, for example
 * after the time ran out. Form_Load picks one of the layouts by EndTestDialogLayout.
 */
#include "hearkey/testwindow/endtestdialog.h"

#include <QApplication>
#include <QStyle>

#include "hearkey/testwindow/savingwindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {
const A::FormTextsRow texts{A::CodeEndTest, [] {
  auto& f = formInstance<是否暫離>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Label1, &f.Label2});
  f.setCaption(A::UiText(11200));
  f.Command1.setCaption(A::UiText(11201));
  f.Command2.setCaption(A::UiText(11202));
  f.Label1.setCaption(A::UiText(11203));
  f.Label2.setCaption(A::UiText(11204));
}};
}  // namespace

是否暫離::是否暫離() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(3705, 1980);
  Label1.move(0, 150, 3650, 250);
  Label1.setAlignment(Alignment::Center);
  Command1.move(1100, 500, 1200, 400);
  Command2.move(2400, 500, 1200, 400);
  Image1.move(285, 1200, 480, 480);
  Image1.setStretch(true);
  Image1.setPicture(QApplication::style()->standardPixmap(QStyle::SP_MessageBoxWarning));
  Label2.move(1000, 1200, 2500, 600);
  Label2.setForeColor(QColor(255, 0, 0));
  Label2.setWordWrap(true);
  Command1.Click.connect(this, &是否暫離::Command1_Click);
  Command2.Click.connect(this, &是否暫離::Command2_Click);
}

void 是否暫離::Form_Load() {
  A::ApplyFormTexts(A::CodeEndTest);
  setCaption(Module3::GetAppTitle());
  // Layout 1 hides Label1, moves the buttons below the warning and sets height 1500. Layout 2
  // keeps the constructor's placement, and any other value only sets height 1400.
  const int layout = SystemIni::number(SystemIni::Key::EndTestDialogLayout);
  if (layout == 1) {
    Label1.setVisible(false);
    Command1.setTop(1000);
    Command2.setTop(1000);
    Label2.setTop(200);
    Image1.setTop(150);
    setHeight(1500);
  } else if (layout != 2) {
    setHeight(1400);
  }
}

void 是否暫離::Command1_Click() {
  auto& test = formInstance<正式測驗>();
  if (Module3::OptAudioMode() > 0) test.player().command(QStringLiteral("CLOSE"));
  hide();
  test.show(ShowMode::Modeless);
  formInstance<處理下>().show(ShowMode::Modeless);
}

void 是否暫離::Command2_Click() {
  hide();
  // With the clock running in the dialog the time may run out meanwhile: once the saving
  // window has the test, there is nothing to go back to.
  if (isFormLoaded<處理下>() && formInstance<處理下>().visible()) return;
  // The test state becomes 2 only when there is still a test window to return to.
  Module3::OptTestState(2);
  auto& test = formInstance<正式測驗>();
  test.setEnabled(true);
  test.show(ShowMode::Modeless);
}

void 是否暫離::Form_Unload(int&) {
  // Closing the dialog goes on with the test, as its continue button does.
  Command2_Click();
}
