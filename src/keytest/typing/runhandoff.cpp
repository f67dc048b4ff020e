#include "keytest/typing/runhandoff.h"

#include "keytest/results/resultnames.h"
#include "keytest/results/saving.h"
#include "keytest/typing/background.h"
#include "launcher/settings/launcherlog.h"
#include "launcher/settings/powerini.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"

namespace keytest {

using namespace platform::ui;

int StoreScoringSettings::option(Option key) const {
  return PowerIni::Number(key == ErrorRateRule ? PowerIni::Key::ErrorRateRule : PowerIni::Key::ErrorRateLimit);
}
static_assert(KeyScoring::ScoringSettings::ErrorRateRule == PowerIni::keyNumber(PowerIni::Key::ErrorRateRule) &&
                  KeyScoring::ScoringSettings::ErrorRateLimit == PowerIni::keyNumber(PowerIni::Key::ErrorRateLimit),
              "the scoring reads its options under the store's keys");
QString StoreScoringSettings::storedText(int key) const {
  return PowerIni::AutoSetTing(static_cast<std::int16_t>(key)).toText();
}

namespace {

// The raw answer as typed, before any scoring touches it. Nothing of the scoring depends on
// this file, so a failed write is only logged and the run is scored all the same.
void writeAnswerTemp(const frmMain& window, const ScoredRun& scored, const KeyScoring::ScoringSettings& settings) {
  const QString tempName = settings.text(10109, QStringLiteral("作答暫存"));
  const platform::fs::FileResult r =
      saveAnswerTemp(window.nowdir, window.YourName, tempName, scored.run.runNumber,
                     KeyScoring::answerTempText(scored.fields, scored.run.usedMinutes, scored.run.usedSeconds,
                                                scored.run.typedText, settings));
  if (!r.ok)
    PowerIni::WriteErrorLog(QStringLiteral("calscore>") +
                            answerTempFileName(window.nowdir, window.YourName, tempName, scored.run.runNumber) +
                            u' ' + r.message);
}

}  // namespace

void scoreAndHandOn(frmMain& window, const FinishedRun& run) {
  auto& progress = formInstance<frmProcess>();
  progress.setCaption(PowerIni::GetText(10500, QStringLiteral("評分中...")));
  progress.ProgressBar1.setValue(0);
  progress.show();
  ScoredRun scored;
  scored.run = run;
  const StoreScoringSettings settings;
  scored.fields.name = window.YourName;
  scored.fields.idNumber = window.YourNo;
  scored.fields.birthday = window.YourBirth;
  scored.fields.questionFile = run.questionFile;
  scored.fields.testTime = run.runNumber;
  scored.fields.date = platform::sys::clockService().now().date();
  writeAnswerTemp(window, scored, settings);
  scored.result = KeyScoring::calscore(run.typedText, run.modelLines, run.usedMinutes, run.usedSeconds, settings,
                                       [&progress](int value) { progress.ProgressBar1.setValue(value); });
  // The box keeps the text as the scoring read it (trailing cut, split markers): the line
  // reports speak of that text, and it stays on show behind the result.
  window.RichTextBox1.setText(scored.result.scan.text);
  for (const QString& line : KeyScoring::resultHeader(scored.result, scored.fields, settings) + scored.result.reportLines)
    scored.resultText += line + QStringLiteral("\r\n");
  if (window.settleRuns) window.runTotals.add(scored.result, window.isAvgSunMax, run.testMinutes, window.entryMinutes);
  progress.ProgressBar1.setValue(100);
  progress.hide();
  if (runScored) runScored(window, scored);
  else platform::sys::msgBox(scored.resultText, platform::sys::Msg::Information, PowerIni::AutoSetTing(10098).toText());
}

}  // namespace keytest
