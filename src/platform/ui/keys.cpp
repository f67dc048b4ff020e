#include "platform/ui/keys.h"

#include <QHash>
#include <QKeyEvent>

namespace platform::ui {
namespace {

// Keys whose Qt code is the shifted character; the key code is that of the unshifted key
// on the US layout, which is what the key tables are written against.
const QHash<int, int>& keyTable() {
  static const QHash<int, int> t = {
      {Qt::Key_Backspace, Key::Back}, {Qt::Key_Tab, Key::Tab}, {Qt::Key_Backtab, Key::Tab},
      {Qt::Key_Clear, Key::Clear}, {Qt::Key_Return, Key::Return}, {Qt::Key_Enter, Key::Return},
      {Qt::Key_Shift, Key::Shift}, {Qt::Key_Control, Key::Control}, {Qt::Key_Alt, Key::Menu},
      {Qt::Key_AltGr, Key::Menu}, {Qt::Key_Pause, Key::Pause}, {Qt::Key_CapsLock, Key::Capital},
      {Qt::Key_Escape, Key::Escape}, {Qt::Key_Space, Key::Space}, {Qt::Key_PageUp, Key::PageUp},
      {Qt::Key_PageDown, Key::PageDown}, {Qt::Key_End, Key::End}, {Qt::Key_Home, Key::Home},
      {Qt::Key_Left, Key::Left}, {Qt::Key_Up, Key::Up}, {Qt::Key_Right, Key::Right},
      {Qt::Key_Down, Key::Down}, {Qt::Key_Insert, Key::Insert}, {Qt::Key_Delete, Key::Delete},
      {Qt::Key_Meta, Key::LeftWin}, {Qt::Key_Super_L, Key::LeftWin}, {Qt::Key_Menu, Key::Apps},
      {Qt::Key_NumLock, Key::NumLock}, {Qt::Key_ScrollLock, Key::Scroll},
      // shifted digits
      {Qt::Key_ParenRight, '0'}, {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'}, {Qt::Key_Percent, '5'},
      {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'},
      // punctuation keys, plain and shifted
      {Qt::Key_Semicolon, Key::Semicolon}, {Qt::Key_Colon, Key::Semicolon},
      {Qt::Key_Equal, Key::Plus}, {Qt::Key_Plus, Key::Plus},
      {Qt::Key_Comma, Key::Comma}, {Qt::Key_Less, Key::Comma},
      {Qt::Key_Minus, Key::Minus}, {Qt::Key_Underscore, Key::Minus},
      {Qt::Key_Period, Key::Period}, {Qt::Key_Greater, Key::Period},
      {Qt::Key_Slash, Key::Slash}, {Qt::Key_Question, Key::Slash},
      {Qt::Key_QuoteLeft, Key::Backquote}, {Qt::Key_AsciiTilde, Key::Backquote},
      {Qt::Key_BracketLeft, Key::BracketLeft}, {Qt::Key_BraceLeft, Key::BracketLeft},
      {Qt::Key_Backslash, Key::Backslash}, {Qt::Key_Bar, Key::Backslash},
      {Qt::Key_BracketRight, Key::BracketRight}, {Qt::Key_BraceRight, Key::BracketRight},
      {Qt::Key_Apostrophe, Key::Quote}, {Qt::Key_QuoteDbl, Key::Quote},
  };
  return t;
}

int keypadCode(int qtKey) {
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Key::Numpad0 + (qtKey - Qt::Key_0);
  switch (qtKey) {
    case Qt::Key_Asterisk: return Key::Multiply;
    case Qt::Key_Plus: return Key::Add;
    case Qt::Key_Minus: return Key::Subtract;
    case Qt::Key_Period: case Qt::Key_Comma: return Key::Decimal;
    case Qt::Key_Slash: return Key::Divide;
    default: return 0;
  }
}

}  // namespace

int keyCodeOf(int qtKey, bool keypad) {
  if (keypad) {
    if (int k = keypadCode(qtKey)) return k;
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Key::A + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Key::Digit0 + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return Key::F1 + (qtKey - Qt::Key_F1);
  return keyTable().value(qtKey, 0);
}

int keyCodeOf(const QKeyEvent& e) {
  return keyCodeOf(e.key(), e.modifiers().testFlag(Qt::KeypadModifier));
}

int shiftOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= ShiftMask::Shift;
  if (m & Qt::ControlModifier) s |= ShiftMask::Ctrl;
  if (m & Qt::AltModifier) s |= ShiftMask::Alt;
  return s;
}

int keyAsciiOf(const QKeyEvent& e) {
  // Delete and the cursor keys type nothing, whatever text a platform attaches to them.
  switch (e.key()) {
    case Qt::Key_Delete: case Qt::Key_Insert: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown:
      return 0;
    case Qt::Key_Return: case Qt::Key_Enter:
      return 13;
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Escape:
      return 27;
    default:
      break;
  }
  // Alt with a key is a menu or hot key and types nothing (X11 reports AltGr apart).
  if (e.modifiers() & Qt::AltModifier) return 0;
  if (e.modifiers() & Qt::ControlModifier) {
    // Ctrl+letter types its control character (Ctrl+A 1 ... Ctrl+Z 26) whatever text the
    // platform attaches; Ctrl with any other key types only a control character.
    if (e.key() >= Qt::Key_A && e.key() <= Qt::Key_Z) return e.key() - Qt::Key_A + 1;
    const QString t = e.text();
    return !t.isEmpty() && t.at(0).unicode() < 32 ? t.at(0).unicode() : 0;
  }
  const QString t = e.text();
  if (t.isEmpty()) return 0;
  const char32_t c = t.toUcs4().value(0);
  return static_cast<int>(c);
}

}  // namespace platform::ui
