/*
 * Handles what follows a scored run. showScoredRun fills the result window's text and run values
 * and shows it modally over the main window. Unless the program is ending, it then calls
 * SaveResult and prnFile with the run's printout path. runValues turns the scoring counters into
 * record values, clamping tick and error counts with KeyScoring::saturate16. saveInputs gathers
 * the folder, examinee, mode, time and destination checkboxes from the main and entry windows.
 * linkTest drives the destination dialog for a TCP greeting or an HTTP page, using the file-level
 * port that setReceiverPort changes.
 */
#include "keytest/delivery/afterrun.h"

#include "keytest/delivery/destinationdialog.h"
#include "keytest/delivery/resultwindow.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/results/resultnames.h"
#include "keytest/results/saving.h"
#include "keytest/scoring/linereport.h"
#include "keytest/typing/background.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/powerini.h"
#include "platform/print/printer.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

// Starts at LinkExchange::kReceiverPort; later TCP link tests use whatever setReceiverPort last
// stored.
int port = LinkExchange::kReceiverPort;

// For example, 3 minutes and 7 seconds give "03:07".
QString usedTimeText(int minutes, int seconds) {
  return platform::text::format(minutes, QStringLiteral("00")) + u':' +
         platform::text::format(seconds, QStringLiteral("00"));
}

SaveInputs saveInputs() {
  const frmMain& m = formInstance<frmMain>();
  const frmInput& in = formInstance<frmInput>();
  SaveInputs s;
  s.programFolder = m.nowdir;
  s.who = currentExaminee();
  s.launcherMode = m.xx3 == 1;
  s.when = platform::sys::clockService().now();
  s.destinations.toDisk = in.Check4.value() == 1;
  s.destinations.toFolder = in.Check5.value() == 1;
  s.destinations.saveFolder = m.SetSavePath1;
  return s;
}

}  // namespace

int receiverPort() { return port; }
void setReceiverPort(int p) { port = p; }

RunValues runValues(const ScoredRun& scored, const QString& answerMinutes) {
  const auto& c = scored.result.counters;
  RunValues v;
  v.questionFile = scored.fields.questionFile;
  v.usedTime = usedTimeText(scored.result.usedMinutes, scored.result.usedSeconds);
  v.runNumber = scored.run.runNumber;
  v.ticks = KeyScoring::saturate16(c.tstTick);
  // The two error counts are added as long long before saturating, so the sum cannot overflow int.
  v.errors = KeyScoring::saturate16(static_cast<long long>(c.errWordNum) + c.errLineNum);
  v.errorWords = KeyScoring::saturate16(c.errWordNum);
  v.accuracy = scored.result.figures.rate;
  v.score = scored.result.figures.tstDavuz;
  v.answerMinutes = answerMinutes;
  return v;
}

void SaveResult(const ScoredRun& scored) {
  const RunValues v = runValues(scored, formInstance<frmInput>().Text3.text());
  saveRunResult(v, formInstance<frmMsg>().Text1.text(), saveInputs(), uiText);
}

void prnFile(const QString& text, const QString& pdfPath) {
  // Nothing is printed unless the entry window's Check1 is ticked.
  if (formInstance<frmInput>().Check1.value() != 1) return;
  platform::print::Printer printer;
  printer.setPdfFallback(pdfPath);
  printer.setFontName(formInstance<frmMain>().RichTextBox1.font().name());
  printer.setFontSize(10);
  platform::print::PrintResult r = printer.print(text);
  // endDoc runs only after a successful print. Any failure in either step cancels the document
  // with killDoc.
  if (r) r = printer.endDoc();
  if (r) return;
  printer.killDoc();
  // A message appears only for the two error numbers tested here; any other failure ends the
  // printout without one.
  if (r.errorNumber == platform::print::PrinterErrorGeneral || r.errorNumber == -3)
    platform::sys::msgBox(uiText(10114, QStringLiteral("印表機錯誤")) + u' ' + QString::number(r.errorNumber),
                          Msg::Ok | Msg::Exclamation, PowerIni::AutoSetTing(10098).toText());
}

void showScoredRun(frmMain& m, const ScoredRun& scored) {
  auto& msg = formInstance<frmMsg>();
  msg.Text1.setText(QString());
  msg.Text1.setText(scored.resultText);
  msg.run = runValues(scored, formInstance<frmInput>().Text3.text());
  msg.show(ShowMode::Modal, &m);
  // The modal show returns when the result window closes. If the program is ending by then,
  // nothing is saved or printed.
  if (programEnding()) return;
  SaveResult(scored);
  prnFile(msg.Text1.text(), runFileNames(m.nowdir, m.SetSavePath1, m.YourNo, m.YourName, scored.run.runNumber, 0).printout);
}

bool linkTest(int kind, const QString& address) {
  auto& dialog = formInstance<digPath>();
  auto& entry = formInstance<frmInput>();
  const QString caption = formInstance<frmProcess>().caption();
  if (kind == 0) {
    dialog.exchange.setReceiverPort(port);
    return dialog.runTcp(LinkExchange::Purpose::LinkTest, address, QString(), caption, &entry);
  }
  // A slash is added only when missing, so "host/scores" and "host/scores/" both lead to
  // "host/scores/LinkStatus.htm".
  const QString base = address.endsWith(u'/') ? address : address + u'/';
  return dialog.runHttp(LinkExchange::Purpose::LinkTest, base + QStringLiteral("LinkStatus.htm"), caption, &entry);
}

}  // namespace keytest
