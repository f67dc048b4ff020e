#pragma once
// What the text-entry controls (TextBox, RichTextBox) share in their event filters.
#include <QPoint>

class QInputMethodEvent;
class QMenu;
class QWidget;

namespace platform::ui {

class Control;

namespace detail {

// Pops up `menu` (a standard edit menu) with its paste entries disabled; it deletes itself.
void popupWithoutPaste(QMenu* menu, const QPoint& globalPos);

// Committed input-method text reaches the form's key preview and `control`'s KeyPress one
// character at a time, like typed characters, so a handler sees everything that lands in
// the box and may drop or replace each; what they keep goes on to `editor`. `forwarding`
// is set while it does, so the filter lets that event through. Returns whether the event
// was taken (an empty commit is not).
bool forwardCommittedText(Control& control, QInputMethodEvent& im, QWidget* editor, bool& forwarding);

}  // namespace detail
}  // namespace platform::ui
