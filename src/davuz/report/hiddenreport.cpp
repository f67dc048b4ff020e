/*
 * Builds and drives the 成績單 form. The constructor lays out its label rows and six buttons in twips
 * and wires their events. Form_Load applies the stored texts, pads the caption, lets Magic place
 * the identity rows, and hides buttons the settings turn off. takeValues fills the value labels,
 * and InstallAsReportHolder routes Module7's report values to it. The buttons hand printing, exit,
 * saving and delivery to Module7, and Timer1 re-enables the two print buttons after activation.
 */
#include "davuz/report/hiddenreport.h"

#include <QFontMetrics>

#include "davuz/engine/printandcopy.h"
#include "davuz/report/enddialogs.h"
#include "davuz/report/formtexts.h"
#include "davuz/report/reportexit.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/text/number.h"
#include "platform/ui/twips.h"
#include "shared/scorefile/printing.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/printingnotice.h"

using namespace platform::ui;

namespace {

// The form's grey back colour; Command1_Click restores it after printing, and takeValues restores
// it on results that are not marked.
const QColor kBackground(0xE0, 0xE0, 0xE0);
// Twip geometry of the two columns: a caption spans 240 to 2250 and is right-justified, so its
// text ends 45 twips before the value column at 2295.
constexpr int kCaptionLeft = 240;
constexpr int kCaptionWidth = 2010;
constexpr int kValueLeft = 2295;
constexpr int kValueWidth = 3600;
constexpr int kRowHeight = 300;

// The numeric value of one character of a setting: a digit, or 0.
int digitAt(const QString& s, int position) {
  // Callers check the length first (6 in Form_Load, 8 in Magic), so position is in range; a
  // non-digit such as 'x' or a blank reads as 0.
  const QChar c = s.at(position);
  return c.isDigit() ? c.digitValue() : 0;
}

}  // namespace

成績單::成績單() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBackColor(kBackground);
  setClientSize(7005, 5430);
  setCaption(QStringLiteral("成績單"));

  // One caption/value pair on the same top. Back style 0 is the unmarked style that takeValues
  // also sets; style 1 is set only for a marked result.
  auto row = [](Label& caption, const QString& text, Label& value, int top) {
    caption.move(kCaptionLeft, top, kCaptionWidth, kRowHeight);
    caption.setCaption(text);
    caption.setAlignment(Alignment::RightJustify);
    caption.setBackStyle(0);
    value.move(kValueLeft, top, kValueWidth, kRowHeight);
    value.setBackStyle(0);
  };
  row(Label1, QStringLiteral("受測者姓名："), TEXT1, 150);
  row(Label12, QStringLiteral("生日："), Text12, 550);
  row(Label2, QStringLiteral("受測者身分證號："), Text2, 950);
  row(Label15, QStringLiteral("班級座號："), Text15, 1350);
  row(Label3, QStringLiteral("測驗日期："), TEXT3, 1450);
  row(Label4, QStringLiteral("測驗題目："), TEXT4, 1800);
  // TEXT4B takes TEXT4's place but stays hidden until Form_Load swaps the two.
  TEXT4B.move(kValueLeft, 1800, kValueWidth, kRowHeight);
  TEXT4B.setBackStyle(0);
  TEXT4B.setVisible(false);
  row(Label5, QStringLiteral("測驗時間(分:秒)："), Text5A, 2150);
  // The time is split over three labels: minutes at 2295 (375 wide), the colon at 2670 (150 wide),
  // and seconds at 2820.
  Text5A.setWidth(375);
  Text5A.setCaption(QStringLiteral("00"));
  Label14.move(kValueLeft + 375, 2150, 150, kRowHeight);
  Label14.setCaption(QStringLiteral(":"));
  Label14.setBackStyle(0);
  Text5B.move(kValueLeft + 525, 2150, 375, kRowHeight);
  Text5B.setCaption(QStringLiteral("00"));
  Text5B.setBackStyle(0);
  row(Label13, QStringLiteral("輸入法："), Text13, 2500);
  Line1.setPoints(240, 2900, 6765, 2900);

  struct ResultRow {
    Label* caption;
    const char16_t* text;
    Label* value;
    Label* unit;
    const char16_t* unitText;
  };
  const ResultRow results[] = {
      {&Label6, u"總正確得分：", &Text6, &Label16, u"分"},
      {&Label7, u"扣分：", &Text7, &Label17, u"分"},
      {&Label8, u"實得分數：", &Text8, &Label18, u"分"},
      {&Label9, u"正確率：", &Text9, &Label19, u"％"},
      {&Label10, u"錯誤率：", &Text10, &Label20, u"％"},
      {&Label11, u"速度：", &Text11, &Label21, u"W/m"},
  };
  // Six result rows from top 3000 in 300-twip steps, ending at 4500. Each value is 1200 wide and
  // right-justified, so numbers line up on their right edge at 3495, and each unit starts at 3570.
  int top = 3000;
  for (const ResultRow& r : results) {
    row(*r.caption, QString::fromUtf16(r.text), *r.value, top);
    r.value->setWidth(1200);
    r.value->setAlignment(Alignment::RightJustify);
    r.unit->move(kValueLeft + 1275, top, 900, kRowHeight);
    r.unit->setCaption(QString::fromUtf16(r.unitText));
    r.unit->setBackStyle(0);
    top += 300;
  }
  Text5.move(5400, 2150, 1200, kRowHeight);
  Text5.setVisible(false);

  const char16_t* buttons[] = {u"列印成績單", u"列印打字稿", u"離開", u"看打字稿", u"存檔", u"錯字練習"};
  CommandButton* commands[] = {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6};
  for (int i = 0; i < 6; ++i) {
    // Button i sits at 120 + i*1140 and is 1080 wide, leaving a 60-twip gap; the sixth spans 5820
    // to 6900, inside the 7005-twip client width.
    commands[i]->move(120 + i * 1140, 4920, 1080, 375);
    commands[i]->setCaption(QString::fromUtf16(buttons[i]));
  }
  // A one-second tick for Timer1_Timer, kept off until Form_Activate starts it.
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  Timer1.Tick.connect(this, &成績單::Timer1_Timer);
  Command1.Click.connect(this, &成績單::Command1_Click);
  Command2.Click.connect(this, &成績單::Command2_Click);
  Command3.Click.connect(this, &成績單::Command3_Click);
  Command4.Click.connect(this, &成績單::Command4_Click);
  Command5.Click.connect(this, &成績單::Command5_Click);
  // Command5 answers both events: a click shows the saving window, and a right-button release runs
  // the deliveries.
  Command5.MouseUp.connect(this, &成績單::Command5_MouseUp);
  Command6.Click.connect(this, &成績單::Command6_Click);
}

void 成績單::Form_Load() {
  // 15 is CodeReportForm, so ApplyFormTexts runs the routine that sets fonts and texts on this
  // form's instance. The code goes in a variable because the parameter is a non-const reference.
  // This must come before Magic, which may override the stored captions of Label2 and Label15.
  std::int16_t code = 15;
  B::ApplyFormTexts(code);

  // The caption carries the title credit at its right end: blanks are added until the
  // caption just passes the window's width less 900 twips.
  const QString title = SystemIni::text(11521);
  const QString credit = Module3::GetTitleCredit();
  const QFontMetrics metrics(font().toQFont());
  QString caption;
  // The first count of blanks that goes past the limit is kept, so a title already past it gets
  // one blank. If even 600 blanks stay under the limit, the 600-blank caption is used.
  for (int i = 1; i <= 600; ++i) {
    caption = title + QString(i, u' ') + credit;
    if (toTwips(metrics.horizontalAdvance(caption)) > width() - 900) break;
  }
  setCaption(caption);

  Magic();
  Timer1.setEnabled(false);
  // Command6 is visible only when the option is exactly 1. A later '1' in the button choice does
  // not show it again, because that loop only hides buttons.
  Command6.setVisible(Module3::OptPracticeButton() == 1);
  Module3::WriteErrorLog(SystemIni::text(11522));
  // Rule 9 hides the birthday row after Magic, whatever the field layout says.
  if (Module3::GetBirthdayRule() == 9) {
    Label12.setVisible(false);
    Text12.setVisible(false);
  }
  TEXT4.setVisible(false);
  // The two-argument move keeps TEXT4B's size, so the test name shows where the test path was.
  TEXT4B.move(2295, 1800);
  TEXT4B.setVisible(true);

  const QString choice = SystemIni::text(SystemIni::Key::ReportButtons);
  // Each of the six positions maps to a button in the order 3, 5, 6, 2, 1, 4. For example,
  // "101111" hides only Command5. A string of any other length leaves every button as it is.
  if (choice.size() == 6) {
    CommandButton* byPosition[] = {&Command3, &Command5, &Command6, &Command2, &Command1, &Command4};
    for (int k = 0; k < 6; ++k)
      if (digitAt(choice, k) == 0) byPosition[k]->setVisible(false);
  }
}

void 成績單::Magic() {
  const QString idCaption = Module3::OptIdCaption();
  // Each caption changes only when its option is non-empty; otherwise the stored text from
  // ApplyFormTexts stays.
  if (!idCaption.isEmpty()) Label2.setCaption(Module3::SplitAtBar(idCaption, 1));
  const QString seatCaption = Module3::OptSeatCaption();
  if (!seatCaption.isEmpty()) Label15.setCaption(Module3::SplitAtBar(seatCaption, 1));

  const QString layout = Module3::OptFieldLayout();
  // The layout's first four digits name the row (1 name, 2 birthday, 3 ID, 4 class-seat) placed in
  // each slot. The last four are per-slot flags, where 0 hides and 1 counts as shown.
  if (layout.size() != 8) return;
  int shown = 0;
  for (int k = 0; k < 4; ++k)
    if (digitAt(layout, k + 4) == 1) ++shown;
  // With 4 shown, the slots sit at 50, 400, 750 and 1100. With 3 shown they start at 150 in steps
  // of 400, and with 2 shown at 250 in steps of 500. With 0 or 1 shown they start at 250 in steps
  // of 400.
  int top = shown == 4 ? 50 : shown == 3 ? 150 : 250;
  const int step = shown == 4 ? 350 : shown == 2 ? 500 : 400;
  Label* rows[][2] = {{&Label1, &TEXT1}, {&Label12, &Text12}, {&Label2, &Text2}, {&Label15, &Text15}};
  for (int k = 0; k < 4; ++k) {
    const int row = digitAt(layout, k);
    const int flag = digitAt(layout, k + 4);
    // A row digit outside 1..4 leaves its slot empty, yet top still advances. A flag such as 2
    // neither counts as shown nor hides. Rows hidden earlier are never made visible again here.
    if (row >= 1 && row <= 4) {
      for (Label* l : rows[row - 1]) {
        l->setTop(top);
        if (flag == 0) l->setVisible(false);
      }
    }
    top += step;
  }
}

Label& 成績單::resultLabel(int i) {
  // i must be 0..5. The order matches the result rows: total, deduction, actual score, correct
  // rate, error rate, speed.
  Label* labels[] = {&Text6, &Text7, &Text8, &Text9, &Text10, &Text11};
  return *labels[i];
}

void 成績單::takeValues(const Module7::ReportValues& v) {
  TEXT1.setCaption(v.name);
  Text2.setCaption(v.idNumber);
  Text12.setCaption(v.birthday);
  Text15.setCaption(v.classSeat);
  Text13.setCaption(v.imeMode);
  TEXT3.setCaption(v.dateTime);
  TEXT4.setCaption(v.testPath);
  TEXT4B.setCaption(v.testName);
  Text5A.setCaption(v.minutes);
  Text5B.setCaption(v.seconds);
  for (int i = 0; i < 6; ++i) {
    Label& l = resultLabel(i);
    // v.results and v.mismatch use the same 0..5 order as resultLabel.
    l.setCaption(v.results[static_cast<size_t>(i)]);
    // A mismatch of the self-check stands out; a later test starts unmarked.
    const bool red = v.mismatch[static_cast<size_t>(i)];
    l.setBackStyle(red ? 1 : 0);
    l.setBackColor(red ? QColor(255, 0, 0) : kBackground);
  }
}

void 成績單::InstallAsReportHolder() {
  // The lambda captures nothing and looks up the form instance at each call, not when it is
  // installed.
  Module7::SetReportSink([](const Module7::ReportValues& v) { formInstance<成績單>().takeValues(v); });
}

// ---- buttons ----------------------------------------------------------------------------

void 成績單::Command1_Click() {
  // The window prints as a picture on white, without the lower part of its buttons, and
  // comes back at its full height.
  setHeight(4800);
  // The white back lasts only for the grab; the grey comes back right after the picture is taken.
  setBackColor(QColor(255, 255, 255));
  const QString answer = Module7::OptAnswerName();
  // With no answer name, the file is named after the Davuz folder plus "成績單"; otherwise it comes
  // from PathPart(4, answer). In both cases "_card.pdf" is appended.
  const auto printed = Module7::PrintPicture(
      grab().toImage(), platform::fs::localPath(answer.isEmpty() ? Module3::OptDavuzFolder() + QStringLiteral("成績單")
                                                                 : Module3::PathPart(4, answer)) +
                            QStringLiteral("_card.pdf"));
  setBackColor(kBackground);
  setHeight(5805);
  if (!printed) Module7::ReportPrintError(printed);
}

void 成績單::Command2_Click() {
  // The form is disabled before the printing notice appears. This method enables only Command2
  // again, not the form.
  setEnabled(false);
  formInstance<處理列印中>().giveBackTo(this);
  formInstance<處理列印中>().show();
  Module7::Test_Print();
  Command2.setEnabled(true);
}

void 成績單::Command3_Click() {
  const Module7::ExitInputs in = Module7::CurrentExitInputs();
  // Clearing Activated lets the next activation save and start Timer1 again.
  Activated = 0;
  switch (Module7::DecideExit(in)) {
    case Module7::ExitStep::RestartTestProgram:
      setEnabled(false);
      Module7::StartNextProgram(1);
      endProgram(0);
      return;
    case Module7::ExitStep::ShowContinue:
      setEnabled(false);
      formInstance<直續測驗>().show();
      return;
    case Module7::ExitStep::ShowRetest:
      setEnabled(false);
      formInstance<是否結束>().show();
      return;
    case Module7::ExitStep::End:
      // Totals run only when no retest is offered and TotalsDue holds.
      Module7::FinishRun(in.offerRetest == 0 && Module7::TotalsDue(in.totalsMode, in.testNumber));
      endProgram(0);
      return;
  }
}

void 成績單::Command4_Click() {
  // The desktop's opener picks the text editor.
  QString error;
  // A failure to open the answer file is only logged, with the opener's error text.
  if (!platform::sys::openFile(platform::fs::localPath(Module7::OptAnswerName()), &error))
    Module3::WriteErrorLog(QStringLiteral("看打字稿>") + error);
}

void 成績單::Command5_Click() { formInstance<處理存檔>().show(); }

void 成績單::Command5_MouseUp(int button, int /*shift*/, int /*x*/, int /*y*/) {
  // Only a right-button release acts. The form stays disabled while the folder delivery and then
  // the upload run.
  if (button != MouseButton::Right) return;
  setEnabled(false);
  if (Module7::FolderDeliveryOn()) Runbbc();
  if (Module7::UploadOn()) Module7::DeliverUpload();
  setEnabled(true);
}

void 成績單::Command6_Click() {
  // No typo-practice program belongs to this system; the press is only noted.
  Module3::WriteErrorLog(QStringLiteral("錯字練習>沒有設定練習程式"));
}

void 成績單::Runbbc() { Module7::DeliverToFolder(); }

void 成績單::Form_Activate() {
  // Activated makes the saving window and the timer start happen once per activation cycle.
  // Command3_Click and Form_Unload reset it.
  if (Activated != 0) return;
  Activated = 1;
  // The modal saving window returns before Timer1 starts.
  if (Module7::RemovableSaveOn()) formInstance<處理存檔>().show(ShowMode::Modal);
  Timer1.setEnabled(true);
}

void 成績單::Timer1_Timer() {
  auto step = [](CommandButton& b, std::int16_t& ticks) {
    // A disabled button counts ticks 1..5 and is forced on at the sixth tick, about six seconds
    // after activation. The counters are never reset here, so in a later cycle a button past the
    // count is enabled at the first tick.
    if (b.enabled() || ticks > 4) {
      b.setEnabled(true);
      return true;
    }
    ++ticks;
    return false;
  };
  const bool first = step(Command1, Command1Ticks);
  const bool second = step(Command2, Command2Ticks);
  // Timer1 stops only once both buttons are enabled.
  if (first && second) Timer1.setEnabled(false);
}

void 成績單::Form_Unload(int& /*cancel*/) {
  // cancel is left untouched, so the unload goes ahead after the 是否結束 window is shown.
  setEnabled(false);
  formInstance<是否結束>().show();
  Activated = 0;
}
