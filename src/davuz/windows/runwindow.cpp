/*
 * Form3 carries one scoring pass from the start-up window to the report card. Form_Load reads the
 * record with xJex_LoadData and sets DavuzArmed from the result. Form_Activate scores once when
 * armed and hides the window when not. Timer1 polls RunStatus and counts ticks in RunTickCount to
 * choose between opening SeeDavuz2 and backToStartWindow. scored_ keeps a window that is activated
 * again from running a second time.
 */
#include "davuz/windows/runwindow.h"

#include "davuz/engine/scoringrun.h"
#include "davuz/report/formtexts.h"
#include "davuz/report/reportcard.h"
#include "davuz/windows/startwindow.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/windows/credits.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {

const B::FormTextsRow runWindowRow{B::CodeRunWindow, [] {
  Form3& f = formInstance<Form3>();
  A::LocaleFonts(f, {&f.Label1});
  f.setCaption(A::UiText(11700));
  f.Label1.setCaption(A::UiText(11701));
}};

}  // namespace

Form3::Form3() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5400, 1800);
  Label1.move(240, 240, 4920, 495);
  Label1.setAlignment(Alignment::Center);
  Label1.setCaption(QStringLiteral("成績評定中，請稍候．．．"));
  ProgressBar1.move(240, 960, 4920, 375);
  // 250 ms a tick: the "more than 10 ticks" tests below mean at least 11 ticks, about 2.75 s.
  Timer1.setInterval(250);
  Timer1.setEnabled(false);
  Timer1.Tick.connect(this, &Form3::Timer1_Timer);
}

void Form3::Form_Load() {
  std::int16_t code = 17;
  B::ApplyFormTexts(code);
  Label1.setCaption(SystemIni::text(11705));
  DavuzArmed = 0;
  RunTickCount = 0;
  scored_ = false;
  Timer1.setEnabled(false);
  ProgressBar1.setMax(100);
  ProgressBar1.setMin(0);

  輸入資料& start = formInstance<輸入資料>();
  // The credits box gives this scorer's limits: lines a side, characters a line.
  formInstance<我是誰>().Text1.setText(QStringLiteral("160"));
  formInstance<我是誰>().Text2.setText(QStringLiteral("60"));
  // TFILE goes first; SFILE and FFILE are passed together as the other two paths.
  const Module7::LoadResult r =
      Module7::xJex_LoadData(start.TFILE.text(), {start.SFILE.text(), start.FFILE.text()});
  // Whether to score depends on the reading alone: how long ago the test ended (which
  // the clock may put at 0, a second behind, or past midnight) never stops a readable
  // record from being scored.
  if (r.ok) {
    DavuzArmed = 1;
  } else {
    // A failed read still starts the timer. With DavuzArmed at 0, every tick counts, and the 11th
    // goes back to the start-up window, which is already re-enabled here.
    Timer1.setEnabled(true);
    Label1.setCaption(SystemIni::text(11704));
    start.setEnabled(true);
  }
}

void Form3::Form_Activate() {
  // Not armed: hide, and let the timer started in Form_Load lead back.
  if (DavuzArmed == 1) {
    if (scored_) return;
    scored_ = true;
    Label1.setCaption(SystemIni::text(11703));
    // RunScoring reports through the two callbacks, which set ProgressBar1's value and tooltip;
    // the timer starts only after it returns.
    Module7::RunScoring([this](int v) { ProgressBar1.setValue(v); },
                        [this](const QString& tip) { ProgressBar1.setToolTipText(tip); });
    Timer1.setEnabled(true);
    show();
  } else {
    Label1.setCaption(SystemIni::text(11704));
    hide();
  }
}

// The timer stops first so that no further tick runs this path again, then the counters reset
// before unload.
void Form3::backToStartWindow() {
  Timer1.setEnabled(false);
  輸入資料& start = formInstance<輸入資料>();
  start.setEnabled(true);
  start.show();
  RunTickCount = 0;
  DavuzArmed = 0;
  unload();
}

void Form3::Timer1_Timer() {
  // Each tick queries RunStatus with 255, and the result s picks the branch.
  const std::uint8_t s = Module7::RunStatus(255);
  if (DavuzArmed == 1) {
    // Armed: above 70 with RunTickCount already past 10 hands over to SeeDavuz2; above 70 earlier
    // turns the label dark red and counts; 0 goes back; anything else counts. For example, s = 80
    // with RunTickCount at 11 opens the report card.
    if (RunTickCount > 10 && s > 70) {
      Label1.setForeColor(QColor(255, 0, 0));
      Timer1.setEnabled(false);
      DavuzArmed = 0;
      RunTickCount = 0;
      hide();
      unload();
      formInstance<SeeDavuz2>().show();
    } else if (s > 70) {
      Label1.setForeColor(QColor(170, 0, 0));
      Module7::RunStatus(120);
      ++RunTickCount;
    } else if (s == 0) {
      backToStartWindow();
    } else {
      ++RunTickCount;
    }
  } else {
    ++RunTickCount;
    if (RunTickCount > 10) backToStartWindow();
  }
}
