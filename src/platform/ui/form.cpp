#include "platform/ui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <map>

#include "platform/ui/control.h"
#include "platform/ui/controls.h"
#include "platform/ui/keys.h"
#include "platform/ui/screen.h"
#include "platform/ui/twips.h"

namespace platform::ui {
namespace {

struct Registry {
  std::map<std::type_index, Form*> loaded;
  std::vector<Form*> order;       // load order of the loaded windows
  std::vector<Form*> unloaded;    // kept until resetForms: a handler may still run in one
  std::vector<QPointer<Form>> activations;  // most recent last
  QPointer<Form> active;
  QPointer<QWidget> lastSystemActive;
  // Counts the program's own changes of the active window, so a desktop activation that
  // was reported before such a change is known to be stale.
  unsigned activationSerial = 0;
  std::function<void(int)> endHook;
  bool ending = false;
  bool postRoutine = false;
};

Registry& reg() {
  static Registry r;
  return r;
}

void forgetActivation(Form* f) {
  auto& a = reg().activations;
  a.erase(std::remove_if(a.begin(), a.end(), [f](const QPointer<Form>& p) { return !p || p == f; }),
          a.end());
}

}  // namespace

void activateForm(Form* f) {
  auto& r = reg();
  if (r.active == f) return;
  ++r.activationSerial;
  Form* old = r.active;
  r.active = f;
  if (f) {
    forgetActivation(f);
    r.activations.push_back(f);
  }
  if (old) old->Form_Deactivate();
  if (f && r.active == f) f->Form_Activate();
}

namespace detail {
Form* findForm(std::type_index type) {
  auto it = reg().loaded.find(type);
  return it == reg().loaded.end() ? nullptr : it->second;
}

void registerForm(std::type_index type, Form* form) {
  auto& r = reg();
  if (!r.postRoutine) {
    // Windows must go before the application object does.
    qAddPostRoutine(resetForms);
    // A program of windows ends by endProgram alone. Qt would quit by itself whenever a
    // message box or file dialog closed in the running loop with no main window shown
    // (windows hide rather than close here, and backdrops, tool windows and windows shown
    // over an owner never count): it would take the first window still shown down as if by
    // its close box and, with none left, end every running loop, modal displays included.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    r.postRoutine = true;
  }
  r.loaded[type] = form;
  r.order.push_back(form);
}
}  // namespace detail

std::vector<Form*> loadedForms() { return reg().order; }

void resetForms() {
  auto& r = reg();
  std::vector<Form*> all = r.order;
  all.insert(all.end(), r.unloaded.begin(), r.unloaded.end());
  r.loaded.clear();
  r.order.clear();
  r.unloaded.clear();
  r.activations.clear();
  r.active = nullptr;
  r.lastSystemActive = nullptr;
  r.ending = false;
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    (*it)->loaded_ = false;
    delete *it;
  }
}

void setEndProgramHook(std::function<void(int)> hook) { reg().endHook = std::move(hook); }
bool programEnding() { return reg().ending; }

void endProgram(int exitCode) {
  auto& r = reg();
  if (r.endHook) {
    r.endHook(exitCode);
    return;
  }
  r.ending = true;
  for (Form* f : r.order) f->QWidget::setVisible(false);
  // Leaves every running loop, nested modal loops included.
  QCoreApplication::exit(exitCode);
}

Form* Form::activeForm() { return reg().active; }

Form::Form() : QWidget(nullptr, Qt::Window) {
  backColor_ = palette().color(QPalette::Window);
  font_.bindTo(this);
  applyFlags();
  applyGeometry();
}

Form::~Form() {
  auto& r = reg();
  forgetActivation(this);
  if (r.active == this) r.active = nullptr;
  for (auto it = r.loaded.begin(); it != r.loaded.end();) {
    if (it->second == this) it = r.loaded.erase(it);
    else ++it;
  }
  r.order.erase(std::remove(r.order.begin(), r.order.end(), this), r.order.end());
  r.unloaded.erase(std::remove(r.unloaded.begin(), r.unloaded.end(), this), r.unloaded.end());
  if (modalLoop_) modalLoop_->exit();
}

void Form::loadNow() {
  loaded_ = true;
  Form_Load();
}

// ---- display -------------------------------------------------------------------------

namespace {

// Holds back the paint of one window until a window shown after it has painted. A window
// already on the screen (a splash about to close) does not count: its repaint would let this
// one paint ahead of the window the user is about to work in.
class PaintAfterOthers : public QObject {
 public:
  explicit PaintAfterOthers(Form* form) : QObject(form), form_(form) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) before_.append(w);
    form->setUpdatesEnabled(false);
    qApp->installEventFilter(this);
    // A program busy with no other window on the screen still gets this one painted. The
    // moment counts from the first pass of the event loop: a program that builds its next
    // window for longer than that before the loop runs must not paint this one first.
    QTimer::singleShot(0, this, [this] { QTimer::singleShot(kLatestMs, this, [this] { release(); }); });
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (!due_ && e->type() == QEvent::Paint && o->isWidgetType()) {
      const QWidget* window = static_cast<QWidget*>(o)->window();
      if (window == form_ || std::any_of(before_.begin(), before_.end(), [window](const QPointer<QWidget>& w) {
            return w.data() == window;
          }))
        return false;
      // After the paint that is running now, never inside it.
      due_ = true;
      QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  static constexpr int kLatestMs = 50;

  void release() {
    if (released_) return;
    released_ = true;
    qApp->removeEventFilter(this);
    form_->setUpdatesEnabled(true);  // repaints the whole window
    deleteLater();
  }

  Form* form_;
  QList<QPointer<QWidget>> before_;
  bool due_ = false;
  bool released_ = false;
};

}  // namespace

void Form::showPaintingLast() {
  if (reg().ending || !loaded_) return;
  new PaintAfterOthers(this);
  show(ShowMode::Modeless);
}

void Form::show(ShowMode mode, Form* owner) {
  if (reg().ending || !loaded_) return;
  if (owner) owner_ = owner;
  const bool wasHidden = isHidden();
  if (!shownOnce_) {
    shownOnce_ = true;
    if (startUp_ == StartUpPosition::CenterScreen ||
        (startUp_ == StartUpPosition::CenterOwner && !owner_)) {
      left_ = (screenWidth() - width_) / 2;
      top_ = (screenHeight() - height_) / 2;
    } else if (startUp_ == StartUpPosition::CenterOwner && owner_) {
      left_ = owner_->left() + (owner_->width() - width_) / 2;
      top_ = owner_->top() + (owner_->height() - height_) / 2;
    }
  }
  if (maximized_) {
    left_ = 0;
    top_ = 0;
    width_ = screenWidth();
    height_ = screenHeight();
  }
  applyGeometry();
  if (mode == ShowMode::Modal && !isHidden()) QWidget::setVisible(false);  // modality needs a fresh show
  setWindowModality(mode == ShowMode::Modal ? Qt::ApplicationModal : Qt::NonModal);
  if (owner_ && owner_->isVisible()) {
    winId();
    owner_->winId();
    if (windowHandle() && owner_->windowHandle()) windowHandle()->setTransientParent(owner_->windowHandle());
  }
  QWidget::setVisible(true);
  if (wasHidden) Form_Resize();
  // The offscreen platform of the tests has no stacking order to change.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  if (isEnabled() && isVisible()) {
    activateWindow();
    activate();
  }
  if (mode != ShowMode::Modal || isHidden() || !loaded_) return;

  QEventLoop loop;
  modalLoop_ = &loop;
  {
    detail::KeyDispatchSuspend suspend;
    loop.exec(QEventLoop::DialogExec);
  }
  modalLoop_ = nullptr;
  if (!isHidden()) QWidget::setVisible(false);  // the program is ending
  setWindowModality(Qt::NonModal);
}

void Form::hide() { setVisible(false); }

void Form::setVisible(bool visible) {
  const bool wasShown = !isHidden();
  // Qt leaves a hidden window the desktop's active window (and the keyboard's) until
  // another window asks to be activated; the offscreen platform never moves it on.
  const bool desktopActive = QApplication::activeWindow() == this;
  QWidget::setVisible(visible);
  if (visible || !wasShown) return;
  if (modalLoop_) modalLoop_->exit();
  auto& r = reg();
  if (r.active == this) {
    activateNextAfter(this);
  } else if (desktopActive && r.active && !r.active->isHidden()) {
    // The program had already moved on (the window hid while being shown, or another
    // window was activated meanwhile): the keyboard goes back to the active window.
    r.active->activateWindow();
  }
}

void Form::activate() { activateForm(this); }

void Form::activateNextAfter(Form* leaving) {
  auto& r = reg();
  auto usable = [leaving](Form* f) { return f && f != leaving && f->isLoaded() && !f->isHidden() && f->isEnabled(); };
  Form* next = nullptr;
  if (usable(leaving->owner_)) next = leaving->owner_;
  for (auto it = r.activations.rbegin(); !next && it != r.activations.rend(); ++it)
    if (usable(*it)) next = *it;
  if (next) {
    next->activateWindow();
    activateForm(next);
  } else {
    Form* old = r.active;
    r.active = nullptr;
    if (old) old->Form_Deactivate();
  }
}

bool Form::unloadAs(int mode) {
  if (!loaded_) return true;
  int cancel = 0;
  Form_QueryUnload(cancel, mode);
  if (cancel) return false;
  Form_Unload(cancel);
  if (cancel) return false;
  hide();
  auto& r = reg();
  loaded_ = false;
  forgetActivation(this);
  if (r.active == this) r.active = nullptr;
  for (auto it = r.loaded.begin(); it != r.loaded.end();) {
    if (it->second == this) it = r.loaded.erase(it);
    else ++it;
  }
  r.order.erase(std::remove(r.order.begin(), r.order.end(), this), r.order.end());
  r.unloaded.push_back(this);
  return true;
}

// ---- properties ------------------------------------------------------------------------

void Form::setBorderStyle(BorderStyle b) {
  border_ = b;
  applyFlags();
  applyGeometry();
}
void Form::setControlBox(bool on) { controlBox_ = on; applyFlags(); }
void Form::setMinButton(bool on) { minButton_ = on; applyFlags(); }
void Form::setMaxButton(bool on) { maxButton_ = on; applyFlags(); }
void Form::setShowInTaskbar(bool on) { showInTaskbar_ = on; applyFlags(); }
void Form::setMaximized(bool on) {
  maximized_ = on;
  if (on && !isHidden()) setBounds(0, 0, screenWidth(), screenHeight());
}

void Form::setBackColor(const QColor& c) {
  backColor_ = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, c);
  setPalette(p);
  setAutoFillBackground(true);
}

void Form::applyFlags() {
  const bool wasShown = !isHidden();
  Qt::WindowFlags f = showInTaskbar_ ? Qt::Window : Qt::Tool;
  switch (border_) {
    case BorderStyle::None:
      f |= Qt::FramelessWindowHint;
      break;
    case BorderStyle::FixedToolWindow:
    case BorderStyle::SizableToolWindow:
      f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
      break;
    default:
      f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (controlBox_) {
        f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (minButton_) f |= Qt::WindowMinimizeButtonHint;
        if (maxButton_ && border_ == BorderStyle::Sizable) f |= Qt::WindowMaximizeButtonHint;
      }
      break;
  }
  if (f != windowFlags()) {
    setWindowFlags(f);
    if (wasShown) QWidget::setVisible(true);
  }
}

int Form::frameSide() const {
  switch (border_) {
    case BorderStyle::None: return 0;
    case BorderStyle::Sizable:
    case BorderStyle::SizableToolWindow: return 4 * kTwipsPerPixel;
    default: return 3 * kTwipsPerPixel;
  }
}

int Form::captionHeight() const {
  switch (border_) {
    case BorderStyle::None: return 0;
    case BorderStyle::FixedToolWindow:
    case BorderStyle::SizableToolWindow: return 16 * kTwipsPerPixel;
    default: return 19 * kTwipsPerPixel;
  }
}

int Form::scaleWidth() const { return std::max(0, width_ - 2 * frameSide()); }
int Form::scaleHeight() const { return std::max(0, height_ - captionHeight() - 2 * frameSide()); }

void Form::setClientSize(int w, int h) {
  setBounds(left_, top_, w + 2 * frameSide(), h + captionHeight() + 2 * frameSide());
}

void Form::setBounds(int left, int top, int width, int height) {
  const bool resized = width != width_ || height != height_;
  left_ = left;
  top_ = top;
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  applyGeometry();
  if (resized) {
    layoutAlignedControls();
    if (loaded_) Form_Resize();
  }
}

void Form::applyGeometry() {
  applyingGeometry_ = true;
  QWidget::move(toPixels(left_), toPixels(top_));
  const QSize client(toPixels(scaleWidth()), toPixels(scaleHeight()));
  if (border_ == BorderStyle::Sizable || border_ == BorderStyle::SizableToolWindow) {
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    QWidget::resize(client);
  } else {
    setFixedSize(client);
  }
  applyingGeometry_ = false;
}

void Form::layoutAlignedControls() {
  for (Control* c : controls_)
    if (auto* s = dynamic_cast<StatusBar*>(c)) s->alignToForm();
}

// ---- controls ---------------------------------------------------------------------------

void Form::registerControl(Control* c) { controls_.push_back(c); }
void Form::unregisterControl(Control* c) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
  if (defaultButton_ == c) defaultButton_ = nullptr;
  if (cancelButton_ == c) cancelButton_ = nullptr;
}
void Form::setDefaultButton(CommandButton* b, bool on) {
  if (on) {
    if (defaultButton_ && defaultButton_ != b) defaultButton_->setDefault(false);
    defaultButton_ = b;
  } else if (defaultButton_ == b) {
    defaultButton_ = nullptr;
  }
}
void Form::setCancelButton(CommandButton* b, bool on) {
  if (on) {
    if (cancelButton_ && cancelButton_ != b) cancelButton_->setCancel(false);
    cancelButton_ = b;
  } else if (cancelButton_ == b) {
    cancelButton_ = nullptr;
  }
}

// ---- Qt events ----------------------------------------------------------------------------

bool Form::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // The desktop activated a window (a click, a window switch). Look again once the
    // pending activations are through, and follow only a real change of the active
    // window: a request the window manager refused changes nothing.
    // A report that the program's own activations have since overtaken is stale: it
    // would take the activation back from a window the program has just shown.
    QTimer::singleShot(0, [serial = reg().activationSerial] {
      auto& r = reg();
      QWidget* now = QApplication::activeWindow();
      if (!now || now == r.lastSystemActive) return;
      if (serial != r.activationSerial) {
        r.lastSystemActive = now;
        return;
      }
      r.lastSystemActive = now;
      auto* f = dynamic_cast<Form*>(now);
      if (f && f->isLoaded() && !f->isHidden() && f->isEnabled()) {
        activateForm(f);
      } else if (f && (!f->isEnabled() || f->isHidden()) && r.active && r.active != f &&
                 !r.active->isHidden() && r.active->isEnabled()) {
        // A window that takes no input (a backdrop) got the desktop's activation, e.g. from
        // a window manager that focuses what lies under a window just closed; or a window
        // that hid again while the window manager was still mapping it got it late: the
        // keyboard goes back to the program's active window.
        r.active->activateWindow();
      }
    });
  }
  return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e) {
  // The window's close box asks the window; it goes only when the window agrees.
  e->ignore();
  unloadAs(FormControlMenu);
}

void Form::keyPressEvent(QKeyEvent* e) {
  // Keys reach the window itself only when no control has the focus; a key a control
  // left unused is not passed on to its window.
  if (detail::deliveringKey()) return;
  int code = keyCodeOf(*e);
  const int shift = shiftOf(e->modifiers());
  if (code) Form_KeyDown(code, shift);
  int ascii = keyAsciiOf(*e);
  if (ascii) Form_KeyPress(ascii);
}

void Form::keyReleaseEvent(QKeyEvent* e) {
  if (detail::deliveringKey()) return;
  int code = keyCodeOf(*e);
  if (code) Form_KeyUp(code, shiftOf(e->modifiers()));
}

void Form::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) Form_Click();
}

void Form::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (applyingGeometry_) return;
  // The user resized a sizable window: take its new size.
  const QSize want(toPixels(scaleWidth()), toPixels(scaleHeight()));
  if (e->size() == want || maximized_) return;
  width_ = toTwips(e->size().width()) + 2 * frameSide();
  height_ = toTwips(e->size().height()) + captionHeight() + 2 * frameSide();
  layoutAlignedControls();
  if (loaded_) Form_Resize();
}

void Form::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  if (applyingGeometry_) return;
  const QPoint p = pos();
  if (p.x() != toPixels(left_)) left_ = toTwips(p.x());
  if (p.y() != toPixels(top_)) top_ = toTwips(p.y());
}

}  // namespace platform::ui
