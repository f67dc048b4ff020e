/*
 * Wraps a QWidget in a Control that turns Qt events into the control's KeyDown, KeyPress, KeyUp,
 * focus, mouse and Click calls. An event filter on the widget sends key presses through
 * dispatchKeyPress. That method handles the default and cancel buttons, the form's key preview and
 * the control's handlers, then forwards the key, possibly replaced, with forwarding_ set so the
 * filter lets it through. Focus events raised during a key dispatch are queued by KeyDispatchScope
 * and run when the outermost scope ends. KeyDispatchSuspend puts that queue aside for a nested
 * modal loop. Geometry is stored in twips and converted to pixels each time a widget is attached
 * or moved.
 */
#include "platform/ui/control.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"

namespace platform::ui {

// ---- key dispatch order -------------------------------------------------------------------

namespace detail {
namespace {
// Nesting count of live KeyDispatchScopes; calls in pending wait until it drops back to zero.
int depth = 0;
std::vector<std::function<void()>> pending;
}  // namespace

KeyDispatchScope::KeyDispatchScope() { ++depth; }
KeyDispatchScope::~KeyDispatchScope() {
  // Only the outermost scope runs the queue.
  if (--depth > 0) return;
  while (!pending.empty()) {
    auto f = std::move(pending.front());
    // Each call is taken off the front before it runs, so a call that defers another is run later
    // in the same loop, in first-in order.
    pending.erase(pending.begin());
    f();
  }
}
bool KeyDispatchScope::active() { return depth > 0; }
void KeyDispatchScope::defer(std::function<void()> f) { pending.push_back(std::move(f)); }

namespace {
std::vector<std::vector<std::function<void()>>> savedPending;
int delivering = 0;
}
// A counter rather than a flag, so a key forwarded from inside another forwarded key still counts.
bool deliveringKey() { return delivering > 0; }
// Depth is set to zero and the outer queue set aside, so focus events inside the modal window's
// loop are raised at once or by its own scopes.
KeyDispatchSuspend::KeyDispatchSuspend() : savedDepth_(depth) {
  depth = 0;
  savedPending.push_back(std::move(pending));
  pending.clear();
}
KeyDispatchSuspend::~KeyDispatchSuspend() {
  depth = savedDepth_;
  auto mine = std::move(pending);
  // The outer queue is restored, and anything still queued by the modal window goes after it.
  pending = std::move(savedPending.back());
  savedPending.pop_back();
  // Focus events raised inside the modal window's own loop have run there already.
  for (auto& f : mine) pending.push_back(std::move(f));
}
}  // namespace detail

// ---- containers ------------------------------------------------------------------------------

Container::Container(Form* f) : widget(f), form(f) {}
// A child control's container is its parent control's widget; both share the parent's form.
Container::Container(Control& c) : widget(c.widget()), form(&c.form()) {}

namespace {
std::function<void(const QString&)>& uiFaultSink() {
  static std::function<void(const QString&)> sink;
  return sink;
}
}  // namespace

void reportUiFault(const QString& text) {
  qCritical().noquote() << "program fault:" << text;
  // Always logs; the sink is called only when one has been set.
  if (uiFaultSink()) uiFaultSink()(text);
}
// Passing an empty function stops forwarding.
void setUiFaultSink(std::function<void(const QString&)> sink) { uiFaultSink() = std::move(sink); }

// ---- control -----------------------------------------------------------------------------------

Control::Control(Container parent, const char* name) : form_(parent.form), container_(parent.widget) {
  setObjectName(QString::fromUtf8(name));
  // Registered for the control's whole life; the destructor unregisters it.
  form_->registerControl(this);
}

Control::~Control() {
  form_->unregisterControl(this);
  // widget_ is a QPointer, so a widget already destroyed gives null here and is not deleted twice.
  delete widget_.data();
}

// All stored state is applied again, so properties set before a widget existed take effect now.
// The parent is set first, so the geometry is relative to the container.
void Control::attach(QWidget* w) {
  widget_ = w;
  w->setParent(container_);
  w->setObjectName(objectName());
  w->installEventFilter(this);
  font_.bindTo(w);
  applyGeometry();
  applyColors();
  w->setToolTip(toolTip_);
  w->setEnabled(enabled_);
  w->setVisible(!hidden_);
}

void Control::detach() {
  delete widget_.data();
  widget_ = nullptr;
}

void Control::move(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  // Negative sizes are clamped to zero.
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  applyGeometry();
}

void Control::applyGeometry() {
  if (!widget_) return;
  // Edges are rounded, not sizes, so controls that meet in twips meet in pixels.
  const int x = toPixels(left_), y = toPixels(top_);
  // Width and height are the differences of the rounded edges, so a control whose left equals
  // another's left plus width shares that pixel edge.
  widget_->setGeometry(x, y, toPixels(left_ + width_) - x, toPixels(top_ + height_) - y);
}

bool Control::visible() const { return !hidden_; }
void Control::setVisible(bool on) {
  hidden_ = !on;
  if (widget_) widget_->setVisible(on);
}
void Control::setEnabled(bool on) {
  enabled_ = on;
  if (widget_) widget_->setEnabled(on);
}
QString Control::toolTipText() const { return toolTip_; }
void Control::setToolTipText(const QString& text) {
  toolTip_ = text;
  if (widget_) widget_->setToolTip(text);
}
void Control::setBackColor(const QColor& c) {
  backColor_ = c;
  applyColors();
}
void Control::setForeColor(const QColor& c) {
  foreColor_ = c;
  applyColors();
}
void Control::applyColors() {
  if (!widget_) return;
  QPalette p = widget_->palette();
  // An invalid colour leaves that part of the palette as the widget has it; background fill is
  // switched on only for a set back colour.
  if (backColor_.isValid()) {
    p.setColor(backRole(), backColor_);
    widget_->setAutoFillBackground(true);
  }
  if (foreColor_.isValid()) {
    p.setColor(QPalette::WindowText, foreColor_);
    p.setColor(QPalette::Text, foreColor_);
    p.setColor(QPalette::ButtonText, foreColor_);
  }
  widget_->setPalette(p);
}
void Control::setFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}
bool Control::hasFocus() const { return widget_ && widget_->hasFocus(); }
void Control::setTabStop(bool on) {
  // Turning it off keeps click focus, so Tab skips the control while the mouse can still focus it.
  if (widget_) widget_->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

bool Control::deliverKey(QKeyEvent* e) {
  // Without a widget the key counts as handled.
  if (!widget_) return true;
  forwarding_ = true;
  ++detail::delivering;
  // forwarding_ makes eventFilter let this event pass to the widget untouched. The method always
  // returns true, so the original event is consumed.
  QCoreApplication::sendEvent(widget_, e);
  --detail::delivering;
  forwarding_ = false;
  return true;
}

bool Control::dispatchKeyPress(QKeyEvent* e) {
  const auto mods = e->modifiers();
  // Tab and Shift+Tab without Ctrl or Alt go back to Qt, so its focus chain moves the focus.
  if ((e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
      !(mods & (Qt::ControlModifier | Qt::AltModifier)))
    return false;  // focus moves on as usual
  // Any handler may destroy this control; self is checked after each call.
  QPointer<Control> self(this);
  // Holds GotFocus and LostFocus until this key's handlers have finished.
  detail::KeyDispatchScope scope;
  int code = keyCodeOf(*e);
  const int shift = shiftOf(mods);

  if (code == Key::Return && shift == 0) {
    // Enter on a command button clicks that button itself, before the form's default button is
    // considered.
    if (auto* b = dynamic_cast<CommandButton*>(this)) {
      b->click();
      return true;
    }
    CommandButton* d = form_->defaultButton();
    // The default button is clicked only if it is visible and enabled, and the focused control
    // does not take Enter itself.
    if (!handlesOwnEnter() && d && d->visible() && d->enabled()) {
      d->click();
      return true;
    }
  }
  if (code == Key::Escape && shift == 0) {
    CommandButton* c = form_->cancelButton();
    if (c && c->visible() && c->enabled()) {
      c->click();
      return true;
    }
  }

  const bool hadCode = code != 0;
  if (code) {
    if (form_->keyPreview()) form_->previewKeyDown(code, shift);
    if (!self) return true;
    // The form's preview may set the code to zero, which skips KeyDown.
    if (code) KeyDown(code, shift);
    if (!self) return true;
  }
  const int typed = keyAsciiOf(*e);
  int ascii = typed;
  // For a key without a typed character, zeroing the code in preview or KeyDown stops delivery to
  // the widget.
  bool deliver = hadCode ? code != 0 : true;
  if (typed) {
    if (form_->keyPreview()) form_->previewKeyPress(ascii);
    if (!self) return true;
    if (ascii) KeyPress(ascii);
    if (!self) return true;
    // A key that types a character is cancelled only by KeyPress setting the character to
    // 0; a key code set to 0 in KeyDown does not stop it.
    deliver = ascii != 0;
  }
  // Paste keys are never delivered to the widget, whatever the handlers did.
  if (!deliver || isPasteKey(*e)) return true;
  if (ascii != typed) {
    const char32_t c32 = static_cast<char32_t>(ascii);
    // A handler changed the character: a new event with only that text, no key code and no
    // modifiers, goes to the widget. For example, 'a' changed to 'A' sends "A".
    QKeyEvent replaced(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                       QString::fromUcs4(&c32, 1));
    return deliverKey(&replaced);
  }
  return deliverKey(e);
}

bool Control::dispatchKeyRelease(QKeyEvent* e) {
  // Auto-repeat releases are ignored, so KeyUp fires once per real release.
  if (e->isAutoRepeat()) return false;
  int code = keyCodeOf(*e);
  if (!code) return false;
  QPointer<Control> self(this);
  const int shift = shiftOf(e->modifiers());
  if (form_->keyPreview()) form_->previewKeyUp(code, shift);
  if (self && code) KeyUp(code, shift);
  // Releases are not consumed; the widget still sees them.
  return false;
}

bool Control::eventFilter(QObject* watched, QEvent* e) {
  if (watched != widget_) return false;
  switch (e->type()) {
    case QEvent::KeyPress:
      // Lets the control's own forwarded key reach the widget without dispatching it again.
      if (forwarding_) return false;
      return dispatchKeyPress(static_cast<QKeyEvent*>(e));
    case QEvent::KeyRelease:
      if (forwarding_) return false;
      return dispatchKeyRelease(static_cast<QKeyEvent*>(e));
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
      const auto reason = static_cast<QFocusEvent*>(e)->reason();
      // Switching windows or opening a popup does not move the caret between controls.
      if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
      QPointer<Control> self(this);
      const bool in = e->type() == QEvent::FocusIn;
      // Captures a QPointer, so a deferred call for a control destroyed in the meantime does
      // nothing.
      auto raise = [self, in] {
        if (!self) return;
        if (in) self->GotFocus();
        else self->LostFocus();
      };
      // During a key dispatch the focus call waits until the key's handlers are done.
      if (detail::KeyDispatchScope::active()) detail::KeyDispatchScope::defer(raise);
      else raise();
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(e);
      // A press or release that blocksMouse accepts is swallowed, with no MouseDown, MouseUp or
      // Click.
      if (blocksMouse(*m)) return true;
      int button = m->button() == Qt::RightButton ? MouseButton::Right
                   : m->button() == Qt::MiddleButton ? MouseButton::Middle : MouseButton::Left;
      const QPoint p = m->position().toPoint();
      QPointer<Control> self(this);
      const int shift = shiftOf(m->modifiers());
      if (e->type() == QEvent::MouseButtonPress) {
        // Coordinates are relative to the widget, converted to twips.
        MouseDown(button, shift, toTwips(p.x()), toTwips(p.y()));
      } else {
        MouseUp(button, shift, toTwips(p.x()), toTwips(p.y()));
        // Click follows MouseUp only for a left release inside the widget, when the control takes
        // clicks from the mouse and still exists.
        if (self && clickFromMouse() && button == MouseButton::Left && widget_ &&
            widget_->rect().contains(p))
          Click();
      }
      // Mouse events are not consumed, so the widget still acts on them.
      return false;
    }
    case QEvent::MouseButtonDblClick:
      if (clickFromMouse()) DblClick();
      return false;
    default:
      return false;
  }
}

}  // namespace platform::ui
