/*
 * Stands in for the test window's sixteen typing rows with plain arrays, so TypingLines can be
 * driven without widgets. Build TypingLines over this object, then set lines: setText and focusRow
 * tell it of changes and focus moves only when it is set, and key() needs it. The PageRows calls
 * work on the same texts, so a page shown through them reaches TypingLines as row changes.
 */
#pragma once
// Sixteen rows as plain texts, for the typing rules without a window.
#include <QString>

#include "hearkey/testwindow/questionbook.h"
#include "hearkey/testwindow/typinglines.h"

namespace testwindow_test {

class FakeRows : public hearkey::TypingRowsView, public hearkey::PageRows {
 public:
  hearkey::TypingLines* lines = nullptr;
  QString texts[16];
  int carets[16] = {};
  bool locked[16] = {};
  bool visible[16] = {true, true, true, true, true, true, true, true,
                      true, true, true, true, true, true, true, true};
  QString hints[16];
  int focused = 0;

  QString text(int r) const override { return texts[r]; }
  void setText(int r, const QString& t) override {
    const bool changed = texts[r] != t;
    texts[r] = t;
    // Every text set here puts the caret at 0; key() moves it afterwards, once change() has
    // already seen the new text.
    carets[r] = 0;
    if (changed && lines) lines->change(r);
  }
  int caret(int r) const override { return carets[r]; }
  void setCaret(int r, int p) override { carets[r] = p; }
  void clearSelection(int) override {}
  void focusRow(int r) override {
    // Focusing the row that already has the focus reports nothing.
    if (r == focused) return;
    const int old = focused;
    focused = r;
    if (lines) {
      lines->lostFocus(old);
      lines->gotFocus(r);
    }
  }

  QString rowText(int i) const override { return texts[i]; }
  void setRowText(int i, const QString& t) override { setText(i, t); }
  void setRowLocked(int i, bool l) override { locked[i] = l; }
  void setRowVisible(int i, bool v) override { visible[i] = v; }
  void setHint(int i, const QString& c) override { hints[i] = c; }

  // One key as the window delivers it: down, press, the character into the row, the
  // focus changes the key caused, up.
  void key(int vk, int shift = 0, int ch = 0) {
    const int r = focused;
    const bool keep = lines->keyDown(r, vk, shift);
    if (keep && ch) {
      const int a = lines->keyPress(r, ch);
      // keyPress answers 8 for a back space: the character before the caret goes, and nothing
      // happens at caret 0. For example, "abc" with caret 2 becomes "ac" with caret 1.
      if (a == 8) {
        if (carets[r] > 0) {
          const int c = carets[r];
          setText(r, texts[r].left(c - 1) + texts[r].mid(c));
          carets[r] = c - 1;
        }
      } else if (a) {
        const int c = carets[r];
        setText(r, texts[r].left(c) + QChar(a) + texts[r].mid(c));
        carets[r] = c + 1;
      }
    }
    lines->endKey();
    // keyUp goes to the row focused after the key, which differs from r when the key moved the
    // focus.
    lines->keyUp(focused);
  }
  void typeText(const QString& s) {
    for (QChar c : s) key(c.isLetter() ? c.toUpper().unicode() : 0, 0, c.unicode());
  }
};

}  // namespace testwindow_test
