/*
 * Turns each row event from the window into reads and writes of the current row and at most its
 * neighbour, through TypingRowsView. Page turns, labels, caret reports and the clipboard clear go
 * to TypingHooks, and every hook is checked before use. keyDown raises keyDepth_ and endKey lowers
 * it; while the depth is above zero, gotFocus and lostFocus only queue in pendingFocus_, and the
 * outermost endKey replays that queue in order. rowLength_ and previousRowLength_ record the row
 * length after and before its last change. They feed userXCopy2, which restarts the TypingMonitor
 * when the caret arrives in a row and otherwise samples it.
 */
#include "hearkey/testwindow/typinglines.h"

namespace hearkey {
namespace {
// The full-width blank that keyPress puts in place of a space typed into an empty or one-character
// row.
const QChar kFullWidthBlank(0x3000);

// Pads to two digits with zeros, for example 7 becomes "07", while 123 stays "123".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
}  // namespace

void TypingLines::clipboard() {
  if (h_.clearClipboard) h_.clearClipboard();
}

void TypingLines::report(int row) {
  caretLine_ = h_.absoluteLine ? h_.absoluteLine(row + 1) : row + 1;
  caretColumn_ = view_.caret(row);
  if (h_.caretReport) h_.caretReport(twoDigits(caretColumn_) + QLatin1Char(',') + twoDigits(caretLine_));
  currentRow_ = row;
}

void TypingLines::code(int row) {
  const QString t = view_.text(row);
  // Gives 0 for an empty row, 1 when the caret is at or past the end, and 2 when the caret is
  // inside the text.
  caretCode_ = t.isEmpty() ? 0 : (view_.caret(row) >= t.size() ? 1 : 2);
  if (h_.caretCode) h_.caretCode(caretCode_);
}

void TypingLines::label(int row) {
  if (h_.paragraphLabel) h_.paragraphLabel(row);
}

void TypingLines::paragraphChange() {
  if (h_.caretParagraphChange) h_.caretParagraphChange();
}

void TypingLines::page(std::uint8_t c) {
  if (h_.showPage) h_.showPage(c);
}

// A nonzero modifier mask selects hot-key slot s - 1, so Shift gives slot 0, Ctrl slot 1 and
// Ctrl+Shift slot 2. Any modified key bypasses the navigation switch and the paragraph-change
// hook.
bool TypingLines::keyDown(int r, int k, int s) {
  ++keyDepth_;
  bool keep = true;
  clipboard();
  if (s > 0) {
    const QString phrase = h_.hotkeyText ? h_.hotkeyText(s - 1, k) : QString();
    if (!phrase.isEmpty()) {
      const QString t = view_.text(r);
      const int c = view_.caret(r);
      if (c < t.size()) {
        view_.setText(r, t.left(c) + phrase + t.mid(c));
        view_.setCaret(r, c + 1);
      } else {
        // With the caret at the end, the phrase is appended and the caret goes after all of it.
        view_.setText(r, t + phrase);
        view_.setCaret(r, static_cast<int>(t.size() + phrase.size()));
      }
    }
  } else {
    const int last = lastAnswerRow();
    switch (k) {
      // Splits the row at the caret: "abc|def" in row 2 leaves "abc" there and puts "def" in front
      // of row 3's text. focusRow runs first, but its lostFocus is queued until endKey, so the old
      // row's overflow check sees the shortened text.
      case Vk::Return: {
        const QString t = view_.text(r);
        const int c = view_.caret(r);
        const QString tail = t.mid(c);
        if (r < last) {
          view_.focusRow(r + 1);
          label(r + 1);
          view_.setText(r + 1, tail + view_.text(r + 1));
          view_.setText(r, t.left(c));
        } else {
          view_.setText(r, t.left(c));
          page(2);
          label(r);
          view_.setText(r, tail + view_.text(r));
        }
        userXCopy2(0, r);
        break;
      }
      // Page codes used here: 1 for moving up past row 0, 2 for moving on past the last answer
      // row, 3 for Page Up, and 4 for Page Down.
      case Vk::Prior:
        page(3);
        label(r);
        userXCopy2(0, r);
        break;
      case Vk::Next:
        page(4);
        userXCopy2(0, r);
        view_.focusRow(0);
        view_.setCaret(0, static_cast<int>(view_.text(0).size()));
        label(0);
        break;
      case Vk::Up:
        if (r == 0) {
          page(1);
          label(0);
          userXCopy2(0, 0);
        } else {
          view_.focusRow(r - 1);
          label(r - 1);
          userXCopy2(0, r - 1);
        }
        break;
      case Vk::Down:
        if (r < last) {
          view_.focusRow(r + 1);
          label(r + 1);
          userXCopy2(0, r + 1);
        } else {
          page(2);
          label(r);
          userXCopy2(0, r);
        }
        break;
      // Only a Delete with the caret at the end is handled: it joins the next row into this one,
      // empties the next row and cancels the key. On the last row it just moves the caret to the
      // end. A Delete inside the text passes through unchanged.
      case Vk::Delete: {
        const QString t = view_.text(r);
        if (view_.caret(r) >= t.size()) {
          if (r < last) {
            view_.setText(r, t + view_.text(r + 1));
            view_.setText(r + 1, QString());
          }
          view_.setCaret(r, static_cast<int>(view_.text(r).size()));
          keep = false;
        }
        break;
      }
      default:
        break;
    }
    paragraphChange();
  }
  // Every key, modified or not, takes one monitor sample for its own row.
  userXCopy2(1, r);
  return keep;
}

int TypingLines::keyPress(int r, int a) {
  const QString t = view_.text(r);
  // For example, a space typed into an empty row becomes U+3000 with the caret at 1, and the key's
  // own character is cancelled.
  if (t.size() < 2 && a == 32) {
    view_.setText(r, t + kFullWidthBlank);
    view_.setCaret(r, static_cast<int>(t.size() + 1));
    a = 0;
  } else if (t.size() >= maxLength_) {
    if (r < lastAnswerRow()) {
      click(r + 1);
    } else {
      page(2);
      click(r);
    }
  }
  previousRowLength_ = rowLength_;
  rowLength_ = byteLength(view_.text(r));
  return a;
}

// The depth never goes below zero. Only the call that brings it back to zero replays the queue,
// and with the depth at zero the replayed calls run directly instead of queuing again.
void TypingLines::endKey() {
  if (keyDepth_ > 0) --keyDepth_;
  if (keyDepth_ > 0) return;
  while (!pendingFocus_.empty()) {
    auto [gained, row] = pendingFocus_.front();
    pendingFocus_.pop_front();
    if (gained) gotFocus(row);
    else lostFocus(row);
  }
}

void TypingLines::keyUp(int r) {
  clipboard();
  report(r);
  if (h_.keyReleased) h_.keyReleased();
  code(r);
}

void TypingLines::click(int r) {
  clipboard();
  view_.clearSelection(r);
  report(r);
  view_.focusRow(r);
  currentRow_ = r;
  label(r);
  paragraphChange();
  code(r);
  userXCopy2(0, r);
}

void TypingLines::gotFocus(int r) {
  if (keyDepth_ > 0) {
    pendingFocus_.emplace_back(true, r);
    return;
  }
  clipboard();
  report(r);
  userXCopy2(0, r);
}

void TypingLines::lostFocus(int r) {
  // A focus change caused by a key takes effect after the key reached its row, so a
  // character typed into a full row is moved on with the rest of the excess.
  if (keyDepth_ > 0) {
    pendingFocus_.emplace_back(false, r);
    return;
  }
  const QString t = view_.text(r);
  // For example, with the default limit of 30, a 33-character row keeps 30 characters. The other 3
  // are put in front of the next row's text, and the caret goes to that row's end.
  if (t.size() <= maxLength_) return;
  view_.setCaret(r, static_cast<int>(t.size()));
  // The last answer row has no following answer row: its excess stays where it is
  // rather than being written into a question row.
  if (r >= lastAnswerRow()) return;
  view_.setText(r, t.left(maxLength_));
  const QString next = t.mid(maxLength_) + view_.text(r + 1);
  view_.setText(r + 1, next);
  view_.setCaret(r + 1, static_cast<int>(next.size()));
}

void TypingLines::change(int r) {
  previousRowLength_ = rowLength_;
  rowLength_ = byteLength(view_.text(r));
  // Typing changes are sampled only outside layout mode 0, and only for rows 0 to 7.
  if (layoutMode_ != 0 && r <= 7) userXCopy2(1, r);
}

void TypingLines::mouseDown(int) { clipboard(); }

void TypingLines::userXCopy2(int kind, int r) {
  const double now = h_.now ? h_.now() : 0.0;
  if (kind == 0) {
    // Arriving in a row makes both lengths equal, so the first sample does not count a change.
    previousRowLength_ = rowLength_ = byteLength(view_.text(r));
    monitor_.restart(now);
    return;
  }
  // Sampling needs the monitor switched on and the clockRunning hook reporting true; without that
  // hook, nothing is sampled.
  if (!monitor_.isOn() || !(h_.clockRunning && h_.clockRunning())) return;
  const TypingMonitor::Step s = monitor_.sample(previousRowLength_, now);
  if (h_.monitorLine) {
    const QString t = view_.text(r);
    // For example, row 3 holding "hello world!" (length 12, previously 11), 1.25 s into the window
    // with 2 equal times, gives "3<A>12<B>11<->001.250 2 12hello world!".
    h_.monitorLine(QString::number(r) + QStringLiteral("<A>") + QString::number(rowLength_) +
                   QStringLiteral("<B>") + QString::number(previousRowLength_) + QStringLiteral("<->") +
                   QString::number(s.sinceStart, 'f', 3).rightJustified(7, QLatin1Char('0')) + QLatin1Char(' ') +
                   QString::number(s.equalCount) + QLatin1Char(' ') + QString::number(t.size()) + t);
  }
  if (s.react) {
    if (h_.monitorWarn) h_.monitorWarn(r);
    // Restarting before the erase keeps the erase's own sample from warning again.
    monitor_.restart(now);
    view_.setText(r, QString());
  }
}

}  // namespace hearkey
