#include "shared/windows/backdrop.h"

#include "platform/fs/paths.h"
#include "platform/ui/screen.h"
#include "shared/settings/systemini.h"

using namespace platform::ui;

全螢幕黑景::全螢幕黑景() {
  setBorderStyle(BorderStyle::None);
  setShowInTaskbar(false);
  setClientSize(12000, 9000);
  setMaximized(true);
  Image1.move(2025, 150, 7320, 1140);
  Image2.setStretch(true);
  Image2.move(105, 3330, 7680, 4905);
  Image3.move(3990, 3675, 7680, 4905);
}

void 全螢幕黑景::Form_Load() {
  setBackColor(QColor(59, 110, 165));
  const std::pair<Image*, SystemIni::Key> pictures[] = {{&Image1, SystemIni::Key::BackdropPicture1}, {&Image2, SystemIni::Key::BackdropPicture2}, {&Image3, SystemIni::Key::BackdropPicture3}};
  for (auto [image, key] : pictures) {
    const QString name = SystemIni::text(key);
    // A missing or unreadable picture leaves its place empty; the backdrop still comes up.
    if (!name.isEmpty()) image->loadPicture(platform::fs::localPath(platform::fs::appPath() + name));
  }
  const int w = screenWidth();
  const int h = screenHeight();
  Image1.move(w / 2 - Image1.width() / 2, 1);
  // The corner picture starts where a band of the bottom picture's size would, whatever
  // its own size.
  Image3.move(w - Image2.width(), h - Image2.height());
  Image2.move(1, h - Image2.height());
  Image2.setWidth(Image3.left());
}

背景::背景() {
  setBorderStyle(BorderStyle::None);
  setShowInTaskbar(false);
  setMaximized(true);
  setBackColor(QColor(192, 192, 255));
  setClientSize(9600, 7200);
}
