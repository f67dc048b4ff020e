#pragma once
// The key numbers and shift masks the window handlers are written in (13 Enter, 38 Up,
// 112 F1, 65 'A' ...; Shift 1 | Ctrl 2 | Alt 4); the key characters of Key.Ini map to the
// same numbers.
// Every Qt key event is translated here and nowhere else.
#include <Qt>

class QKeyEvent;

namespace platform::ui {

namespace Key {
enum : int {
  Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
  Capital = 20, Escape = 27, Space = 32, PageUp = 33, PageDown = 34, End = 35, Home = 36,
  Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
  Digit0 = 48,  // '0'..'9' are 48..57
  A = 65,       // 'A'..'Z' are 65..90, also with Shift
  LeftWin = 91, Apps = 93,
  Numpad0 = 96,  // numeric keypad 0..9 are 96..105
  Multiply = 106, Add = 107, Subtract = 109, Decimal = 110, Divide = 111,
  F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,  // F11 = 122, F12 = 123
  NumLock = 144, Scroll = 145,
  Semicolon = 186, Plus = 187, Comma = 188, Minus = 189, Period = 190, Slash = 191,
  Backquote = 192, BracketLeft = 219, Backslash = 220, BracketRight = 221, Quote = 222,
};
}  // namespace Key

namespace ShiftMask {
enum : int { Shift = 1, Ctrl = 2, Alt = 4 };
}

// The key code of a key event; 0 for a key that has none (e.g. a dead key).
int keyCodeOf(const QKeyEvent& e);
// The key code of a Qt key (Qt::Key_...), with `keypad` for keys of the numeric keypad.
int keyCodeOf(int qtKey, bool keypad = false);
// Shift 1 | Ctrl 2 | Alt 4 of the modifiers.
int shiftOf(Qt::KeyboardModifiers m);
// The character a key press types (its KeyPress code): the character's code, control
// characters included (Ctrl+A 1, Backspace 8, Enter 13, Esc 27); 0 when it types none.
int keyAsciiOf(const QKeyEvent& e);

}  // namespace platform::ui
