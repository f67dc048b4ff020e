/*
 * Runs the window of a timed typing test: sixteen typing rows with hint labels beside them, an
 * audio player with four buttons, and a status-bar clock driven by two timers. Form_Activate
 * starts the test when the shared state is 0 and resumes it when it is 2. Keys in the rows go to
 * lines_, which calls back into the window through the TypingHooks built in the constructor. Both
 * timers measure elapsed time on the monotonic clock and call Coerce, which freezes the page for a
 * five-second grace after the limit and then opens the saving window. CurrentState mirrors
 * Module3::OptTestState: 1 and 3 mean running, 8 means stopped.
 */
#include "hearkey/testwindow/testwindow.h"

#include <cmath>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include "hearkey/testwindow/endtestdialog.h"
#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/imechooser.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/savingwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "platform/ui/screen.h"
#include "platform/ui/twips.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/hotkeys.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using platform::media::Button;

namespace {

// Row i is placed at slot kRowTops[layout][i], and its top is 200 + 350 × slot. Layouts 0 and 2
// keep rows in order. Layout 3 puts rows 8..15 in slots 0..7, so they lie above rows 0..7. Layout
// 1 interleaves them: row 8 gets slot 0 (top 200) and row 0 gets slot 1 (top 550).
const int kRowTops[7][16] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    // Position of each row index 0..15 for layouts 1 to 6 (questions are rows 8..15).
    {1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4, 6, 8, 10, 12, 14},
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
    {8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7},
    {0, 1, 2, 3, 8, 9, 10, 11, 4, 5, 6, 7, 12, 13, 14, 15},
    {4, 5, 6, 7, 12, 13, 14, 15, 0, 1, 2, 3, 8, 9, 10, 11},
    {2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 4, 5, 8, 9, 12, 13},
};

// Truncates the option number to an integer and reads the low byte as red, the next as green and
// the third as blue, so 255 gives pure red and 65280 pure green.
QColor colourOf(float number) {
  const auto n = static_cast<long>(number);
  return QColor(static_cast<int>(n & 255), static_cast<int>((n >> 8) & 255), static_cast<int>((n >> 16) & 255));
}

// Registers the window's locale fonts and captions under CodeTestWindow; Form_Load runs them
// through A::ApplyFormTexts.
const A::FormTextsRow texts{A::CodeTestWindow, [] {
  auto& f = formInstance<正式測驗>();
  A::LocaleFonts(f, {&f.Label5, &f.Command1});
  for (int i = 0; i < 16; ++i) {
    A::TypingFont(f.TB[i]);
    A::TypingFont(f.TbX[i]);
  }
  f.setCaption(A::UiText(10209));
  f.Label5.setCaption(A::UiText(10210));
  f.Command1.setCaption(A::UiText(10215));
  f.Command2.setCaption(A::UiText(10228));
  f.Command1.setToolTipText(A::UiText(10216));
  f.Command2.setToolTipText(A::UiText(10217));
}};

// Spelled out in English for the timer-status text in Label6.
QString boolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Pads the magnitude to two digits and puts the sign in front: 7 gives "07", -5 gives "-05", and
// 125 stays "125".
QString twoDigits(long long n) {
  return n < 0 ? QStringLiteral("-%1").arg(-n, 2, 10, QLatin1Char('0')) : QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

// The lambdas are handed to the line handler in the order TypingHooks declares them. They are the
// only way lines_ reaches the clipboard, the status bar, the paragraph and count labels, the
// question page, the hotkey texts, the clock and the monitor warnings.
正式測驗::正式測驗()
    : player_(platform::media::createPlayer()),
      lines_(*this, hearkey::TypingHooks{
                        [this] {
                          // Clears the clipboard only while the ClearClipboard flag is 1, which
                          // Form_Load sets.
                          if (ClearClipboard == 1) clearClipboard();
                        },
                        [this](const QString& r) { StatusBar1.setPanelText(1, r); },
                        [this](int row) { Label4.setCaption(QString::number(Module2::GetLineParagraph(row))); },
                        [this] { caretParagraphChange(); },
                        [this](int c) { Label8.setCaption(QString::number(c)); },
                        [this](std::uint8_t c) { ShowQuestionPage(c); },
                        [](int row) { return Module2::GetAbsoluteLine(row); },
                        [](int slot, int key) {
                          return Module3::GetHotkeyText(static_cast<std::int16_t>(slot), static_cast<std::int16_t>(key));
                        },
                        [this] {
                          // Checks the time limit from within typing, but only while either timer
                          // is still running.
                          if (Timer1.enabled() || Timer2.enabled()) Coerce();
                        },
                        [this] { return Timer1.enabled(); },
                        [] { return now(); },
                        [this](const QString& line) { Label7.setCaption(line); },
                        [this](int row) { monitorWarn(row); },
                    }) {
  setBorderStyle(BorderStyle::FixedSingle);
  setMaxButton(false);
  setCaption(QStringLiteral("正式測驗"));
  // Sizes are in twips: 9600 × 7200. Form_Resize centres the window on the screen.
  setBounds(0, 0, 9600, 7200);

  for (int i = 0; i < 16; ++i) {
    // Rows sit 350 twips apart from 200 down. The hint labels at the left stay hidden until
    // layRows decides whether to show them.
    TB[i].move(800, 200 + 350 * i, 8000, 250);
    TB[i].setPasteBlocked(true);
    TbX[i].move(0, 200 + 350 * i, 1200, 250);
    TbX[i].setVisible(false);
  }
  Shape1.setFillStyle(1);
  Shape1.setBorderStyle(0);
  MMControl1.move(200, 0, 2400, 420);
  MMControl1.setBorderStyle(0);
  const char* glyphs[] = {"|◀", "▶", "❚❚", "■"};
  CommandButton* buttons[] = {&Prev, &Play, &Pause, &Stop};
  for (int i = 0; i < 4; ++i) {
    buttons[i]->move(i * 600, 0, 600, 420);
    buttons[i]->setCaption(QString::fromUtf8(glyphs[i]));
    buttons[i]->setTabStop(false);
  }
  Command1.move(2700, 0, 1000, 375);
  Command1.setCaption(QStringLiteral("音量調整"));
  Command1.setToolTipText(QStringLiteral("測驗前建議您先試聽並調整試題音量！"));
  Command2.move(0, 0, 1000, 420);
  Command2.setCaption(QStringLiteral("離開"));
  // The audio labels fill the room between the volume button and the paragraph label.
  Label1.move(3800, 0, 3000, 210);
  Label2.move(3800, 210, 700, 210);
  Label3.move(4500, 210, 1200, 210);
  Label6.move(5700, 210, 1150, 210);
  // All audio and status labels start hidden; startTest shows the audio ones according to the
  // options.
  for (Label* l : {&Label1, &Label2, &Label3, &Label6, &Label7, &Label8, &Label9}) l->setVisible(false);
  Label5.setCaption(QStringLiteral("段落："));
  Label5.setBackStyle(0);
  Label5.move(6200, 0, 800, 300);
  Label4.setBackStyle(0);
  Label4.font().setName(QStringLiteral("Comic Sans MS"));
  Label4.font().setBold(true);
  Label4.font().setSize(12);
  Label4.move(7000, 0, 600, 330);

  // Each event of the row array arrives with the row index, and its handler passes it on to
  // lines_.
  TB.connect(&TextBox::KeyDown, this, &正式測驗::TB_KeyDown);
  TB.connect(&TextBox::KeyPress, this, &正式測驗::TB_KeyPress);
  TB.connect(&TextBox::KeyUp, this, &正式測驗::TB_KeyUp);
  TB.connect(&TextBox::GotFocus, this, &正式測驗::TB_GotFocus);
  TB.connect(&TextBox::LostFocus, this, &正式測驗::TB_LostFocus);
  TB.connect(&TextBox::Change, this, &正式測驗::TB_Change);
  TB.connect(&TextBox::Click, this, &正式測驗::TB_Click);
  TB.connect(&TextBox::MouseDown, this, &正式測驗::TB_MouseDown);
  Command1.Click.connect(this, &正式測驗::Command1_Click);
  Command2.Click.connect(this, &正式測驗::Command2_Click);
  Timer1.Tick.connect(this, &正式測驗::Timer1_Timer);
  Timer2.Tick.connect(this, &正式測驗::Timer2_Timer);
  // The buttons only press the player. The player answers with the click signals connected below,
  // which run the MMControl1 handlers.
  Prev.Click.connect([this] { player_->press(Button::Prev); });
  Play.Click.connect([this] { player_->press(Button::Play); });
  Pause.Click.connect([this] { player_->press(Button::Pause); });
  Stop.Click.connect([this] { player_->press(Button::Stop); });
  QObject::connect(player_.get(), &platform::media::Player::playClick, this, [this](bool& c) { MMControl1_PlayClick(c); });
  QObject::connect(player_.get(), &platform::media::Player::pauseClick, this, [this](bool& c) { MMControl1_PauseClick(c); });
  QObject::connect(player_.get(), &platform::media::Player::prevClick, this, [this](bool& c) { MMControl1_PrevClick(c); });
  QObject::connect(player_.get(), &platform::media::Player::stopClick, this, [this](bool& c) { MMControl1_StopClick(c); });
  QObject::connect(player_.get(), &platform::media::Player::statusUpdate, this, [this] { MMControl1_StatusUpdate(); });
}

正式測驗::~正式測驗() = default;

// Monotonic milliseconds as seconds; all elapsed time, pause marks and paragraph delays are
// measured with this clock.
double 正式測驗::now() { return platform::sys::clockService().monotonicMs() / 1000.0; }

// ---- load, resize, activation ----------------------------------------------------------

void 正式測驗::Form_Load() {
  // Timer1 ticks every 100 ms and drives the clock display and the warnings; Timer2 checks the
  // limit again every 250 ms. State 0 makes the next activation start the test.
  Timer1.setEnabled(false);
  Timer1.setInterval(100);
  Timer2.setEnabled(false);
  Timer2.setInterval(250);
  Module3::OptTestState(0);
  CurrentState = 0;
  AudioParagraph = 0;
  ClearClipboard = 1;
  clearClipboard();
  // The typing monitor is on only when its ini key is 1; the second key gives its interval.
  lines_.monitor().configure(SystemIni::AutoSetTing(SystemIni::Key::TypingMonitor).toInt() == 1, SystemIni::AutoSetTing(SystemIni::Key::MonitorEqualIntervals).toNumber());

  A::ApplyFormTexts(A::CodeTestWindow);
  A::LocaleFonts({&StatusBar1});

  // The bar starts with one panel, and five are added to make six, numbered from 1. Panel 1 shows
  // the caret position and panel 6 the clock.
  StatusBar1.panel(1).style = PanelStyle::Text;
  for (int i = 0; i < 5; ++i) StatusBar1.addPanel();
  const PanelStyle styles[] = {PanelStyle::Text, PanelStyle::Date, PanelStyle::Time, PanelStyle::Caps, PanelStyle::Ins, PanelStyle::Text};
  const int widths[] = {1000, 1400, 1400, 1000, 800, 1000};
  for (int p = 1; p <= 6; ++p) {
    StatusBar1.panel(p).style = styles[p - 1];
    StatusBar1.panel(p).width = widths[p - 1];
    StatusBar1.panel(p).minWidth = widths[p - 1];
  }
  StatusBar1.panel(1).text = QStringLiteral("( 1, 1)");
  StatusBar1.panel(4).text = SystemIni::text(10226);
  StatusBar1.panel(5).text = SystemIni::text(10227);
  StatusBar1.panel(6).autoSize = 1;
  StatusBar1.refresh();
  StatusBar1.alignToForm();

  const int sbTop = StatusBar1.top();
  MMControl1.setTop(sbTop - MMControl1.height() - 50);
  Command1.setTop(sbTop - Command1.height() - 50);
  Command2.setTop(sbTop - Command2.height() - 50);
  Label5.setTop(sbTop - Command2.height() - 50);
  Label4.setTop(sbTop - Command2.height() - 50);
  Label1.setTop(sbTop - Command2.height() - 50);
  for (Label* l : {&Label2, &Label3, &Label6}) l->setTop(sbTop - Command2.height() - 50 + 210);
  // With EndTestButton at 0 there is no exit button, and Form_QueryUnload will not end the test
  // either.
  if (SystemIni::number(SystemIni::Key::EndTestButton) == 0) Command2.setVisible(false);
}

void 正式測驗::Form_Resize() {
  // setBounds raises a new resize. The flag turns that nested call away so it cannot recurse.
  if (resizing_) return;
  resizing_ = true;
  setBounds((screenWidth() - 9600) / 2, (screenHeight() - 7200) / 2, 9600, 7200);
  // Centres the 8000-twip rows: their left edge is (9600 − 8000) / 2 = 800.
  for (int i = 0; i < 16; ++i) TB[i].move((9600 - 8000) / 2, TB[i].top(), 8000, 250);
  Command2.setLeft(9600 - Command2.width() - 200);
  Label4.setLeft(Command2.left() - Label4.width() - 100);
  Label5.setLeft(Label4.left() - Label5.width());
  resizing_ = false;
}

void 正式測驗::Form_Activate() {
  if (ClearClipboard == 1) clearClipboard();
  CurrentState = Module3::OptTestState();
  // Other states (running, stopped) only get the clipboard cleared again on activation.
  if (CurrentState == 0) startTest();
  else if (CurrentState == 2) resumeTest();
}

bool 正式測驗::event(QEvent* e) {
  const bool handled = Form::event(e);
  // The desktop decides when the window really is active, and a window manager may do so
  // before or after the program's own activation ran: the caret is put in its row again
  // whenever the window becomes the active one while the test runs.
  if (e->type() == QEvent::WindowActivate) claimKeyboard();
  return handled;
}

void 正式測驗::claimKeyboard() {
  // Takes the keyboard only while the window is shown, enabled and in a running state (1 or 3).
  if (isHidden() || !isEnabled() || (CurrentState != 1 && CurrentState != 3)) return;
  // The input-method chooser is there to be used; a box in front keeps its keys.
  if (isFormLoaded<frmIME>() && formInstance<frmIME>().visible()) return;
  if (QApplication::activeModalWidget()) return;
  QWidget* row = TB[lines_.currentRow()].widget();
  if (!row) return;
  // Activates the window before focusing the row, because focus alone does not move the keyboard
  // to an inactive window.
  if (QApplication::activeWindow() != this) activateWindow();
  if (QApplication::focusWidget() != row) TB[lines_.currentRow()].setFocus();
}

void 正式測驗::layRows() {
  // Centres 7900-twip rows on the window. When hints are on in layout 0, each hint sits 750 twips
  // left of its row and the row moves 600 to the right.
  const int w = width();
  const int hint = Module3::OptParagraphHintLength();
  // Any layout outside 1..6 uses table row 0, which keeps rows in order.
  const int layout = LayoutMode >= 1 && LayoutMode <= 6 ? LayoutMode : 0;
  const QColor fore[3] = {colourOf(Module3::OptColour(1)), colourOf(Module3::OptColour(2)), colourOf(Module3::OptColour(5))};
  const QColor back[3] = {colourOf(Module3::OptColour(3)), colourOf(Module3::OptColour(4)), colourOf(Module3::OptColour(6))};
  const float hintBack = Module3::OptColour(8);
  for (int i = 0; i < 16; ++i) {
    TB[i].move(w / 2 - 3950, TB[i].top(), 7900, 250);
    // A hint back colour of 0 makes the hint labels transparent. Otherwise option 8 becomes their
    // back colour.
    if (hint > 0 && LayoutMode == 0) {
      TbX[i].move(w / 2 - 3950 - 750, TbX[i].top(), 1200, 250);
      TB[i].setLeft(TB[i].left() + 600);
      if (hintBack == 0) TbX[i].setBackStyle(0);
      TbX[i].setVisible(true);
    } else {
      TbX[i].setVisible(false);
    }
    TB[i].setTop(200 + 350 * kRowTops[layout][i]);
    if (layout == 0 && hint > 0) TbX[i].setTop(TB[i].top());
    // Layout 0 colours every row with options 5 and 6. Other layouts use options 1 and 3 for rows
    // 0..7 and options 2 and 4 for rows 8..15.
    const int kind = layout == 0 ? 2 : (i < 8 ? 0 : 1);
    TB[i].setForeColor(fore[kind]);
    TB[i].setBackColor(back[kind]);
    if (kind == 2) {
      TbX[i].setForeColor(colourOf(Module3::OptColour(7)));
      if (hintBack > 0) TbX[i].setBackColor(colourOf(hintBack));
    }
  }

  // Draws two nested rectangles, 100 and 85 twips outside the row edges and running from 60/80
  // down to 5820/5800. The top and left lines are dark and the bottom and right light, which gives
  // a sunken frame. For a 9600-wide window without hints, the outer frame runs from 750 to 8850.
  const int l = TB[0].left();
  const int rw = TB[0].width();
  const int outerL = l - 100, outerR = l + rw + 100, innerL = l - 85, innerR = l + rw + 85;
  Line1[0].setPoints(outerL, 60, outerR, 60);
  Line1[1].setPoints(innerL, 80, innerR, 80);
  Line1[2].setPoints(innerL, 5800, innerR, 5800);
  Line1[3].setPoints(outerL, 5820, outerR, 5820);
  Line1[4].setPoints(outerL, 60, outerL, 5820);
  Line1[5].setPoints(innerL, 80, innerL, 5800);
  Line1[6].setPoints(innerR, 80, innerR, 5800);
  Line1[7].setPoints(outerR, 60, outerR, 5820);
  const QColor frame[8] = {QColor(64, 64, 64),    QColor(128, 128, 128), QColor(255, 255, 192), QColor(255, 255, 255),
                           QColor(64, 64, 64),    QColor(128, 128, 128), QColor(255, 255, 192), QColor(255, 255, 255)};
  for (int i = 0; i < 8; ++i) Line1[i].setBorderColor(frame[i]);
  // The filled shape covers the inside of the inner frame, 10 twips in from it.
  Shape1.move(innerL + 10, 80 + 10, (innerR - innerL) - 10, (5800 - 80) - 10);
}

void 正式測驗::startTest() {
  Timer1.setEnabled(false);
  Timer2.setEnabled(false);
  Label1.setCaption(QString());
  Label2.setCaption(QStringLiteral("00:00"));
  Label3.setCaption(QStringLiteral("00:00"));
  ClearTypingBoxes();
  // The entry box holds the limit in minutes: "15" gives 900 seconds.
  LimitSeconds = platform::text::numberOfText(hearkey::entryFields().text(hearkey::EntryBox::Text4)) * 60;
  ShowQuestionPage(0);
  Module3::OptTestState(1);
  CurrentState = 1;
  LayoutMode = Module3::OptLayoutMode();
  lines_.setLayoutMode(LayoutMode);
  lines_.setMaxLineLength(Module3::GetMaxLineLength());
  layRows();

  // Audio mode 0 hides the player, the volume button and every audio label.
  const bool listening = Module3::OptAudioMode() > 0;
  const bool waitForPlay = Module3::OptWaitForPlay() == 1;
  if (listening) {
    player_->setFileName(QString());
    AudioParagraph = 1;
    MMControl1.setVisible(true);
    Command1.setVisible(true);
    const bool audioLabels = Module3::OptShowAudioLabels() > 0;
    for (Label* l : {&Label1, &Label2, &Label3, &Label6}) l->setVisible(audioLabels);
    const bool paragraphLabels = Module3::OptShowParagraphLabels() > 0;
    Label4.setVisible(paragraphLabels);
    Label5.setVisible(paragraphLabels);
    // Waiting for Play: paragraph 1 is opened and rewound, and nothing is queued. The clock starts
    // in MMControl1_PlayClick.
    if (waitForPlay) {
      WIN_MMWav(Module2::GetAudioFileName(1));
      player_->command(QStringLiteral("prev"));
      player_->command(QStringLiteral("stop"));
      ParagraphDue = false;
    } else {
      // Otherwise paragraph 1 is queued from now, and startDueParagraph plays it once the
      // paragraph delay has passed.
      ParagraphDue = true;
      ParagraphDueTime = now();
    }
  } else {
    MMControl1.setVisible(false);
    Command1.setVisible(false);
    for (Label* l : {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6}) l->setVisible(false);
  }

  lines_.setCurrentRow(0);
  TB[0].setFocus();
  Label4.setCaption(QString::number(Module2::GetLineParagraph(0)));
  lines_.userXCopy2(0, 0);

  // The input-method chooser opens modeless over the test with its chkSure flag set.
  auto& ime = formInstance<frmIME>();
  ime.chkSure = true;
  ime.show(ShowMode::Modeless);
  // The chooser's show and hide moved the desktop's activation about; once they are
  // through, the first row takes the keyboard whatever order they arrived in.
  QTimer::singleShot(0, this, [this] { claimKeyboard(); });

  if (!waitForPlay) {
    // The pause mark starts one second after the start time.
    startClock(1);
    ElapsedSeconds = 0;
    if (Module3::OptClockMode() == 1) {
      StatusBar1.setPanelText(6, QStringLiteral("00:00"));
    } else {
      // Clock mode 1 counts up from 00:00. Any other mode counts down from the limit, so 900
      // seconds shows "15:00".
      const double whole = platform::text::roundHalfEven(LimitSeconds);
      StatusBar1.setPanelText(6, twoDigits(static_cast<long long>(LimitSeconds / 60)) + QLatin1Char(':') +
                                     twoDigits(static_cast<long long>(whole) % 60));
    }
  } else {
    StatusBar1.setPanelText(6, QString());
  }
}

void 正式測驗::startClock(double pauseOffset) {
  // Both anchors are taken together, so wallOf can turn any later monotonic time into a time of
  // day.
  StartTime = now();
  PauseMark = StartTime + pauseOffset;
  monoAnchor_ = StartTime;
  wallAnchor_ = platform::sys::clockService().secondsAfterMidnight();
  ClockStarted = true;
  Timer1.setEnabled(true);
  Timer2.setEnabled(true);
}

void 正式測驗::resumeTest() {
  // If the clock stopped during the pause, the start time moves forward by the paused span. Start
  // 100, mark 400 and now 460 give a new start of 160, so elapsed time continues from 300. When
  // the clock ran in the dialog, the pause counts as test time.
  if (!Timer1.enabled()) StartTime = now() - PauseMark + StartTime;
  Module3::OptTestState(3);
  CurrentState = 3;
  // Requeues the current paragraph so its audio plays again after the delay.
  if (Module3::OptAudioMode() > 0 && AudioParagraph != 0) {
    ParagraphDue = true;
    ParagraphDueTime = now();
  }
  player_->command(QStringLiteral("play"));
  bool cancel = false;
  // Runs the play handler directly so the status updates and the row focus follow the play
  // command.
  MMControl1_PlayClick(cancel);
  // A clock that waited for a Play that never came starts now, from nothing used.
  if (!ClockStarted) startClock();
  TB[lines_.currentRow()].setFocus();
  Label4.setCaption(QString::number(Module2::GetLineParagraph(lines_.currentRow())));
  Timer1.setEnabled(true);
  Timer2.setEnabled(true);
}

// ---- end-test button, close request, volume ------------------------------------------

void 正式測驗::Command2_Click() {
  // The timers stop unless the options say the clock keeps running while the dialog is open.
  if (Module3::GetClockRunsInDialog() == 0) {
    Timer1.setEnabled(false);
    Timer2.setEnabled(false);
  }
  // The mark serves both resumeTest, which skips the paused span, and storeTimes, which stores it
  // as the end time.
  PauseMark = now();
  if (Module3::OptAudioMode() > 0 && AudioParagraph != 0) {
    player_->command(QStringLiteral("PAUSE"));
    bool cancel = false;
    MMControl1_PauseClick(cancel);
  }
  ShowQuestionPage(0);
  Module3::OptTestState(8);
  CurrentState = 8;
  storeTimes();
  // The window stays disabled while the end-test dialog is up over it.
  setEnabled(false);
  formInstance<是否暫離>().show(ShowMode::Modeless, this);
}

void 正式測驗::Form_QueryUnload(int& cancel, int) {
  // Closing is always refused. It ends the test through Command2_Click only when the end button is
  // allowed and the test is running in an enabled window.
  cancel = 1;
  if (SystemIni::number(SystemIni::Key::EndTestButton) != 0 && isEnabled() && (CurrentState == 1 || CurrentState == 3)) Command2_Click();
}

void 正式測驗::Command1_Click() {
  // Looks for the volume program in the Windows folder, then SYSTEM32, then SYSTEM. The last path
  // is tried even when it is not there, and a failed start is logged.
  const QString dir = Module3::GetWindowsDir();
  QString program = dir + QStringLiteral("\\sndvol32.exe");
  if (!platform::fs::exists(platform::fs::localPath(program))) program = dir + QStringLiteral("\\SYSTEM32\\sndvol32.exe");
  if (!platform::fs::exists(platform::fs::localPath(program))) program = dir + QStringLiteral("\\SYSTEM\\sndvol32.exe");
  QString error;
  if (!platform::sys::startProgram(program, {}, &error)) Module3::WriteErrorLog(error);
}

// ---- clock -----------------------------------------------------------------------------

double 正式測驗::wallOf(double mono) const {
  // Adds the monotonic offset to the time of day at the anchor and wraps it into 0..86400. An
  // anchor at 86390 and 20 seconds on give 10.
  double w = std::fmod(wallAnchor_ + (mono - monoAnchor_), 86400.0);
  return w < 0 ? w + 86400.0 : w;
}

void 正式測驗::storeTimes() {
  // With no clock started, start and end are both the present time of day.
  if (!ClockStarted) {
    const double t = platform::sys::clockService().secondsAfterMidnight();
    Module2::StoreTestTimes(t, t);
    return;
  }
  Module2::StoreTestTimes(wallOf(StartTime), wallOf(PauseMark));
}

void 正式測驗::showClockPanel() {
  // One rounding of the whole seconds, so the minute and the seconds always agree.
  const double shown = Module3::OptClockMode() == 1 ? ElapsedSeconds : std::max(0.0, LimitSeconds - ElapsedSeconds);
  // Limit 900 and elapsed 59.6 leave 840.4, which rounds to 840 and shows "14:00". ClockMinutes
  // and ClockSeconds are kept for the timers' zero check.
  const auto s = static_cast<long long>(platform::text::roundHalfEven(shown));
  ClockMinutes = static_cast<int>(s / 60);
  ClockSeconds = static_cast<int>(s % 60);
  StatusBar1.setPanelText(6, twoDigits(ClockMinutes) + QLatin1Char(':') + twoDigits(ClockSeconds));
}

void 正式測驗::Timer1_Timer() {
  if (CurrentState != 1 && CurrentState != 3) {
    // Outside the running states, Timer1 calls Coerce only once the limit is passed and a timer is
    // still on.
    if (ElapsedSeconds > LimitSeconds && (Timer1.enabled() || Timer2.enabled())) Coerce();
    return;
  }
  ElapsedSeconds = now() - StartTime;
  showClockPanel();
  int answer = 0;
  // The countdown shows 00:00 as soon as less than half a second remains, so Coerce is also called
  // then (after the first 10 seconds). Coerce checks the limit itself.
  if (ElapsedSeconds > LimitSeconds ||
      (Module3::OptClockMode() != 1 && ElapsedSeconds > 10 && ClockMinutes <= 0 && ClockSeconds <= 0 &&
       LimitSeconds - ElapsedSeconds < 50)) {
    answer = Coerce();
  }
  const int beeps = Module3::OptWarnBeeps();
  // Beeps about one minute before the end, while elapsed time lies between limit − 61 and limit −
  // 59. Each tick in that window gives beeps + 1 beeps.
  if (beeps > 0 && LimitSeconds - 61 < ElapsedSeconds && ElapsedSeconds < LimitSeconds - 59) {
    for (int i = 0; i < beeps + 1; ++i) platform::sys::beep();
  }
  const int finalWarn = Module3::OptFinalWarnSeconds();
  // In the last finalWarn seconds, every tick beeps once.
  if (finalWarn > 0 && ElapsedSeconds > LimitSeconds - finalWarn) platform::sys::beep();
  // A non-zero answer from Coerce keeps the next paragraph from starting.
  startDueParagraph(answer);
}

void 正式測驗::Timer2_Timer() {
  if (CurrentState != 1 && CurrentState != 3) {
    // Outside the running states, Timer2 coerces on every tick while either timer is still
    // enabled.
    if (Timer1.enabled() || Timer2.enabled()) Coerce();
  } else {
    ElapsedSeconds = now() - StartTime;
    int answer = 0;
    if (ElapsedSeconds > LimitSeconds ||
        (Module3::OptClockMode() != 1 && ElapsedSeconds > 10 && ClockMinutes <= 0 && ClockSeconds <= 0 &&
         LimitSeconds - ElapsedSeconds < 50)) {
      answer = Coerce();
    }
    startDueParagraph(answer);
  }
  // Shows the two timer states and the clock mode, for example "True False 1".
  Label6.setCaption(boolText(Timer1.enabled()) + QLatin1Char(' ') + boolText(Timer2.enabled()) + QLatin1Char(' ') +
                    QString::number(Module3::OptClockMode()));
}

int 正式測驗::Coerce() {
  // Elapsed time runs on the monotonic clock, so it cannot go back at midnight or when the
  // system time is set back: no test is lost to a clock change.
  const double t = now();
  // Limit 900: elapsed 903 falls in the grace period, and elapsed 906 ends the test.
  ElapsedSeconds = t - StartTime;
  if (ElapsedSeconds <= LimitSeconds) return WithinLimit;
  if (ElapsedSeconds <= LimitSeconds + 5) {
    // Only the first grace call moves the mark: afterwards the mark lies past the limit, so the
    // stored end time stays at that first moment.
    if (PauseMark - StartTime < LimitSeconds) PauseMark = t;
    if (Module3::OptAudioMode() > 0) player_->command(QStringLiteral("CLOSE"));
    ShowQuestionPage(hearkey::PageFreeze);
    Module3::OptTestState(8);
    CurrentState = 8;
    storeTimes();
    return InGrace;
  }
  // Only Timer1 stops here. Timer2 keeps calling Coerce, which is why the saving window is shown
  // only when it is hidden.
  Timer1.setEnabled(false);
  setEnabled(false);
  if (isFormLoaded<frmIME>()) formInstance<frmIME>().hide();
  // Once saved, the saving window is ending the program; it must not start over.
  if (Module3::OptTestState() != 9) {
    auto& saving = formInstance<處理下>();
    if (saving.isHidden()) saving.show(ShowMode::Modeless);
  }
  return Over;
}

// ---- paragraph audio -------------------------------------------------------------------

void 正式測驗::startDueParagraph(int answer) {
  // After time-up (state 8) no paragraph may start again.
  if (answer != 0 || !ParagraphDue || (CurrentState != 1 && CurrentState != 3)) return;
  // Only audio modes 1 and 2 start paragraphs by themselves.
  const int mode = Module3::OptAudioMode();
  if (mode != 1 && mode != 2) return;
  const QString file = Module2::GetAudioFileName(AudioParagraph);
  // Opens a changed file at once, so it is ready when the delay since ParagraphDueTime has passed.
  // WIN_MMWav returns straight away when the file is already open.
  if (player_->fileName() != file) WIN_MMWav(file);
  if (now() - ParagraphDueTime > Module3::OptParagraphDelay()) {
    WIN_MMWav(file);
    player_->command(QStringLiteral("play"));
    bool cancel = false;
    MMControl1_PlayClick(cancel);
    ParagraphDue = false;
    ParagraphDueTime = 0;
  }
}

// Floors milliseconds to whole seconds: 125400 gives 125 and "02:05".
QString 正式測驗::minutesSeconds(double ms) const {
  const auto seconds = static_cast<long long>(std::floor(ms / 1000));
  return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

void 正式測驗::showAudioName(const QString& path) {
  // The label has room for a file name, not for the folders above it: it shows the name,
  // shortened in the middle when even that is too long, and the whole path as its tip.
  const QFontMetrics metrics(Label1.widget()->font());
  const QString name = platform::fs::fileName(path);
  // The label's width is in twips and is converted to pixels for the eliding.
  Label1.setCaption(metrics.elidedText(name, Qt::ElideMiddle, platform::ui::toPixels(Label1.width())));
  Label1.setToolTipText(path);
}

void 正式測驗::WIN_MMWav(const QString& file) {
  // The same file is not reopened, so its play position is kept.
  if (player_->fileName() == file) return;
  player_->command(QStringLiteral("CLOSE"));
  player_->setFileName(file);
  player_->command(QStringLiteral("OPEN"));
  const int openError = player_->error();
  PlayedMs = 0;
  player_->setUpdateInterval(0);
  player_->setTimeFormat(0);
  // With the interval just set to 0, the count starts at 1.
  PlayedMs = player_->updateInterval() + PlayedMs + 1;
  showAudioName(player_->fileName());
  Label2.setCaption(minutesSeconds(static_cast<double>(player_->length())));
  Label3.setCaption(minutesSeconds(PlayedMs) + QLatin1Char(' ') + QString::number(AudioParagraph) + QLatin1Char(' ') +
                    QString::number(PlayedMs) + QLatin1Char(' ') + QString::number(player_->length()));
  // Paragraph audio that cannot be opened is logged and told once per test, and the
  // examinee types on. The box waits for no answer: the download of the later parts runs
  // beside the test and must not stop under it.
  if (openError != platform::media::PlayerOk && file != QLatin1String(hearkey::QuestionBook::kNoAudio)) {
    Module3::WriteErrorLog(QStringLiteral("audio>") + player_->errorMessage());
    // A file that is there but holds no audio is not "missing": it cannot be played.
    if (openError == platform::media::PlayerUnsupportedFile) {
      if (!unplayableAudioTold_) {
        unplayableAudioTold_ = true;
        platform::sys::noticeBox(SystemIni::text(10229) + file + QStringLiteral("\r\n") + SystemIni::text(10230),
                                 platform::sys::Msg::Ok | platform::sys::Msg::Exclamation, SystemIni::text(14001));
      }
    } else if (!missingAudioTold_) {
      missingAudioTold_ = true;
      platform::sys::noticeBox(SystemIni::text(14006) + u' ' + file + u' ' + SystemIni::text(14007),
                               platform::sys::Msg::Ok | platform::sys::Msg::Exclamation, SystemIni::text(14001));
    }
  }
}

void 正式測驗::MMControl1_PlayClick(bool&) {
  // An interval of 1000 makes the player send a status update every second, which
  // MMControl1_StatusUpdate counts. In wait-for-play mode, the first Play starts a clock that has
  // not started yet.
  player_->setUpdateInterval(1000);
  if (isEnabled()) TB[lines_.currentRow()].setFocus();
  if (Module3::OptWaitForPlay() == 1 && !Timer1.enabled() && !ClockStarted) startClock();
}

// Interval 0 stops the updates, so the play count does not grow while paused.
void 正式測驗::MMControl1_PauseClick(bool&) { player_->setUpdateInterval(0); }

void 正式測驗::MMControl1_PrevClick(bool&) { PlayedMs = 0; }

void 正式測驗::MMControl1_StopClick(bool&) {
  PlayedMs = 0;
  player_->setUpdateInterval(0);
  // Stop also rewinds to the start of the file.
  player_->command(QStringLiteral("Prev"));
}

void 正式測驗::MMControl1_StatusUpdate() {
  player_->setTimeFormat(0);
  const int interval = player_->updateInterval();
  // Each update adds interval + 1 ms, so a 1000 ms interval adds 1001. This is an estimate of the
  // time played.
  PlayedMs = interval + PlayedMs + 1;
  Label3.setCaption(minutesSeconds(PlayedMs));
  // The end of play counts only after the first update: the count must be past the length, or the
  // player must report stopped.
  if (PlayedMs > interval + 10 &&
      (PlayedMs > player_->length() || player_->mode() == platform::media::ModeStopped)) {
    PlayedMs = 0;
    player_->setUpdateInterval(0);
    player_->command(QStringLiteral("Prev"));
    player_->command(QStringLiteral("STOP"));
    if (Module3::OptAudioMode() > 0) {
      const QString next = Module2::GetAudioFileName(AudioParagraph + 1);
      // Moves on only when the next paragraph has real audio. Otherwise AudioParagraph stays where
      // it is.
      if (!next.isEmpty() && next != QLatin1String(hearkey::QuestionBook::kNoAudio)) {
        ++AudioParagraph;
        ParagraphDue = true;
        ParagraphDueTime = now();
      }
    }
  }
}

void 正式測驗::caretParagraphChange() {
  // In mode 2 the audio follows the caret. When the paragraph shown in Label4 changes, the current
  // audio stops and that paragraph is queued.
  if (Module3::OptAudioMode() != 2) return;
  const int shown = static_cast<int>(platform::text::numberOfText(Label4.caption()));
  if (shown == AudioParagraph) return;
  player_->command(QStringLiteral("prev"));
  player_->command(QStringLiteral("stop"));
  PlayedMs = 0;
  player_->setUpdateInterval(0);
  AudioParagraph = shown;
  ParagraphDue = true;
  ParagraphDueTime = now();
}

// ---- rows ------------------------------------------------------------------------------

void 正式測驗::ClearTypingBoxes() {
  for (int i = 0; i < 16; ++i) TB[i].setText(QString());
}

void 正式測驗::ShowQuestionPage(std::uint8_t code) {
  // The question book draws the page into this window through the row methods below. Codes such as
  // PageFreeze select what it shows.
  Module2::Book().showPage(code, *this, Module2::CurrentPageOptions());
}

void 正式測驗::monitorWarn(int row) {
  // Each warning is shown only when its own ini key is 1, and the row takes the focus again after
  // the box.
  if (SystemIni::number(SystemIni::Key::MonitorFirstWarning) == 1) {
    platform::sys::msgBox(SystemIni::text(10220) + QLatin1Char('\n') + SystemIni::text(10221) + QLatin1Char('\n') +
                              SystemIni::text(10222),
                          platform::sys::Msg::Exclamation, SystemIni::text(10219));
    TB[row].setFocus();
  }
  if (SystemIni::number(SystemIni::Key::MonitorSecondWarning) == 1) {
    platform::sys::msgBox(SystemIni::text(10224) + QLatin1Char('\n') + SystemIni::text(10225),
                          platform::sys::Msg::Exclamation, SystemIni::text(10223));
    TB[row].setFocus();
  }
}

void 正式測驗::TB_KeyDown(int index, int& keyCode, int shift) {
  // endKey runs after every key, whether or not the key is kept. A key code of 0 makes the box
  // drop the key.
  const bool keep = lines_.keyDown(index, keyCode, shift);
  lines_.endKey();
  if (!keep) keyCode = 0;
}

// The line handler returns the character that the box is to receive.
void 正式測驗::TB_KeyPress(int index, int& keyAscii) { keyAscii = lines_.keyPress(index, keyAscii); }
void 正式測驗::TB_KeyUp(int index, int&, int) { lines_.keyUp(index); }
void 正式測驗::TB_GotFocus(int index) { lines_.gotFocus(index); }
void 正式測驗::TB_LostFocus(int index) { lines_.lostFocus(index); }
void 正式測驗::TB_Change(int index) { lines_.change(index); }
void 正式測驗::TB_Click(int index) { lines_.click(index); }
void 正式測驗::TB_MouseDown(int index, int, int, int, int) { lines_.mouseDown(index); }

// Row access by index for the question book and the line handler; the caret is the box's selection
// start.
QString 正式測驗::text(int row) const { return TB[row].text(); }
void 正式測驗::setText(int row, const QString& t) { TB[row].setText(t); }
int 正式測驗::caret(int row) const { return TB[row].selStart(); }
void 正式測驗::setCaret(int row, int position) { TB[row].setSelStart(position); }
void 正式測驗::clearSelection(int row) { TB[row].setSelLength(0); }
void 正式測驗::focusRow(int row) { TB[row].setFocus(); }
QString 正式測驗::rowText(int index) const { return TB[index].text(); }
void 正式測驗::setRowText(int index, const QString& t) { TB[index].setText(t); }
void 正式測驗::setRowLocked(int index, bool locked) { TB[index].setLocked(locked); }
void 正式測驗::setRowVisible(int index, bool visible) { TB[index].setVisible(visible); }
void 正式測驗::setHint(int index, const QString& caption) { TbX[index].setCaption(caption); }
