/*
 * Runs the SeeDavuz2 report card, a fixed-size centred window that shows the scored test's answer
 * report. Form_Load resets its two once-only flags and applies the stored texts. Each activation
 * re-reads the report; the first activation after a load also saves to a removable disk and runs
 * the deliveries. The exit button and the close box both go through Module7's exit decision.
 */
#include "davuz/report/reportcard.h"

#include <QFileInfo>

#include "davuz/engine/printandcopy.h"
#include "davuz/engine/scoringrun.h"
#include "davuz/report/enddialogs.h"
#include "davuz/report/reportexit.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "platform/ui/screen.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"
#include "shared/windows/printingnotice.h"

using namespace platform::ui;

namespace {
// The card's fixed size in twips; Form_Resize puts it back whenever the window changes.
constexpr int kWidth = 9600;
constexpr int kHeight = 7200;
}  // namespace

SeeDavuz2::SeeDavuz2() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, kWidth, kHeight);
  setCaption(QStringLiteral("成績單"));
  RichTextBox1.setMultiLine(true);
  RichTextBox1.setScrollBars(3);
  RichTextBox1.setLocked(true);
  RichTextBox1.move(0, 0, 9450, 6050);
  Command2.move(4600, 6100, 1200, 400);
  Command2.setCaption(QStringLiteral("列印"));
  Command5.move(6200, 6100, 1200, 400);
  Command5.setCaption(QStringLiteral("存檔"));
  Command3.move(7800, 6100, 1200, 400);
  Command3.setCaption(QStringLiteral("離開"));
  Command2.Click.connect(this, &SeeDavuz2::Command2_Click);
  Command5.Click.connect(this, &SeeDavuz2::Command5_Click);
  Command3.Click.connect(this, &SeeDavuz2::Command3_Click);
}

void SeeDavuz2::Form_Load() {
  // Both flags reset on each load, so a reloaded card saves and delivers again.
  SavingDone = 0;
  DeliveryDone = 0;
  A::LocaleFonts(*this, {&Command2, &Command5, &Command3});
  setCaption(A::UiText(11500));
  Command2.setCaption(A::UiText(11516));
  Command5.setCaption(A::UiText(11519));
  Command3.setCaption(A::UiText(11517));
  Module3::WriteErrorLog(QStringLiteral("成績單>") + Module7::OptAnswerName());
}

void SeeDavuz2::Form_Resize() {
  // For example, a 19200-twip-wide screen gives left = (19200 - 9600) / 2 = 4800.
  const int left = (screenWidth() - kWidth) / 2;
  const int top = (screenHeight() - kHeight) / 2;
  // setBounds runs only when size or position differ, so a resize that already matches does
  // nothing.
  if (width() != kWidth || height() != kHeight || this->left() != left || this->top() != top)
    setBounds(left, top, kWidth, kHeight);
}

void SeeDavuz2::Form_Activate() {
  if (SavingDone == 0 && Module7::RemovableSaveOn()) {
    // Marked before the modal display: closing the saving notice activates this window
    // again, and that activation must not start a second saving.
    SavingDone = 1;
    formInstance<處理存檔>().show(ShowMode::Modal);
  }
  // The report is re-read on every activation, not only the first.
  showReport();
  if (DeliveryDone == 0) {
    DeliveryDone = 1;
    // The deliveries run here only when AutoDelivery is 0: the folder delivery first, then the
    // upload. DeliveryDone is set even when neither is on.
    if (SystemIni::number(SystemIni::Key::AutoDelivery) == 0) {
      if (Module7::FolderDeliveryOn()) Runbbc();
      if (Module7::UploadOn()) Module7::DeliverUpload();
    }
  }
}

void SeeDavuz2::showReport() {
  // The box is cleared first, so every early return leaves it empty.
  RichTextBox1.setText(QString());
  const QString answer = Module7::OptAnswerName();
  const QString local = platform::fs::localPath(answer);
  // Without result files (key 7999 = 0) there is no answer report: the card shows an empty
  // box and stays usable.
  if (answer.isEmpty() || !QFileInfo(local).isFile()) {
    Module3::WriteErrorLog(QStringLiteral("成績單>沒有打字稿可顯示>") + answer);
    return;
  }
  QByteArray bytes;
  const auto read = platform::fs::readFile(local, bytes);
  if (!read.ok) {
    Module3::WriteErrorLog(QStringLiteral("成績單>打字稿無法讀取>") + answer + u' ' + read.message);
    return;
  }
  // The file is decoded as code page 950. CRLF is turned into LF, and a final newline is added to
  // non-empty text.
  QString text = platform::text::fromCp950(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (!text.isEmpty() && !text.endsWith(u'\n')) text += u'\n';
  RichTextBox1.setText(text);
}

void SeeDavuz2::Runbbc() { Module7::DeliverToFolder(); }

void SeeDavuz2::Command2_Click() {
  setEnabled(false);
  formInstance<處理列印中>().giveBackTo(this);
  formInstance<處理列印中>().show();
  // Unlike 成績單's print handler, nothing here enables a control again.
  Module7::Test_Print();
}

void SeeDavuz2::Command5_Click() { formInstance<處理存檔>().show(); }

void SeeDavuz2::Command3_Click() {
  const Module7::ExitInputs in = Module7::CurrentExitInputs();
  switch (Module7::DecideExit(in)) {
    case Module7::ExitStep::RestartTestProgram:
      setEnabled(false);
      Module7::StartNextProgram(1);
      endProgram(0);
      return;
    case Module7::ExitStep::ShowContinue:
      setEnabled(false);
      formInstance<直續測驗>().show();
      // Clearing SavingDone offers the removable save again when the card is activated after the
      // continue window. DeliveryDone stays set, so deliveries do not repeat.
      SavingDone = 0;
      return;
    case Module7::ExitStep::ShowRetest:
      setEnabled(false);
      formInstance<是否結束>().show();
      SavingDone = 0;
      return;
    case Module7::ExitStep::End:
      Module7::FinishRun(in.offerRetest == 0 && Module7::TotalsDue(in.totalsMode, in.testNumber));
      endProgram(0);
      return;
  }
}

void SeeDavuz2::Form_QueryUnload(int& cancel, int /*unloadMode*/) {
  // The card never closes by itself: its close box is the exit button.
  Command3_Click();
  // The close is always cancelled, even when Command3_Click has already ended the program.
  cancel = 1;
}
