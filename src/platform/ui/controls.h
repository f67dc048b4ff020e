#pragma once
// The standard controls with the properties and events window code uses. Geometry is in
// twips inside the container; see control.h for what every control shares.
//
//   class 我是誰 : public Form {
//     Label UI_CONTROL(Label1);
//     CommandButton UI_CONTROL(Command1);
//     ...
//     我是誰() { Command1.move(...); Command1.Click.connect(this, &我是誰::Command1_Click); }
//   };
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <set>
#include <vector>

#include "platform/ui/control.h"

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QListWidget;
class QComboBox;
class QGroupBox;
class QProgressBar;

namespace platform::ui {

class Label : public Control {
 public:
  Label(Container parent, const char* name);
  QString caption() const;
  void setCaption(const QString& text);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);
  // 0 transparent, 1 opaque (the default).
  int backStyle() const { return backStyle_; }
  void setBackStyle(int style);
  // 0 none, 1 fixed single.
  void setBorderStyle(int style);
  // Grows or shrinks to its caption.
  void setAutoSize(bool on);
  void setWordWrap(bool on);
  void setBackColor(const QColor& c) override;

 protected:
  bool clickFromMouse() const override { return true; }

 private:
  void fitToCaption();
  QLabel* label_;
  Alignment alignment_ = Alignment::LeftJustify;
  int backStyle_ = 1;
  bool autoSize_ = false;
};

class TextBox : public Control {
 public:
  TextBox(Container parent, const char* name);
  // Design-time choice: a multi-line box keeps line breaks (read back as CR LF).
  void setMultiLine(bool on);
  bool multiLine() const { return plain_ != nullptr; }
  // 0 none, 1 horizontal, 2 vertical, 3 both (multi-line boxes).
  void setScrollBars(int bars);
  QString text() const;
  // Setting the text puts the caret at its start; Change follows when it differs.
  void setText(const QString& text);
  int maxLength() const { return maxLength_; }
  void setMaxLength(int chars);  // 0: no limit
  bool locked() const { return locked_; }
  void setLocked(bool on);
  Alignment alignment() const { return alignment_; }
  void setAlignment(Alignment a);
  void setPasswordChar(const QString& c);
  int selStart() const;
  void setSelStart(int pos);
  int selLength() const;
  void setSelLength(int chars);
  QString selText() const;
  void setSelText(const QString& text);
  // Stops every way of pasting into this box: Ctrl+V, Shift+Insert, the context menu,
  // the middle mouse button and dropping text.
  void setPasteBlocked(bool on);
  bool pasteBlocked() const { return pasteBlocked_; }
  // 0 none, 1 fixed single (the default).
  void setBorderStyle(int style);

  Event<> Change;

 protected:
  bool isPasteKey(const QKeyEvent& e) const override;
  bool blocksMouse(const QMouseEvent& e) const override;
  bool clickFromMouse() const override { return true; }
  bool handlesOwnEnter() const override { return plain_ != nullptr; }
  bool eventFilter(QObject* watched, QEvent* e) override;
  QPalette::ColorRole backRole() const override { return QPalette::Base; }

 private:
  void build(bool multi, const QString& text);
  QWidget* editor() const;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* plain_ = nullptr;
  int maxLength_ = 0;
  bool locked_ = false;
  bool pasteBlocked_ = false;
  int scrollBars_ = 0;
  int borderStyle_ = 1;
  Alignment alignment_ = Alignment::LeftJustify;
  QString passwordChar_;
};

class CommandButton : public Control {
 public:
  CommandButton(Container parent, const char* name);
  ~CommandButton() override;
  QString caption() const;
  void setCaption(const QString& text);
  // Enter anywhere in the window presses the default button, Esc the cancel button.
  bool isDefault() const { return default_; }
  void setDefault(bool on);
  bool isCancel() const { return cancel_; }
  void setCancel(bool on);
  // Presses the button from code (Click runs when it is enabled).
  void click();
  void setPicture(const QPixmap& p);

 private:
  QPushButton* button_;
  bool default_ = false;
  bool cancel_ = false;
};

// Click runs whenever the value changes, by the user or by code.
class CheckBox : public Control {
 public:
  CheckBox(Container parent, const char* name);
  QString caption() const;
  void setCaption(const QString& text);
  // 0 unchecked, 1 checked, 2 grayed.
  int value() const;
  void setValue(int v);
  void setForeColor(const QColor& c) override;

 private:
  QCheckBox* box_;
};

// Click runs when the button becomes selected, by the user or by code, and when the user
// clicks it again. Buttons in one container form one group.
class OptionButton : public Control {
 public:
  OptionButton(Container parent, const char* name);
  QString caption() const;
  void setCaption(const QString& text);
  bool value() const;
  void setValue(bool on);
  void setForeColor(const QColor& c) override;

 private:
  QRadioButton* button_;
  bool wasChecked_ = false;
};

// Click runs whenever ListIndex changes, by the user or by code.
class ListBox : public Control {
 public:
  ListBox(Container parent, const char* name);
  void addItem(const QString& item, int index = -1);
  void removeItem(int index);
  void clear();
  QString list(int index) const;
  void setList(int index, const QString& item);
  int listCount() const;
  int listIndex() const;
  void setListIndex(int index);  // -1: none
  QString text() const;          // the selected item, or empty
  int topIndex() const;
  void setTopIndex(int index);

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }

 private:
  QListWidget* list_;
};

// Style 0 drop-down combo (editable), 2 drop-down list. Click runs when the chosen item
// changes, Change when the typed text changes.
class ComboBox : public Control {
 public:
  ComboBox(Container parent, const char* name);
  void setStyle(int style);
  void addItem(const QString& item, int index = -1);
  void removeItem(int index);
  void clear();
  QString list(int index) const;
  int listCount() const;
  int listIndex() const;
  void setListIndex(int index);
  QString text() const;
  void setText(const QString& text);
  Event<> Change;

 protected:
  QPalette::ColorRole backRole() const override { return QPalette::Base; }

 private:
  QComboBox* combo_;
};

// A frame groups controls (and option buttons): controls placed in it take it as
// container, their Left/Top counting from its top left corner.
class Frame : public Control {
 public:
  Frame(Container parent, const char* name);
  QString caption() const;
  void setCaption(const QString& text);
  void setBorderStyle(int style);  // 0 none, 1 fixed single

 protected:
  bool clickFromMouse() const override { return true; }

 private:
  QGroupBox* box_;
};

// Ticks through the clock service, so tests drive it with the fake clock. A tick does not
// run again while its own handler is still running.
class Timer : public QObject {
 public:
  Timer(Container parent, const char* name);
  ~Timer() override;
  QString name() const { return objectName(); }
  int interval() const { return interval_; }
  // A running timer starts counting the new interval from now; 0 stops the ticks.
  void setInterval(int ms);
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

  Event<> Tick;  // the handler is <name>_Timer()

 private:
  void restart();
  int interval_ = 0;
  bool enabled_ = true;
  bool ticking_ = false;
  int id_ = 0;
};

// A picture. Without Stretch the control takes the picture's size; with it the picture is
// drawn into the control's own size.
class Image : public Control {
 public:
  Image(Container parent, const char* name);
  // False (and no picture) when the file is missing or not a picture.
  bool loadPicture(const QString& path);
  void setPicture(const QPixmap& p);
  void clearPicture();
  bool hasPicture() const { return !picture_.isNull(); }
  bool stretch() const { return stretch_; }
  void setStretch(bool on);
  void setBorderStyle(int style);
  using Control::move;
  void move(int left, int top, int width, int height) override;

 protected:
  bool clickFromMouse() const override { return true; }

 private:
  void showPicture();
  QLabel* label_;
  QPixmap picture_;
  bool stretch_ = false;
};

// A picture box: a picture with a background colour, and a container for controls.
class PictureBox : public Control {
 public:
  PictureBox(Container parent, const char* name);
  bool loadPicture(const QString& path);
  void setPicture(const QPixmap& p);
  void clearPicture();
  bool hasPicture() const { return !picture_.isNull(); }
  void setAutoSize(bool on);
  void setBorderStyle(int style);
  void setBackColor(const QColor& c) override;

 protected:
  bool clickFromMouse() const override { return true; }

 private:
  void showPicture();
  QLabel* label_;
  QPixmap picture_;
  bool autoSize_ = false;
};

// Shapes 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square.
class Shape : public Control {
 public:
  Shape(Container parent, const char* name);
  int shape() const { return shape_; }
  void setShape(int s);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& c);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int px);
  void setBorderStyle(int style);  // 0 transparent, 1 solid
  QColor fillColor() const { return fillColor_; }
  void setFillColor(const QColor& c);
  void setFillStyle(int style);    // 0 solid, 1 transparent (the default)
  void setBackStyle(int style);    // 0 transparent (the default), 1 opaque
  void setBackColor(const QColor& c) override;

 private:
  friend class ShapeWidget;
  int shape_ = 0;
  QColor borderColor_ = Qt::black;
  int borderWidth_ = 1;
  int borderStyle_ = 1;
  QColor fillColor_ = Qt::black;
  int fillStyle_ = 1;
  int backStyle_ = 0;
};

// A line from (X1, Y1) to (X2, Y2), in twips inside its container.
class Line : public Control {
 public:
  Line(Container parent, const char* name);
  int x1() const { return x1_; }
  int y1() const { return y1_; }
  int x2() const { return x2_; }
  int y2() const { return y2_; }
  void setX1(int t) { setPoints(t, y1_, x2_, y2_); }
  void setY1(int t) { setPoints(x1_, t, x2_, y2_); }
  void setX2(int t) { setPoints(x1_, y1_, t, y2_); }
  void setY2(int t) { setPoints(x1_, y1_, x2_, t); }
  void setPoints(int x1, int y1, int x2, int y2);
  QColor borderColor() const { return borderColor_; }
  void setBorderColor(const QColor& c);
  int borderWidth() const { return borderWidth_; }
  void setBorderWidth(int px);

 private:
  friend class LineWidget;
  int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  QColor borderColor_ = Qt::black;
  int borderWidth_ = 1;
};

enum class PanelStyle { Text = 0, Caps = 1, Num = 2, Ins = 3, Scrl = 4, Time = 5, Date = 6, Kana = 7 };

class StatusBar;

struct Panel {
  PanelStyle style = PanelStyle::Text;
  int width = 1440;       // twips
  int minWidth = 1440;    // twips
  int autoSize = 0;       // 0 none, 1 spring (takes the room left), 2 contents
  Alignment alignment = Alignment::LeftJustify;
  QString text;
  bool enabled = true;    // a panel that is not enabled shows its text greyed
  // What the panel shows now (date and time panels read the clock).
  QString shownText() const;
};

// A status bar along the bottom of its window: full client width, Top = ScaleHeight - Height.
// It starts with one panel; panels are numbered from 1.
class StatusBar : public Control {
 public:
  StatusBar(Container parent, const char* name);
  int panelCount() const { return static_cast<int>(panels_.size()); }
  Panel& panel(int number);  // 1-based; a missing one is reported, and a stand-in returned
  Panel& addPanel();
  void removePanel(int number);
  void setPanelText(int number, const QString& text);
  QString panelText(int number) const;
  // Redraws after panels were changed through panel().
  void refresh();
  // Follows the window's client area.
  void alignToForm();
  using Control::move;
  void move(int left, int top, int width, int height) override;

 private:
  friend class StatusBarWidget;
  std::vector<Panel> panels_;
  Panel missingPanel_;
  std::set<int> missedPanels_;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Container parent, const char* name);
  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  void setMin(int v);
  void setMax(int v);
  void setValue(int v);

 private:
  void update();
  QProgressBar* bar_;
  int min_ = 0, max_ = 100, value_ = 0;
};

// Up and down arrows holding a number from Min to Max; Change runs whenever Value changes,
// by the arrows or by code. A value outside the range is brought into it.
class UpDown : public Control {
 public:
  UpDown(Container parent, const char* name);
  int min() const { return min_; }
  int max() const { return max_; }
  int value() const { return value_; }
  int increment() const { return increment_; }
  void setMin(int v);
  void setMax(int v);
  void setIncrement(int v) { increment_ = v; }
  void setWrap(bool on) { wrap_ = on; }
  void setValue(int v);
  void stepUp();
  void stepDown();

  Event<> Change;

 private:
  int min_ = 0, max_ = 10, value_ = 0, increment_ = 1;
  bool wrap_ = false;
};

}  // namespace platform::ui
