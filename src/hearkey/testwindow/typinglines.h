#pragma once
// The rules of the sixteen typing rows: line length, the paragraph indent, caret moves
// between rows and pages, Enter and Delete splitting and joining lines, hot-key phrases,
// the caret report and the typing monitor. The window feeds it its rows' events; every
// step works on one or two rows, so a key costs the same however much was typed.
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>

#include "hearkey/testwindow/typingmonitor.h"

namespace hearkey {

// The rows as the rules see them. Setting a row's text puts its caret at the start: Enter
// moves the words after the caret down into the next row, and the examinee goes on typing
// in front of them.
class TypingRowsView {
 public:
  virtual ~TypingRowsView() = default;
  virtual QString text(int row) const = 0;
  virtual void setText(int row, const QString& text) = 0;
  virtual int caret(int row) const = 0;
  virtual void setCaret(int row, int position) = 0;
  virtual void clearSelection(int row) = 0;
  // Puts the caret into the row; the view reports the focus change back through
  // TypingLines::lostFocus / gotFocus.
  virtual void focusRow(int row) = 0;
};

// The key numbers (platform/ui/keys.h) and modifier mask the rules are written in.
namespace Vk {
enum : int { Back = 8, Return = 13, Prior = 33, Next = 34, Up = 38, Down = 40, Delete = 46 };
enum : int { Shift = 1, Ctrl = 2, Alt = 4 };
}  // namespace Vk

struct TypingHooks {
  std::function<void()> clearClipboard;
  std::function<void(const QString&)> caretReport;    // status panel 1
  std::function<void(int row)> paragraphLabel;        // Label4 for the row's paragraph
  std::function<void()> caretParagraphChange;         // audio follows the caret (mode 2)
  std::function<void(int code)> caretCode;            // Label8
  std::function<void(std::uint8_t code)> showPage;    // ShowQuestionPage
  std::function<int(int row)> absoluteLine;           // GetAbsoluteLine
  std::function<QString(int slot, int keyCode)> hotkeyText;
  std::function<void()> keyReleased;                  // time-up check while a timer runs
  std::function<bool()> clockRunning;                 // Timer1 on
  std::function<double()> now;                        // seconds, monotonic
  std::function<void(const QString&)> monitorLine;    // Label7
  // The monitor found injected typing in `row`: the warnings (the row is erased after).
  std::function<void(int row)> monitorWarn;
};

class TypingLines {
 public:
  TypingLines(TypingRowsView& view, TypingHooks hooks) : view_(view), h_(std::move(hooks)) {}

  void setLayoutMode(int mode) { layoutMode_ = mode; }
  int layoutMode() const { return layoutMode_; }
  void setMaxLineLength(int l) { maxLength_ = l; }
  int maxLineLength() const { return maxLength_; }
  int lastAnswerRow() const { return layoutMode_ == 0 ? 15 : 7; }
  TypingMonitor& monitor() { return monitor_; }

  // Events of row `row`. keyDown returns false when the key is cancelled; keyPress
  // returns the character to type (0 cancels it). The view calls endKey after the key
  // has reached the row, which runs the focus changes the key caused, in order.
  bool keyDown(int row, int keyCode, int shiftMask);
  int keyPress(int row, int character);
  void endKey();
  void keyUp(int row);
  void click(int row);
  void gotFocus(int row);
  void lostFocus(int row);
  void change(int row);
  void mouseDown(int row);

  // The typing monitor (UserXCopy2): kind 0 the caret came to the row, 1 one sample.
  void userXCopy2(int kind, int row);

  int currentRow() const { return currentRow_; }
  void setCurrentRow(int r) { currentRow_ = r; }
  int caretLine() const { return caretLine_; }
  int caretColumn() const { return caretColumn_; }
  int caretCodeValue() const { return caretCode_; }
  int rowLength() const { return rowLength_; }
  int previousRowLength() const { return previousRowLength_; }

 private:
  void clipboard();
  void report(int row);
  void code(int row);
  void label(int row);
  void paragraphChange();
  void page(std::uint8_t c);
  static int byteLength(const QString& s) { return s.size() > 255 ? 255 : static_cast<int>(s.size()); }

  TypingRowsView& view_;
  TypingHooks h_;
  TypingMonitor monitor_;
  int layoutMode_ = 1;
  int maxLength_ = 30;
  int currentRow_ = 0;
  int caretLine_ = 0;
  int caretColumn_ = 0;
  int caretCode_ = 0;
  int rowLength_ = 0;
  int previousRowLength_ = 0;
  int keyDepth_ = 0;
  std::deque<std::pair<bool, int>> pendingFocus_;  // (gained?, row)
};

}  // namespace hearkey
