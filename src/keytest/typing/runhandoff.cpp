#include "keytest/typing/runhandoff.h"

#include "keytest/typing/background.h"
#include "launcher/settings/powerini.h"
#include "platform/sys/prompts.h"

namespace keytest {

using namespace platform::ui;

namespace {
// Until the scoring engine is linked in, the result is the run's own account.
QString resultTextOf(const FinishedRun& run) {
  const int typedLines = run.typedText.isEmpty() ? 0 : static_cast<int>(run.typedText.count(QStringLiteral("\r\n"))) + 1;
  return QStringLiteral("%1\r\n%2 / %3\r\n%4")
      .arg(run.questionFile)
      .arg(typedLines)
      .arg(run.modelLines.size())
      .arg(run.typedText);
}
}  // namespace

void scoreAndHandOn(frmMain& window, const FinishedRun& run) {
  auto& progress = formInstance<frmProcess>();
  progress.setCaption(PowerIni::GetText(10500, QStringLiteral("評分中...")));
  progress.ProgressBar1.setValue(0);
  progress.show();
  ScoredRun scored{run, resultTextOf(run)};
  progress.ProgressBar1.setValue(100);
  progress.hide();
  if (runScored) runScored(window, scored);
  else platform::sys::msgBox(scored.resultText, platform::sys::Msg::Information, PowerIni::AutoSetTing(10098).toText());
}

}  // namespace keytest
