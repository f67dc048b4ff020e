#pragma once
// The base of every control: its given name (the Qt objectName), its place in twips
// inside its container, visibility, enabled state, tool tip, colours and font, and the
// events every focusable control raises: KeyDown(keyCode, shift), KeyPress(keyAscii),
// KeyUp(keyCode, shift), GotFocus, LostFocus, MouseDown/MouseUp(button, shift, x, y).
//
// Keys follow the order window code relies on: the window's preview (Form_KeyDown when
// keyPreview is on), KeyDown, then KeyPress, then the character reaches the control that
// received the key; focus changes made by these handlers raise LostFocus/GotFocus only
// after the character has landed. A handler cancels a key by setting its code to 0 and
// replaces a character by changing keyAscii.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/ui/event.h"
#include "platform/ui/font.h"
#include "platform/ui/form.h"

class QKeyEvent;
class QMouseEvent;

namespace platform::ui {

// Mouse buttons of MouseDown/MouseUp.
namespace MouseButton {
enum : int { Left = 1, Right = 2, Middle = 4 };
}

enum class Alignment { LeftJustify = 0, RightJustify = 1, Center = 2 };

class Control;

// Where a control stands: a window, or a container control (frame, picture box).
struct Container {
  Container(Form* f);          // NOLINT: a window is a container
  Container(Control& c);       // NOLINT: so is a frame or picture box
  QWidget* widget;
  Form* form;
};

class Control : public QObject {
 public:
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  QString name() const { return objectName(); }
  // Index in its control array, -1 for a single control.
  int index() const { return index_; }
  Form& form() const { return *form_; }
  QWidget* widget() const { return widget_; }

  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  void setLeft(int twips) { move(twips, top_, width_, height_); }
  void setTop(int twips) { move(left_, twips, width_, height_); }
  void setWidth(int twips) { move(left_, top_, twips, height_); }
  void setHeight(int twips) { move(left_, top_, width_, twips); }
  void move(int left, int top) { move(left, top, width_, height_); }
  virtual void move(int left, int top, int width, int height);

  // Own visibility, whatever the window's (a hidden window's visible control reads true).
  bool visible() const;
  void setVisible(bool on);
  // Own enabled state, whatever the container's.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  QString toolTipText() const;
  void setToolTipText(const QString& text);
  QColor backColor() const { return backColor_; }
  virtual void setBackColor(const QColor& c);
  QColor foreColor() const { return foreColor_; }
  virtual void setForeColor(const QColor& c);
  Font& font() { return font_; }
  void setFocus();
  bool hasFocus() const;
  // The tab order follows construction; this takes a control out of it.
  void setTabStop(bool on);

  Event<int&, int> KeyDown;
  Event<int&> KeyPress;
  Event<int&, int> KeyUp;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int, int, int, int> MouseDown;  // button, shift, x, y (twips)
  Event<int, int, int, int> MouseUp;
  Event<> Click;
  Event<> DblClick;

 protected:
  Control(Container parent, const char* name);
  // Takes `w` as the control's widget (placed in the container, named, filtered).
  void attach(QWidget* w);
  // Drops the current widget (a text box changing between single and multi-line).
  void detach();
  QWidget* containerWidget() const { return container_; }
  virtual void applyGeometry();
  bool eventFilter(QObject* watched, QEvent* e) override;
  // Subclass hooks.
  virtual bool isPasteKey(const QKeyEvent&) const { return false; }  // swallowed after the handlers
  virtual bool blocksMouse(const QMouseEvent&) const { return false; }
  virtual bool clickFromMouse() const { return false; }     // Click raised by a mouse release here
  virtual bool handlesOwnEnter() const { return false; }    // Enter not taken by the default button
  virtual bool deliverKey(QKeyEvent* e);                    // passes a key on to the widget
  virtual QPalette::ColorRole backRole() const { return QPalette::Window; }
  bool forwarding_ = false;

 private:
  template <class T>
  friend class ControlArray;
  bool dispatchKeyPress(QKeyEvent* e);
  bool dispatchKeyRelease(QKeyEvent* e);
  void applyColors();

  Form* form_;
  QPointer<QWidget> container_;
  QPointer<QWidget> widget_;
  int index_ = -1;
  int left_ = 0, top_ = 0, width_ = 1215, height_ = 495;
  bool enabled_ = true;
  bool hidden_ = false;
  QColor backColor_;
  QColor foreColor_;
  QString toolTip_;
  Font font_;
};

// A fault of window code that must not end the program (a control array asked for an item
// it does not hold): said on stderr and handed to the sink a program installs, such as its
// error log. An empty sink leaves stderr only.
void reportUiFault(const QString& text);
void setUiFaultSink(std::function<void(const QString&)> sink);

namespace detail {
// While a key is being dispatched, focus events wait until its character has landed.
class KeyDispatchScope {
 public:
  KeyDispatchScope();
  ~KeyDispatchScope();
  static bool active();
  static void defer(std::function<void()> f);
};
// True while a control passes a key on to its widget: a key the widget leaves unused
// must not reach the window as the window's own key.
bool deliveringKey();
// A modal window's loop starts with no key dispatch pending around it.
class KeyDispatchSuspend {
 public:
  KeyDispatchSuspend();
  ~KeyDispatchSuspend();

 private:
  int savedDepth_;
};
}  // namespace detail

// A control array: items by index (not necessarily from 0 or contiguous), each named like
// the array, each handler called with the item's index first.
//   ControlArray<TextBox> TB{this, "TB", 16};             // items 0..15
//   ControlArray<OptionButton> Option1{Frame1, "Option1", {1, 2, 3}};
//   TB.connect(&TextBox::KeyPress, this, &MyForm::TB_KeyPress);  // TB_KeyPress(int index, int& keyAscii)
template <class T>
class ControlArray {
 public:
  ControlArray(Container parent, const char* name, int count) : parent_(parent), name_(name) {
    for (int i = 0; i < count; ++i) add(i);
  }
  ControlArray(Container parent, const char* name, std::initializer_list<int> indices)
      : parent_(parent), name_(name) {
    for (int i : indices) add(i);
  }

  // An index the array does not hold is a fault of the window code, which must not end an
  // examinee's test from inside an event handler: it is reported (once per index) and the
  // caller gets a stand-in control that is in no window and raises no events.
  T& operator[](int i) {
    auto it = items_.find(i);
    return it != items_.end() ? *it->second : standIn(i);
  }
  const T& operator[](int i) const {
    auto it = items_.find(i);
    return it != items_.end() ? *it->second : standIn(i);
  }
  bool contains(int i) const { return items_.count(i) != 0; }
  int count() const { return static_cast<int>(items_.size()); }
  int lbound() const { return items_.empty() ? 0 : items_.begin()->first; }
  int ubound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

  // Loads item `i` (in `where`, or the array's container); the array's handlers apply.
  T& add(int i, std::optional<Container> where = std::nullopt) {
    auto& slot = items_[i];
    if (!slot) {
      slot.reset(new T(where.value_or(parent_), name_));
      slot->index_ = i;
      for (auto& wire : wires_) wire(i, *slot);
    }
    return *slot;
  }
  void remove(int i) { items_.erase(i); }

  // Connects `handler(index, args...)` to event `ev` of every item, now and later.
  template <class E, class C, class O, class M>
  void connect(E C::*ev, O* object, M handler) {
    auto wire = [ev, object, handler](int i, T& item) {
      (item.*ev).connect([object, handler, i](auto&&... a) {
        (object->*handler)(i, std::forward<decltype(a)>(a)...);
      });
    };
    for (auto& [i, item] : items_) wire(i, *item);
    wires_.push_back(wire);
  }

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

 private:
  T& standIn(int i) const {
    if (standInMissed_.insert(i).second)
      reportUiFault(QStringLiteral("control array %1 has no item %2").arg(QString::fromUtf8(name_)).arg(i));
    if (!standIn_) {
      // Placed in a container of its own that is never shown, so nothing appears on screen
      // and no key or click reaches it.
      standInHolder_ = std::make_unique<QWidget>();
      Container where = parent_;
      where.widget = standInHolder_.get();
      standIn_.reset(new T(where, name_));
    }
    standIn_->index_ = i;
    return *standIn_;
  }

  Container parent_;
  const char* name_;
  std::map<int, std::unique_ptr<T>> items_;
  std::vector<std::function<void(int, T&)>> wires_;
  mutable std::unique_ptr<QWidget> standInHolder_;
  mutable std::unique_ptr<T> standIn_;
  mutable std::set<int> standInMissed_;
};

// Declares a control member named once: `TextBox UI_CONTROL(Text1);` in a window class,
// or `OptionButton UI_CONTROL_IN(Frame1, Option1);` for a control inside a container.
#define UI_CONTROL(name) name{this, #name}
#define UI_CONTROL_IN(container, name) name{container, #name}

}  // namespace platform::ui
