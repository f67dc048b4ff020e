#include "regdesk/startwindows.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QSize>

#include "platform/ui/screen.h"
#include "platform/ui/twips.h"
#include "regdesk/registration.h"
#include "regdesk/store.h"

using namespace platform::ui;

namespace regdesk {

namespace {
// Built-in pictures: plain shapes in the background's colours, so nothing is shipped.
QPixmap builtInPicture(int w, int h, const QColor& fill, const QString& caption = {}) {
  QPixmap p(w, h);
  p.fill(fill);
  if (!caption.isEmpty()) {
    QPainter painter(&p);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPixelSize(h / 3);
    f.setBold(true);
    painter.setFont(f);
    painter.drawText(p.rect(), Qt::AlignCenter, caption);
  }
  return p;
}

// The backdrop's built-in title and lower right pictures, in pixels.
constexpr QSize kTitlePicture(400, 60);
constexpr QSize kCornerPicture(200, 200);

void showPicture(Image& image, Key key) {
  const QString name = store::value(key);
  // A missing or broken picture leaves the built-in one.
  if (!name.isEmpty()) {
    QPixmap p;
    if (p.load(store::appPath() + QString(name).replace(u'\\', u'/'))) image.setPicture(p);
  }
}
}  // namespace

frmSplash::frmSplash() {
  setBorderStyle(BorderStyle::FixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setKeyPreview(true);
  setBounds(0, 0, 3285, 1335);
  imgLogo.move(420, 105, 2385, 765);
  imgLogo.setBorderStyle(1);
  imgLogo.setStretch(true);
  imgLogo.setPicture(builtInPicture(159, 51, QColor(59, 110, 165), QStringLiteral("regdesk")));
  Label1.move(210, 1035, 2790, 255);
  Label1.setAlignment(Alignment::Center);
  Timer1.setInterval(1000);
  Timer1.Tick.connect(this, &frmSplash::Timer1_Timer);
}

void frmSplash::Form_Load() {
  store::loadSettings();
  store::setLocaleFont(font());
  store::setLocaleFont(Label1.font());
  setCaption(store::text(11101, QStringLiteral("開始考試")));
  Label1.setCaption(store::text(11102, QStringLiteral("歡迎參加考試")));
  showPicture(imgLogo, Key::SplashLogo);
  Timer1.setEnabled(true);
}

void frmSplash::Timer1_Timer() { OpenInputForm(); }

void frmSplash::Form_KeyPress(int& keyAscii) {
  if (keyAscii != 0) OpenInputForm();
}

void frmSplash::Form_QueryUnload(int&, int unloadMode) {
  // Closed by its close box before the registration window came: no other window of the
  // program is there, so closing it ends the program.
  if (unloadMode == FormControlMenu) endProgram(0);
}

void frmSplash::OpenInputForm() {
  // The timer and a key press can both arrive; the first one wins.
  if (!isLoaded()) return;
  Timer1.setEnabled(false);
  formInstance<frmInput>().show();
  unload();
}

FrmAll::FrmAll() {
  setBorderStyle(BorderStyle::None);
  setShowInTaskbar(false);
  setMaximized(true);
  // The built-in pictures take their places now and are drawn at the first paint: this
  // window paints after the registration window, and a picture named in the settings
  // replaces them anyway.
  Image1.move(0, 0, toTwips(kTitlePicture.width()), toTwips(kTitlePicture.height()));
  Image2.setStretch(true);
  Image2.move(0, 0, 7680, 4905);
  Image3.move(0, 0, toTwips(kCornerPicture.width()), toTwips(kCornerPicture.height()));
}

void FrmAll::Form_Load() {
  setBackColor(QColor(59, 110, 165));
  showPicture(Image1, Key::BackdropPicture1);
  showPicture(Image2, Key::BackdropPicture2);
  showPicture(Image3, Key::BackdropPicture3);
  const int w = screenWidth();
  const int h = screenHeight();
  Image1.move(w / 2 - Image1.width() / 2, 1);
  Image3.move(w - Image3.width(), h - Image3.height());
  Image2.move(1, h - Image2.height(), Image3.left(), Image2.height());
}

void FrmAll::paintEvent(QPaintEvent* e) {
  if (!builtInDrawn_) {
    builtInDrawn_ = true;
    // The images are painted after the window itself, so they show these pictures already.
    if (!Image1.hasPicture())
      Image1.setPicture(builtInPicture(kTitlePicture.width(), kTitlePicture.height(), QColor(40, 80, 130),
                                       QStringLiteral("TYPING EXAM")));
    if (!Image2.hasPicture()) Image2.setPicture(builtInPicture(512, 327, QColor(50, 95, 150)));
    if (!Image3.hasPicture())
      Image3.setPicture(builtInPicture(kCornerPicture.width(), kCornerPicture.height(), QColor(70, 125, 180)));
  }
  Form::paintEvent(e);
}

}  // namespace regdesk
