/*
 * Wraps a QPlainTextEdit as a Control and converts between the document's line-feed text and the
 * CR LF text callers read and write. Caret and selection come straight from the editor's
 * QTextCursor, so they count one character per line break. The document's change signal raises
 * Change, and the cursor and selection signals raise SelChange. While pasting is blocked,
 * isPasteKey, blocksMouse and eventFilter refuse paste keys, the middle button, drops and the
 * context menu's paste entry. Committed input-method text is routed through
 * detail::forwardCommittedText so KeyPress handlers see it first.
 */
#include "platform/ui/richtextbox.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

#include "platform/ui/textentry.h"

namespace platform::ui {

RichTextBox::RichTextBox(Container parent, const char* name) : Control(parent, name) {
  edit_ = new QPlainTextEdit;
  edit_->setTabChangesFocus(true);
  edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // With undo off, the editor keeps no undo stack for programmatic or typed changes.
  edit_->setUndoRedoEnabled(false);
  // contentsChange tells what changed without handing over the text, so a change costs
  // the same with ten characters typed or ten thousand.
  QObject::connect(edit_->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
    // A report with nothing removed and nothing added raises no Change.
    if (removed != 0 || added != 0) Change();
  });
  QObject::connect(edit_, &QPlainTextEdit::cursorPositionChanged, this, [this] { SelChange(); });
  QObject::connect(edit_, &QPlainTextEdit::selectionChanged, this, [this] { SelChange(); });
  // Mouse presses and drops arrive at the viewport, not at the editor, so the viewport needs its
  // own filter.
  edit_->viewport()->installEventFilter(this);
  attach(edit_);
  edit_->setFocusPolicy(Qt::StrongFocus);
  edit_->setAttribute(Qt::WA_InputMethodEnabled, true);
}

QString RichTextBox::text() const {
  QString s = edit_->toPlainText();
  // For example, "a\nb" reads back as "a\r\nb".
  s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return s;
}

void RichTextBox::setText(const QString& text) {
  QString plain = text;
  // CR LF must become LF before lone CRs do; the other order would turn each CR LF into two
  // breaks. For example, "a\r\nb\rc" becomes "a\nb\nc".
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  edit_->setPlainText(plain);
  edit_->moveCursor(QTextCursor::Start);
}

int RichTextBox::length() const {
  // The document counts one paragraph mark per line and one more at its end.
  const QTextDocument* d = edit_->document();
  // For example, "ab" and "cd" on two lines give characterCount 6 and blockCount 2, so 6 - 1 + 1 =
  // 6, the length of "ab\r\ncd". An empty box gives 1 - 1 + 0 = 0.
  return d->characterCount() - 1 + (d->blockCount() - 1);
}

int RichTextBox::selStart() const { return edit_->textCursor().selectionStart(); }

void RichTextBox::setSelStart(int pos) {
  QTextCursor c = edit_->textCursor();
  // characterCount() - 1 is the position after the last character. For "abc" a position of 10
  // becomes 3, and a negative position becomes 0.
  c.setPosition(std::clamp(pos, 0, edit_->document()->characterCount() - 1));
  edit_->setTextCursor(c);
}

int RichTextBox::selLength() const {
  const QTextCursor c = edit_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void RichTextBox::setSelLength(int chars) {
  const int start = selStart();
  QTextCursor c = edit_->textCursor();
  // Placing the cursor at start first collapses any old selection, so the new one is anchored at
  // start.
  c.setPosition(start);
  // The end cannot fall before start or past the text's end. With start 2, chars 10 and "abc", the
  // selection covers 2..3; a negative chars gives an empty selection.
  c.setPosition(std::clamp(start + chars, start, edit_->document()->characterCount() - 1), QTextCursor::KeepAnchor);
  edit_->setTextCursor(c);
}

// These values count text blocks (lines ended by a break), not rows produced by wrapping.
int RichTextBox::caretLine() const { return edit_->textCursor().blockNumber(); }
int RichTextBox::caretColumn() const { return edit_->textCursor().positionInBlock(); }
int RichTextBox::lineCount() const { return edit_->document()->blockCount(); }

QString RichTextBox::line(int index) const {
  const QTextBlock b = edit_->document()->findBlockByNumber(index);
  // An index past the last line, or a negative one, gives an invalid block and therefore an empty
  // string.
  return b.isValid() ? b.text() : QString();
}

void RichTextBox::setPasteBlocked(bool on) {
  pasteBlocked_ = on;
  // Refusing drops at the widget comes on top of the Drop checks in eventFilter.
  edit_->setAcceptDrops(!on);
}

bool RichTextBox::locked() const { return edit_->isReadOnly(); }
void RichTextBox::setLocked(bool on) { edit_->setReadOnly(on); }

void RichTextBox::setScrollBars(int bars) {
  // Bit 1 selects the horizontal bar, which turns wrapping off. For example, 3 means no wrap with
  // both bars as needed, and 0 means wrapping with no bars.
  edit_->setLineWrapMode((bars & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  edit_->setHorizontalScrollBarPolicy((bars & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edit_->setVerticalScrollBarPolicy((bars & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

bool RichTextBox::isPasteKey(const QKeyEvent& e) const {
  if (!pasteBlocked_) return false;
  if (e.matches(QKeySequence::Paste)) return true;
  // Shift+Insert is matched explicitly. Any extra modifier held alongside Shift still counts.
  return e.key() == Qt::Key_Insert && (e.modifiers() & Qt::ShiftModifier);
}

bool RichTextBox::blocksMouse(const QMouseEvent& e) const {
  // The middle button pastes the mouse selection on X11 desktops.
  return pasteBlocked_ && e.button() == Qt::MiddleButton;
}

bool RichTextBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_->viewport()) {
    // Clicks on the viewport are passed to the base filter as if they hit the editor, so click
    // handling sees them.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
        e->type() == QEvent::MouseButtonDblClick)
      return Control::eventFilter(edit_, e);
    // Returning true swallows a drop while pasting is blocked; every other viewport event goes on.
    return e->type() == QEvent::Drop && pasteBlocked_;
  }
  if (watched != edit_) return false;
  if (e->type() == QEvent::ContextMenu && pasteBlocked_) {
    // The editor's own menu is replaced by one with paste disabled; returning true keeps the
    // editor from showing its own.
    detail::popupWithoutPaste(edit_->createStandardContextMenu(), static_cast<QContextMenuEvent*>(e)->globalPos());
    return true;
  }
  if (e->type() == QEvent::Drop && pasteBlocked_) return true;
  // forwarding_ is true while the rebuilt event is being sent, so that event reaches the editor
  // instead of being forwarded again.
  if (e->type() == QEvent::InputMethod && !forwarding_)
    return detail::forwardCommittedText(*this, *static_cast<QInputMethodEvent*>(e), edit_, forwarding_);
  return Control::eventFilter(watched, e);
}

QString fixedPitchFace(const QString& face) {
  // The font configuration answers with its substitute for a face it lacks (its metric
  // aliases give a face of the same widths); a proportional answer means none resolved.
  const QString found = installedFace(face, Charset::Ansi);
  // An empty answer or a proportional face both give an empty string.
  return !found.isEmpty() && QFontDatabase::isFixedPitch(found) ? found : QString();
}

}  // namespace platform::ui
