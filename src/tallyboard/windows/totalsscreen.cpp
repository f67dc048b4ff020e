/*
 * Builds the totals window that opens first, together with helpers for the exit page and the
 * contact mail. Form_Load reads the settings. It then loads a score file, either through the
 * hand-off file named by the command line's first field or as the latest sequence-named file, and
 * fills the labels through showTotals. When neither file exists, it hides and shows the
 * report-card browser instead. deliver saves the totals as shown and sends them to the chosen
 * removable disk, remote folder and upload window. A setting makes this happen on the first
 * activation or at exit, and FirstActivation limits it to one round. setCommandLine must store the
 * line before Form_Load reads it.
 */
#include "tallyboard/windows/totalsscreen.h"

#include <QCursor>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QUrl>

#include <algorithm>

#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/savetargets.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/closing.h"
#include "shared/windows/contact.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/recordstore.h"
#include "tallyboard/engine/removablecopy.h"
#include "tallyboard/engine/totalsrecord.h"
#include "tallyboard/engine/totalsscreen.h"
#include "tallyboard/engine/totalssettings.h"
#include "tallyboard/windows/formtexts.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/uploadwindow.h"

using namespace platform::ui;

namespace tallyboard {
namespace {

// Subtracted from the window width to get the room titleWithCredit fills.
constexpr int kTitleMargin = 1400;
constexpr int kRowStep = 250;
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

// Holds the line that setCommandLine replaces and commandLineText returns.
QString& commandLine() {
  static QString line;
  return line;
}

using SystemIni::Key;

int setting(Key key) { return Module2::SettingByNumber(key).toInt(); }

// Label and value of one frame row.
void placeRow(Label& caption, Label& value, int top) {
  // Each frame row puts its caption at 120 and its value at 1660. Callers step the rows 250 apart:
  // 150, 400, 650 and 900.
  caption.move(120, top, 1500, 240);
  value.move(1660, top, 2300, 240);
}

}  // namespace

void setCommandLine(const QString& line) { commandLine() = line; }
QString commandLineText() { return commandLine(); }

void EnterWWW() {
  const QString address = SystemIni::text(Key::ExitPage).trimmed();
  const QString scheme = QUrl(address).scheme().toLower();
  // A web page only: the setting is no way to start a mail program or a file transfer.
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) platform::sys::openUrl(address);
  platform::sys::beep();
}

// Four frames stack the identity, test, score and rate rows. The birthday row sits second, between
// name and ID, until Magic rearranges the rows. Label4 acts as a link that opens the exit page.
Display::Display() {
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setShowInTaskbar(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 6465, 5865);
  setCaption(QStringLiteral("總成績"));

  Frame1.move(120, 60, 4100, 1000);
  placeRow(Label01, TEXT01, 150);
  placeRow(Label03, TEXT03, 400);
  placeRow(Label02, TEXT02, 650);
  placeRow(Label14, TEXT14, 900);
  Label01.setCaption(QStringLiteral("考生姓名："));
  Label02.setCaption(QStringLiteral("身分證號："));
  Label03.setCaption(QStringLiteral("生日："));
  Label14.setCaption(QStringLiteral("座號/班級："));
  Frame2.move(120, 1160, 4100, 900);
  placeRow(Label04, TEXT04, 150);
  placeRow(Label05, TEXT05, 400);
  placeRow(Label06, TEXT06, 650);
  Label04.setCaption(QStringLiteral("測驗次數："));
  Label05.setCaption(QStringLiteral("測驗別："));
  Label06.setCaption(QStringLiteral("測驗日期："));
  Frame3.move(120, 2160, 4100, 900);
  placeRow(Label07, TEXT07, 150);
  placeRow(Label08, TEXT08, 400);
  placeRow(Label09, TEXT09, 650);
  Label07.setCaption(QStringLiteral("總正確得分："));
  Label08.setCaption(QStringLiteral("扣分："));
  Label09.setCaption(QStringLiteral("實得分數："));
  Frame4.move(120, 3160, 4100, 900);
  placeRow(Label10, TEXT10, 150);
  placeRow(Label11, TEXT11, 400);
  placeRow(Label12, TEXT12, 650);
  Label10.setCaption(QStringLiteral("正確率："));
  Label11.setCaption(QStringLiteral("錯誤率："));
  Label12.setCaption(QStringLiteral("速度："));
  for (Label* v : {&TEXT01, &TEXT02, &TEXT03, &TEXT14, &TEXT04, &TEXT05, &TEXT06, &TEXT07, &TEXT08, &TEXT09,
                   &TEXT10, &TEXT11, &TEXT12})
    v->setForeColor(kBlue);
  TEXT13.move(4400, 3400, 1800, 240);
  TEXT13.setVisible(false);

  Label1.move(1500, 4100, 4800, 300);
  Label1.setForeColor(kRed);
  Label1.setWordWrap(true);
  Label1.setVisible(false);
  Label1.setCaption(QStringLiteral("請先等監考老師登記完畢後，再跳離本畫面,否則視同零分!"));
  Label2.move(1500, 4250, 2100, 300);
  Label2.setForeColor(kBlue);
  Label2.setVisible(false);
  Label3.move(1500, 4600, 4500, 300);
  Label3.setForeColor(kBlue);
  Label3.setVisible(false);
  Label4.move(3600, 4250, 2500, 200);
  Label4.setForeColor(kBlue);
  Label4.font().setUnderline(true);
  Label4.setVisible(false);
  Label4.widget()->setCursor(Qt::PointingHandCursor);
  Image1.move(240, 4100, 1080, 900);
  Image1.setPicture(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  Text1.move(4400, 3000, 1800, 300);
  Text1.setBorderStyle(0);
  Text1.setTabStop(false);

  Command1.move(4500, 1800, 1700, 500);
  Command1.setCaption(QStringLiteral("結束"));
  Command2.move(4500, 1100, 1700, 500);
  Command2.setCaption(QStringLiteral("查詢"));
  Command3.move(4500, 400, 1700, 500);
  Command3.setCaption(QStringLiteral("連絡我們"));

  Command1.Click.connect(this, &Display::Command1_Click);
  Command2.Click.connect(this, &Display::Command2_Click);
  Command3.Click.connect(this, &Display::Command3_Click);
  Label4.MouseDown.connect(this, &Display::Label4_MouseDown);
}

void Display::Form_Load() {
  const QStringList fields = SplitCommandLine(commandLine());
  const QString field0 = fields.value(0);
  // The first field is logged only when a command line was given.
  if (!commandLine().isEmpty()) Module2::WriteErrorLog(QStringLiteral(">>") + field0);
  // Loads the settings, which the following steps read.
  Module2::InitSettings();
  Module1::ClearRecords();
  C::ApplyFormTexts(C::CodeTotals);
  Text1.setBackColor(palette().color(QPalette::Window));
  titleWithCredit();
  Magic();
  Module2::WriteErrorLog(QStringLiteral("總成績..."));

  // A first field that is not an existing file falls through to the latest score file.
  if (!field0.isEmpty() && QFileInfo(platform::fs::localPath(field0)).isFile()) {
    Module1::ReadHandoffFile(field0);
    Module1::LoadDavuzFile();
    Module1::ComputeTotals();
    showTotals();
  } else {
    const QString latest = Module2::NextSequenceName(Module2::OptDavuzFolder() + QStringLiteral("Abcdefg.R00"), 2);
    if (!latest.isEmpty()) {
      Module1::OptDavuzName(latest);
      Module1::LoadDavuzFile();
      Module1::ComputeTotals();
      showTotals();
      Module1::GoRecord(0);
      formInstance<成績單>().ShowRecord();
    } else {
      // The totals screen hides, and the browser is shown in its place.
      browserInstead_ = true;
      hide();
      formInstance<成績單>().show(ShowMode::Modeless);
    }
  }
  // A QueryButton setting of 0 hides the query button.
  if (setting(Key::QueryButton) == 0) Command2.setVisible(false);
  // Reset after loading, so the first activation can still deliver.
  FirstActivation = 0;
  // The contact button shows only when contact entry 99 reads 1.
  Command3.setVisible(Module3::GetContactInfo(99).toInt() == 1);
  // A BirthdayRule of 9 hides the birthday row.
  if (setting(Key::BirthdayRule) == 9) {
    Label03.setVisible(false);
    TEXT03.setVisible(false);
  }
}

void Display::titleWithCredit() {
  // The fewest blanks (1 to 500) that make the title wider than the room, else 500. The
  // width grows by about one blank's width per blank, so the count is estimated from that
  // and settled by measuring the title next to it, not by measuring every count from 1.
  const QFontMetrics metrics(font().toQFont());
  const QString head = SystemIni::text(12400);
  const QString credit = Module2::GetTitleCredit();
  // For example, a width of 6465 gives a room of 5065. Text widths in pixels are multiplied by 15
  // to compare them with the room.
  const int room = width() - kTitleMargin;
  constexpr int kFewest = 1, kMost = 500;
  auto titleWith = [&](int n) { return head + QString(n, u' ') + credit; };
  auto wider = [&](int n) { return metrics.horizontalAdvance(titleWith(n)) * 15 > room; };
  // The floor of 1 avoids a division by zero for a font with a zero-width blank.
  const double blank = std::max(1, metrics.horizontalAdvance(u' '));
  const double bare = metrics.horizontalAdvance(head + credit);
  // With blank = 4 and bare = 200: (5065/15 − 200) / 4 ≈ 34.4, so n starts at 34. At n = 34 the
  // title measures (200 + 136) × 15 = 5040, which is not wider, so the upward loop runs. At n = 35
  // it measures 5100 > 5065, so n settles at 35.
  int n = std::clamp(static_cast<int>((room / 15.0 - bare) / blank), kFewest, kMost);
  if (wider(n)) {
    while (n > kFewest && wider(n - 1)) --n;
  } else {
    while (n < kMost && !wider(n)) ++n;
  }
  setCaption(titleWith(n));
}

void Display::Magic() {
  const QString idCaption = Module2::SettingByNumber(Key::IdCaption).toString();
  // A setting overrides a caption only when it is non-empty.
  if (!idCaption.isEmpty()) Label02.setCaption(FrmShowCol(idCaption, 1));
  const QString seatCaption = Module2::SettingByNumber(Key::SeatCaption).toString();
  if (!seatCaption.isEmpty()) Label14.setCaption(FrmShowCol(seatCaption, 1));
  const auto layout = tallyboard::Magic(Module2::SettingByNumber(Key::FieldLayout).toString());
  // If the layout setting does not parse, the constructor's layout stays.
  if (!layout) return;
  struct Row { Label* caption; Label* value; };
  // The order of these rows matches the layout's rows: name, birthday, ID, seat. A row the layout
  // leaves unset keeps its place.
  const Row rows[] = {{&Label01, &TEXT01}, {&Label03, &TEXT03}, {&Label02, &TEXT02}, {&Label14, &TEXT14}};
  for (int i = 0; i < 4; ++i) {
    const auto& r = layout->rows[static_cast<std::size_t>(i)];
    if (!r) continue;
    rows[i].caption->setTop(r->top);
    rows[i].value->setTop(r->top);
    rows[i].caption->setVisible(r->visible);
    rows[i].value->setVisible(r->visible);
  }
  Frame1.setHeight(layout->frameHeight);
  // The frames are restacked 100 apart. For example, Frame1 at 60 with height 1200 puts Frame2 at
  // 1360, Frame3 at 2360 and Frame4 at 3360.
  Frame2.setTop(Frame1.top() + Frame1.height() + 100);
  Frame3.setTop(Frame2.top() + Frame2.height() + 100);
  Frame4.setTop(Frame3.top() + Frame3.height() + 100);
}

void Display::showTotals() {
  const Module1::TotalsCaptions& t = Module1::ShownTotals();
  TEXT01.setCaption(t.text01);
  TEXT02.setCaption(t.text02);
  TEXT03.setCaption(t.text03);
  TEXT04.setCaption(t.text04);
  TEXT05.setCaption(t.text05);
  TEXT06.setCaption(t.text06);
  TEXT07.setCaption(t.text07);
  TEXT08.setCaption(t.text08);
  TEXT09.setCaption(t.text09);
  TEXT10.setCaption(t.text10);
  TEXT11.setCaption(t.text11);
  TEXT12.setCaption(t.text12);
  TEXT13.setCaption(t.text13);
  // The flags from the totals turn the net score, error rate and speed red.
  TEXT09.setForeColor(t.netScoreRed ? kRed : kBlue);
  TEXT11.setForeColor(t.errorRateRed ? kRed : kBlue);
  TEXT12.setForeColor(t.speedRed ? kRed : kBlue);
}

Module1::TotalsCaptions Display::shown() const {
  // Reads the labels back, so deliver saves exactly what the screen shows, including the hidden
  // TEXT13.
  Module1::TotalsCaptions t;
  t.text01 = TEXT01.caption();
  t.text02 = TEXT02.caption();
  t.text03 = TEXT03.caption();
  t.text04 = TEXT04.caption();
  t.text05 = TEXT05.caption();
  t.text06 = TEXT06.caption();
  t.text07 = TEXT07.caption();
  t.text08 = TEXT08.caption();
  t.text09 = TEXT09.caption();
  t.text10 = TEXT10.caption();
  t.text11 = TEXT11.caption();
  t.text12 = TEXT12.caption();
  t.text13 = TEXT13.caption();
  return t;
}

void Display::Form_Activate() {
  // A DeliveryMoment of 1 delivers on the first activation. The grade comment is redone on every
  // activation.
  if (FirstActivation == 0 && setting(Key::DeliveryMoment) == 1) deliver();
  gradeComment();
}

void Display::deliver() {
  // Marked first: a box shown by a delivery step activates this window again, and that
  // activation must not start a second round.
  FirstActivation = 1;
  // The Sco line names this station as the upload window's socket would. The window itself
  // is built when it is shown: its record takes the totals from this screen, which keeps
  // them as shown now.
  const QString ip = isFormLoaded<frmClient>() ? formInstance<frmClient>().Winsock1.socket().localIp()
                                               : platform::net::TcpSocket::computerIp();
  Module1::SaveTotals(shown(), Module1::LocalAddress{ip, platform::net::TcpSocket::localHostName()});
  // Each target is checked on its own, so any combination of disk copy, remote folder and upload
  // can run.
  if (Module3::SaveTargetChosen(Module3::SaveTargetMode(Key::SystemAttributes))) Module1::CopyToRemovableDisk();
  if (Module3::SaveTargetChosen(Module3::SaveTargetMode(Key::PathValues))) Runbbc();
  if (Module3::UploadChosen(Module3::SaveTargetMode(Key::NetworkValues))) formInstance<frmClient>().show(ShowMode::Modeless);
}

void Display::gradeComment() {
  // When grade comments are off, only Label1 shows, with the warning the constructor set.
  if (SystemIni::number(Key::GradeComment) != 1) {
    Label1.setVisible(true);
    return;
  }
  Label1.setVisible(true);
  Label1.setForeColor(kBlue);
  // The speed is parsed from the text shown in TEXT12.
  const double speed = platform::text::numberOfText(TEXT12.caption());
  const int grade = GradeTextKey(speed, setting(Key::AudioMode) > 0);
  // The lowest grade shows only its own text, in red, and none of the contact lines.
  if (grade == kLowestGrade) {
    Label1.setForeColor(kRed);
    Label1.move(1500, 4210, 4800, 300);
    Label1.setCaption(SystemIni::text(grade));
    return;
  }
  // One text line of the locale font needs 260 twips; the tops stay where the layout puts them.
  Label1.move(1500, 4000, 4500, 260);
  Label1.setCaption(SystemIni::text(12411) + SystemIni::text(grade) + SystemIni::text(12412));
  Label2.move(1500, 4250, 2100, 300);
  Label2.setCaption(SystemIni::text(12413));
  Label3.move(1500, 4600, 4500, 300);
  Label3.setCaption(SystemIni::text(12414));
  Label4.move(3600, 4250, 2500, 260);
  Label4.setCaption(kContactMail);
  Label2.setVisible(true);
  Label3.setVisible(true);
  Label4.setVisible(true);
}

void Display::Command1_Click() {
  // A DeliveryMoment of 2 delivers at exit, unless a delivery already ran.
  if (setting(Key::DeliveryMoment) == 2 && FirstActivation == 0) deliver();
  if (SystemIni::number(Key::OpenExitPage) == 1) EnterWWW();
  formInstance<FrmEnd>().show(ShowMode::Modeless);
  hide();
}

void Display::Form_QueryUnload(int& cancel, int unloadMode) {
  if (unloadMode != FormControlMenu) return;
  // The close box leaves as the exit button does: the deliveries at exit still run and the
  // closing window ends the program, which would otherwise run on with no window to show.
  cancel = 1;
  Command1_Click();
}

void Display::Command2_Click() { formInstance<成績單>().show(ShowMode::Modeless); }

void Display::Command3_Click() { formInstance<frmLiaison>().show(ShowMode::Modeless); }

void Display::Label4_MouseDown(int, int, int, int) { EnterWWW(); }

void Display::Runbbc() {
  QString folder = Module2::OptRemoteFolder();
  // One trailing separator is dropped so that the joined paths do not double it.
  if (folder.endsWith(u'\\') || folder.endsWith(u'/')) folder.chop(1);
  const QString target = folder + u'\\' + platform::fs::fileName(Module1::OptDavuzName());
  const QString scoTarget = folder + u'\\' + platform::fs::fileName(Module1::OptScoName());
  Module2::WriteErrorLog(QStringLiteral("本電腦的目錄是>") + folder);
  // No folder named: the copies would land in the root of the file system.
  if (folder.trimmed().isEmpty()) return;
  QString numbered;
  // Tries at most three times. After each empty result a message box is shown before the next try.
  for (int attempt = 0; attempt < 3 && numbered.isEmpty(); ++attempt) {
    numbered = Module2::NextSequenceName(target, 1);
    Module2::WriteErrorLog(QStringLiteral("偵測遠方的目錄是>") + numbered);
    if (numbered.isEmpty()) platform::sys::msgBox(SystemIni::text(10401), platform::sys::Msg::Ok, Module2::GetAppTitle());
  }
  if (numbered.isEmpty()) return;
  using platform::fs::localPath;
  platform::fs::FileResult r = platform::fs::copyFile(localPath(Module1::OptDavuzName()), localPath(numbered));
  // The Sco file is copied only after the score file copy succeeds. The score file goes to the
  // numbered name, and the Sco file goes to its own name in the folder.
  if (r.ok) r = platform::fs::copyFile(localPath(Module1::OptScoName()), localPath(scoTarget));
  // A failed copy is logged as such, never as a delivered file.
  Module2::WriteErrorLog(r.ok ? QStringLiteral("成功存到遠方的檔案是>") + target
                              : QStringLiteral("無法存到遠方的檔案>") + target + u' ' + r.message);
}

void Display::EnterMail() {
  QString subject = Module2::GetAppTitle();
  // Spaces are removed from the subject, which is then percent-encoded for the mailto URL.
  subject.remove(u' ');
  platform::sys::openUrl(QStringLiteral("mailto:") + Module3::GetContactInfo(1).toText() + QStringLiteral("?subject=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(subject)));
  platform::sys::beep();
}

}  // namespace tallyboard
