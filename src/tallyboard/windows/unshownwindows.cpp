/*
 * Builds three windows. The 我是誰 credits box holds a fixed 8000 by 4000 size, centred on the
 * screen, and empties its two boxes on each activation. The 全螢幕黑景 backdrop covers the whole screen
 * in black, with nine labels in three rows of three along its foot. The 輸入資料 entry window raises
 * the backdrop, reads the settings and writes the sample score file when it loads. It then takes
 * the three data files either by picking or from the command line, and its run button checks them
 * before writing one log line.
 */
#include "tallyboard/windows/unshownwindows.h"

#include <QFileInfo>
#include <QStyle>

#include "platform/fs/paths.h"
#include "platform/sys/filepicker.h"
#include "platform/ui/screen.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/recordstore.h"
#include "tallyboard/engine/totalsscreen.h"
#include "tallyboard/engine/totalssettings.h"
#include "tallyboard/windows/totalsscreen.h"

using namespace platform::ui;

namespace tallyboard {
namespace {
// The credits box size in the form's units. The constructor and Form_Resize both use it, so any
// other size the box is given is put back to this one.
constexpr int kCreditsWidth = 8000;
constexpr int kCreditsHeight = 4000;
}  // namespace

我是誰::我是誰() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setCaption(QStringLiteral("我是誰"));
  setBounds(0, 0, kCreditsWidth, kCreditsHeight);
  Label1.move(300, 240, 7200, 300);
  Label1.setCaption(QStringLiteral("中文聽打與看打測驗系統"));
  Label2.move(300, 640, 7200, 300);
  Label2.setCaption(QStringLiteral("總成績程式"));
  Label3.move(300, 1040, 7200, 300);
  Label3.setCaption(QStringLiteral("考場資訊小組"));
  Label4.move(300, 1440, 7200, 300);
  Text1.move(300, 1900, 3400, 300);
  Text1.setText(QStringLiteral("Text1"));
  TEXT2.move(3900, 1900, 3400, 300);
  TEXT2.setText(QStringLiteral("Text2"));
  Command1.move(6200, 2800, 1200, 420);
  Command1.setCaption(QStringLiteral("Exit"));
  Command1.Click.connect(this, &我是誰::Command1_Click);
}

// Runs on every activation, so the placeholder texts "Text1" and "Text2" from the constructor are
// cleared before the box is seen.
void 我是誰::Form_Activate() {
  Text1.setText(QString());
  TEXT2.setText(QString());
}

void 我是誰::Form_Resize() {
  // Centring from the screen size: a 15360 by 11520 screen gives left (15360 - 8000) / 2 = 3680
  // and top (11520 - 4000) / 2 = 3760.
  const int left = (screenWidth() - kCreditsWidth) / 2;
  const int top = (screenHeight() - kCreditsHeight) / 2;
  // setBounds is called only when the size or position differs from the fixed, centred bounds, so
  // a box already in place is left untouched.
  if (width() != kCreditsWidth || height() != kCreditsHeight || this->left() != left || this->top() != top)
    setBounds(left, top, kCreditsWidth, kCreditsHeight);
}

全螢幕黑景::全螢幕黑景() {
  setBorderStyle(BorderStyle::None);
  setShowInTaskbar(false);
  setBackColor(QColor(0, 0, 0));
  const int lefts[] = {100, 4050, 8000};
  const int tops[] = {8250, 8500, 8750};
  for (int i = 1; i <= 9; ++i) {
    // Labels 1 to 9 fill the grid row by row: (i - 1) % 3 picks the column and (i - 1) / 3 the
    // row. Label 5 lands at left 4050, top 8500, and label 9 at left 8000, top 8750.
    Label[i].move(lefts[(i - 1) % 3], tops[(i - 1) / 3], 3800, 250);
    Label[i].setBackStyle(0);
    Label[i].setForeColor(palette().color(QPalette::HighlightedText));
  }
}

// The size is taken from the screen when the window loads, not when it is constructed.
void 全螢幕黑景::Form_Load() { setBounds(0, 0, screenWidth(), screenHeight()); }

輸入資料::輸入資料() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setCaption(QStringLiteral("輸入資料"));
  setClientSize(6600, 3300);
  Label1.move(240, 240, 1200, 300);
  Label1.setCaption(QStringLiteral("檢定姓名"));
  UName.move(1500, 200, 2400, 330);
  Label2.move(240, 640, 1200, 300);
  Label2.setCaption(QStringLiteral("檢定編號"));
  UNum.move(1500, 600, 2400, 330);
  Label3.move(240, 1040, 1200, 300);
  Label3.setCaption(QStringLiteral("測驗時間"));
  UTime.move(1500, 1000, 2400, 330);
  Command1.move(240, 1500, 1200, 360);
  Command1.setCaption(QStringLiteral("答案資料"));
  SFILE.move(1500, 1500, 4860, 330);
  Command2.move(240, 1920, 1200, 360);
  Command2.setCaption(QStringLiteral("使用資料"));
  TFILE.move(1500, 1920, 4860, 330);
  Command3.move(240, 2340, 1200, 360);
  Command3.setCaption(QStringLiteral("成績檔案"));
  FFILE.move(1500, 2340, 4860, 330);
  Command7.move(4080, 200, 1200, 720);
  Command7.setCaption(QStringLiteral("執行評分"));
  Command8.move(5400, 200, 960, 720);
  Command8.setPicture(style()->standardIcon(QStyle::SP_DialogCloseButton).pixmap(24, 24));
  Command1.Click.connect(this, &輸入資料::Command1_Click);
  Command2.Click.connect(this, &輸入資料::Command2_Click);
  Command3.Click.connect(this, &輸入資料::Command3_Click);
  Command7.Click.connect(this, &輸入資料::Command7_Click);
  Command8.Click.connect(this, &輸入資料::Command8_Click);
}

void 輸入資料::Form_Load() {
  全螢幕黑景& backdrop = formInstance<全螢幕黑景>();
  // The backdrop is disabled before it is shown, so it takes no clicks while this window sits in
  // front of it.
  backdrop.setEnabled(false);
  backdrop.show(ShowMode::Modeless);
  Module2::InitSettings();
  (void)Module1::MakeSampleDavuzFile();
  const QString line = commandLineText();
  // With no command line the window stays enabled, and the files are picked by hand.
  if (line.isEmpty()) return;
  setEnabled(false);
  // value(0) yields an empty string if the split gives no fields, so TFILE is then left blank.
  TFILE.setText(SplitCommandLine(line).value(0));
}

void 輸入資料::choose(TextBox& box) {
  const auto picked = platform::sys::pickOpenFile(QString(), caption(), QStringLiteral("資料檔 (*.txt);;ALL File (*)"));
  // The box changes only when a file was picked and it still exists at its local path. A cancelled
  // dialog leaves the old text as it was.
  if (picked && QFileInfo::exists(platform::fs::localPath(*picked))) box.setText(*picked);
}

void 輸入資料::Command7_Click() {
  // If any of the three boxes does not name an existing regular file, including a folder or an
  // empty text, the click ends with nothing logged.
  for (const TextBox* b : {&SFILE, &TFILE, &FFILE})
    if (!QFileInfo(platform::fs::localPath(b->text())).isFile()) return;
  Module2::WriteErrorLog(QStringLiteral("執行評分>") + TFILE.text());
}

void 輸入資料::Command8_Click() { endProgram(); }

}  // namespace tallyboard
