/*
 * Runs the typing window. programStart checks the program folder, loads the saved destinations and
 * lets the prepareRun hook fill the run's settings. It then shows the model lines and starts the
 * countdown and the one-second timer. A run ends when the timer reports time up or when the
 * examinee confirms the score button; calscore hands the run to the scoreRun hook, TestTime goes
 * up, and test2 hides the window for the next prepareRun before beginRun starts again. Key and
 * mouse handlers keep the caret panel and the hint label, which shows the caret row's model line,
 * up to date.
 */
#include "keytest/typing/typingscreen.h"

#include <QPlainTextEdit>

#include "keytest/typing/background.h"
#include "keytest/typing/questionfile.h"
#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "platform/ui/keys.h"
#include "platform/ui/screen.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {
const QString kCourier = QStringLiteral("Courier New");
const QString kTitle = QStringLiteral("英文打字測驗");
QString boxTitle() { return PowerIni::AutoSetTing(10098).toText(); }
// A negative number brings its own sign instead of the space, so blank(1) gives " 1" and blank(-1)
// gives "-1".
QString blank(int n) { return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n); }
}  // namespace

bool isLaunchWord(const QStringList& arguments) {
  // Any extra argument, or a different word, means a stand-alone start.
  return arguments.size() == 1 && arguments.front() == kLaunchWord;
}

QString caretPanelText(int column, int row) {
  return QStringLiteral("(") + blank(column) + QStringLiteral(",") + blank(row) + QStringLiteral(")");
}

frmMain::frmMain() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  // Designed size; buildStatusBar later shrinks the button and box to what the framed window
  // really offers.
  setBounds(0, 0, 11940, 7740);
  Label1.move(90, 120, 12015, 495);
  Label1.setForeColor(QColor(192, 0, 0));
  RichTextBox1.move(30, 480, 11865, 6375);
  RichTextBox1.setScrollBars(2);
  RichTextBox1.setPasteBlocked(true);
  Command2.move(10170, 6960, 1695, 375);
  Command2.setVisible(false);
  Timer1.setInterval(1000);
  Timer1.setEnabled(false);
  // Label and box share one fixed-pitch face so each hint line stands column for column above what
  // is typed.
  for (Font* f : {&Label1.font(), &RichTextBox1.font()}) {
    f->setCharset(Charset::Ansi);
    f->setName(kCourier);
    f->setSize(11);
  }
  // The timer stays off until a run starts its countdown.
  Timer1.Tick.connect(this, &frmMain::Timer1_Timer);
  Command2.Click.connect(this, &frmMain::Command2_Click);
  RichTextBox1.KeyDown.connect(this, &frmMain::RichTextBox1_KeyDown);
  RichTextBox1.KeyPress.connect(this, &frmMain::RichTextBox1_KeyPress);
  RichTextBox1.KeyUp.connect(this, &frmMain::RichTextBox1_KeyUp);
  RichTextBox1.MouseDown.connect(this, &frmMain::RichTextBox1_MouseDown);
  // F2 typed in the box already reaches the box's KeyUp, which is why Form_KeyUp acts on F2 only
  // when the box lacks focus.
  setKeyPreview(true);
}

void frmMain::Form_Load() {
  PowerIni::SetLocaleFont(font());
  // buildStatusBar runs here for the first layout and again in programStart once the countdown has
  // a start text.
  PowerIni::SetLocaleFont(Command2.font());
  setCaption(PowerIni::GetText(10098, kTitle));
  Command2.setCaption(PowerIni::GetText(10101, QStringLiteral("計算成績[&S]")));
  buildStatusBar();
}

void frmMain::buildStatusBar() {
  while (StatusBar1.panelCount() < 6) StatusBar1.addPanel();
  const PanelStyle styles[] = {PanelStyle::Text, PanelStyle::Date, PanelStyle::Time,
                               PanelStyle::Caps, PanelStyle::Ins, PanelStyle::Text};
  const int widths[] = {1200, 1500, 1000, 1500, 1500, 1440};
  for (int i = 0; i < 6; ++i) {
    Panel& p = StatusBar1.panel(i + 1);
    p.style = styles[i];
    p.width = widths[i];
    // Only the last panel, the remaining time, autosizes; the others cannot shrink below 1440 or
    // below their own width if that is smaller.
    p.minWidth = std::min(widths[i], 1440);
    p.autoSize = i == 5 ? 1 : 0;
  }
  StatusBar1.panel(1).text = caretPanelText(1, 1);
  StatusBar1.panel(4).text = PowerIni::GetText(10104, QStringLiteral("英文字大寫"));
  StatusBar1.panel(5).text = StatusBar1.panel(5).enabled ? PowerIni::GetText(10105, QStringLiteral("插入狀態"))
                                                          : PowerIni::GetText(10107, QStringLiteral("置換狀態"));
  StatusBar1.panel(6).text = PowerIni::GetText(10106, QStringLiteral("剩餘時間：")) + countdown.startText();
  StatusBar1.refresh();
  // The button stands just above the status bar, whose height follows the desktop's font,
  // and the window's frame, which takes some of the designed width.
  Command2.move(std::min(10170, scaleWidth() - Command2.width() - 60),
                std::min(6960, StatusBar1.top() - Command2.height() - 30));
  // Example: with the button at 6960 the box height is min(6375, 6960 - 540) = 6375; with the
  // button raised to 6800 it is 6260.
  RichTextBox1.move(30, 480, std::min(11865, scaleWidth() - 60), std::min(6375, Command2.top() - 60 - 480));
}

void frmMain::programStart(const QStringList& arguments) {
  xx3 = isLaunchWord(arguments) ? 1 : 0;
  // The program folder is the executable's; a folder without the program in it means a
  // broken installation, and nothing else is searched.
  nowdir = PowerIni::AppPath();
  // Other code builds file paths as nowdir plus a name, so the folder must end in exactly one "/".
  if (!nowdir.endsWith(u'/')) nowdir += u'/';
  if (platform::fs::findName(nowdir, QStringLiteral("keytest")).isEmpty() &&
      platform::fs::findName(nowdir, QStringLiteral("keytest.exe")).isEmpty()) {
    platform::sys::msgBox(QStringLiteral("執行路徑錯誤,請重新安裝."), Msg::Exclamation, boxTitle());
    endProgram();
    return;
  }
  Command2.setVisible(false);
  const QString app = QStringLiteral("TovkTest"), section = QStringLiteral("setting");
  SetSavePath1 = platform::sys::getUserSetting(app, section, QStringLiteral("SetSavePath"));
  SetSaveServer1 = platform::sys::getUserSetting(app, section, QStringLiteral("SetSaveServer"));
  SetSaveWWW = platform::sys::getUserSetting(app, section, QStringLiteral("SetSaveWWW"));
  // Shown first, so it stays behind; painted after the entry window the examinee fills in.
  formInstance<frmBk>().showPaintingLast();
  // The first run is number 1; each ended run raises it before the next prepareRun.
  TestTime = 1;
  if (prepareRun) prepareRun(*this);
  // The entry window may end the program, for example on cancel, and then nothing else may start.
  if (programEnding()) return;
  testMinutes = entryMinutes;
  isHint = entryHints;
  show();
  // The model lines must be read before the countdown so the first hint shows at once.
  readFile(TestFile);
  countdown.start(testMinutes);
  Timer1.setEnabled(true);
  // -1 matches no row, so the next showTitle paints even row 0.
  lastHintRow = -1;
  buildStatusBar();
  avgUsedTime = QStringLiteral("0:0");
  setFont();
  // The timer is already running, so it is stopped before the modal box and the exit.
  if (platform::ui::fixedPitchFace(kCourier).isEmpty()) {
    Timer1.setEnabled(false);
    platform::sys::msgBox(PowerIni::GetText(10108, QStringLiteral("系統未含「Courier New」字型,請安裝字型後,再繼續執行!")),
                          Msg::Ok, boxTitle());
    endProgram();
    return;
  }
  // Called directly so the hint, font and score-button visibility are set before typing begins.
  Form_Activate();
  RichTextBox1.setFocus();
}

void frmMain::readFile(const QString& path) {
  ansLines = readQuestionFile(path);
  // An empty or missing file gives -1, so showTitle finds no row in range and the hint stays
  // empty.
  lastAnsLine = static_cast<int>(ansLines.size()) - 1;
}

void frmMain::beginRun() {
  testMinutes = entryMinutes;
  isHint = entryHints;
  StatusBar1.setPanelText(6, PowerIni::GetText(10106, QStringLiteral("剩餘時間：")) + minutesSeconds(100 * testMinutes));
  // The caption is reset because the last warning ticks of the previous run may have left it blank
  // or reading "end".
  Command2.setCaption(PowerIni::GetText(10101, QStringLiteral("計算成績[&S]")));
  // Each run starts on an empty box; the previous run's text has already been scored.
  RichTextBox1.setText({});
  show();
  readFile(TestFile);
  countdown.start(testMinutes);
  Timer1.setEnabled(true);
  lastHintRow = -1;
  if (isHint) getXY();
  else Label1.setCaption({});
  RichTextBox1.setFocus();
}

void frmMain::test2() {
  // Hidden while the entry window prepares the next run, so nothing can be typed between runs.
  hide();
  if (prepareRun) prepareRun(*this);
  if (programEnding()) return;
  beginRun();
}

void frmMain::Form_Activate() {
  if (isHint) getXY();
  else Label1.setCaption({});
  StatusBar1.refresh();
  setFont();
  // Setting ScoreButton to 1 is the only way the score button shows.
  Command2.setVisible(PowerIni::Number(PowerIni::Key::ScoreButton) == 1);
}

void frmMain::Timer1_Timer() {
  const Countdown::Tick t = countdown.tick();
  StatusBar1.setPanelText(6, PowerIni::GetText(10106, QStringLiteral("剩餘時間：")) + t.remaining);
  // During the warning phase each tick beeps and the countdown says whether the caption is shown
  // or blanked, so the button blinks.
  if (t.warning) {
    Command2.setCaption(t.captionOn ? PowerIni::GetText(10903, QStringLiteral("結束[&E]")) : QString());
    platform::sys::beep();
  }
  if (t.timeUp) {
    // The timer stops before scoring so no further tick can score the same run twice.
    Timer1.setEnabled(false);
    calscore();
    ++TestTime;
    test2();
  }
}

void frmMain::Command2_Click() {
  // The countdown is paused while the question box is open and resumes on No.
  Timer1.setEnabled(false);
  if (platform::sys::msgBox(PowerIni::GetText(10102, QStringLiteral("你確定要結束測驗嗎?")), Msg::YesNo, boxTitle()) ==
      Msg::AnsYes) {
    calscore();
    ++TestTime;
    test2();
    return;
  }
  Timer1.setEnabled(true);
  RichTextBox1.setFocus();
}

void frmMain::calscore() {
  FinishedRun run;
  // TestTime is raised only after this call, so the run carries the number of the run that just
  // ended.
  run.runNumber = TestTime;
  run.typedText = RichTextBox1.text();
  run.modelLines = ansLines;
  run.questionFile = tstFileName;
  run.testMinutes = testMinutes;
  run.usedMinutes = countdown.usedMinutes;
  run.usedSeconds = countdown.usedSeconds;
  // Without a scoreRun hook the run ends unscored and the loop goes straight on to the next run.
  if (scoreRun) scoreRun(*this, run);
}

void frmMain::getXY() {
  const int row = RichTextBox1.caretLine();
  // The box counts caret rows and columns from 0, the panel from 1.
  StatusBar1.setPanelText(1, caretPanelText(RichTextBox1.caretColumn() + 1, row + 1));
  showTitle(row);
}

void frmMain::showTitle(int row) {
  // Repainting the same row is skipped, so moving along one line does not reset the label.
  if (!isHint || row == lastHintRow) return;
  lastHintRow = row;
  // Rows past the last model line, such as extra lines typed at the end, show an empty hint.
  Label1.setCaption(row >= 0 && row <= lastAnsLine ? ansLines.at(row) : QString());
}

void frmMain::setFont() {
  // The box holds plain text in one font, so putting the font back is all there is to do.
  RichTextBox1.font().setName(kCourier);
  RichTextBox1.font().setSize(11);
}

// Return's KeyUp calls this alias; it does exactly what setFont does.
void frmMain::setFont2() { setFont(); }

void frmMain::RichTextBox1_KeyDown(int& keyCode, int shift) {
  // Refusing the paste is not enough: with the clipboard emptied, a text prepared before the
  // test cannot be pasted anywhere else either.
  if (keyCode == Key::A + ('V' - 'A') && shift == ShiftMask::Ctrl) platform::ui::clearClipboard();
}

void frmMain::RichTextBox1_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Return) {
    const int row = RichTextBox1.caretLine();
    StatusBar1.setPanelText(1, caretPanelText(1, row + 2));
    showTitle(row + 1);
    return;
  }
  getXY();
}

void frmMain::RichTextBox1_KeyUp(int& keyCode, int /*shift*/) {
  // PageUp through Down covers the navigation keys, which move the caret without a KeyPress.
  if (keyCode >= Key::PageUp && keyCode <= Key::Down) getXY();
  else if (keyCode == Key::F2) setFont();
  else if (keyCode == Key::Return) setFont2();
}

void frmMain::RichTextBox1_MouseDown(int, int, int, int) { getXY(); }

void frmMain::Form_KeyUp(int& keyCode, int /*shift*/) {
  if (keyCode == Key::F2 && !RichTextBox1.hasFocus()) setFont();
}

}  // namespace keytest
