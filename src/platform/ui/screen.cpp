/*
 * Reports the primary screen's size in twips, unless tests have fixed it, and reads, writes and
 * empties the system clipboard.
 */
#include "platform/ui/screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScreen>

#include "platform/ui/twips.h"

namespace platform::ui {
namespace {
// Zero means not fixed. Each dimension falls back to the real screen on its own.
int fixedW = 0;
int fixedH = 0;

QSize screenPixels() {
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().size();
  // Without a primary screen the size is taken as 800 by 600 pixels, which is 12000 by 9000 twips.
  return {800, 600};
}
}  // namespace

int screenWidth() { return fixedW ? fixedW : toTwips(screenPixels().width()); }
int screenHeight() { return fixedH ? fixedH : toTwips(screenPixels().height()); }

void setScreenSizeForTests(int w, int h) {
  fixedW = w;
  fixedH = h;
}

void clearClipboard() {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return;
  c->clear(QClipboard::Clipboard);
  // The mouse selection is cleared only where the clipboard supports one.
  if (c->supportsSelection()) c->clear(QClipboard::Selection);
}

QString clipboardText() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? c->text(QClipboard::Clipboard) : QString();
}

void setClipboardText(const QString& text) {
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text, QClipboard::Clipboard);
}

}  // namespace platform::ui
