/*
 * Runs the entry window where the test taker gives name, ID, birth date and answer minutes and
 * picks test type, score destinations and settlement before each run. The constructor places the
 * controls and wires their handlers; Form_Load sets the locale font and settings texts, hides or
 * locks the minutes row, fits fields onto caption blanks and applies the two box keys.
 * Form_Activate fills the question list once, prefills from the launcher's registration, may end
 * the program at the run limit, and shows the news page. cmdStart_Click hands every field to
 * startChecks and copies the accepted values back to the main window; prepareRun shows the window
 * modally and reads the run's settings once it hides.
 */
#include "keytest/entry/entrywindow.h"

#include <QDate>
#include <QFontMetrics>

#include <random>

#include "keytest/delivery/afterrun.h"
#include "keytest/delivery/destinationdialog.h"
#include "keytest/delivery/exitflow.h"
#include "keytest/delivery/helpwindow.h"
#include "keytest/delivery/resultwindow.h"
#include "keytest/entry/entryrules.h"
#include "keytest/entry/startchecks.h"
#include "keytest/results/pages.h"
#include "keytest/typing/background.h"
#include "keytest/typing/inputmodecheck.h"
#include "keytest/typing/typingscreen.h"
#include "launcher/settings/launcherroutines.h"
#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "platform/ui/keys.h"

namespace keytest {

using namespace platform::ui;
namespace Msg = platform::sys::Msg;

namespace {

using PowerIni::text;
QString boxTitle() { return PowerIni::AutoSetTing(10098).toText(); }
// Registration values have the record-breaking characters taken out, so a prefilled field cannot
// split a record either.
QString record(const char* name) {
  return withoutRecordBreaks(
      platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QString::fromLatin1(name)));
}
frmMain& mainWindow() { return formInstance<frmMain>(); }
// The answer minutes first offered, and put back for an empty or out-of-range entry.
QString offeredMinutes() { return PowerIni::GetText(PowerIni::Key::AnswerMinutes, QStringLiteral("10")); }
bool launcherMode() { return mainWindow().xx3 == 1; }

// A control can take the focus when it and every box around it are shown and enabled.
bool canFocus(const Control& c, const Frame* box = nullptr) {
  // Without a box only the control's own state counts.
  if (!c.visible() || !c.enabled()) return false;
  return !box || (box->visible() && box->enabled());
}

// Takes "|", CR and LF out of a field, leaving the caret where it stood among the rest.
void dropRecordBreaks(TextBox& box) {
  const QString text = box.text();
  const QString clean = withoutRecordBreaks(text);
  // Returning when nothing changed means a Change raised again by the setText below finds a clean
  // text and stops.
  if (clean == text) return;
  // The caret counts only the clean characters before it: "ab|c" with the caret at 3 gives "abc"
  // with the caret at 2.
  const int caret = static_cast<int>(withoutRecordBreaks(text.left(box.selStart())).size());
  box.setText(clean);
  box.setSelStart(caret);
}

}  // namespace

frmInput::frmInput() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 7560, 5385);
  const int rows[] = {240, 600, 960, 1320};
  // Labels stand 60 below their field rows; the fourth label is wider because the minutes field
  // sits inside its own caption.
  for (int i = 0; i < 4; ++i) Label2[i].move(360, rows[i] + 60, i == 3 ? 3600 : 1680, 300);
  Text1.move(2040, 240, 2400, 330);
  Text2.move(2040, 600, 2400, 330);
  Text4.move(2040, 960, 615, 330);
  Text5.move(3480, 960, 375, 330);
  Text6.move(4200, 960, 375, 330);
  Label1.move(2700, 1020, 2400, 300);
  Text3.move(2640, 1320, 495, 330);
  VScroll1.move(3135, 1320, 255, 330);
  // The scroll bar spans 1..60 like the minutes rule; Form_Activate later replaces the 10 with the
  // offered minutes.
  VScroll1.setMin(1);
  VScroll1.setMax(60);
  VScroll1.setValue(10);
  Text3.setText(QStringLiteral("10"));
  Frame1.move(120, 1920, 2655, 1575);
  Option1.move(120, 300, 1500, 300);
  Option2.move(120, 660, 1500, 300);
  // Fixed questions start chosen with the list disabled; only Option2_Click or GetKeyNetBox3
  // enables the list.
  Option2.setValue(true);
  Combo1.move(120, 1050, 2400, 330);
  Combo1.setStyle(2);
  Combo1.setEnabled(false);
  Frame2.move(2880, 1920, 2295, 1575);
  Check4.move(120, 300, 1500, 270);
  Check4.setValue(1);
  Check5.move(120, 600, 1500, 270);
  cmdPath.move(1680, 580, 495, 300);
  cmdPath.setCaption(QStringLiteral(".."));
  // Each ".." button starts enabled only when its box starts ticked, as Check5/6/7_Click keep it
  // afterwards.
  cmdPath.setEnabled(false);
  Check6.move(120, 900, 1500, 270);
  Check6.setValue(1);
  cmdServer.move(1680, 880, 495, 300);
  cmdServer.setCaption(QStringLiteral(".."));
  Check7.move(120, 1200, 1500, 270);
  cmdWWW.move(1680, 1180, 495, 300);
  cmdWWW.setCaption(QStringLiteral(".."));
  cmdWWW.setEnabled(false);
  Check1.move(5400, 1980, 1935, 300);
  Check2.move(5400, 2340, 1935, 300);
  Check3.move(5400, 2700, 1935, 300);
  Check3.setValue(1);
  Combo2.move(5640, 3060, 1455, 330);
  Combo2.setStyle(2);
  cmdStart.move(5640, 240, 1815, 495);
  Command1.move(5640, 780, 1815, 495);
  // Escape acts on Command1, which ends the test.
  Command1.setCancel(true);
  Command2.move(5640, 1320, 1815, 495);
  WebBrowser1.move(60, 3600, 7335, 1695);
  // The two-digit fields take only what their typed-key rule lets through; pasted text
  // would pass it by.
  for (TextBox* t : {&Text3, &Text5, &Text6}) t->setPasteBlocked(true);
  // Name, ID and year take pasted text, which passes no key press: what the typed-key rule
  // refuses there is taken out as it arrives, so no value can split a record.
  for (TextBox* t : {&Text1, &Text2, &Text4}) t->Change.connect([t] { dropRecordBreaks(*t); });
  for (TextBox* t : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6}) {
    // Every field offers its whole text for retyping when it is entered.
    t->GotFocus.connect([t] {
      t->setSelStart(0);
      t->setSelLength(static_cast<int>(t->text().size()));
    });
  }

  cmdStart.Click.connect(this, &frmInput::cmdStart_Click);
  Command1.Click.connect(this, &frmInput::Command1_Click);
  Command2.Click.connect(this, &frmInput::Command2_Click);
  cmdPath.Click.connect(this, &frmInput::cmdPath_Click);
  cmdServer.Click.connect(this, &frmInput::cmdServer_Click);
  cmdWWW.Click.connect(this, &frmInput::cmdWWW_Click);
  Check3.Click.connect(this, &frmInput::Check3_Click);
  Check5.Click.connect(this, &frmInput::Check5_Click);
  Check6.Click.connect(this, &frmInput::Check6_Click);
  Check7.Click.connect(this, &frmInput::Check7_Click);
  Option1.Click.connect(this, &frmInput::Option1_Click);
  Option2.Click.connect(this, &frmInput::Option2_Click);
  VScroll1.Change.connect(this, &frmInput::VScroll1_Change);
  Text1.KeyPress.connect(this, &frmInput::Text1_KeyPress);
  Text2.KeyPress.connect(this, &frmInput::Text2_KeyPress);
  Text3.KeyPress.connect(this, &frmInput::Text3_KeyPress);
  Text4.KeyPress.connect(this, &frmInput::Text4_KeyPress);
  Text5.KeyPress.connect(this, &frmInput::Text5_KeyPress);
  Text6.KeyPress.connect(this, &frmInput::Text6_KeyPress);
  Text2.LostFocus.connect(this, &frmInput::Text2_LostFocus);
  Text3.LostFocus.connect(this, &frmInput::Text3_LostFocus);
  Text4.LostFocus.connect(this, &frmInput::Text4_LostFocus);
  Text5.LostFocus.connect(this, &frmInput::Text5_LostFocus);
  Text6.LostFocus.connect(this, &frmInput::Text6_LostFocus);
}

void frmInput::Form_Load() {
  // The form font and each control's own font get the locale face before any caption is set.
  PowerIni::SetLocaleFont(font());
  for (int i = 0; i < 4; ++i) PowerIni::SetLocaleFont(Label2[i].font());
  for (Font* f : {&Label1.font(), &Combo1.font(), &Combo2.font(), &cmdStart.font(), &Command1.font(),
                  &Command2.font(), &Text1.font(), &Text2.font(), &Text3.font(), &Text4.font(), &Text5.font(),
                  &Text6.font()})
    PowerIni::SetLocaleFont(*f);
  // Each caption takes the settings text of its number, with the literal as the default.
  setCaption(text(10200, QStringLiteral("英文打字測驗")));
  Label2[0].setCaption(text(10201, QStringLiteral("請輸入姓名：")));
  Label2[1].setCaption(text(10202, QStringLiteral("身份証號碼：")));
  Label2[2].setCaption(text(10203, QStringLiteral("生　　　日：")));
  Label1.setCaption(text(10205, QStringLiteral("年(西元)　　月　　日")));
  Label2[3].setCaption(text(10204, QStringLiteral("請輸入作答時間：　　　　　　分鐘")));
  Frame1.setCaption(text(10206, QStringLiteral("測驗類型[&T]")));
  Option1.setCaption(text(10207, QStringLiteral("隨機選題")));
  Option2.setCaption(text(10208, QStringLiteral("固定題目")));
  Frame2.setCaption(text(10209, QStringLiteral("儲存成績於磁碟機[&D]")));
  Check4.setCaption(text(10210, QStringLiteral("Ａ磁碟機")));
  Check5.setCaption(text(10211, QStringLiteral("指定路徑")));
  Check6.setCaption(text(10212, QStringLiteral("IP位址")));
  Check7.setCaption(text(10213, QStringLiteral("WWW網址")));
  Check1.setCaption(text(10214, QStringLiteral("列印成績[&P]")));
  Check2.setCaption(text(10215, QStringLiteral("顯示提示[&H]")));
  Check3.setCaption(text(10216, QStringLiteral("成績結算[&G]")));
  cmdStart.setCaption(text(10217, QStringLiteral("開始作答[&S]")));
  Command1.setCaption(text(10903, QStringLiteral("結束[&E]")));
  Command2.setCaption(text(10218, QStringLiteral("操作說明[&H]")));
  Combo2.clear();
  Combo2.addItem(text(10291, QStringLiteral("平均")));
  Combo2.addItem(text(10292, QStringLiteral("加總")));
  Combo2.addItem(text(10293, QStringLiteral("最高分")));
  // Row setting 0 hides the minutes row, 9 shows it disabled; any other value leaves it usable.
  const int row = PowerIni::Number(PowerIni::Key::AnswerTimeRow);
  if (row == 0 || row == 9) {
    for (Control* c : std::initializer_list<Control*>{&Label2[3], &Text3, &VScroll1}) {
      if (row == 0) c->setVisible(false);
      else c->setEnabled(false);
    }
  }
  // Fields are placed after the captions are set, since placing measures those captions.
  placeFieldsOnBlanks();
  if (PowerIni::Number(PowerIni::Key::HintsTicked) == 1) Check2.setValue(1);
  // The box keys come last, so they override the constructor's defaults.
  GetKeyNetBox2();
  GetKeyNetBox3();
}

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }
// The blank runs of a caption, as [first, end) character ranges.
QList<QPair<int, int>> blankRuns(const QString& caption) {
  QList<QPair<int, int>> runs;
  for (int i = 0; i < caption.size();) {
    if (!isBlank(caption.at(i))) {
      ++i;
      continue;
    }
    int end = i;
    while (end < caption.size() && isBlank(caption.at(end))) ++end;
    runs.append({i, end});
    i = end;
  }
  return runs;
}
}  // namespace

void frmInput::placeFieldsOnBlanks() {
  // The unit words and the minutes label leave blanks where their fields stand; the
  // fields go on those blanks as the face in use draws them, so a caption from the
  // settings file or another face still shows every word beside its field.
  auto place = [](Label& label, const QList<Control*>& fields, int runIndex, int fixedLastWidth) {
    const QString caption = label.caption();
    const auto runs = blankRuns(caption);
    if (runIndex >= runs.size()) return;
    const QFontMetrics fm(label.font().toQFont());
    // Text advances are scaled by 15 into form units and kept 15 inside each end of the blank; a
    // blank narrower than 300 after that leaves the fields where the constructor put them.
    const int from = label.left() + fm.horizontalAdvance(caption.left(runs[runIndex].first)) * 15 + 15;
    const int to = label.left() + fm.horizontalAdvance(caption.left(runs[runIndex].second)) * 15 - 15;
    if (to - from < 300) return;
    Control* first = fields.front();
    if (fields.size() == 1) {
      first->move(from, first->top(), to - from, first->height());
    } else {
      Control* last = fields.back();
      // With two fields the last keeps its fixed width at the right end of the blank (the 255-wide
      // scroll bar) and the first fills the rest.
      last->move(to - fixedLastWidth, last->top(), fixedLastWidth, last->height());
      first->move(from, first->top(), to - fixedLastWidth - from, first->height());
    }
    // The label goes under the fields so it does not hide the ones now drawn over its blanks.
    label.widget()->lower();
  };
  const auto unitRuns = blankRuns(Label1.caption());
  // A caption with fewer than two blanks leaves month and day where they stand.
  if (unitRuns.size() >= 2) {
    // Month before the first blank run's end word, day before the second.
    place(Label1, {&Text5}, 0, 0);
    place(Label1, {&Text6}, 1, 0);
  }
  place(Label2[3], {&Text3, &VScroll1}, 0, 255);
}

void frmInput::GetKeyNetBox2() {
  const int d = boxDigit(PowerIni::GetText(PowerIni::Key::DestinationBox), launcherMode());
  // Any digit other than 0 or 1 leaves the destination box as it was.
  if (d == 0) Frame2.setEnabled(false);
  else if (d == 1) Frame2.setEnabled(true);
}

void frmInput::GetKeyNetBox3() {
  const int d = boxDigit(PowerIni::GetText(PowerIni::Key::TestTypeBox), launcherMode());
  // Digits outside 1..6 change nothing. Odd digits choose random questions and even ones fixed: 1
  // and 2 leave the choice free, 3 locks it, 4 locks the choice and opens the list only without a
  // registered IPSave, and 5 and 6 hide the type box.
  if (d < 1 || d > 6) return;
  const bool random = d % 2 == 1;
  if (random) Option1.setValue(true);
  else Option2.setValue(true);
  switch (d) {
    case 1:
    case 2:
      Combo1.setEnabled(false);
      Option1.setEnabled(true);
      Option2.setEnabled(true);
      Frame1.setEnabled(true);
      break;
    case 3:
      Combo1.setEnabled(false);
      Option1.setEnabled(false);
      Option2.setEnabled(false);
      Frame1.setEnabled(false);
      break;
    case 4:
      Combo1.setEnabled(record("IPSave").isEmpty());
      Option1.setEnabled(false);
      Option2.setEnabled(false);
      Frame1.setEnabled(true);
      break;
    default:
      Combo1.setEnabled(false);
      Option1.setVisible(false);
      Option2.setVisible(false);
      Frame1.setVisible(false);
      break;
  }
}

void frmInput::Form_Activate() {
  frmMain& m = mainWindow();
  // Only the first activation fills the list, offers the minutes, sets the settlement choice and
  // prefills; later activations keep what was typed.
  if (!activated_) {
    Combo1.clear();
    QStringList names;
    for (const QString& f : platform::fs::listFiles(m.nowdir + QStringLiteral("Data"), QStringLiteral("*.txt")))
      names << f.toUpper();
    names.sort();
    for (const QString& n : names) Combo1.addItem(n);
    if (Combo1.listCount() > 0) Combo1.setListIndex(0);
    Text3.setText(offeredMinutes());
    // The third settlement choice is preselected.
    Combo2.setListIndex(2);
    activated_ = true;
    if (m.xx3 == 1) launcherPrefill();
  }
  const int limit = PowerIni::Number(PowerIni::Key::RunLimit);
  // A limit of 0 means no limit; once TestTime passes the limit, activation runs the exit instead.
  if (limit != 0 && m.TestTime > limit) {
    // The closing dialog hands the activation back to this window as it hides, before the
    // program ends: that activation must not start the exit over again.
    if (limitExit_) return;
    limitExit_ = true;
    Command1_Click();
    limitExit_ = false;
    return;
  }
  // A question is prescribed only in launcher mode with both Subject and IPSave registered.
  if (m.xx3 == 1 && !record("Subject").isEmpty() && !record("IPSave").isEmpty()) prescribedQuestion();
  WebBrowser1.Navigate(platform::fs::localPath(newsPageToShow(fetchPageText)));
}

void frmInput::prescribedQuestion() {
  frmMain& m = mainWindow();
  // Run n takes field n-1 of the upper-cased Subject list split by commas.
  const QString f = PowerIni::GetField(static_cast<std::uint8_t>(m.TestTime - 1), record("Subject").toUpper(),
                                       QStringLiteral(","));
  if (f.isEmpty()) return;
  const QString data = m.nowdir + QStringLiteral("Data");
  // The named file must be a plain name found in the Data folder and listed in Combo1; otherwise
  // the critical message shows. An empty field returns quietly.
  if (platform::fs::isPlainName(f) && !platform::fs::findName(data, f).isEmpty()) {
    for (int i = 0; i < Combo1.listCount(); ++i)
      if (Combo1.list(i) == f) {
        Combo1.setListIndex(i);
        return;
      }
  }
  platform::sys::msgBox(
      text(10294, QStringLiteral("你的本系統沒有題目,對方無法指定題目，請即刻洽詢相關單位下載新版軟體。")),
      Msg::Critical, boxTitle());
}

void frmInput::launcherPrefill() {
  frmMain& m = mainWindow();
  // Each destination box is ticked only when its registration value exists, and a value found also
  // becomes the main window's remembered destination.
  Check4.setValue(record("DriveABSave").isEmpty() ? 0 : 1);
  const QString share = record("ShareSave");
  Check5.setValue(share.isEmpty() ? 0 : 1);
  if (!share.isEmpty()) m.SetSavePath1 = share;
  const QString ip = record("IPSave");
  Check6.setValue(ip.isEmpty() ? 0 : 1);
  if (!ip.isEmpty()) m.SetSaveServer1 = ip;
  QString url = record("URLSave");
  if (!url.isEmpty()) {
    Check7.setValue(1);
    // The registered address is the one to send to; without it every launcher start with
    // a web destination would be refused for want of a remembered address.
    if (!url.endsWith(u'/')) url += u'/';
    m.SetSaveWWW = url;
  }
  Text1.setText(record("L1"));
  const QString birth = record("L2");
  // A valid "yyyy/M/d" birth fills zero-padded fields, so "1990/3/7" gives "1990", "03", "07";
  // otherwise the raw parts split by "/" fill them, and missing parts stay empty.
  const QDate d = QDate::fromString(birth, QStringLiteral("yyyy/M/d"));
  if (d.isValid()) {
    Text4.setText(QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')));
    Text5.setText(QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')));
    Text6.setText(QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')));
  } else {
    const QStringList parts = birth.split(u'/');
    Text4.setText(parts.value(0));
    Text5.setText(parts.value(1));
    Text6.setText(parts.value(2));
  }
  // The IdFromL4 setting picks which registration value is the ID.
  Text2.setText(PowerIni::Number(PowerIni::Key::IdFromL4) == 1 ? record("L4") : record("L3"));
}

// --- fields ---------------------------------------------------------------------------

void frmInput::Text1_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  // A name stops taking keys once it has more than 11 characters, so at most 12 can be typed.
  if (isRecordBreaking(keyAscii) || Text1.text().size() > 11) keyAscii = 0;
}

void frmInput::Text2_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  if (isRecordBreaking(keyAscii) || Text2.text().size() >= 20) keyAscii = 0;
}

void frmInput::Text4_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  // At four characters the year takes a digit only when it replaces a selection.
  if (keyAscii < '0' || keyAscii > '9' || (Text4.text().size() > 3 && Text4.selLength() == 0)) keyAscii = 0;
}

void frmInput::Text3_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  if (!rangedDigitTakes(Text3.text(), Text3.selStart(), Text3.selLength(), QChar(keyAscii), 60)) keyAscii = 0;
}

void frmInput::Text5_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  if (!rangedDigitTakes(Text5.text(), Text5.selStart(), Text5.selLength(), QChar(keyAscii), 12)) keyAscii = 0;
}

void frmInput::Text6_KeyPress(int& keyAscii) {
  if (keyAscii == Key::Back) return;
  if (!rangedDigitTakes(Text6.text(), Text6.selStart(), Text6.selLength(), QChar(keyAscii), 31)) keyAscii = 0;
}

// The ID is upper-cased on leaving.
void frmInput::Text2_LostFocus() { Text2.setText(Text2.text().toUpper()); }
void frmInput::Text3_LostFocus() { Text3.setText(minutesOnLeave(Text3.text(), offeredMinutes())); }
void frmInput::Text4_LostFocus() { Text4.setText(yearOnLeave(Text4.text())); }
void frmInput::Text5_LostFocus() { Text5.setText(rangedOnLeave(Text5.text(), 12)); }
void frmInput::Text6_LostFocus() { Text6.setText(rangedOnLeave(Text6.text(), 31)); }

void frmInput::VScroll1_Change() {
  const double typed = leadingNumber(Text3.text());
  // A typed value 1..60 two or more steps from the bar moves the bar there before the text is
  // rewritten: with "25" typed and the bar clicked to 11, the bar jumps to 25 and the text stays
  // "25". With "10" and 11 the text becomes "11".
  if (typed >= 1 && typed <= 60 && std::abs(typed - VScroll1.value()) >= 2) VScroll1.setValue(static_cast<int>(typed));
  Text3.setText(QString::number(VScroll1.value()));
}

// --- boxes and buttons ----------------------------------------------------------------

void frmInput::Check3_Click() { Combo2.setEnabled(Check3.value() == 1); }
void frmInput::Check5_Click() { cmdPath.setEnabled(Check5.value() == 1); }
void frmInput::Check6_Click() { cmdServer.setEnabled(Check6.value() == 1); }
void frmInput::Check7_Click() { cmdWWW.setEnabled(Check7.value() == 1); }
void frmInput::Option1_Click() { Combo1.setEnabled(false); }
void frmInput::Option2_Click() { Combo1.setEnabled(true); }

void frmInput::askDestination(int kind, int captionKey, const QString& caption, int hintKey, const QString& hint,
                              QString& value) {
  // The value is a main-window field passed by reference; a cancelled dialog leaves it as it was,
  // a chosen value has the record-breaking characters taken out.
  const QString c = text(captionKey, caption), h = text(hintKey, hint);
  const std::optional<QString> chosen = formInstance<digPath>().askDestination(kind, c, h, value, this);
  if (chosen) value = withoutRecordBreaks(*chosen);
}

void frmInput::cmdPath_Click() {
  askDestination(1, 10219, QStringLiteral("輸入指定儲存路徑"), 10220, QStringLiteral("例：C:\\ 或 \\\\主機名稱\\分享路徑\\"),
                 mainWindow().SetSavePath1);
}
void frmInput::cmdServer_Click() {
  askDestination(2, 10221, QStringLiteral("輸入指定儲存主機名稱或IP位址"), 10222, QStringLiteral("例：192.168.0.1"),
                 mainWindow().SetSaveServer1);
}
void frmInput::cmdWWW_Click() {
  askDestination(3, 10240, QStringLiteral("輸入指定儲存主機之WWW位址"), 10241,
                 QStringLiteral("例：http://192.168.0.1/score/"), mainWindow().SetSaveWWW);
}

void frmInput::Command1_Click() { exitTest(); }

void frmInput::Command2_Click() { showHelpPage(fetchPageText); }

// --- start ----------------------------------------------------------------------------

void frmInput::cmdStart_Click() {
  frmMain& m = mainWindow();
  static std::mt19937 random;
  // The shared generator is reseeded from the monotonic clock on every start press.
  random.seed(static_cast<unsigned>(platform::sys::clockService().monotonicMs()));
  StartFields in;
  in.launcherMode = m.xx3 != 0;
  in.runNumber = m.TestTime;
  in.programFolder = m.nowdir;
  in.name = Text1.text();
  in.id = Text2.text();
  in.year = Text4.text();
  in.month = Text5.text();
  in.day = Text6.text();
  in.minutes = Text3.text();
  in.folderTicked = Check5.value() == 1;
  in.hostTicked = Check6.value() == 1;
  in.webTicked = Check7.value() == 1;
  in.folder = m.SetSavePath1;
  in.host = m.SetSaveServer1;
  in.webAddress = m.SetSaveWWW;
  in.randomChoice = Option1.value();
  for (int i = 0; i < Combo1.listCount(); ++i) in.questionFiles << Combo1.list(i);
  in.selectedFile = Combo1.text();
  in.settlementOpen = Combo2.enabled();
  in.settlementIndex = Combo2.listIndex();
  StartServices services;
  services.text = text;
  // Gives a uniform value in [0, 1) from the reseeded generator.
  services.random = [] { return std::uniform_real_distribution<float>(0.0F, 1.0F)(random); };
  services.linkTest = [this](int kind, const QString& address) {
    auto& progress = formInstance<frmProcess>();
    progress.ProgressBar1.setValue(0);
    progress.setCaption(text(10234, QStringLiteral("與主機連線中，請稍後....")));
    // The progress window shows around the blocking link test, set to 0 before and 100 after.
    progress.show(ShowMode::Modeless, this);
    const bool linked = keytest::linkTest(kind, address);
    progress.ProgressBar1.setValue(100);
    progress.hide();
    return linked;
  };
  services.inputModeCheck = [this] {
    auto& check = formInstance<FrmTest>();
    check.show(ShowMode::Modal, this);
    // An unconfirmed input-mode check refuses the start.
    if (!check.chkSure) return false;
    // The result window is emptied before the first run, not only when it next shows.
    formInstance<frmMsg>().Text1.setText(QString());
    return true;
  };
  // startChecks starts from the main window's current values and may rewrite them; all six are
  // copied back whatever the outcome.
  StartValues values{m.YourName, m.YourNo, m.YourBirth, m.tstFileName, m.TestFile, m.isAvgSunMax};
  const StartOutcome outcome = startChecks(in, values, services);
  m.YourName = values.YourName;
  m.YourNo = values.YourNo;
  m.YourBirth = values.YourBirth;
  m.tstFileName = values.tstFileName;
  m.TestFile = values.TestFile;
  m.isAvgSunMax = values.isAvgSunMax;
  // A closed settlement locks both its list and its box for the later runs.
  if (outcome.settlementClosed) {
    Combo2.setEnabled(false);
    Check3.setEnabled(false);
  }
  const struct {
    StartFocus focus;
    Control* control;
    const Frame* box;
  } targets[] = {
      {StartFocus::Text1, &Text1, nullptr},     {StartFocus::Text2, &Text2, nullptr},
      {StartFocus::Text3, &Text3, nullptr},     {StartFocus::Text4, &Text4, nullptr},
      {StartFocus::cmdPath, &cmdPath, &Frame2}, {StartFocus::cmdServer, &cmdServer, &Frame2},
      {StartFocus::cmdWWW, &cmdWWW, &Frame2},
  };
  // Focus moves only when the chosen control, and for the destination buttons the box around them,
  // can take it.
  for (const auto& t : targets)
    if (t.focus == outcome.focus && canFocus(*t.control, t.box)) t.control->setFocus();
  // Hiding ends the modal show in prepareRun, which then reads the run settings.
  if (outcome.start) hide();
}

void frmInput::prepareRun(frmMain& m) {
  auto& in = formInstance<frmInput>();
  // The first run's caption is V1.53 by default and every later run's V1.51; UI text 10097,
  // when the settings give one, is the caption of every run.
  in.setCaption(text(10097, m.TestTime < 2 ? QStringLiteral("英文打字測驗 V1.53") : QStringLiteral("英文打字測驗 V1.51")));
  // The window shows modally over the background window and returns only when it hides.
  in.show(ShowMode::Modal, &formInstance<frmBk>());
  // When the program is ending no run settings are read.
  if (programEnding()) return;
  // The minutes count by their leading number, so "10ab" gives 10.
  m.entryMinutes = static_cast<int>(leadingNumber(in.Text3.text()));
  m.entryHints = in.Check2.value() == 1;
  m.settleRuns = in.Check3.value() == 1;
}

}  // namespace keytest
