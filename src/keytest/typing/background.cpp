/*
 * Builds the full-screen background and the small progress dialog. The constructors set fixed
 * starting sizes. For the background, Form_Load sizes it to the screen, loads each picture whose
 * name the settings hold from the folder PowerIni::AppPath() gives, and places the pictures by
 * screen and picture sizes. For the progress dialog, it takes the font and caption from the
 * settings.
 */
#include "keytest/typing/background.h"

#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/fs/paths.h"
#include "platform/ui/screen.h"

namespace keytest {

using namespace platform::ui;

frmBk::frmBk() {
  setCaption(QStringLiteral("背景"));
  setBorderStyle(BorderStyle::None);
  setShowInTaskbar(false);
  setBackColor(Qt::black);
  // This is only a starting size; Form_Load replaces it with the screen's size.
  setBounds(0, 0, 6240, 4740);
  Image1.move(2280, 165, 7320, 1140);
  Image2.move(855, 3300, 7680, 4905);
  Image2.setStretch(true);
  Image3.move(2865, 3360, 7680, 4905);
}

void frmBk::Form_Load() {
  const int sw = screenWidth();
  const int sh = screenHeight();
  setBounds(0, 0, sw, sh);
  setBackColor(QColor(59, 110, 165));
  using PowerIni::Key;
  const std::pair<Key, Image*> pictures[] = {
      {Key::BackdropPicture1, &Image1}, {Key::BackdropPicture2, &Image2}, {Key::BackdropPicture3, &Image3}};
  for (auto [key, image] : pictures) {
    const QString name = PowerIni::GetText(key);
    // A missing or broken picture leaves its place empty; the background still comes up.
    if (!name.isEmpty()) image->loadPicture(platform::fs::localPath(PowerIni::AppPath() + name));
  }
  // Image1 is centred along the top edge.
  Image1.move(sw / 2 - Image1.width() / 2, 1);
  // The bottom-right picture is placed by the band's size, not its own.
  Image3.move(sw - Image2.width(), sh - Image2.height());
  // Image2 runs from the left edge to Image3's left and stretches to that width, so Image3 has to
  // be placed before it.
  Image2.move(1, sh - Image2.height(), Image3.left(), Image2.height());
}

frmProcess::frmProcess() {
  setCaption(QStringLiteral("評分中..."));
  setBorderStyle(BorderStyle::FixedDialog);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 5025, 1080);
  ProgressBar1.move(240, 240, 4575, 495);
  ProgressBar1.setMin(0);
  ProgressBar1.setMax(100);
}

void frmProcess::Form_Load() {
  PowerIni::SetLocaleFont(font());
  setCaption(PowerIni::GetText(10500, QStringLiteral("評分中...")));
}

}  // namespace keytest
