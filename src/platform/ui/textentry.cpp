/*
 * Provides the paste-free context menu and the input-method routing that the text boxes' event
 * filters share. Committed text is split into characters, and each character passes the form's key
 * preview and the control's KeyPress. The characters the handlers keep are sent to the editor as a
 * rebuilt event.
 */
#include "platform/ui/textentry.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QPointer>

#include "platform/ui/control.h"
#include "platform/ui/form.h"

namespace platform::ui::detail {

void popupWithoutPaste(QMenu* menu, const QPoint& globalPos) {
  // The paste captions are taken in the running language from both Qt menus. startsWith also
  // matches an entry text that carries more after the caption.
  const QString pasteLine = QCoreApplication::translate("QLineEdit", "&Paste");
  const QString pasteText = QCoreApplication::translate("QWidgetTextControl", "&Paste");
  for (QAction* a : menu->actions())
    if (a->objectName() == QLatin1String("edit-paste") || a->text().startsWith(pasteLine) ||
        a->text().startsWith(pasteText))
      a->setEnabled(false);
  // The popup does not block, and the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(globalPos);
}

bool forwardCommittedText(Control& control, QInputMethodEvent& im, QWidget* editor, bool& forwarding) {
  // An empty commit is not taken, so a preedit-only event reaches the editor unchanged.
  if (im.commitString().isEmpty()) return false;
  // A handler may destroy the control. The event then counts as taken and nothing more is sent.
  QPointer<Control> self(&control);
  KeyDispatchScope scope;
  QString kept;
  for (char32_t c : im.commitString().toUcs4()) {
    int ascii = static_cast<int>(c);
    if (control.form().keyPreview()) control.form().previewKeyPress(ascii);
    if (!self) return true;
    // A handler can set ascii to 0 to drop the character. A dropped character skips KeyPress and
    // is left out of kept.
    if (ascii) control.KeyPress(ascii);
    if (!self) return true;
    const char32_t c32 = static_cast<char32_t>(ascii);
    if (ascii) kept += QString::fromUcs4(&c32, 1);
  }
  // The preedit, its attributes and the replacement range are carried over, and only the committed
  // text changes.
  QInputMethodEvent replaced(im.preeditString(), im.attributes());
  replaced.setCommitString(kept, im.replacementStart(), im.replacementLength());
  forwarding = true;
  QCoreApplication::sendEvent(editor, &replaced);
  forwarding = false;
  return true;
}

}  // namespace platform::ui::detail
