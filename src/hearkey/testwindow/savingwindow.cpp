/*
 * Runs the end of a test in 300 ms timer steps. While SaveTick is 20 or less, each tick shows the
 * wait text and counts up. The tick that finds it between 21 and 29 sets it to 40 and writes the
 * record. Ticks then count on to 51, which starts the scorer, lets any download finish and ends
 * the program. Starting from 0, the record is written on the 22nd tick, about 6.6 s in, and finish
 * follows eleven ticks later.
 */
#include "hearkey/testwindow/savingwindow.h"

#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/imechooser.h"
#include "hearkey/testwindow/testrun.h"
#include "platform/fs/paths.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {
const A::FormTextsRow texts{A::CodeSaving, [] {
  auto& f = formInstance<處理下>();
  A::LocaleFonts(f, {&f.Label1});
  f.setCaption(A::UiText(11400));
  f.Label1.setCaption(A::UiText(11401));
}};
}  // namespace

處理下::處理下() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(4800, 1200);
  Label1.move(120, 300, 4560, 600);
  Label1.setAlignment(Alignment::Center);
  Label1.setWordWrap(true);
  // Text1 and Text2 only carry the record path and the report path; they are never shown.
  Text1.move(0, 0, 100, 100);
  Text2.move(0, 0, 100, 100);
  Text1.setVisible(false);
  Text2.setVisible(false);
  Timer1.setInterval(300);
  Timer1.Tick.connect(this, &處理下::Timer1_Timer);
}

void 處理下::Form_Load() {
  A::ApplyFormTexts(A::CodeSaving);
  Timer1.setEnabled(false);
}

// Deactivating the window pauses the step count, and activating it resumes the count.
void 處理下::Form_Activate() { Timer1.setEnabled(true); }
void 處理下::Form_Deactivate() { Timer1.setEnabled(false); }

void 處理下::Form_QueryUnload(int& cancel, int) {
  // Closing before the record is written would lose the typed text.
  if (!saved_) cancel = 1;
}

void 處理下::Timer1_Timer() {
  if (SaveTick > 20 && SaveTick < 30) {
    SaveTick = 40;
    save();
  } else if (SaveTick > 50) {
    finish();
  } else {
    Label1.setCaption(SystemIni::text(11404));
    ++SaveTick;
  }
}

void 處理下::save() {
  const Module2::HandoffNames names{Text1.text(), Text2.text()};
  // The callback shows the input-method chooser modally and hides it afterwards. SaveHandoffRecord
  // calls it only when input-method detection is not skipped.
  const auto res = Module2::SaveHandoffRecord(names, [] {
    auto& ime = formInstance<frmIME>();
    ime.show(ShowMode::Modal);
    ime.hide();
  });
  if (res.ok) {
    saved_ = true;
    return;
  }
  // The typed lines are still in memory: say why, and try again after the wait text.
  Module3::WriteErrorLog(QStringLiteral("save>") + names.recordPath + QLatin1Char(' ') + res.message);
  // SaveTick goes back to 0, so the wait text runs again and the next save comes about 22 ticks
  // later.
  Module3::ShowErrorBox(res.errorNumber, res.message);
  SaveTick = 0;
}

void 處理下::finish() {
  Label1.setForeColor(QColor(255, 0, 0));
  Label1.setCaption(SystemIni::text(11402));
  // Repaints so the red text appears before the scorer is started.
  repaint();
  Timer1.setEnabled(false);

  QString error;
  if (Module2::StartScorer(Text1.text(), &error)) {
    Module3::WriteErrorLog(SystemIni::text(11403));
  } else {
    // The record stays where it is, so the test can still be scored.
    Module3::WriteErrorLog(QStringLiteral("davuz>") + error + QStringLiteral(" record kept: ") + Text1.text());
    // Checks whether the scorer program exists, to choose between the missing-file message and
    // error box 75.
    const QString scorer = platform::fs::appPath() + QStringLiteral("davuz");
    if (!platform::fs::exists(platform::fs::localPath(scorer))) Module3::ShowMissingFile(scorer);
    else Module3::ShowErrorBox(75, error);
  }

  SaveTick = 0;
  hide();
  // The window hides and the test state is set to 9. A nonzero link status lets the transfers
  // finish before the program ends.
  Module3::OptTestState(9);
  const int status = hearkey::downloadLink().netLinkStatus();
  Module3::WriteErrorLog(QString::number(status) + QStringLiteral("<NetLinkStatus "));
  if (status != 0) hearkey::downloadLink().finishTransfers();
  endProgram(0);
}
