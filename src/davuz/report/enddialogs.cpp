/*
 * Implements the three end-of-test windows. Each window's texts come from a row keyed by its code,
 * applied in Form_Load before the app title replaces the caption. 處理存檔 runs a small state machine
 * on a one-second timer around the removable-disk copy. 直續測驗 and 是否結束 either start the next
 * program or finish the run, and the leaving_ flag their buttons set tells Form_Unload whether the
 * close box ended the program.
 */
#include "davuz/report/enddialogs.h"

#include "davuz/engine/printandcopy.h"
#include "davuz/report/formtexts.h"
#include "davuz/report/reportexit.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/closing.h"
#include "shared/windows/contact.h"
#include "shared/windows/formtexts.h"
#include "shared/windows/printingnotice.h"

using namespace platform::ui;

namespace {

// Label6 and Label7 take fields 0 and 1 of one text split at commas, so that text needs its comma
// to fill both labels.
const B::FormTextsRow continueRow{B::CodeContinue, [] {
  auto& f = formInstance<直續測驗>();
  A::LocaleFonts(f, {&f.Label1, &f.Label6, &f.Command1, &f.Command2, &f.Command3});
  f.setCaption(A::UiText(11900));
  f.Label1.setCaption(A::UiText(11901));
  const QString ready = A::UiText(11902);
  f.Label6.setCaption(Module3::GetField(0, ready, QStringLiteral(",")));
  f.Label7.setCaption(Module3::GetField(1, ready, QStringLiteral(",")));
  f.Command1.setCaption(A::UiText(10111));
  f.Command2.setCaption(A::UiText(11202));
  f.Command3.setCaption(A::UiText(10119));
  f.Command1.setToolTipText(A::UiText(10123));
  f.Command2.setToolTipText(A::UiText(10124));
  f.Command3.setToolTipText(A::UiText(10131));
}};

const B::FormTextsRow retestRow{B::CodeEndOrRetest, [] {
  auto& f = formInstance<是否結束>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Command3, &f.Label1});
  f.setCaption(A::UiText(12000));
  f.Command1.setCaption(A::UiText(12001));
  f.Command2.setCaption(A::UiText(12002));
  f.Command3.setCaption(A::UiText(12003));
  f.Label1.setCaption(A::UiText(12004));
}};

const B::FormTextsRow printingRow{B::CodePrinting, [] { formInstance<處理列印中>().applyTexts(); }};

const B::FormTextsRow savingRow{B::CodeSaving, [] {
  auto& f = formInstance<處理存檔>();
  A::LocaleFonts(f, {&f.Label1});
  f.setCaption(A::UiText(12200));
  f.Label1.setCaption(A::UiText(12201));
}};

void applyTexts(std::int16_t code) { B::ApplyFormTexts(code); }

}  // namespace

// ---- 處理存檔 ---------------------------------------------------------------------------

處理存檔::處理存檔() {
  setBorderStyle(BorderStyle::FixedToolWindow);
  setControlBox(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5910, 660);
  Label1.move(0, 195, 5895, 285);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("成績存檔中，請稍候．．．"));
  // The timer starts disabled; only Form_Activate from state 0 enables it, so a later activation
  // does not restart a running cycle.
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  Timer1.Tick.connect(this, &處理存檔::Timer1_Timer);
}

void 處理存檔::Form_Load() {
  applyTexts(B::CodeSaving);
  setCaption(Module3::GetAppTitle());
  FailureCount = 0;
}

void 處理存檔::Form_Activate() {
  if (State != 0) return;
  State = 1;
  FailureCount = 0;
  Timer1.setEnabled(true);
}

void 處理存檔::Timer1_Timer() {
  // Setting State to 2 before the copy makes any tick that arrives during the copy return above
  // instead of starting a second copy.
  if (State != 1) return;
  State = 2;
  const int copied = Module7::CopyResultsToRemovable();
  // A count of 0 is a failure. Failures 1 to 3 set State back to 1 and retry on the next tick; the
  // fourth closes the window, so failing ticks 1, 2, 3, 4 end at tick 4.
  if (copied == 0) {
    ++FailureCount;
    Module3::WriteErrorLog(QStringLiteral("處理存檔>存檔失敗第") + QString::number(FailureCount) + QStringLiteral("次"));
    if (FailureCount > 3) closeWindow();
    else State = 1;
    return;
  }
  // Any nonzero count closes at once.
  closeWindow();
}

void 處理存檔::closeWindow() {
  // State returns to 0 so a later activation can start a new cycle.
  State = 0;
  Timer1.setEnabled(false);
  hide();
  unload();
}

// ---- 直續測驗 ---------------------------------------------------------------------------

直續測驗::直續測驗() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6030, 1380);
  Label1.move(0, 100, 6000, 240);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("按下「開始」鍵，進行第　　次測驗！"));
  Label6.move(100, 400, 3000, 195);
  Label6.setCaption(QStringLiteral("請準備好檔名"));
  Label6.setVisible(false);
  Label7.move(1800, 735, 1500, 200);
  Label7.setCaption(QStringLiteral("的試卷"));
  Label7.setVisible(false);
  Label2.move(45, 600, 2610, 270);
  Label2.setCaption(QStringLiteral("Label2"));
  Label2.setVisible(false);
  Command1.move(3480, 400, 1200, 400);
  Command1.setCaption(QStringLiteral("開始"));
  Command1.setToolTipText(QStringLiteral("重新再測驗一次"));
  Command2.move(4755, 400, 1200, 400);
  Command2.setCaption(QStringLiteral("不要"));
  Command2.setToolTipText(QStringLiteral("結束本軟體"));
  Command3.move(90, 990, 1400, 360);
  Command3.setCaption(QStringLiteral("連絡我們"));
  Command1.Click.connect(this, &直續測驗::Command1_Click);
  Command2.Click.connect(this, &直續測驗::Command2_Click);
  Command3.Click.connect(this, &直續測驗::Command3_Click);
}

void 直續測驗::Form_Load() {
  applyTexts(B::CodeContinue);
  setCaption(Module3::GetAppTitle());
  // The contact button shows only when contact value 99 reads as the integer 1; text that is not a
  // number gives 0 and hides it.
  Command3.setVisible(Module3::GetContactInfo(99).toInt() == 1);
  Activated = 0;
}

void 直續測驗::Form_Activate() {
  // Form_Load resets Activated; without this guard each activation would raise the stored test
  // number once more.
  if (Activated != 0) return;
  const int next = Module3::OptTestNumber() + 1;
  // The raised number is stored as the option before the label shows it: option 2 gives test 3.
  Module3::OptTestNumber(static_cast<std::uint8_t>(next));
  Label1.setCaption(SystemIni::text(11903) + u' ' + QString::number(next) + u' ' + SystemIni::text(11904));
  Activated = 1;
}

void 直續測驗::Command1_Click() {
  // leaving_ is set first so that Form_Unload, if reached while the program ends, does not call
  // endProgram again.
  leaving_ = true;
  Module7::StartNextProgram(1);
  endProgram(0);
}

void 直續測驗::Command2_Click() {
  leaving_ = true;
  // Whether totals are due depends on the totals mode and the test number, which Form_Activate has
  // already raised by one.
  Module7::FinishRun(Module7::TotalsDue(Module3::OptTotalsMode(), Module3::OptTestNumber()));
  endProgram(0);
}

void 直續測驗::Command3_Click() { formInstance<frmLiaison>().show(); }

void 直續測驗::Form_Unload(int& /*cancel*/) {
  // The close box leaves without a next program and without a clean-up.
  if (!leaving_) endProgram(0);
}

// ---- 是否結束 ---------------------------------------------------------------------------

是否結束::是否結束() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5910, 1065);
  Label1.move(0, 150, 5895, 240);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("要再測驗一次嗎？"));
  Command1.move(3360, 500, 1200, 400);
  Command1.setCaption(QStringLiteral("要"));
  Command1.setToolTipText(QStringLiteral("重新再測驗一次"));
  Command2.move(4620, 500, 1200, 400);
  Command2.setCaption(QStringLiteral("不要"));
  Command2.setToolTipText(QStringLiteral("結束本軟體"));
  Command3.move(135, 600, 1600, 360);
  Command3.setCaption(QStringLiteral("連絡我們"));
  Command1.Click.connect(this, &是否結束::Command1_Click);
  Command2.Click.connect(this, &是否結束::Command2_Click);
  Command3.Click.connect(this, &是否結束::Command3_Click);
}

void 是否結束::Form_Load() {
  applyTexts(B::CodeEndOrRetest);
  setCaption(Module3::GetAppTitle());
  Command3.setVisible(Module3::GetContactInfo(99).toInt() == 1);
}

void 是否結束::Command1_Click() {
  leaving_ = true;
  Module7::StartNextProgram(2);
  endProgram(0);
}

void 是否結束::Command2_Click() {
  leaving_ = true;
  // This path does not end the program: it shows FrmEnd and hides itself, and leaving_ keeps a
  // later unload of this window from ending it.
  Module7::FinishRun(Module7::TotalsDue(Module3::OptTotalsMode(), Module3::OptTestNumber()));
  formInstance<FrmEnd>().show();
  hide();
}

void 是否結束::Command3_Click() { formInstance<frmLiaison>().show(); }

void 是否結束::Form_Unload(int& /*cancel*/) {
  // Only the close box gets here without leaving_, and it ends the program with no next program
  // and no FinishRun.
  if (!leaving_) endProgram(0);
}
