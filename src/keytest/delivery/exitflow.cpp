/*
 * Runs the exit button's flow: ask the examinee, settle the scored runs once, show and print them,
 * write the settlement files, remember the destinations, then show the closing dialog and end the
 * program. The settlement and its report live in one function-local Session, so a press cancelled
 * at a disk box keeps them, and a later press goes straight to writing. settleAndShow fills the
 * total-score screen from totalScreenLabels and prints the report. exitTest hands the same retry
 * count to both saveSettlement and rememberDestinations. installSessionEnd wires exitTest and the
 * help and news actions into the entry window.
 */
#include "keytest/delivery/exitflow.h"

#include <QDate>

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/helpwindow.h"
#include "keytest/delivery/totalscreen.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/results/resultnames.h"
#include "keytest/results/saving.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/powerini.h"
#include "platform/net/tcpsocket.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

using PowerIni::text;
// Adapts PowerIni::text to the TextSource type that the results code takes.
const TextSource kTexts = [](int key, const QString& fallback) { return text(key, fallback); };

struct Session {
  Settlement settlement;
  QString report;
};

// Created on first use; resetSession replaces it with an empty Session, so the next exit settles
// afresh.
Session& session() {
  static Session s;
  return s;
}

// Parses year/month/day with unpadded month and day allowed, e.g. 2001/3/7. Any other form gives
// an invalid QDate.
QDate birthdayOf(const QString& typed) { return QDate::fromString(typed, QStringLiteral("yyyy/M/d")); }

Examinee examinee(const frmMain& m) {
  Examinee who;
  who.name = m.YourName;
  who.idNumber = m.YourNo;
  who.birthday = m.YourBirth;
  // The nine registration lines are read only when xx3 is 1; otherwise registration stays empty.
  if (m.xx3 == 1) {
    for (int i = 1; i <= 9; ++i)
      who.registration << platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"),
                                                        QStringLiteral("L%1").arg(i));
  }
  who.localIp = platform::net::TcpSocket().localIp();
  who.hostName = platform::net::TcpSocket::localHostName();
  return who;
}

// Settles, fills and shows the total-score screen and prints the report. False when the
// program ended meanwhile.
bool settleAndShow(frmMain& m, frmInput& in) {
  Settlement& s = session().settlement;
  s.settle(settlementTotals(m.runTotals), m.isAvgSunMax, m.TestTime);
  const QDate today = platform::sys::clockService().now().date();
  const Person who{m.YourName, m.YourNo, birthdayOf(m.YourBirth)};
  session().report = settlementReport(s, who, today, m.nowdir, kTexts).join(QStringLiteral("\r\n")) +
                     QStringLiteral("\r\n");
  const QString name = settledTestName(s.mode(), kTexts);
  // An empty test name leaves the previous tstFileName in place.
  if (!name.isEmpty()) m.tstFileName = name;
  auto& screen = formInstance<Display>();
  for (const ScreenLabel& l : totalScreenLabels(s, who, today, kTexts))
    if (Label* label = screen.valueLabel(l.name)) label->setCaption(l.text);
  screen.show(ShowMode::Modal, &in);
  // The screen is modal, so this runs after it is hidden. If the program ended meanwhile, no
  // printout is made and the caller stops.
  if (programEnding()) return false;
  // Without a printer the report becomes a PDF beside the settlement report file.
  prnFile(session().report, settlementFileNames(m.nowdir, m.SetSavePath1, m.YourName,
                                                text(10251, QStringLiteral("成績結算.SFN")),
                                                text(10252, QStringLiteral("'成績結算.sco")))
                                .printout);
  // With receiver or web delivery ticked, Text3 receives the settled answer minutes.
  if (in.Check6.value() == 1 || in.Check7.value() == 1) in.Text3.setText(QString::number(s.totals().answerMinutes));
  return true;
}

}  // namespace

// static_cast drops any fraction of an average, e.g. 12.7 ticks becomes 12.
RunTotals settlementTotals(const KeyScoring::RunTotals& t) {
  RunTotals out;
  out.score = t.avgCDavuz;
  out.accuracy = t.avgRightRate;
  out.ticks = static_cast<int>(t.avgTotTick);
  out.errors = static_cast<int>(t.avgTotErr);
  out.errorWords = static_cast<int>(t.avgTotErrW);
  out.setMinutes = static_cast<int>(t.avgTestTime);
  out.answerMinutes = static_cast<int>(t.totTestTime);
  out.usedTime = t.avgUsedTime;
  return out;
}

Settlement& sessionSettlement() { return session().settlement; }
void resetSession() { session() = Session{}; }

void exitTest() {
  auto& m = formInstance<frmMain>();
  auto& in = formInstance<frmInput>();
  const int limit = PowerIni::Number(PowerIni::Key::RunLimit);
  // With a nonzero limit, a TestTime above it skips the question: limit 3 with TestTime 4 goes
  // straight on. A limit of 0 always asks.
  const bool skipQuestion = limit != 0 && m.TestTime > limit;
  if (!skipQuestion && platform::sys::msgBox(text(10242, QStringLiteral(" 你確定要結束測驗嗎?")), Msg::YesNo,
                                             PowerIni::AutoSetTing(10098).toText()) != Msg::AnsYes)
    return;
  int retries = 0;
  Settlement& s = session().settlement;
  // Settling needs Check3 ticked and either an earlier settlement or TestTime above 1. Otherwise
  // only the destinations are remembered.
  const bool settles = in.Check3.value() == 1 && (s.settled() || m.TestTime > 1);
  if (settles) {
    // A save cancelled on a disk box comes back here: the runs are settled, shown and
    // printed once, and only the files are written again.
    if (!s.settled() && !settleAndShow(m, in)) return;
    SaveInputs inputs;
    inputs.programFolder = m.nowdir;
    inputs.who = examinee(m);
    inputs.launcherMode = m.xx3 == 1;
    inputs.when = platform::sys::clockService().now();
    inputs.destinations = {in.Check4.value() == 1, in.Check5.value() == 1, m.SetSavePath1};
    // The same retries variable is passed to rememberDestinations below. A cancel at either step
    // returns with the session kept.
    if (saveSettlement(s, session().report, inputs, kTexts, retries) == SaveOutcome::Cancelled) return;
  }
  if (rememberDestinations({m.SetSavePath1, m.SetSaveServer1, m.SetSaveWWW}, kTexts, retries) ==
      SaveOutcome::Cancelled)
    return;
  // The closing dialog is modal over the entry window, and endProgram runs as soon as it returns.
  formInstance<FrmEnd>().show(ShowMode::Modal, &in);
  endProgram();
}

void installSessionEnd() {
  frmInput::exitTest = exitTest;
  frmInput::showHelp = [] { showHelpPage(fetchPageText); };
  frmInput::newsPage = [] { return newsPageToShow(fetchPageText); };
}

}  // namespace keytest
