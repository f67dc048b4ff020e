/*
 * Builds each control on a Qt widget: a constructor creates and configures the widget and hands it
 * to Control::attach, setters store the value and pass it to the widget, and Qt signals are turned
 * into the control's Click, Change or Tick events. Positions and sizes are kept in twips and
 * converted with toTwips/toPixels where a widget or pixmap size is involved. Shape, Line and
 * StatusBar paint themselves through small QWidget subclasses that read the owning control's
 * fields on every paint, so their setters only store a value and call update(). TextBox rebuilds
 * its editor widget when it changes between single and multi-line, carrying its text across in
 * CR-LF form. Timer has no widget and runs on the platform clock service.
 */
#include "platform/ui/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/sys/clock.h"
#include "platform/ui/textentry.h"
#include "platform/ui/twips.h"

namespace platform::ui {
namespace {

// Only the horizontal flag is produced; callers OR in the vertical one. Any value other than
// RightJustify or Center, LeftJustify included, gives AlignLeft.
Qt::Alignment qtAlign(Alignment a) {
  switch (a) {
    case Alignment::RightJustify: return Qt::AlignRight;
    case Alignment::Center: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Qt editors separate lines with "\n", while text handed out uses "\r\n": "a\nb" becomes "a\r\nb".
QString toCrLf(QString s) {
  s.replace(QLatin1String("\n"), QLatin1String("\r\n"));
  return s;
}
// Only the pair "\r\n" is collapsed; a lone "\r" stays in the text.
QString fromCrLf(QString s) {
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return s;
}

}  // namespace

// ---- Label ---------------------------------------------------------------------------------

Label::Label(Container parent, const char* name) : Control(parent, name), label_(new QLabel) {
  // The caption is shown as plain text, never as rich text; the background fill is on so a back
  // colour shows, and setBackStyle(0) turns it off.
  label_->setWordWrap(true);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setTextFormat(Qt::PlainText);
  label_->setAutoFillBackground(true);
  attach(label_);
}
QString Label::caption() const { return label_->text(); }
void Label::setCaption(const QString& text) {
  label_->setText(text);
  // With AutoSize on, every caption change resizes the box to the new text.
  if (autoSize_) fitToCaption();
}
void Label::setAlignment(Alignment a) {
  alignment_ = a;
  // Only the horizontal part changes; the caption always stays at the top.
  label_->setAlignment(qtAlign(a) | Qt::AlignTop);
}
void Label::setBackStyle(int style) {
  backStyle_ = style;
  label_->setAutoFillBackground(style != 0);
}
void Label::setBackColor(const QColor& c) {
  Control::setBackColor(c);
  // The fill flag is set again from backStyle_ after the base call, so a label with back style 0
  // stays without fill whatever colour is given.
  label_->setAutoFillBackground(backStyle_ != 0);
}
// Any nonzero style gives a plain box; 0 removes the frame.
void Label::setBorderStyle(int style) { label_->setFrameStyle(style ? QFrame::Box | QFrame::Plain : QFrame::NoFrame); }
void Label::setAutoSize(bool on) {
  autoSize_ = on;
  if (on) fitToCaption();
}
void Label::setWordWrap(bool on) { label_->setWordWrap(on); }
// sizeHint is in pixels and is converted to twips; left and top stay where they are.
void Label::fitToCaption() {
  const QSize s = label_->sizeHint();
  move(left(), top(), toTwips(s.width()), toTwips(s.height()));
}

// ---- TextBox -------------------------------------------------------------------------------

TextBox::TextBox(Container parent, const char* name) : Control(parent, name) { build(false, {}); }

// Every setting is read back from the stored fields (locked_, maxLength_, alignment_,
// borderStyle_, passwordChar_, scrollBars_, pasteBlocked_), so it survives a rebuild. Both editor
// pointers are cleared before detach so editor() no longer returns the dropped widget. `text`
// arrives in CR-LF form: the multi-line editor gets it converted to "\n", the single-line editor
// as it is.
void TextBox::build(bool multi, const QString& text) {
  if (editor()) {
    line_ = nullptr;
    plain_ = nullptr;
    detach();
  }
  if (multi) {
    plain_ = new QPlainTextEdit;
    // Tab moves focus instead of inserting a tab character.
    plain_->setTabChangesFocus(true);
    plain_->setPlainText(fromCrLf(text));
    plain_->setReadOnly(locked_);
    // Bit 1 of scrollBars_ is the horizontal bar and turns wrapping off; bit 2 is the vertical
    // bar. For example 3 gives both bars and no wrapping, 0 gives wrapping at the widget width and
    // no bars.
    plain_->setLineWrapMode((scrollBars_ & 1) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    plain_->setHorizontalScrollBarPolicy((scrollBars_ & 1) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    plain_->setVerticalScrollBarPolicy((scrollBars_ & 2) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The captured copy `last` makes Change fire only when the plain text really differs from what
    // it was at the previous signal.
    QObject::connect(plain_, &QPlainTextEdit::textChanged, this, [this, last = plain_->toPlainText()]() mutable {
      const QString now = plain_->toPlainText();
      if (now == last) return;
      last = now;
      Change();
    });
    // A multi-line editor receives mouse events on its viewport, so the filter is installed there
    // as well; eventFilter routes them.
    plain_->viewport()->installEventFilter(this);
    attach(plain_);
  } else {
    line_ = new QLineEdit;
    line_->setText(text);
    line_->setCursorPosition(0);
    line_->setReadOnly(locked_);
    // A MaxLength of 0 or less means the single-line limit of 32767 characters.
    line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767);
    line_->setAlignment(qtAlign(alignment_) | Qt::AlignVCenter);
    line_->setFrame(borderStyle_ != 0);
    // Only whether passwordChar_ is empty matters; the line edit shows its own mask character.
    if (!passwordChar_.isEmpty()) line_->setEchoMode(QLineEdit::Password);
    // QLineEdit::textChanged also fires for text set from code, so setText raises Change too.
    QObject::connect(line_, &QLineEdit::textChanged, this, [this] { Change(); });
    attach(line_);
  }
  // Applied to whichever editor was just built.
  editor()->setFocusPolicy(Qt::StrongFocus);
  // Drops are refused while pasting is blocked.
  editor()->setAcceptDrops(!pasteBlocked_);
  editor()->setAttribute(Qt::WA_InputMethodEnabled, true);
}

QWidget* TextBox::editor() const {
  if (line_) return line_;
  return plain_;
}

void TextBox::setMultiLine(bool on) {
  // No rebuild when the mode is unchanged. A rebuild carries over text() but not the cursor or
  // selection.
  if (on == multiLine()) return;
  build(on, text());
}
void TextBox::setScrollBars(int bars) {
  scrollBars_ = bars;
  // Scroll bars matter only in multi-line mode; a single-line box just keeps the value for a later
  // switch.
  if (plain_) build(true, text());
}
// Multi-line text is handed out with CR-LF line ends.
QString TextBox::text() const { return line_ ? line_->text() : toCrLf(plain_->toPlainText()); }
void TextBox::setText(const QString& text) {
  if (line_) {
    line_->setText(text);
    // The cursor goes back to the start, as after build.
    line_->setCursorPosition(0);
  } else {
    plain_->setPlainText(fromCrLf(text));
    plain_->moveCursor(QTextCursor::Start);
  }
}
void TextBox::setMaxLength(int chars) {
  maxLength_ = chars;
  // The limit is applied only to a single-line editor; the multi-line editor never gets it.
  if (line_) line_->setMaxLength(chars > 0 ? chars : 32767);
}
void TextBox::setLocked(bool on) {
  locked_ = on;
  // Locked makes the editor read-only for the user; setText from code still works.
  if (line_) line_->setReadOnly(on);
  else plain_->setReadOnly(on);
}
void TextBox::setAlignment(Alignment a) {
  alignment_ = a;
  if (line_) line_->setAlignment(qtAlign(a) | Qt::AlignVCenter);
}
void TextBox::setPasswordChar(const QString& c) {
  passwordChar_ = c;
  // An empty string turns masking off again.
  if (line_) line_->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}
void TextBox::setBorderStyle(int style) {
  borderStyle_ = style;
  // A multi-line editor takes a sunken panel frame, or none for style 0.
  if (line_) line_->setFrame(style != 0);
  else plain_->setFrameStyle(style ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}

int TextBox::selStart() const {
  // With no selection this is the cursor position. In a multi-line box positions count each line
  // break as one character, so they index the "\n" text, not the CR-LF text() returns: in "a\r\nb"
  // the 'b' is at 2.
  if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
  return plain_->textCursor().selectionStart();
}
void TextBox::setSelStart(int pos) {
  // Clamped to the length of the "\n" text: for "ab\r\ncd" the limit is 5, so 9 becomes 5. Any
  // selection is cleared.
  pos = std::clamp(pos, 0, static_cast<int>(fromCrLf(text()).size()));
  if (line_) {
    line_->deselect();
    line_->setCursorPosition(pos);
  } else {
    QTextCursor c = plain_->textCursor();
    c.setPosition(pos);
    plain_->setTextCursor(c);
  }
}
int TextBox::selLength() const {
  if (line_) return static_cast<int>(line_->selectedText().size());
  const QTextCursor c = plain_->textCursor();
  return c.selectionEnd() - c.selectionStart();
}
// The selection is anchored at the current SelStart and runs forward. In a single-line box 0 or
// less clears it and keeps the cursor. In a multi-line box the end is capped at characterCount() -
// 1 because the document counts a final paragraph separator: for "abc" (count 4), start 1 and
// length 10 select up to 3.
void TextBox::setSelLength(int chars) {
  const int start = selStart();
  if (line_) {
    if (chars <= 0) {
      line_->deselect();
      line_->setCursorPosition(start);
    } else {
      line_->setSelection(start, chars);
    }
  } else {
    QTextCursor c = plain_->textCursor();
    c.setPosition(start);
    c.setPosition(std::min(start + std::max(0, chars), plain_->document()->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    plain_->setTextCursor(c);
  }
}
QString TextBox::selText() const {
  if (line_) return line_->selectedText();
  // QTextCursor::selectedText separates lines with U+2029; they become "\n" and then CR-LF.
  return toCrLf(plain_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
}
void TextBox::setSelText(const QString& text) {
  // Inserting replaces any selection at the cursor; multi-line text is converted from CR-LF first.
  if (line_) line_->insert(text);
  else plain_->insertPlainText(fromCrLf(text));
}

void TextBox::setPasteBlocked(bool on) {
  pasteBlocked_ = on;
  if (editor()) editor()->setAcceptDrops(!on);
}

// Only while pasting is blocked: the platform's paste shortcut, or Shift+Insert.
bool TextBox::isPasteKey(const QKeyEvent& e) const {
  if (!pasteBlocked_) return false;
  if (e.matches(QKeySequence::Paste)) return true;
  return e.key() == Qt::Key_Insert && (e.modifiers() & Qt::ShiftModifier);
}

bool TextBox::blocksMouse(const QMouseEvent& e) const {
  // The middle button pastes the mouse selection on X11 desktops.
  return pasteBlocked_ && e.button() == Qt::MiddleButton;
}

bool TextBox::eventFilter(QObject* watched, QEvent* e) {
  // Mouse button events of the viewport go through the base filter as if they came from the editor
  // itself, so MouseDown/MouseUp and blocksMouse apply; drops are swallowed while pasting is
  // blocked, and every other viewport event passes on.
  if (plain_ && watched == plain_->viewport()) {
    // Mouse events of a multi-line box arrive at its viewport.
    if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonRelease ||
        e->type() == QEvent::MouseButtonDblClick)
      return Control::eventFilter(plain_, e);
    if (e->type() == QEvent::Drop && pasteBlocked_) return true;
    return false;
  }
  // Events of any other object are left alone.
  if (watched != editor()) return false;
  // The editor's own context menu is replaced: its standard menu is built and handed to
  // detail::popupWithoutPaste at the event's global position, and returning true keeps Qt from
  // opening its own.
  if (e->type() == QEvent::ContextMenu && pasteBlocked_) {
    QMenu* menu = line_ ? line_->createStandardContextMenu() : plain_->createStandardContextMenu();
    detail::popupWithoutPaste(menu, static_cast<QContextMenuEvent*>(e)->globalPos());
    return true;
  }
  if (e->type() == QEvent::Drop && pasteBlocked_) return true;
  // forwarding_ is passed to the forwarder by reference; while it is true, input method events go
  // straight to the base filter and are not forwarded again.
  if (e->type() == QEvent::InputMethod && !forwarding_)
    return detail::forwardCommittedText(*this, *static_cast<QInputMethodEvent*>(e), editor(), forwarding_);
  // Keys, focus and the other mouse events take the base path.
  return Control::eventFilter(watched, e);
}

// ---- CommandButton ---------------------------------------------------------------------------

CommandButton::CommandButton(Container parent, const char* name)
    : Control(parent, name), button_(new QPushButton) {
  // With autoDefault off the button does not become the default when it takes focus; only
  // setDefault makes it the default.
  button_->setAutoDefault(false);
  button_->setFocusPolicy(Qt::StrongFocus);
  // clicked covers both mouse and keyboard activation.
  QObject::connect(button_, &QPushButton::clicked, this, [this] { Click(); });
  attach(button_);
}
// Both registrations are removed whatever the flags, so the form keeps no pointer to a destroyed
// button.
CommandButton::~CommandButton() {
  form().setDefaultButton(this, false);
  form().setCancelButton(this, false);
}
QString CommandButton::caption() const { return button_->text(); }
void CommandButton::setCaption(const QString& text) { button_->setText(text); }
void CommandButton::setDefault(bool on) {
  // Repeating the same value does not call the form again.
  if (default_ == on) return;
  default_ = on;
  form().setDefaultButton(this, on);
}
void CommandButton::setCancel(bool on) {
  if (cancel_ == on) return;
  cancel_ = on;
  form().setCancelButton(this, on);
}
// From code Click is raised directly, and only while the button is enabled.
void CommandButton::click() {
  if (enabled()) Click();
}
// The icon is shown at the picture's own size, not scaled.
void CommandButton::setPicture(const QPixmap& p) {
  button_->setIcon(QIcon(p));
  button_->setIconSize(p.size());
}

// ---- CheckBox ------------------------------------------------------------------------------

CheckBox::CheckBox(Container parent, const char* name) : Control(parent, name), box_(new QCheckBox) {
  // stateChanged fires for setValue as well as for the user, so both raise Click; setting the
  // state it already has raises nothing.
  QObject::connect(box_, &QCheckBox::stateChanged, this, [this] { Click(); });
  attach(box_);
}
QString CheckBox::caption() const { return box_->text(); }
void CheckBox::setCaption(const QString& text) { box_->setText(text); }
// 0 unchecked, 1 checked, 2 greyed.
int CheckBox::value() const {
  switch (box_->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
  }
}
void CheckBox::setValue(int v) {
  // Tristate is switched on the first time 2 is set and never switched off here. Any value other
  // than 1 or 2 unchecks.
  if (v == 2) box_->setTristate(true);
  box_->setCheckState(v == 1 ? Qt::Checked : v == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}
void CheckBox::setForeColor(const QColor& c) { Control::setForeColor(c.isValid() ? c : QColor()); }

// ---- OptionButton ------------------------------------------------------------------------------

OptionButton::OptionButton(Container parent, const char* name)
    : Control(parent, name), button_(new QRadioButton) {
  // toggled(true) fires when the button becomes selected, by the user or by setValue; becoming
  // unselected raises no Click.
  QObject::connect(button_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Click();
  });
  // A click on the button that is already selected still raises Click.
  QObject::connect(button_, &QRadioButton::pressed, this, [this] { wasChecked_ = button_->isChecked(); });
  // If the button was already selected when pressed, toggled does not fire, so Click comes from
  // here; otherwise the toggled handler raised it. Either way one click raises one Click.
  QObject::connect(button_, &QRadioButton::clicked, this, [this] {
    if (wasChecked_) Click();
    wasChecked_ = false;
  });
  attach(button_);
}
QString OptionButton::caption() const { return button_->text(); }
void OptionButton::setCaption(const QString& text) { button_->setText(text); }
bool OptionButton::value() const { return button_->isChecked(); }
// Selecting a button unselects its group siblings through auto-exclusivity.
void OptionButton::setValue(bool on) {
  if (on) {
    button_->setChecked(true);
  } else {
    // The group would keep its selected button; clearing it is allowed from code.
    button_->setAutoExclusive(false);
    button_->setChecked(false);
    // Exclusivity is restored so later clicks still keep a single selection.
    button_->setAutoExclusive(true);
  }
}
void OptionButton::setForeColor(const QColor& c) { Control::setForeColor(c); }

// ---- ListBox ---------------------------------------------------------------------------------

ListBox::ListBox(Container parent, const char* name) : Control(parent, name), list_(new QListWidget) {
  // Only one row is selectable. Clearing the current row (-1) raises no Click; a valid row set
  // from code does.
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  QObject::connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) Click();
  });
  attach(list_);
}
void ListBox::addItem(const QString& item, int index) {
  // Any index outside 0..count-1, -1 included, appends: with 3 items, index 3 or 7 adds at the
  // end.
  if (index < 0 || index >= list_->count()) list_->addItem(item);
  else list_->insertItem(index, item);
}
// takeItem gives nullptr for an index that has no item, and deleting nullptr does nothing.
void ListBox::removeItem(int index) { delete list_->takeItem(index); }
void ListBox::clear() { list_->clear(); }
// An index with no item reads as an empty string.
QString ListBox::list(int index) const {
  auto* it = list_->item(index);
  return it ? it->text() : QString();
}
void ListBox::setList(int index, const QString& item) {
  if (auto* it = list_->item(index)) it->setText(item);
}
int ListBox::listCount() const { return list_->count(); }
int ListBox::listIndex() const { return list_->currentRow(); }
// Setting -1 clears the current row; clearSelection also removes the highlight.
void ListBox::setListIndex(int index) {
  list_->setCurrentRow(index);
  if (index < 0) list_->clearSelection();
}
// With nothing chosen (-1) the text is empty.
QString ListBox::text() const { return list(listIndex()); }
int ListBox::topIndex() const {
  // The first visible row is the item at viewport point (1, 1); an empty list or no item there
  // gives 0.
  return list_->indexAt(QPoint(1, 1)).row() < 0 ? 0 : list_->indexAt(QPoint(1, 1)).row();
}
void ListBox::setTopIndex(int index) {
  // An index with no item is ignored.
  if (auto* it = list_->item(index)) list_->scrollToItem(it, QAbstractItemView::PositionAtTop);
}

// ---- ComboBox ---------------------------------------------------------------------------------

ComboBox::ComboBox(Container parent, const char* name) : Control(parent, name), combo_(new QComboBox) {
  // Editable by default; NoInsert keeps Enter in the edit field from adding items. setStyle(2)
  // makes it a fixed drop-down list.
  combo_->setEditable(true);
  combo_->setInsertPolicy(QComboBox::NoInsert);
  // A current index of -1 raises no Click.
  QObject::connect(combo_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (i >= 0) Click();
  });
  QObject::connect(combo_, &QComboBox::editTextChanged, this, [this] {
    // Change is raised only while the box is editable.
    if (combo_->isEditable()) Change();
  });
  attach(combo_);
}
void ComboBox::setStyle(int style) { combo_->setEditable(style != 2); }
void ComboBox::addItem(const QString& item, int index) {
  if (index < 0 || index >= combo_->count()) combo_->addItem(item);
  else combo_->insertItem(index, item);
  // Adding the first item leaves nothing chosen (index -1) until code or the user picks one.
  if (combo_->count() == 1 && combo_->currentIndex() == 0) {
    // The blocker keeps the reset to -1 from emitting signals, so it raises neither Click nor
    // Change.
    QSignalBlocker b(combo_);
    combo_->setCurrentIndex(-1);
  }
}
void ComboBox::removeItem(int index) { combo_->removeItem(index); }
void ComboBox::clear() { combo_->clear(); }
QString ComboBox::list(int index) const { return combo_->itemText(index); }
int ComboBox::listCount() const { return combo_->count(); }
int ComboBox::listIndex() const { return combo_->currentIndex(); }
// -1 clears the choice; a valid index raises Click.
void ComboBox::setListIndex(int index) { combo_->setCurrentIndex(index); }
QString ComboBox::text() const { return combo_->currentText(); }
void ComboBox::setText(const QString& text) {
  // An editable box takes the text as typed. A fixed list selects the matching item; findText
  // gives -1 when nothing matches, which leaves nothing chosen.
  if (combo_->isEditable()) combo_->setEditText(text);
  else combo_->setCurrentIndex(combo_->findText(text));
}

// ---- Frame -------------------------------------------------------------------------------------

Frame::Frame(Container parent, const char* name) : Control(parent, name), box_(new QGroupBox) { attach(box_); }
QString Frame::caption() const { return box_->title(); }
void Frame::setCaption(const QString& text) { box_->setTitle(text); }
// Style 0 draws a flat group box.
void Frame::setBorderStyle(int style) { box_->setFlat(style == 0); }

// ---- Timer -------------------------------------------------------------------------------------

Timer::Timer(Container, const char* name) { setObjectName(QString::fromUtf8(name)); }
// Removing the clock registration keeps the callback from firing after the timer is gone.
Timer::~Timer() {
  if (id_) platform::sys::clockService().removeTimer(id_);
}
void Timer::setInterval(int ms) {
  // A negative interval becomes 0, which stops ticking. Each call restarts the countdown, even
  // with the same value.
  interval_ = std::max(0, ms);
  restart();
}
void Timer::setEnabled(bool on) {
  // Enabling an already enabled timer does not reset its period.
  if (on == enabled_) return;
  enabled_ = on;
  restart();
}
// The old registration is always dropped; a new one is added only when enabled with an interval
// above 0. The callback holds a QPointer, so a tick after destruction does nothing. ticking_
// drops, not queues, a tick that arrives while Tick is still running, and is cleared only if Tick
// did not destroy the timer.
void Timer::restart() {
  auto& clock = platform::sys::clockService();
  if (id_) clock.removeTimer(id_);
  id_ = 0;
  if (!enabled_ || interval_ <= 0) return;
  QPointer<Timer> self(this);
  id_ = clock.addTimer(interval_, [self] {
    if (!self || self->ticking_) return;
    self->ticking_ = true;
    self->Tick();
    if (self) self->ticking_ = false;
  });
}

// ---- Image and PictureBox ---------------------------------------------------------------------

namespace {
// A picture that cannot be read empties the control, so no stale picture stays.
template <class PictureControl>
bool loadPictureInto(PictureControl& control, const QString& path) {
  // An empty path fails without trying to load.
  QPixmap p;
  if (path.isEmpty() || !p.load(path)) {
    control.clearPicture();
    return false;
  }
  control.setPicture(p);
  return true;
}
}  // namespace

// The translucent background lets the container show around and through the picture.
Image::Image(Container parent, const char* name) : Control(parent, name), label_(new QLabel) {
  label_->setAttribute(Qt::WA_TranslucentBackground);
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  attach(label_);
}
bool Image::loadPicture(const QString& path) { return loadPictureInto(*this, path); }
void Image::setPicture(const QPixmap& p) {
  picture_ = p;
  // Without Stretch the control takes the picture's size in twips; Control::move is called
  // directly, bypassing Image::move.
  if (!stretch_ && !p.isNull()) Control::move(left(), top(), toTwips(p.width()), toTwips(p.height()));
  showPicture();
}
void Image::clearPicture() {
  // Clearing keeps the current size.
  picture_ = QPixmap();
  label_->clear();
}
void Image::setStretch(bool on) {
  stretch_ = on;
  label_->setScaledContents(on);
  // Turning Stretch off snaps the size back to the picture; turning it on keeps the current size
  // and scales the picture to it.
  if (!on && !picture_.isNull()) Control::move(left(), top(), toTwips(picture_.width()), toTwips(picture_.height()));
}
void Image::setBorderStyle(int style) { label_->setFrameStyle(style ? QFrame::Box | QFrame::Plain : QFrame::NoFrame); }
// Without Stretch and with a picture, the given width and height are replaced by the picture's,
// while the position is still applied.
void Image::move(int left, int top, int width, int height) {
  // Without Stretch the picture decides the size.
  if (!stretch_ && !picture_.isNull()) {
    width = toTwips(picture_.width());
    height = toTwips(picture_.height());
  }
  Control::move(left, top, width, height);
}
void Image::showPicture() { label_->setPixmap(picture_); }

PictureBox::PictureBox(Container parent, const char* name) : Control(parent, name), label_(new QLabel) {
  label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  attach(label_);
}
bool PictureBox::loadPicture(const QString& path) { return loadPictureInto(*this, path); }
// The picture is drawn at its own size from the top-left corner, never scaled.
void PictureBox::setPicture(const QPixmap& p) {
  picture_ = p;
  showPicture();
}
void PictureBox::clearPicture() {
  picture_ = QPixmap();
  label_->clear();
}
// Turning AutoSize off keeps the current size.
void PictureBox::setAutoSize(bool on) {
  autoSize_ = on;
  showPicture();
}
void PictureBox::setBorderStyle(int style) {
  label_->setFrameStyle(style ? QFrame::StyledPanel | QFrame::Sunken : QFrame::NoFrame);
}
void PictureBox::setBackColor(const QColor& c) {
  Control::setBackColor(c);
  // Fill is switched on so the colour shows.
  label_->setAutoFillBackground(true);
}
void PictureBox::showPicture() {
  label_->setPixmap(picture_);
  // AutoSize adds the frame on both sides: a 100 px wide picture with a 2 px frame gives 104 px,
  // then converted to twips.
  if (autoSize_ && !picture_.isNull())
    move(left(), top(), toTwips(picture_.width() + 2 * label_->frameWidth()),
         toTwips(picture_.height() + 2 * label_->frameWidth()));
}

// ---- Shape and Line ------------------------------------------------------------------------------

class ShapeWidget : public QWidget {
 public:
  // Mouse events pass through to whatever lies below; only the drawn shape covers it.
  explicit ShapeWidget(Shape* s) : shape_(s) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const Shape& s = *shape_;
    // The rectangle is inset by half the pen width so the stroke stays inside the widget: a 4 px
    // border insets 2 px on each side.
    QRectF r = QRectF(rect()).adjusted(s.borderWidth_ / 2.0, s.borderWidth_ / 2.0, -s.borderWidth_ / 2.0,
                                       -s.borderWidth_ / 2.0);
    // Shapes 1, 3 and 5 use a square of the shorter side, centred in the box.
    if (s.shape_ == 1 || s.shape_ == 3 || s.shape_ == 5) {
      const double side = std::min(r.width(), r.height());
      r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
    }
    // Back style 1 fills behind the shape with the back colour, or the palette's window colour
    // when none is set, with no pen.
    if (s.backStyle_ == 1) {
      p.setPen(Qt::NoPen);
      p.setBrush(s.backColor().isValid() ? s.backColor() : palette().color(QPalette::Window));
      draw(p, r);
    }
    // The border is drawn only for a nonzero border style; fill style 0 fills with the fill
    // colour, and any other fill style draws no fill.
    p.setPen(s.borderStyle_ ? QPen(s.borderColor_, s.borderWidth_) : QPen(Qt::NoPen));
    p.setBrush(s.fillStyle_ == 0 ? QBrush(s.fillColor_) : QBrush(Qt::NoBrush));
    draw(p, r);
  }

 private:
  // Shapes 2 and 3 are ellipses, 4 and 5 rounded rectangles with corner radii of one eighth of
  // each side, and any other value a plain rectangle.
  void draw(QPainter& p, const QRectF& r) {
    switch (shape_->shape_) {
      case 2: case 3: p.drawEllipse(r); break;
      case 4: case 5: p.drawRoundedRect(r, r.width() / 8, r.height() / 8); break;
      default: p.drawRect(r); break;
    }
  }
  Shape* shape_;
};

Shape::Shape(Container parent, const char* name) : Control(parent, name) { attach(new ShapeWidget(this)); }
// Each setter stores the value and schedules a repaint; paintEvent reads it.
void Shape::setShape(int s) { shape_ = s; widget()->update(); }
void Shape::setBorderColor(const QColor& c) { borderColor_ = c; widget()->update(); }
// The border is at least 1 px wide.
void Shape::setBorderWidth(int px) { borderWidth_ = std::max(1, px); widget()->update(); }
void Shape::setBorderStyle(int style) { borderStyle_ = style; widget()->update(); }
void Shape::setFillColor(const QColor& c) { fillColor_ = c; widget()->update(); }
void Shape::setFillStyle(int style) { fillStyle_ = style; widget()->update(); }
void Shape::setBackStyle(int style) { backStyle_ = style; widget()->update(); }
void Shape::setBackColor(const QColor& c) {
  // The shape paints its own back; the widget stays see-through around it.
  Control::setBackColor(c);
  // The widget's own fill stays off, so the corners outside the shape stay see-through.
  widget()->setAutoFillBackground(false);
  widget()->update();
}

class LineWidget : public QWidget {
 public:
  explicit LineWidget(Line* l) : line_(l) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const Line& l = *line_;
    QPen pen(l.borderColor_, l.borderWidth_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // End points are stored in container twips; they are converted to pixels, shifted into widget
    // coordinates by the widget's position, and moved by half the pen so the square caps stay
    // inside the widget.
    const double half = l.borderWidth_ / 2.0;
    const QPointF a(toPixels(l.x1_) - x() + half, toPixels(l.y1_) - y() + half);
    const QPointF b(toPixels(l.x2_) - x() + half, toPixels(l.y2_) - y() + half);
    p.drawLine(a, b);
  }

 private:
  Line* line_;
};

Line::Line(Container parent, const char* name) : Control(parent, name) { attach(new LineWidget(this)); }
void Line::setPoints(int x1, int y1, int x2, int y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  // The widget covers the line and its pen; Left/Top/Width/Height read its box.
  const int pen = toTwips(borderWidth_);
  Control::move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + pen, std::abs(y2 - y1) + pen);
  widget()->update();
}
void Line::setBorderColor(const QColor& c) { borderColor_ = c; widget()->update(); }
void Line::setBorderWidth(int px) {
  borderWidth_ = std::max(1, px);
  // The box is derived again for the new pen.
  setPoints(x1_, y1_, x2_, y2_);
}

// ---- StatusBar ------------------------------------------------------------------------------------

QString Panel::shownText() const {
  // Date and Time panels read the clock service's current time, the date as "yyyy/M/d" and the
  // time as 24-hour "HH:mm"; other styles show their text.
  const QDateTime now = platform::sys::clockService().now();
  switch (style) {
    case PanelStyle::Date: return now.toString(QStringLiteral("yyyy/M/d"));
    case PanelStyle::Time: return now.toString(QStringLiteral("HH:mm"));
    default: return text;
  }
}

class StatusBarWidget : public QWidget {
 public:
  // The timer is a child of the widget and goes with it; each second it repaints only if a Date or
  // Time panel exists.
  explicit StatusBarWidget(StatusBar* s) : bar_(s) {
    // Date and time panels redraw themselves; nothing else depends on this timer.
    auto* t = new QTimer(this);
    t->setInterval(1000);
    QObject::connect(t, &QTimer::timeout, this, [this] {
      for (const Panel& p : bar_->panels_)
        if (p.style == PanelStyle::Date || p.style == PanelStyle::Time) {
          update();
          break;
        }
    });
    t->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    // Fixed panels take their width in pixels; panels with autoSize 1 share what is left equally,
    // each at least its minWidth, after 2 px of gap per panel. For a 400 px bar with one 100 px
    // panel and two shared ones: room = 400 - 100 - 6 = 294, so each shared panel is 147 px.
    int fixed = 0, springs = 0;
    for (const Panel& pn : bar_->panels_) {
      if (pn.autoSize == 1) ++springs;
      else fixed += toPixels(pn.width);
    }
    const int room = std::max(0, width() - fixed - 2 * static_cast<int>(bar_->panels_.size()));
    int x = 0;
    for (const Panel& pn : bar_->panels_) {
      int w = pn.autoSize == 1 ? std::max(toPixels(pn.minWidth), springs ? room / springs : 0) : toPixels(pn.width);
      // Each panel gets a sunken edge (dark top and left, light bottom and right) and its text
      // inset 3 px, centred vertically, greyed when disabled.
      QRect r(x, 2, w, height() - 3);
      p.setPen(palette().color(QPalette::Dark));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(palette().color(QPalette::Light));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      p.setPen(pn.enabled ? palette().color(QPalette::WindowText)
                          : palette().color(QPalette::Disabled, QPalette::WindowText));
      p.drawText(r.adjusted(3, 0, -3, 0), int(qtAlign(pn.alignment) | Qt::AlignVCenter), pn.shownText());
      x += w + 2;
    }
  }

 private:
  StatusBar* bar_;
};

// A new bar has one panel and is 300 twips high; alignToForm docks it when it stands directly on
// the window.
StatusBar::StatusBar(Container parent, const char* name) : Control(parent, name) {
  panels_.emplace_back();
  attach(new StatusBarWidget(this));
  Control::move(0, 0, 0, 300);
  alignToForm();
}
// Panels are numbered from 1.
Panel& StatusBar::panel(int number) {
  if (number >= 1 && number <= panelCount()) return panels_[number - 1];
  // Like a control array's missing item: reported, and a stand-in panel that is not drawn.
  if (missedPanels_.insert(number).second)
    reportUiFault(QStringLiteral("status bar %1 has no panel %2").arg(name()).arg(number));
  // missingPanel_ is reset on every call, so writes made through an earlier bad number do not show
  // up; each bad number is reported once.
  missingPanel_ = Panel{};
  return missingPanel_;
}
Panel& StatusBar::addPanel() {
  panels_.emplace_back();
  refresh();
  return panels_.back();
}
void StatusBar::removePanel(int number) {
  // A number out of range is ignored; the bar is redrawn either way.
  if (number >= 1 && number <= panelCount()) panels_.erase(panels_.begin() + (number - 1));
  refresh();
}
void StatusBar::setPanelText(int number, const QString& text) {
  // Goes through panel(), so a bad number is reported.
  panel(number).text = text;
  refresh();
}
QString StatusBar::panelText(int number) const {
  // Out of range reads as empty text, without a report.
  if (number < 1 || number > panelCount()) return {};
  return panels_[number - 1].text;
}
void StatusBar::refresh() {
  if (widget()) widget()->update();
}
void StatusBar::alignToForm() {
  // Docking happens only when the container widget is the window itself: left 0, top scaleHeight -
  // height, full scaleWidth.
  if (containerWidget() != &form()) return;
  Control::move(0, form().scaleHeight() - height(), form().scaleWidth(), height());
}
// Only the height is taken; the bar is then docked again, so on another container it keeps its old
// left, top and width.
void StatusBar::move(int, int, int, int height) {
  Control::move(left(), top(), width(), height);
  alignToForm();
}

// ---- ProgressBar and UpDown ----------------------------------------------------------------------

ProgressBar::ProgressBar(Container parent, const char* name) : Control(parent, name), bar_(new QProgressBar) {
  // The percentage text is hidden; update pushes the range and value to the widget.
  bar_->setTextVisible(false);
  attach(bar_);
  update();
}
void ProgressBar::setMin(int v) { min_ = v; update(); }
void ProgressBar::setMax(int v) { max_ = v; update(); }
// The value is clamped to the range whichever bound is larger: with min 10 and max 0 it stays
// within 0..10. setMin and setMax do not clamp it again.
void ProgressBar::setValue(int v) { value_ = std::clamp(v, std::min(min_, max_), std::max(min_, max_)); update(); }
void ProgressBar::update() {
  bar_->setRange(min_, max_);
  bar_->setValue(value_);
}

// A vertical pair of arrow buttons that take no focus and repeat while held; the default size is
// 255 x 360 twips.
UpDown::UpDown(Container parent, const char* name) : Control(parent, name) {
  auto* w = new QWidget;
  auto* lay = new QVBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  auto* up = new QToolButton(w);
  auto* down = new QToolButton(w);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    lay->addWidget(b);
  }
  // The object names let code find each button by name.
  up->setObjectName(QStringLiteral("up"));
  down->setObjectName(QStringLiteral("down"));
  QObject::connect(up, &QToolButton::clicked, this, [this] { stepUp(); });
  QObject::connect(down, &QToolButton::clicked, this, [this] { stepDown(); });
  attach(w);
  Control::move(0, 0, 255, 360);
}
// The value is clamped to the new range, raising Change if it moved.
void UpDown::setMin(int v) { min_ = v; setValue(value_); }
void UpDown::setMax(int v) { max_ = v; setValue(value_); }
void UpDown::setValue(int v) {
  // Clamped whichever bound is larger; an unchanged value raises no Change.
  v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  if (v == value_) return;
  value_ = v;
  Change();
}
void UpDown::stepUp() {
  int v = value_ + increment_;
  // Past the top it wraps to the lower bound, or stops at the upper one: with 0..10, increment 3
  // and value 9, 12 becomes 0 with wrap, else 10.
  if (v > std::max(min_, max_)) v = wrap_ ? std::min(min_, max_) : std::max(min_, max_);
  setValue(v);
}
void UpDown::stepDown() {
  int v = value_ - increment_;
  // Past the bottom it wraps to the upper bound, or stops at the lower one.
  if (v < std::min(min_, max_)) v = wrap_ ? std::max(min_, max_) : std::min(min_, max_);
  setValue(v);
}

}  // namespace platform::ui
