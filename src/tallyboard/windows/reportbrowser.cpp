/*
 * Builds the report-card window, which shows one test of the loaded score file at a time, and the
 * helpers that open a test's answer report as a text copy. The window holds no records of its own.
 * Each step button moves the shared store's index through Module1::GoRecord, and ShowRecord then
 * copies the texts Module1::ShowReportCard derives for the record at that index into the value
 * labels. Loading a score file clears the store, loads and totals it, refreshes the totals screen
 * if it is loaded, and shows the record GoRecord(0) selects. Answer reports are viewed through
 * copies in a private folder, which RemoveViewerCopies empties.
 */
#include "tallyboard/windows/reportbrowser.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStyle>

#include <optional>

#include "platform/fs/paths.h"
#include "platform/sys/filepicker.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/ui/screen.h"
#include "shared/scorefile/printing.h"
#include "shared/windows/printingnotice.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/recordstore.h"
#include "tallyboard/engine/totals.h"
#include "tallyboard/engine/totalssettings.h"
#include "tallyboard/windows/totalsscreen.h"

using namespace platform::ui;

namespace tallyboard {
namespace {

// The window's fixed outer size, set by the constructor and restored by Form_Resize whenever the
// window is moved or resized.
constexpr int kWidth = 9000;
constexpr int kHeight = 5300;
const QColor kCardBack(0xE0, 0xE0, 0xE0);
// Separates the fixed title from the credit in Form_Load's caption.
const QString kIdeographicSpaces(22, QChar(0x3000));

// A caption label with the value label laid over the blanks it leaves for the value.
void placeRow(Label& caption, Label& value, int left, int top, int captionWidth, int valueLeft, int valueWidth) {
  caption.move(left, top, captionWidth, 260);
  value.move(valueLeft, top, valueWidth, 260);
  value.setBackStyle(0);
  value.setForeColor(QColor(0, 0, 255));
}

// Content that a desktop runs rather than shows, whatever the file is called: a script
// ("#!" first) or a launcher (a desktop entry group, which parsers find after comments).
bool isRunnable(const QByteArray& content) {
  // Only the first 4096 bytes are checked for a script line, after an optional UTF-8 byte order
  // mark and leading whitespace are dropped. For example, BOM + "  #!/bin/sh" counts as runnable.
  // The desktop entry groups are searched for in the whole content.
  QByteArray start = content.left(4096);
  if (start.startsWith("\xEF\xBB\xBF")) start.remove(0, 3);
  return start.trimmed().startsWith("#!") || content.contains("[Desktop Entry]") ||
         content.contains("[KDE Desktop Entry]");
}

}  // namespace

std::optional<QString> ViewerCopiesFolder() { return platform::fs::privateTmpSubfolder(kViewerCopiesFolder); }

void RemoveViewerCopies() {
  // With no TMP folder there is no copies folder to empty.
  const std::optional<QString> tmp = platform::fs::tmpFolder();
  if (!tmp) return;
  const QFileInfo folder(*tmp + u'/' + kViewerCopiesFolder);
  // Only our own folder is emptied; a link of that name is left alone.
  if (!folder.isDir() || folder.isSymLink()) return;
  // Hidden and system entries are listed too, so nothing an earlier run left is skipped; "." and
  // ".." are excluded.
  const QFileInfoList entries =
      QDir(folder.filePath()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& entry : entries) {
    // A real subfolder is removed with its contents. A file, or a link to a folder, is removed as
    // a single entry, so a link's target is left untouched.
    const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                             : QFile::remove(entry.filePath());
    // A failure is logged and the loop goes on with the remaining entries.
    if (!removed) Module2::WriteErrorLog(QStringLiteral("看打字稿>cannot remove ") + entry.filePath());
  }
}

bool OpenInEditor(const QByteArray& report, const QString& name) {
  // The refusal comes before anything is written, so runnable content never reaches the disk as a
  // copy.
  if (isRunnable(report)) return false;
  // Apart from the hand-off records and work files of the TMP folder, so that no report's
  // name can make its copy replace one of them.
  const std::optional<QString> copies = ViewerCopiesFolder();
  if (!copies) return false;
  // Only the name part of `name` is used. If that part is empty, the copy falls back to the name
  // 打字稿.
  QString plain = platform::fs::fileNamePart(name, platform::fs::NameRule::Joined);
  if (plain.isEmpty()) plain = QStringLiteral("打字稿");
  // The 4 matches the length of the ".txt" that is appended after the fitted name.
  const QString copy = *copies + u'/' + platform::fs::fitNameLeaving(plain, 4) + QStringLiteral(".txt");
  // If the write fails, nothing is started and the caller logs the failure.
  if (!platform::fs::writeFileAtomic(copy, report).ok) return false;
  const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // VISUAL is tried before EDITOR, and the first program that starts ends the search. If neither
  // is set or neither starts, the desktop opener is used.
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    // The variable names one program (its own arguments are not taken: there is no shell
    // to split them).
    const QString editor = env.value(QString::fromLatin1(variable)).trimmed();
    if (!editor.isEmpty() && platform::sys::startProgram(editor, {copy})) return true;
  }
  return platform::sys::openFile(copy);
}

// Lays out every control in fixed coordinates and wires the buttons. Text5 and Command5 are placed
// but hidden, and no Click handler is connected for Command5.
成績單::成績單() {
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBackColor(kCardBack);
  setBounds(0, 0, kWidth, kHeight);
  setCaption(QStringLiteral("成績單"));

  Text5.move(240, 20, 600, 200);
  Text5.setVisible(false);
  Label1.setCaption(QStringLiteral("檢定姓名："));
  placeRow(Label1, Text1, 240, 300, 1000, 1240, 2300);
  Label2.setCaption(QStringLiteral("　　座號："));
  placeRow(Label2, TEXT2, 240, 620, 1000, 1240, 2300);
  Label12.setCaption(QStringLiteral("班級："));
  placeRow(Label12, TEXT12, 3700, 620, 640, 4340, 2600);
  Label3.setCaption(QStringLiteral("測驗日期："));
  placeRow(Label3, TEXT3, 240, 940, 1000, 1240, 5600);
  Label4.setCaption(QStringLiteral("測驗題目："));
  placeRow(Label4, TEXT4, 240, 1260, 1000, 1240, 5600);
  Label5.setCaption(QStringLiteral("測驗時間："));
  placeRow(Label5, Text5A, 240, 1580, 1000, 1240, 2300);
  TEXT14.move(3700, 1580, 2400, 260);
  TEXT14.setBackStyle(0);
  TEXT14.setCaption(QStringLiteral("第幾次"));
  Line1.move(240, 1940, 6800, 15);
  Line1.setBackColor(QColor(0x80, 0x80, 0x80));
  Label6.setCaption(QStringLiteral("總正確得分：　　　　分"));
  placeRow(Label6, Text6, 240, 2100, 2400, 1440, 900);
  Label7.setCaption(QStringLiteral("扣分：　　　　分"));
  placeRow(Label7, Text7, 240, 2460, 2400, 840, 900);
  Label8.setCaption(QStringLiteral("實得分數：　　　　分"));
  placeRow(Label8, Text8, 240, 2820, 2400, 1240, 900);
  Label9.setCaption(QStringLiteral("正確率：　　　　％"));
  placeRow(Label9, Text9, 3700, 2100, 2400, 4540, 900);
  Label10.setCaption(QStringLiteral("錯誤率：　　　　％"));
  placeRow(Label10, TEXT10, 3700, 2460, 2400, 4540, 900);
  Label11.setCaption(QStringLiteral("速度：　　　　W/m"));
  placeRow(Label11, TEXT11, 3700, 2820, 2400, 4180, 900);
  // Centres the score values within the blanks their captions leave.
  for (Label* v : {&Text6, &Text7, &Text8, &Text9, &TEXT10, &TEXT11}) v->setAlignment(Alignment::Center);
  Label15.move(240, 3300, 3000, 260);
  Label15.setCaption(QStringLiteral("第幾筆"));

  Command7.move(7200, 240, 855, 585);
  // Command7 carries only an icon; its tool tip gives its meaning.
  Command7.setPicture(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(24, 24));
  Command7.setToolTipText(QStringLiteral("最近一次總成績"));
  Command10.move(8160, 500, 345, 300);
  Command10.setCaption(QStringLiteral("..."));
  Command10.setToolTipText(QStringLiteral("可指定*.R00檔案查看歷次測驗總成績"));
  Command9.move(7200, 840, 1500, 700);
  Command9.setCaption(QStringLiteral("看上一筆成績"));
  Command9.setToolTipText(QStringLiteral("看上一筆成績"));
  Command8.move(7200, 1560, 1500, 700);
  Command8.setCaption(QStringLiteral("看下一筆成績"));
  Command8.setToolTipText(QStringLiteral("看下一筆成績"));
  Command4.move(60, 4005, 850, 825);
  Command4.setCaption(QStringLiteral("看打字稿"));
  Command4.setToolTipText(QStringLiteral("如果不想列印的話,可直接看打字稿喔!"));
  Command1.move(1000, 4030, 1100, 800);
  Command1.setCaption(QStringLiteral("列印成績單"));
  Command2.move(2150, 4030, 1100, 800);
  Command2.setCaption(QStringLiteral("列印打字稿"));
  Command5.move(4600, 4030, 900, 800);
  Command5.setCaption(QStringLiteral("存檔"));
  Command5.setVisible(false);
  Command3.move(5600, 4030, 1200, 800);
  Command3.setCaption(QStringLiteral("離開"));
  Command3.setToolTipText(QStringLiteral("看完成績,結束測驗"));

  Command1.Click.connect(this, &成績單::Command1_Click);
  Command2.Click.connect(this, &成績單::Command2_Click);
  Command3.Click.connect(this, &成績單::Command3_Click);
  Command4.Click.connect(this, &成績單::Command4_Click);
  Command7.Click.connect(this, &成績單::Command7_Click);
  Command8.Click.connect(this, &成績單::Command8_Click);
  Command9.Click.connect(this, &成績單::Command9_Click);
  Command10.Click.connect(this, &成績單::Command10_Click);
}

void 成績單::Form_Load() {
  // The caption is rebuilt on every load, so a changed credit shows the next time the window
  // loads.
  setCaption(QStringLiteral("成績單") + kIdeographicSpaces + Module2::GetTitleCredit());
  // ShowRecord reads the store's index, so the index is set before ShowRecord is called.
  Module1::GoRecord(0);
  ShowRecord();
}

void 成績單::Form_Resize() {
  // The window is centred. For example, a screen 19200 wide gives left = (19200 − 9000) / 2 =
  // 5100.
  const int left = (screenWidth() - kWidth) / 2;
  const int top = (screenHeight() - kHeight) / 2;
  // setBounds is called only when the size or position differs from the centred fixed bounds.
  if (width() != kWidth || height() != kHeight || this->left() != left || this->top() != top)
    setBounds(left, top, kWidth, kHeight);
}

void 成績單::Form_QueryUnload(int&, int unloadMode) {
  // Unloads started any other way than the close box pass through untouched.
  if (unloadMode != FormControlMenu) return;
  // Closed by its close box: the totals screen comes back as the back button brings it, so
  // the program is never left running without a window.
  setEnabled(false);
  formInstance<Display>().show(ShowMode::Modeless);
}

void 成績單::ShowRecord() {
  const Module1::RecordStore& s = Module1::Store();
  // Shows the record at the store's current index, as cast to a vector position.
  const Module1::ReportCardTexts t = Module1::ShowReportCard(s.display[static_cast<std::size_t>(s.index)]);
  Text1.setCaption(t.text1);
  TEXT2.setCaption(t.text2);
  TEXT3.setCaption(t.text3);
  TEXT12.setCaption(t.text12);
  TEXT4.setCaption(t.text4);
  // When the record yields no text5A, Text5A keeps what it showed before.
  if (t.text5A) Text5A.setCaption(*t.text5A);
  Text6.setCaption(t.text6);
  Text7.setCaption(t.text7);
  Text8.setCaption(t.text8);
  Text9.setCaption(t.text9);
  TEXT10.setCaption(t.text10);
  TEXT11.setCaption(t.text11);
  TEXT14.setCaption(t.text14);
  Label15.setCaption(t.label15);
}

void 成績單::Command1_Click() {
  CommandButton* buttons[] = {&Command1, &Command2, &Command3, &Command4, &Command5,
                              &Command7, &Command8, &Command9, &Command10};
  // The buttons are hidden and the background whitened so that the grabbed image holds only the
  // card. The print goes to a PDF whose path is derived from the score file's name.
  for (CommandButton* b : buttons) b->setVisible(false);
  setBackColor(QColor(0xFF, 0xFF, 0xFF));
  const auto r = Module7::PrintPicture(grab().toImage(), Module1::PdfPathInScoreFolder(Module1::OptDavuzName()));
  setBackColor(QColor(0xC0, 0xC0, 0xC0));
  for (CommandButton* b : buttons) b->setVisible(true);
  // The error box comes only after the buttons are back, so the window is whole while the box
  // shows.
  if (!r) Module7::ShowPrintError(r.errorNumber);
}

void 成績單::Command2_Click() {
  setEnabled(false);
  // The card stays disabled while the printing notice shows. giveBackTo tells the notice which
  // window it is shown for.
  處理列印中& notice = formInstance<處理列印中>();
  notice.giveBackTo(this);
  notice.setCaption(Module2::GetAppTitle());
  notice.show(ShowMode::Modeless);
  Module1::PrintAnswerReport();
  // Printing the answer report again stays disabled until a step button re-enables the button.
  Command2.setEnabled(false);
}

void 成績單::Command3_Click() {
  hide();
  formInstance<Display>().show(ShowMode::Modeless);
}

void 成績單::Command4_Click() {
  QByteArray report;
  QString file;
  // A failed read is logged with its message. A refused or failed open is logged with the answer
  // report's name.
  const auto read = Module1::ReadAnswerReport(report, &file);
  if (!read.ok) {
    Module2::WriteErrorLog(QStringLiteral("看打字稿>") + read.message);
    return;
  }
  if (!OpenInEditor(report, platform::fs::fileName(file)))
    Module2::WriteErrorLog(QStringLiteral("看打字稿>") + Module1::GetAnswerName());
}

void 成績單::loadChosen() {
  // The store is cleared before the new file's name is set and the file is loaded and totalled.
  Module1::ClearRecords();
  Module1::OptDavuzName(ChosenFile);
  Module1::LoadDavuzFile();
  Module1::ComputeTotals();
  // The totals screen is refreshed only when it is already loaded, so loading a file here does not
  // bring it up.
  if (isFormLoaded<Display>()) formInstance<Display>().showTotals();
  Module1::GoRecord(0);
  ShowRecord();
}

void 成績單::Command7_Click() {
  // Picks the sequence-named score file in the score folder from a name template, with mode 2. An
  // empty result means no file was found, and the user is warned.
  ChosenFile = Module2::NextSequenceName(Module2::OptDavuzFolder() + QStringLiteral("Abcdefg.R00"), 2);
  if (ChosenFile.isEmpty()) {
    platform::sys::msgBox(QStringLiteral("找不到檔案,請手動輸入正確檔名"), platform::sys::Msg::Ok, QStringLiteral("警告"));
    return;
  }
  loadChosen();
  // A name that no longer points to a file is dropped, so the file picker does not start from it.
  if (!QFileInfo(platform::fs::localPath(ChosenFile)).isFile()) ChosenFile.clear();
}

void 成績單::Command10_Click() {
  // Cancelling the picker keeps the earlier choice. The store is still cleared, and the earlier
  // file is reloaded if it still exists.
  const auto picked = platform::sys::pickOpenFile(ChosenFile, caption(), QStringLiteral("資料檔 (*.R*);;ALL File (*)"), this);
  if (picked) ChosenFile = *picked;
  Module1::ClearRecords();
  // The card keeps what it showed; an empty store only stops the previous and next buttons.
  if (ChosenFile.isEmpty() || !QFileInfo(platform::fs::localPath(ChosenFile)).isFile()) return;
  loadChosen();
}

void 成績單::Command9_Click() {
  // Codes 1 and 2 go to the buttons captioned "previous" and "next". Both step buttons re-enable
  // the report buttons that printing disabled.
  Module1::GoRecord(1);
  ShowRecord();
  Command4.setEnabled(true);
  Command2.setEnabled(true);
}

void 成績單::Command8_Click() {
  Module1::GoRecord(2);
  ShowRecord();
  Command4.setEnabled(true);
  Command2.setEnabled(true);
}

void 成績單::OutColor(const QColor& color) {
  for (Label* l : {&TEXT3, &TEXT4, &Text5A, &Text6, &Text7, &Text8, &Text9, &TEXT10, &TEXT11, &TEXT14}) {
    // Back style 1 makes the given colour show behind each value.
    l->setBackStyle(1);
    l->setBackColor(color);
  }
}

}  // namespace tallyboard
