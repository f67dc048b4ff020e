#pragma once
// The screen in twips and the system clipboard.
#include <QString>

namespace platform::ui {

// Size of the primary screen in twips.
int screenWidth();
int screenHeight();
// Tests fix the screen size; (0, 0) goes back to the real screen.
void setScreenSizeForTests(int widthTwips, int heightTwips);

// Empties the clipboard, and the mouse selection where the desktop has one, so nothing
// copied elsewhere can be pasted.
void clearClipboard();
QString clipboardText();
void setClipboardText(const QString& text);

}  // namespace platform::ui
