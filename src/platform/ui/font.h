#pragma once
// The font of a window or control as the window code sees it: face name, size in points,
// bold, italic, underline and a character-set number as window designs and the locale-font
// rules give it (136 Big5, 134 GB2312, 128 Shift-JIS, 129 Hangul, 0 Western). A control's
// Font is bound to it, so a change made through a reference (e.g. by the locale-font
// routine) shows at once.
// The face is looked up through fontconfig with the language of the character set, so a
// face that is not installed ("細明體") shows in an installed face of that language.
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <thread>

namespace platform::ui {

// Character-set numbers of window fonts; a CJK set picks the face's language.
namespace Charset {
enum : int { Ansi = 0, Default = 1, Symbol = 2, ShiftJis = 128, Hangul = 129, Gb2312 = 134, Big5 = 136 };
}

class Font {
 public:
  // A new control's font: the face the window designs name, shown through fontconfig in an
  // installed face of that language.
  Font();
  // Copies the description; the copy is bound to nothing.
  Font(const Font& other);
  // Takes the description of `other` and shows it on the bound widget.
  Font& operator=(const Font& other);

  QString name() const { return name_; }
  void setName(const QString& face);
  double size() const { return size_; }
  void setSize(double points);
  bool bold() const { return bold_; }
  void setBold(bool on);
  bool italic() const { return italic_; }
  void setItalic(bool on);
  bool underline() const { return underline_; }
  void setUnderline(bool on);
  int charset() const { return charset_; }
  void setCharset(int charset);

  // The Qt font this describes (face resolved, size in pixels at 96 dpi).
  QFont toQFont() const;
  // Shows this font on `w` now and after every change.
  void bindTo(QWidget* w);

 private:
  void apply();
  QString name_;
  double size_ = 9;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  int charset_ = Charset::Big5;
  QPointer<QWidget> target_;
};

// The installed face that shows `face` for the language of `charset` (a CJK set picks a
// face covering that language when `face` itself is missing). Empty when nothing is
// asked (no face, no CJK set). Answers are cached.
QString installedFace(const QString& face, int charset);

// Reads the font configuration (the desktop's configuration files and font lists, several
// milliseconds) on a thread of its own while the application object is being built, so the
// first window's text does not wait for it. Made first thing in main; wait() before the
// first window is created.
class FontSetupAhead {
 public:
  FontSetupAhead();
  ~FontSetupAhead();
  FontSetupAhead(const FontSetupAhead&) = delete;
  FontSetupAhead& operator=(const FontSetupAhead&) = delete;
  void wait();

 private:
  std::thread thread_;
};

}  // namespace platform::ui
