/*
 * Declares the test window: sixteen labelled typing rows, eight rule lines, a picture box carrying
 * the player's four buttons, two command buttons, labels, a status bar and two timers. The window
 * privately implements TypingRowsView and PageRows. That way the TypingLines held in lines_ and
 * the question pages reach the text boxes only through those overrides, never through TB directly.
 * The public fields hold the running test's state, with times in monotonic-clock seconds. The
 * player is owned through player_, and player() dereferences it, so it must exist before player()
 * is first called.
 */
#pragma once
// The test window: sixteen typing rows (and question rows), the clock in the status bar,
// the end-test button and, in the listening test, the paragraph player.
#include <memory>

#include "hearkey/testwindow/questionbook.h"
#include "hearkey/testwindow/typinglines.h"
#include "platform/media/player.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 正式測驗 : public platform::ui::Form, private hearkey::TypingRowsView, private hearkey::PageRows {
 public:
  正式測驗();
  ~正式測驗() override;

  // Row indices run 0 to 15 in TbX and TB. TypingLines treats all sixteen as answer rows in layout
  // mode 0, and only rows 0 to 7 in any other mode.
  platform::ui::ControlArray<platform::ui::Label> TbX{this, "TbX", 16};
  platform::ui::ControlArray<platform::ui::TextBox> TB{this, "TB", 16};
  platform::ui::ControlArray<platform::ui::Line> Line1{this, "Line1", 8};
  platform::ui::Shape UI_CONTROL(Shape1);
  // The player's own buttons stand on this box.
  platform::ui::PictureBox UI_CONTROL(MMControl1);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Prev);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Play);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Pause);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Stop);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::StatusBar UI_CONTROL(StatusBar1);
  platform::ui::Timer UI_CONTROL(Timer1);
  platform::ui::Timer UI_CONTROL(Timer2);

  // Dereferences player_ with no check, so it is valid only once the player has been created.
  platform::media::Player& player() { return *player_; }
  hearkey::TypingLines& lines() { return lines_; }

  // State of the running test (times are seconds of the monotonic clock).
  int CurrentState = 0;
  double ElapsedSeconds = 0;
  double StartTime = 0;
  double PauseMark = 0;
  double LimitSeconds = 0;
  bool ParagraphDue = false;
  double ParagraphDueTime = 0;
  int AudioParagraph = 0;
  int ClearClipboard = 0;
  int ClockMinutes = 0;
  int ClockSeconds = 0;
  double PlayedMs = 0;
  int LayoutMode = 0;
  bool ClockStarted = false;

  // Answers of the time-up routine.
  enum CoerceAnswer { WithinLimit = 1, InGrace = -1, Over = 0 };
  int Coerce();

  void Command2_Click();
  void Command1_Click();
  void Timer1_Timer();
  void Timer2_Timer();
  // Each player-button handler takes cancel by reference, so it can refuse the button's own
  // action.
  void MMControl1_PlayClick(bool& cancel);
  void MMControl1_PauseClick(bool& cancel);
  void MMControl1_PrevClick(bool& cancel);
  void MMControl1_StopClick(bool& cancel);
  void MMControl1_StatusUpdate();
  void WIN_MMWav(const QString& file);
  // The row events.
  void TB_KeyDown(int index, int& keyCode, int shift);
  void TB_KeyPress(int index, int& keyAscii);
  void TB_KeyUp(int index, int& keyCode, int shift);
  void TB_GotFocus(int index);
  void TB_LostFocus(int index);
  void TB_Change(int index);
  void TB_Click(int index);
  void TB_MouseDown(int index, int button, int shift, int x, int y);
  // Stores the typed rows and shows the page moved by `code`.
  void ShowQuestionPage(std::uint8_t code);
  void ClearTypingBoxes();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  bool event(QEvent* e) override;
  void Form_Resize() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  // Gives the row with the caret the keyboard once the window is on screen and active.
  void claimKeyboard();
  // hearkey::TypingRowsView
  QString text(int row) const override;
  // Must leave the row's caret at the start, as TypingRowsView requires. After Enter, TypingLines
  // relies on this so the moved words sit after the caret.
  void setText(int row, const QString& t) override;
  int caret(int row) const override;
  void setCaret(int row, int position) override;
  void clearSelection(int row) override;
  // Must report the focus change back through TypingLines::lostFocus and gotFocus. Those two only
  // queue it while a key is still being handled.
  void focusRow(int row) override;
  // hearkey::PageRows
  QString rowText(int index) const override;
  void setRowText(int index, const QString& t) override;
  void setRowLocked(int index, bool locked) override;
  void setRowVisible(int index, bool visible) override;
  void setHint(int index, const QString& caption) override;

  // Seconds of the monotonic clock, the unit of the public time fields above.
  static double now();
  void startTest();
  void resumeTest();
  void layRows();
  void startClock(double pauseOffset = 0);
  void showClockPanel();
  void startDueParagraph(int answer);
  void caretParagraphChange();
  void monitorWarn(int row);
  void storeTimes();
  double wallOf(double monotonicSeconds) const;
  void showAudioName(const QString& path);
  QString minutesSeconds(double ms) const;

  // Owned by the window; player() hands out a reference to it.
  std::unique_ptr<platform::media::Player> player_;
  // Built with this window as both its TypingRowsView and the target of its hooks, so it must not
  // outlive the window.
  hearkey::TypingLines lines_;
  bool resizing_ = false;
  double wallAnchor_ = 0;
  double monoAnchor_ = 0;
  bool missingAudioTold_ = false;
  bool unplayableAudioTold_ = false;
};
