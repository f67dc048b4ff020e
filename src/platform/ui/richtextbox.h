#pragma once
// A multi-line typing box for long texts: plain text only, caret and selection counted in
// characters, lines read back ending in CR LF. Unlike a multi-line TextBox it never copies
// the whole text to answer a key, a caret question or a change, so it stays quick with
// thousands of characters typed. Pasting can be blocked as in the other boxes.
#include <QString>

#include "platform/ui/control.h"

class QPlainTextEdit;

namespace platform::ui {

class RichTextBox : public Control {
 public:
  RichTextBox(Container parent, const char* name);

  // The whole text, lines joined by CR LF.
  QString text() const;
  // Replaces the text; the caret goes to the start.
  void setText(const QString& text);
  // Characters held, CR LF counted as one line break (two characters), as text() reads.
  int length() const;

  // Caret and selection in characters of the box's own text, where a line break counts
  // one character.
  int selStart() const;
  void setSelStart(int pos);
  int selLength() const;
  void setSelLength(int chars);
  // The caret's line (from 0) and its place in that line (characters before it, from 0).
  int caretLine() const;
  int caretColumn() const;
  int lineCount() const;
  // Line `index` (from 0) without its line break; empty beyond the last line.
  QString line(int index) const;

  // Stops every way of pasting into this box: Ctrl+V, Shift+Insert, the context menu,
  // the middle mouse button and dropping text. The clipboard itself is left alone.
  void setPasteBlocked(bool on);
  bool pasteBlocked() const { return pasteBlocked_; }
  bool locked() const;
  void setLocked(bool on);
  // 0 none, 1 horizontal, 2 vertical, 3 both; long lines wrap unless a horizontal bar is set.
  void setScrollBars(int bars);

  // Raised after every change of the text, by typing or by code.
  Event<> Change;
  // Raised when the caret or the selection moves.
  Event<> SelChange;

  QPlainTextEdit* editor() const { return edit_; }

 protected:
  bool isPasteKey(const QKeyEvent& e) const override;
  bool blocksMouse(const QMouseEvent& e) const override;
  bool clickFromMouse() const override { return true; }
  bool handlesOwnEnter() const override { return true; }
  bool eventFilter(QObject* watched, QEvent* e) override;
  QPalette::ColorRole backRole() const override { return QPalette::Base; }

 private:
  QPlainTextEdit* edit_;
  bool pasteBlocked_ = false;
};

// The face that stands for `face` when a fixed-pitch face is asked for: `face` itself
// when installed, else the metric-compatible fixed-pitch face the font configuration
// gives for it; empty when no fixed-pitch face resolves at all.
QString fixedPitchFace(const QString& face);

}  // namespace platform::ui
