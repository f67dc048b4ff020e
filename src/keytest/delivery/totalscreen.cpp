/*
 * Implements the total-score screen and the closing dialog. Display lays out four frames of
 * caption and value rows in its constructor, loads the captions from the text store on load, and
 * lets Magic reorder or hide the first frame's rows and restack the frames. valueLabel lets the
 * exit flow fill values by label name. The Contact button opens the contact box modally. The Exit
 * button only hides the screen, which returns control to the exit flow's modal show. FrmEnd shows
 * a drawn picture of the program's name, a thank-you line and one button.
 */
#include "keytest/delivery/totalscreen.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

#include "keytest/delivery/contactboxes.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"

namespace keytest {

using namespace platform::ui;

namespace {

using PowerIni::text;

// Row height in twips; Magic spaces shown rows 250 apart, 10 more than this.
constexpr int kRowHeight = 240;

// Captions sit right-justified in a 2700-wide column starting at 60, and values start at 2900.
// valueTop lets a value be nudged, e.g. T32 at 405 beside its caption at 400.
void placeRow(Label& caption, Label& value, int top, int valueTop, int valueWidth) {
  caption.setAlignment(Alignment::RightJustify);
  caption.move(60, top, 2700, kRowHeight);
  value.move(2900, valueTop, valueWidth, kRowHeight);
}

// The closing dialog's picture: the program's name on a soft band.
QPixmap closingPicture(const QString& title) {
  // Twips become pixels at 15 to 1, the ratio at 96 dpi, so 2385 by 660 gives 159 by 44. This
  // matches Image1's size on the dialog.
  QPixmap p(2385 / 15, 660 / 15);
  QPainter g(&p);
  QLinearGradient band(0, 0, p.width(), 0);
  band.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
  band.setColorAt(1, QColor(0x6a, 0x9f, 0xd8));
  g.fillRect(p.rect(), band);
  g.setPen(Qt::white);
  // The application font, enlarged and made bold, keeps the title in the platform's typeface.
  QFont f = QApplication::font();
  f.setPointSize(12);
  f.setBold(true);
  g.setFont(f);
  g.drawText(p.rect(), Qt::AlignCenter, title);
  return p;
}

}  // namespace

Display::Display() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(6465, 5865);
  Frame1.move(105, 0, 6255, 1150);
  Frame2.move(105, 1400, 6255, 900);
  Frame3.move(105, 2350, 6255, 900);
  Frame4.move(105, 3300, 6255, 900);
  placeRow(L11, T11, 150, 150, 2000);
  placeRow(L12, T12, 400, 400, 2000);
  placeRow(L13, T13, 650, 650, 2000);
  placeRow(L14, T14, 900, 900, 2000);
  placeRow(L21, T21, 150, 150, 2000);
  placeRow(L22, T22, 400, 400, 2000);
  placeRow(L23, T23, 650, 650, 2000);
  placeRow(L31, T31, 150, 150, 1400);
  placeRow(L32, T32, 400, 405, 1400);
  placeRow(L33, T33, 650, 650, 1400);
  placeRow(L41, T41, 150, 180, 2000);
  placeRow(L42, T42, 400, 400, 2000);
  placeRow(L43, T43, 650, 650, 2000);
  Label1.move(780, 4520, 5520, 615);
  Label1.setForeColor(QColor(255, 0, 0));
  Label1.setWordWrap(true);
  Image1.setStretch(true);
  Image1.move(120, 4380, 480, 480);
  // The warning icon beside Label1 is stretched to the 480-twip image box.
  Image1.setPicture(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  // These three labels stay hidden; Label2 and Label3 still get the locale font on load.
  for (Label* l : {&Label2, &Label3, &TEXT13}) l->setVisible(false);
  Command3.move(100, 5350, 1500, 300);
  Command1.move(4700, 5350, 1700, 375);
  Command1.Click.connect(this, &Display::Command1_Click);
  Command3.Click.connect(this, &Display::Command3_Click);
}

void Display::Form_Load() {
  PowerIni::SetLocaleFont(font());
  for (Label* l : {&L11, &L12, &L13, &L14, &L21, &L22, &L23, &L31, &L32, &L33, &L41, &L42, &L43, &T11, &T12, &T13,
                   &T14, &T21, &T22, &T23, &T31, &T32, &T33, &T41, &T42, &T43})
    PowerIni::SetLocaleFont(l->font());
  PowerIni::SetLocaleFont(Command1.font());
  PowerIni::SetLocaleFont(Command3.font());
  for (Label* l : {&Label1, &Label2, &Label3}) PowerIni::SetLocaleFont(l->font());
  setCaption(text(11100, QStringLiteral("總成績～")));
  L11.setCaption(text(11001, QStringLiteral("考生姓名：")));
  L12.setCaption(text(11002, QStringLiteral("身分證號：")));
  L13.setCaption(text(11003, QStringLiteral("生日：")));
  L14.setCaption(text(11015, QStringLiteral("座號/班級：")));
  L21.setCaption(text(11016, QStringLiteral("測驗次數：")));
  L22.setCaption(text(11005, QStringLiteral("測驗別：")));
  L23.setCaption(text(11013, QStringLiteral("測驗日期：")));
  L31.setCaption(text(11008, QStringLiteral("總打擊數：")));
  L32.setCaption(text(11009, QStringLiteral("總錯誤數：")));
  L33.setCaption(text(11010, QStringLiteral("錯誤字數：")));
  L41.setCaption(text(11011, QStringLiteral("正確率：")));
  L42.setCaption(text(11012, QStringLiteral("錯誤率：")));
  L43.setCaption(text(11006, QStringLiteral("成　　績：")));
  Label1.setCaption(text(11101, QStringLiteral("請先等監考老師登記完畢後，再跳離本畫面，否則視同零分!")));
  Command3.setCaption(text(11103, QStringLiteral("連絡我們[&H]")));
  Command1.setCaption(text(11102, QStringLiteral("結束[&E]")));
  // Magic runs on every load with its default layout. A layout whose length is not 8 leaves the
  // constructor's positions.
  Magic();
}

// Matches by control name, as the exit flow's labels give it. A name that is not one of the T
// labels returns nullptr, and the caller skips it.
Label* Display::valueLabel(const QString& name) {
  Label* all[] = {&T11, &T12, &T13, &T14, &T21, &T22, &T23, &T31, &T32, &T33, &T41, &T42, &T43};
  for (Label* l : all)
    if (l->name() == name) return l;
  return nullptr;
}

// The layout holds eight digits. The first four pick which row (1 to 4) goes into each slot in
// turn; the last four say whether that slot is shown (1) or hidden (0). For example, 21431110 puts
// row 2 at 150, row 1 at 400 and row 4 at 650, then row 3 at 900 hidden. top ends at 900, so
// Frame1 is 900 high and Frame2 moves to 1000.
void Display::Magic(const QString& layout) {
  if (layout.size() != 8) return;
  Label* captions[] = {&L11, &L12, &L13, &L14};
  Label* values[] = {&T11, &T12, &T13, &T14};
  int top = 150;
  for (int i = 0; i < 4; ++i) {
    const int r = layout.at(i).digitValue();
    const int v = layout.at(i + 4).digitValue();
    // A digit outside 1 to 4 moves no row, but a 1 under it still advances top.
    if (r >= 1 && r <= 4) {
      captions[r - 1]->setTop(top);
      values[r - 1]->setTop(top);
      if (v == 0) {
        captions[r - 1]->setVisible(false);
        values[r - 1]->setVisible(false);
      }
    }
    // top grows only for shown slots, so a hidden row shares the next slot's position and Frame1
    // shrinks by 250 for each hidden row. With all four shown, e.g. 12341111, top ends at 1150,
    // the constructor's height.
    if (v == 1) top += 250;
  }
  // Frame1 sits at top 0, so its height is the final top. The other frames follow it with 100-twip
  // gaps.
  Frame1.setHeight(top);
  Frame2.setTop(Frame1.top() + Frame1.height() + 100);
  Frame3.setTop(Frame2.top() + Frame2.height() + 100);
  Frame4.setTop(Frame3.top() + Frame3.height() + 100);
}

void Display::Command1_Click() { hide(); }

// The box is modal over the screen, so it must be closed before Exit can be pressed.
void Display::Command3_Click() { formInstance<frmAbout>().show(ShowMode::Modal, this); }

FrmEnd::FrmEnd() {
  setBorderStyle(BorderStyle::FixedToolWindow);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(3915, 1575);
  Image1.setStretch(true);
  Image1.setBorderStyle(1);
  Image1.move(807, 120, 2385, 660);
  Label1.setAlignment(Alignment::Center);
  Label1.move(1000, 855, 2000, 225);
  Command1.move(1500, 1170, 1000, 360);
  Command1.setDefault(true);
  Command1.Click.connect(this, &FrmEnd::Command1_Click);
}

void FrmEnd::Form_Load() {
  PowerIni::SetLocaleFont(font());
  PowerIni::SetLocaleFont(Label1.font());
  PowerIni::SetLocaleFont(Command1.font());
  setCaption(text(11200, QStringLiteral("測驗完成")));
  Label1.setCaption(text(11201, QStringLiteral("感謝您的參加。")));
  Command1.setCaption(text(11202, QStringLiteral("確定")));
  // The picture is drawn on each load from text 10200, so it follows the text store's program
  // name.
  Image1.setPicture(closingPicture(text(10200, QStringLiteral("英文打字測驗"))));
}

// The exit handler ends the program as soon as this dialog returns, whether by its button
// or by its close box, and nothing runs in between.
void FrmEnd::Command1_Click() { hide(); }

}  // namespace keytest
