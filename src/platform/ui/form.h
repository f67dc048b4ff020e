#pragma once
// The form base class. Every window exists once per process: formInstance<T>() creates it
// and runs its Form_Load on first use, without showing it. show() makes it visible,
// modeless or modal (a modal show runs a nested event loop and returns when the window
// hides or unloads; other windows' timers keep running); hide() keeps the window and its
// controls' contents, so other windows read values out of it; unload() asks the window
// (Form_QueryUnload, Form_Unload may cancel) and drops it, and the next use loads a fresh
// one. Geometry is in twips: Left/Top/Width/Height are the outer size with the frame of
// the border style, ScaleWidth/ScaleHeight the client area.
//
// Window code overrides the Form_* handlers and connects its controls' handlers in its
// constructor, after the controls have their design values.
#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <typeindex>
#include <vector>

#include "platform/ui/font.h"

class QEventLoop;

namespace platform::ui {

class Control;
class CommandButton;

enum class ShowMode { Modeless = 0, Modal = 1 };
enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4, SizableToolWindow = 5 };
enum class StartUpPosition { Manual = 0, CenterOwner = 1, CenterScreen = 2, WindowsDefault = 3 };
// Why a window is asked to unload (Form_QueryUnload's second argument).
enum UnloadMode : int { FormControlMenu = 0, FormCode = 1, AppWindows = 2 };

class Form : public QWidget {
 public:
  ~Form() override;

  // --- lifetime and display ---
  void show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
  // Shows the window at once, in its place in the stacking order, but paints it only after
  // another window of the program has painted (or after a moment when none does): a window
  // that only covers the desktop behind the others then never delays the first paint of the
  // window the user works in.
  void showPaintingLast();
  void hide();
  // Runs Form_QueryUnload(cancel, FormCode) and Form_Unload(cancel); false when either
  // cancelled. An unloaded window is hidden and dropped; the next use loads a new one.
  bool unload() { return unloadAs(FormCode); }
  bool isLoaded() const { return loaded_; }
  // Own visibility (true while shown, also behind other windows).
  bool visible() const { return !isHidden(); }
  bool isModalShown() const { return modalLoop_ != nullptr; }
  Form* owner() const { return owner_; }
  // The window the program last activated (its Form_Activate ran last), or nullptr.
  static Form* activeForm();

  // --- design and run-time properties ---
  QString caption() const { return windowTitle(); }
  void setCaption(const QString& text) { setWindowTitle(text); }
  bool enabled() const { return isEnabled(); }
  BorderStyle borderStyle() const { return border_; }
  void setBorderStyle(BorderStyle b);
  void setControlBox(bool on);
  void setMinButton(bool on);
  void setMaxButton(bool on);
  void setShowInTaskbar(bool on);
  void setStartUpPosition(StartUpPosition p) { startUp_ = p; }
  // A maximised window covers the screen whenever it is shown.
  void setMaximized(bool on);
  bool maximized() const { return maximized_; }
  bool keyPreview() const { return keyPreview_; }
  void setKeyPreview(bool on) { keyPreview_ = on; }
  QColor backColor() const { return backColor_; }
  void setBackColor(const QColor& c);
  Font& font() { return font_; }

  // Geometry in twips. Changing the size while loaded raises Form_Resize.
  int left() const { return left_; }
  int top() const { return top_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int scaleWidth() const;
  int scaleHeight() const;
  void setLeft(int twips) { setBounds(twips, top_, width_, height_); }
  void setTop(int twips) { setBounds(left_, twips, width_, height_); }
  void setWidth(int twips) { setBounds(left_, top_, twips, height_); }
  void setHeight(int twips) { setBounds(left_, top_, width_, twips); }
  void move(int left, int top) { setBounds(left, top, width_, height_); }
  void setBounds(int left, int top, int width, int height);
  // Sets the outer size from a client area (the design size of a window).
  void setClientSize(int scaleWidth, int scaleHeight);
  // Frame widths of the border style, in twips: each side, and the caption bar.
  int frameSide() const;
  int captionHeight() const;

  // Buttons that Enter and Esc press from any control of the window.
  CommandButton* defaultButton() const { return defaultButton_; }
  CommandButton* cancelButton() const { return cancelButton_; }

  // --- used by the controls and the key dispatch ---
  void registerControl(Control* c);
  void unregisterControl(Control* c);
  void setDefaultButton(CommandButton* b, bool on);
  void setCancelButton(CommandButton* b, bool on);
  void previewKeyDown(int& keyCode, int shift) { Form_KeyDown(keyCode, shift); }
  void previewKeyPress(int& keyAscii) { Form_KeyPress(keyAscii); }
  void previewKeyUp(int& keyCode, int shift) { Form_KeyUp(keyCode, shift); }
  // Loads a window made by formInstance (not for window code).
  void loadNow();

 protected:
  Form();

  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  virtual void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) {}
  virtual void Form_Unload(int& /*cancel*/) {}
  virtual void Form_KeyDown(int& /*keyCode*/, int /*shift*/) {}
  virtual void Form_KeyPress(int& /*keyAscii*/) {}
  virtual void Form_KeyUp(int& /*keyCode*/, int /*shift*/) {}
  virtual void Form_Click() {}

  void setVisible(bool visible) override;
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;

 private:
  friend void resetForms();
  friend void activateForm(Form* f);
  bool unloadAs(int mode);
  void applyGeometry();
  void applyFlags();
  void layoutAlignedControls();
  void activate();
  void activateNextAfter(Form* leaving);

  bool loaded_ = false;
  bool shownOnce_ = false;
  bool keyPreview_ = false;
  bool maximized_ = false;
  bool controlBox_ = true;
  bool minButton_ = true;
  bool maxButton_ = true;
  bool showInTaskbar_ = true;
  bool applyingGeometry_ = false;
  BorderStyle border_ = BorderStyle::Sizable;
  StartUpPosition startUp_ = StartUpPosition::WindowsDefault;
  int left_ = 0, top_ = 0, width_ = 4800, height_ = 3600;
  QColor backColor_;
  Font font_;
  QPointer<Form> owner_;
  QEventLoop* modalLoop_ = nullptr;
  CommandButton* defaultButton_ = nullptr;
  CommandButton* cancelButton_ = nullptr;
  std::vector<Control*> controls_;
};

namespace detail {
Form* findForm(std::type_index type);
void registerForm(std::type_index type, Form* form);
}  // namespace detail

// The one instance of window T, created and loaded (Form_Load) on first use.
template <class T>
T& formInstance() {
  static_assert(std::is_base_of_v<Form, T>, "formInstance<T>: T must derive from Form");
  if (Form* f = detail::findForm(typeid(T))) return static_cast<T&>(*f);
  T* f = new T;
  detail::registerForm(typeid(T), f);
  f->loadNow();
  return *f;
}

// Whether window T is loaded, without loading it.
template <class T>
bool isFormLoaded() {
  return detail::findForm(typeid(T)) != nullptr;
}

// Every loaded window, in load order.
std::vector<Form*> loadedForms();

// Destroys every window, loaded or unloaded (tests between cases; program exit).
void resetForms();

// Ends the program at once: every window is hidden, no unload handler runs, every event
// loop returns. Tests install a hook that records the end instead. Once a window is loaded
// nothing else ends the program: no window or dialog closing does, the last one included.
void endProgram(int exitCode = 0);
void setEndProgramHook(std::function<void(int)> hook);
// True once endProgram has run (without a hook): further shows do nothing.
bool programEnding();

}  // namespace platform::ui
