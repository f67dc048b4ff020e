/*
 * Runs the registration window: it lays out the examinee's fields by build and settings, tests the
 * ticked score destinations and, on Command2, launches the test program. A destination tick arms
 * that destination's test and the timer, whose next tick runs each armed test once; the receiver
 * test ends later through the probe's signals. The launch goes field checks, destination checks,
 * the question-set request when the receiver is ticked, the record save and the program start, and
 * stops at the first step that fails.
 */
#include "regdesk/registration.h"

#include <QCoreApplication>

#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/inputmethods.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "regdesk/launch.h"
#include "regdesk/periphery/about.h"
#include "regdesk/periphery/netinternet.h"
#include "regdesk/periphery/operation.h"
#include "regdesk/periphery/registrationmail.h"
#include "regdesk/requestclient.h"
#include "regdesk/savepath.h"
#include "regdesk/startwindows.h"
#include "regdesk/store.h"

using namespace platform::ui;
using platform::sys::Msg::Information;
using platform::sys::Msg::Ok;

namespace regdesk {

namespace {
// The receiver port lives in a function-local static, starts at kReceiverPort, and setReceiverPort
// changes it for every later probe and question-set request.
int& portSetting() {
  static int p = kReceiverPort;
  return p;
}

// Status colours: blue for a pass, black for a failed or untested drive, folder or web box, green
// for a refused receiver, red for a failing ID number.
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);

// A character's numeric value as a button switch: a digit counts, anything else is 0.
int switchValue(const QString& text, int i) { return i < text.size() && text[i].isDigit() ? text[i].digitValue() : 0; }

// Reads a remembered destination from the user settings under kRecordApp and kRecordSection.
QString recordValue(const char* name) {
  return platform::sys::getUserSetting(kRecordApp, kRecordSection, QString::fromLatin1(name));
}

// The rows of the registration window, top to bottom, and where each build places them.
struct RowTops {
  int gender, school, group, seat, email, ime;
  bool genderShown, imeShown;
};
// Regdesk2 and Regdesk3 move the gender row to 3720, hidden, and lift the rows below it by 400;
// Regdesk3 also hides the input-method row, and layoutShift moves its lower part up 600.
RowTops rowTops() {
  switch (build()) {
    case Build::Regdesk2: return {3720, 1700, 2100, 2500, 2900, 3300, false, true};
    case Build::Regdesk3: return {3720, 1700, 2100, 2500, 2900, 3300, false, false};
    case Build::Regdesk: break;
  }
  return {1700, 2100, 2500, 2900, 3300, 3700, true, true};
}
// The lower part of the window moves up where a build has fewer rows.
int layoutShift() { return build() == Build::Regdesk3 ? 600 : 0; }

// A row of the alternative layout: "0" to "9" their digit, "A" to "Z" 10 to 35, any other
// character its code.
int rowValue(QChar c) {
  // E.g. '7' gives 7 and 'A' gives 10; every other printable character has a code above 10, so
  // Magic skips it.
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'A' && c <= u'Z') return c.unicode() - u'A' + 10;
  return c.unicode();
}

// Gives `lead` the first places of the window's tab order, in their order; the window's
// other controls follow in the order they had. Every stop is chained anew, since Qt links
// only two stops at a time and moves a stop behind the other's last part.
void leadTabOrder(QWidget& window, const QList<QWidget*>& lead) {
  // A stop takes tab focus and has no ancestor below the window that takes it too.
  const auto ownStop = [&window](QWidget* w) {
    if (!(w->focusPolicy() & Qt::TabFocus)) return false;
    // A part of a control (the edit line of a combo box) moves with its control.
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget())
      if (p->focusPolicy() & Qt::TabFocus) return false;
    return true;
  };
  // E.g. lead year, month, day in a chain name, year, ID, month, day gives year, month, day, name,
  // ID.
  QList<QWidget*> order = lead;
  for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
    if (ownStop(w) && !order.contains(w)) order << w;
  // Linking each neighbouring pair from the first fixes the whole order.
  for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}
}  // namespace

void frmInput::setReceiverPort(int port) { portSetting() = port; }
int frmInput::receiverPort() { return portSetting(); }

// Controls are placed once here in twips; placeRows, CallClass and Magic move them later by build
// and settings. The label array is set up for items 1 to 8 and 10.
frmInput::frmInput() {
  setBorderStyle(BorderStyle::FixedSingle);
  setControlBox(false);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setBounds(0, 0, 7005, 9240);

  Label1.move(120, 120, 6735, 375);
  Label1.setCaption(QStringLiteral("Label1"));
  Label1.font().setName(QStringLiteral("標楷體"));
  Label1.font().setSize(12);
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    LA[i].move(0, 0, 2745, 300);
    LA[i].setAlignment(Alignment::RightJustify);
  }
  T[1].setWidth(2000);
  T[3].setWidth(2000);
  T[4].setWidth(1850);
  T[5].setWidth(1500);
  T[6].setWidth(3000);
  for (int i : {1, 3, 4, 5, 6}) {
    T[i].setLeft(2800);
    T[i].setHeight(330);
  }
  for (ComboBox* c : {&T2C1, &T2C2, &T2C3}) c->setStyle(2);
  T2C1.move(2800, 900, 800, 330);
  L2a.move(3650, 945, 200, 300);
  T2C2.move(3800, 900, 650, 330);
  L2b.move(4470, 945, 200, 300);
  T2C3.move(4630, 900, 650, 330);
  L2c.move(5355, 945, 300, 300);
  // The month and day lists are fixed; ShowSetDataBox3 fills the year list.
  for (int m = 1; m <= 12; ++m) T2C2.addItem(QString::number(m));
  for (int d = 1; d <= 31; ++d) T2C3.addItem(QString::number(d));
  LA3.move(4900, 1345, 1000, 300);
  LA3.setVisible(false);
  T4C4.move(2800, 1700, 1000, 330);
  T4C4.addItem(QStringLiteral("男"));
  T4C4.addItem(QStringLiteral("女"));
  T4C4.setText(QString());
  Label3.move(4695, 2145, 2250, 300);
  Label3.setCaption(QStringLiteral("(例:市立第一中學)"));
  T4C1.move(2820, 2500, 1500, 330);
  T4C2.move(4400, 2500, 1050, 330);
  T4C3.move(5500, 2500, 750, 330);
  // Classes 01 to 30; the box then starts empty, so a class must be chosen.
  for (int c = 1; c <= 30; ++c) T4C3.addItem(QStringLiteral("%1").arg(c, 2, 10, QLatin1Char('0')));
  T4C3.setText(QString());
  T10C.move(2800, 3700, 3000, 330);
  Label8.move(120, 4000, 3000, 300);
  Label8.setVisible(false);
  Combo1.move(3900, 4000, 3000, 330);
  Combo1.setText(QStringLiteral("Combo1"));
  // The hidden boxes hold the chosen test entry: Text2 is the code sent with GETQUS and Text3 the
  // name of the program to start.
  for (TextBox* t : {&Text1, &Text2, &Text3}) t->setVisible(false);
  Text1.setText(QStringLiteral("Text1"));
  Text2.setText(QStringLiteral("Text2"));
  Text3.setText(QStringLiteral("Text3"));

  Frame1.move(1450, 4300, 2300, 1400);
  for (int i = 0; i < 4; ++i) {
    chkSave[i].move(120, 250 + i * 270, 1500, 255);
    lblok[i].move(1980, 250 + i * 270, 280, 255);
    lblok[i].setCaption(QStringLiteral("OK"));
    lblok[i].font().setItalic(true);
    lblok[i].setVisible(false);
  }
  // The entry buttons take rows 1 to 3, beside the folder, host and web boxes.
  int row = 1;
  for (CommandButton* b : {&cmdShare, &cmdAddress, &cmdURL}) {
    b->move(1650, 250 + row++ * 270, 300, 255);
    b->setCaption(QStringLiteral(".."));
    b->setEnabled(false);
  }
  Frame2.move(3800, 4300, 1450, 1400);
  txtMsg.move(100, 280, 1250, 1000);
  txtMsg.setWordWrap(true);
  Command1.move(5350, 5300, 1300, 400);
  Command2.move(3700, 4850, 1300, 400);
  Command3.move(60, 4300, 1300, 400);
  Command4.move(2000, 4800, 1300, 400);
  Command5.move(60, 5400, 1300, 400);
  WebBrowser1.move(45, 6960, 6900, 1950);
  Label2.move(360, 8400, 6000, 255);
  // Twelve seconds at first; a destination tick drops it to one second.
  Timer1.setInterval(12000);

  Command1.Click.connect(this, &frmInput::Command1_Click);
  Command2.Click.connect(this, &frmInput::Command2_Click);
  Command3.Click.connect(this, &frmInput::Command3_Click);
  Command4.Click.connect(this, &frmInput::Command4_Click);
  Command5.Click.connect(this, &frmInput::Command5_Click);
  // One handler for the whole text-box array; it receives the box's index.
  T.connect(&TextBox::LostFocus, this, &frmInput::T_LostFocus);
  T2C1.LostFocus.connect(this, &frmInput::T2C1_LostFocus);
  T4C1.Click.connect(this, &frmInput::T4C1_Click);
  chkSave.connect(&CheckBox::Click, this, &frmInput::chkSave_Click);
  cmdShare.Click.connect(this, &frmInput::cmdShare_Click);
  cmdAddress.Click.connect(this, &frmInput::cmdAddress_Click);
  cmdURL.Click.connect(this, &frmInput::cmdURL_Click);
  Timer1.Tick.connect(this, &frmInput::Timer1_Timer);
  // The probe reports usable, refused or failed; failed leaves IPSave as it was.
  QObject::connect(&Winsock2, &DestinationProbe::usable, this, [this] { Winsock2_Complete(); });
  QObject::connect(&Winsock2, &DestinationProbe::refused, this, [this] { Winsock2_Error(); });
  QObject::connect(&Winsock2, &DestinationProbe::failed, this, [this] { Winsock2_SocketError(); });
  // Hovering a link shows its address under the news pane.
  QObject::connect(&WebBrowser1.view(), &QTextBrowser::highlighted, this,
                   [this](const QUrl& url) { Label2.setCaption(url.toString()); });
}

// FrmAll is disabled first. Presets tick boxes in SaveNet before the layout; the remembered
// destinations come last, so an empty remembered value unticks a box even when its preset ticked
// it.
void frmInput::Form_Load() {
  FrmAll& all = formInstance<FrmAll>();
  all.setEnabled(false);
  // Shown first, so it stays behind; painted after this window, which the examinee fills in.
  all.showPaintingLast();
  store::writeErrorLog(QString(), 0);

  store::setLocaleFont(font());
  // Every listed control gets the locale font before its text is set below.
  std::vector<Font*> fonts{&Label1.font()};
  for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 10}) fonts.push_back(&LA[i].font());
  for (Font* f : {&L2a.font(), &L2b.font(), &L2c.font(), &T[1].font(), &T2C1.font(), &T2C2.font(), &T2C3.font(),
                  &T[3].font(), &T4C1.font(), &T4C2.font(), &T[4].font(), &T[5].font(), &T[6].font(), &T10C.font(),
                  &Command1.font(), &Command2.font(), &Command3.font(), &Command4.font(), &Command5.font(),
                  &Combo1.font(), &Frame2.font(), &Frame1.font()})
    fonts.push_back(f);
  for (int i = 0; i < 4; ++i) fonts.push_back(&chkSave[i].font());
  fonts.push_back(&txtMsg.font());
  for (Font* f : fonts) store::setLocaleFont(*f);

  setCaption(store::text(13000, QStringLiteral("請輸入個人資料")));
  LA[1].setCaption(store::text(13001, QStringLiteral("請輸入您的姓名：")));
  // One text carries four comma fields: the birthday label and the year, month and day marks.
  const QString birthday = store::text(13002, QStringLiteral("生日(西元)年月日：,年,月,日"));
  LA[2].setCaption(store::field(0, birthday));
  L2a.setCaption(store::field(1, birthday));
  L2b.setCaption(store::field(2, birthday));
  L2c.setCaption(store::field(3, birthday));
  LA[3].setCaption(store::text(13003, QStringLiteral("身分證字號：")));
  LA[4].setCaption(store::text(13004, QStringLiteral("組別／年級／班別代號：")));
  LA[5].setCaption(store::text(13005, QStringLiteral("座號(或學號)：")));
  LA[6].setCaption(store::text(13006, QStringLiteral("電子郵件(E-Mail)：")));
  LA[7].setCaption(store::text(13007, QStringLiteral("校名：")));
  LA[8].setCaption(store::text(13008, QStringLiteral("性別：")));
  LA[10].setCaption(store::text(13010, QStringLiteral("輸入法：")));
  T[1].setToolTipText(store::text(13021, QStringLiteral("請輸入您的姓名(中英文皆可)!")));
  T2C1.setToolTipText(store::text(13022, QStringLiteral("請輸入您的生日(西元幾年)1911-9999!")));
  T2C2.setToolTipText(store::text(13023, QStringLiteral("請輸入您的生日(月份)1-12!")));
  T2C3.setToolTipText(store::text(13024, QStringLiteral("請輸入您的生日(幾日生)1-31!")));
  T[3].setToolTipText(store::text(13025, QStringLiteral("請輸入您的身分證字號!")));
  T4C1.setToolTipText(store::text(13026, QStringLiteral("請輸入您的性質!")));
  T4C2.setToolTipText(store::text(13027, QStringLiteral("請輸入您的年級!")));
  T[4].setToolTipText(store::text(13028, QStringLiteral("請輸入您的科目(班)!")));
  T[5].setToolTipText(store::text(13029, QStringLiteral("請輸入您的座號!")));
  T[6].setToolTipText(store::text(13030, QStringLiteral("請輸入您的電子郵件(E-Mail)")));
  T10C.setToolTipText(store::text(13034, QStringLiteral("請輸入輸入法!")));
  Command1.setCaption(store::text(13051, QStringLiteral("關閉[&E]")));
  Command2.setCaption(store::text(13052, QStringLiteral("繼續[&Y]")));
  Command3.setCaption(store::text(13053, QStringLiteral("關於我們[&H]")));
  Command4.setCaption(store::text(13054, QStringLiteral("進階設定[&S]")));
  Command5.setCaption(store::text(13055, QStringLiteral("操作說明[&H]")));
  Command1.setToolTipText(store::text(13061, QStringLiteral("若不想測驗,可按下結束本軟體!")));
  Command2.setToolTipText(store::text(13062, QStringLiteral("您準備好了嗎?按下就開始囉!!")));
  Command3.setToolTipText(store::text(13063, QStringLiteral("關閉[&E]")));
  Command4.setToolTipText(store::text(13064, QStringLiteral("進階設定[&E]")));
  Frame1.setCaption(store::text(13070, QStringLiteral("儲存成績於[&D]")));
  chkSave[0].setCaption(store::text(13071, QStringLiteral("Ａ磁碟機")));
  chkSave[1].setCaption(store::text(13072, QStringLiteral("指定路徑")));
  chkSave[2].setCaption(store::text(13073, QStringLiteral("IP位址")));
  chkSave[3].setCaption(store::text(13074, QStringLiteral("WWW網址")));
  Frame2.setCaption(store::text(13190, QStringLiteral("連線狀態")));

  T4C1.clear();
  for (const QString& g : store::text(13015, QStringLiteral("國小,國中,高中職一般組,高中職專業組")).split(u','))
    T4C1.addItem(g);
  T4C2.clear();
  for (const QString& g : store::text(13016, QStringLiteral("一年級,二年級,三年級,四年級,五年級,六年級")).split(u','))
    T4C2.addItem(g);

  // Each of the first five characters switches Command1 to Command5 in turn; a 0, a non-digit or a
  // missing character hides that button, e.g. "11010" hides Command3 and Command5.
  const QString buttons = store::value(Key::ShownButtons);
  CommandButton* commands[] = {&Command1, &Command2, &Command3, &Command4, &Command5};
  for (int i = 0; i < 5; ++i)
    if (switchValue(buttons, i) == 0) commands[i]->setVisible(false);

  Timer1.setInterval(12000);
  Timer1.setEnabled(true);
  SaveNet();

  for (int n = 0; n < 10; ++n) {
    const QString entry = store::value(PowerIni::keyAfter(Key::TestEntry0, n));
    // An empty entry adds no list item.
    if (!entry.isEmpty()) Combo1.addItem(store::field(0, entry));
  }
  // A choice of 10 to 19 selects entry choice − 10 and later hides the list behind the label: 13
  // selects entry 3 with the list hidden, 3 selects it with the list shown; values outside 0 to 19
  // select nothing.
  const int chosen = store::number(Key::TestChoice);
  int e = chosen > 9 ? chosen - 10 : chosen;
  // An entry number must name an entry of the list; one past its end selects nothing.
  if (e >= 0 && e <= 9 && e < Combo1.listCount()) {
    Combo1.setText(Combo1.list(e));
    const QString entry = store::value(PowerIni::keyAfter(Key::TestEntry0, e));
    Text1.setText(store::field(0, entry));
    Text2.setText(store::field(1, entry));
    Text3.setText(store::field(2, entry));
    Label1.setCaption(Combo1.text());
    Label1.setVisible(true);
  }

  WebBrowser1.Navigate(NetInternet::NewsPage());

  // The layout comes first; then the choice decides between the list and the label.
  CallClass();
  if (chosen >= 10 && chosen <= 19) {
    Combo1.setVisible(false);
    Label1.setVisible(true);
  } else {
    Label1.setVisible(false);
  }
  CheckIME();
  ShowSetDataBox3();

  // A remembered value ticks its box and, for boxes 1 to 3, is also stored under the key i places
  // after DestinationDrive.
  const char* remembered[] = {"DriveABSave", "ShareSave", "IPSave", "URLSave"};
  for (int i = 0; i < 4; ++i) {
    const QString v = recordValue(remembered[i]);
    if (v.isEmpty()) {
      chkSave[i].setValue(0);
    } else {
      if (i > 0) store::setValue(PowerIni::keyAfter(Key::DestinationDrive, i), v);
      chkSave[i].setValue(1);
    }
  }
}

// Frames show only when DestinationFrames is 1. Each non-empty preset is a comma list: first field
// 1 ticks the box, 9 disables it, and for boxes 1 to 3 a second field is stored as that box's
// setting; e.g. "1,X" for box 2 ticks it and stores X under its key.
void frmInput::SaveNet() {
  if (store::number(Key::DestinationFrames) != 1) {
    Frame1.setVisible(false);
    Frame2.setVisible(false);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    const QString setting = store::value(PowerIni::keyAfter(Key::DestinationPreset0, i));
    if (setting.isEmpty()) continue;
    const QStringList fields = setting.split(u',');
    if (i > 0 && fields.size() > 1) store::setValue(PowerIni::keyAfter(Key::DestinationDrive, i), fields[1]);
    if (fields[0] == QLatin1String("1")) chkSave[i].setValue(1);
    if (fields[0] == QLatin1String("9")) chkSave[i].setEnabled(false);
  }
}

// Labels sit 30 twips below their box so the texts line up; the first three rows are fixed and the
// rest come from rowTops.
void frmInput::placeRows() {
  const RowTops r = rowTops();
  const auto placeLabel = [](Label& l, int top) { l.setTop(top + 30); };
  T[1].setTop(500);
  placeLabel(LA[1], 500);
  placeLabel(LA[2], 900);
  T[3].setTop(1300);
  placeLabel(LA[3], 1300);
  LA3.setTop(1345);
  T4C4.setTop(r.gender);
  placeLabel(LA[8], r.gender);
  T4C4.setVisible(r.genderShown);
  LA[8].setVisible(r.genderShown);
  T[4].setTop(r.school);
  placeLabel(LA[7], r.school);
  Label3.setTop(r.school + 45);
  for (ComboBox* c : {&T4C1, &T4C2, &T4C3}) c->setTop(r.group);
  placeLabel(LA[4], r.group);
  T[5].setTop(r.seat);
  placeLabel(LA[5], r.seat);
  T[6].setTop(r.email);
  placeLabel(LA[6], r.email);
  T10C.setTop(r.ime);
  placeLabel(LA[10], r.ime);
  T10C.setVisible(r.imeShown);
  LA[10].setVisible(r.imeShown);
  // The smaller builds nudge the group boxes and move the school example beside the school row.
  if (build() != Build::Regdesk) {
    T4C1.setLeft(2800);
    T4C2.setLeft(4410);
    T4C3.setLeft(5520);
    Label3.move(4680, 1725);
  }
}

// E.g. Regdesk3 with frames on puts the frames at 4300 − 600 = 3700 and the window height at 8100
// − 600 = 7500.
void frmInput::CallClass() {
  placeRows();
  const int s = layoutShift();
  Label8.setTop(4000 - s);
  Combo1.setTop(4000 - s);
  if (store::number(Key::DestinationFrames) == 1) {
    Frame1.setTop(4300 - s);
    Frame2.setTop(4300 - s);
    Command1.move(5300, 5300 - s);
    Command2.move(5300, 4850 - s);
    Command3.setTop(4300 - s);
    Command4.move(60, 4800 - s);
    Command5.move(60, 5300 - s);
    WebBrowser1.setTop(5750 - s);
    Label2.setTop(8400 - s);
    setHeight(8100 - s);
  } else {
    Frame1.setVisible(false);
    Frame2.setVisible(false);
    Command1.setTop(4500 - s);
    Command2.setTop(4500 - s);
    Command3.setTop(4500 - s);
    Command4.setTop(4500 - s);
    WebBrowser1.setTop(5100 - s);
    Label2.setTop(7200 - s);
    setHeight(7900 - s);
  }
}

// Needs a ten-character RowOrder; any other length keeps the rows as they are and places only the
// lower part, from top 500. The date, group and input-method boxes are hidden first and shown only
// for their row. Each character whose value is 1 to 10 takes the next row, 360 apart from 500, and
// rows without a case move only their label; e.g. "123456789A" puts row 10 at 3740 and leaves top
// at 4100.
void frmInput::Magic() {
  const QString order = store::value(Key::RowOrder);
  int top = 500;
  if (order.size() == 10) {
    for (Control* c : std::initializer_list<Control*>{&T2C1, &T2C2, &T2C3, &L2a, &L2b, &LA3, &T4C1, &T4C2, &T10C})
      c->setVisible(false);
    // Only the first date row leads the tab order.
    bool tabbed = false;
    for (const QChar c : order) {
      const int row = rowValue(c);
      if (row < 1 || row > 10) continue;
      // The label array has no item 9: that row stays empty.
      if (LA.contains(row)) {
        LA[row].setTop(top + 30);
        LA[row].setVisible(true);
      }
      switch (row) {
        case 2:
          for (ComboBox* b : {&T2C1, &T2C2, &T2C3}) {
            b->setTop(top);
            b->setVisible(true);
          }
          for (Label* l : {&L2a, &L2b, &L2c}) {
            l->setTop(top + 50);
            l->setVisible(true);
          }
          if (!tabbed) leadTabOrder(*this, {T2C1.widget(), T2C2.widget(), T2C3.widget()});
          tabbed = true;
          break;
        case 3:
          LA3.setTop(top + 90);
          break;
        case 4: {
          T4C1.setTop(top);
          T4C2.setTop(top);
          // GroupRowLayout picks which of the group and grade boxes show and where the school box
          // starts; any value but 1 to 7 shows neither and puts the school box at 2800.
          switch (store::number(Key::GroupRowLayout)) {
            case 1: T4C1.setVisible(true); break;
            case 2: T4C2.move(2800, top); T4C2.setVisible(true); break;
            case 3: T[4].setLeft(2800); break;
            case 4: T4C1.setVisible(true); T4C2.setVisible(true); break;
            case 5: T4C1.setVisible(true); T[4].setLeft(3850); break;
            case 6: T4C2.move(2800, top); T4C2.setVisible(true); T[4].setLeft(4050); break;
            case 7: T4C1.setVisible(true); T4C2.setVisible(true); break;
            default: T[4].setLeft(2800); break;
          }
          break;
        }
        case 10:
          T10C.setTop(top);
          T10C.setVisible(true);
          CheckIME();
          break;
        default: break;
      }
      top += 360;
    }
  }
  platform::sys::msgBox(store::value(Key::TestChoice), Ok, store::appTitle());

  const int chosen = store::number(Key::TestChoice);
  if (chosen >= 10 && chosen <= 19) {
    Combo1.setVisible(false);
    Label1.setVisible(true);
  } else {
    Label1.setVisible(false);
  }
  // The lower part follows the last row: after ten rows top is 4100, so with frames on they start
  // at 4400 and the window is 8200 high.
  Label8.setTop(top);
  Combo1.setTop(top);
  if (store::number(Key::DestinationFrames) == 1) {
    Frame1.setTop(top + 300);
    Frame2.setTop(top + 300);
    Command1.move(5300, top + 1300);
    Command2.move(5300, top + 850);
    Command3.setTop(top + 300);
    Command4.move(60, top + 800);
    Command5.move(60, top + 1300);
    WebBrowser1.setTop(top + 1750);
    Label2.setTop(top + 4400);
    setHeight(top + 4100);
  } else {
    for (CommandButton* b : {&Command1, &Command2, &Command3, &Command4}) b->setTop(top + 500);
    WebBrowser1.setTop(top + 1100);
    Label2.setTop(top + 3200);
    setHeight(top + 3900);
    Frame1.setVisible(false);
    Frame2.setVisible(false);
  }
}

// Each method is listed by name, non-IME ones under the plain keyboard name, and empty names are
// skipped; the current one is listed twice and activated by its index in the service's list.
void frmInput::CheckIME() {
  T10C.clear();
  auto& service = platform::sys::inputMethods();
  const QList<platform::sys::InputMethod> methods = service.list();
  int current = -1;
  for (int i = 0; i < methods.size(); ++i) {
    const auto& m = methods[i];
    const QString name = m.isIme ? m.name : platform::sys::kPlainKeyboardName;
    if (name.isEmpty()) continue;
    T10C.addItem(name);
    if (m.isCurrent) {
      T10C.addItem(name);
      current = i;
    }
  }
  if (current >= 0) service.activate(current);
  // The examinee has to choose.
  T10C.setText(QString());
}

// A hundred years, newest first; with BirthYearForm 1 each also shows the year counted from 1911,
// e.g. 2024 as "2024(113)", and the month and day boxes shift right to make room.
void frmInput::ShowSetDataBox3() {
  T2C1.clear();
  const int year = platform::sys::clockService().now().date().year();
  const bool roc = store::number(Key::BirthYearForm) == 1;
  for (int i = 0; i < 100; ++i) {
    const int y = year - i;
    T2C1.addItem(roc ? QStringLiteral("%1(%2)").arg(y).arg(y - 1911) : QString::number(y));
  }
  // No year is selected at start.
  T2C1.setListIndex(-1);
  if (roc) {
    T2C1.setWidth(1300);
    T2C2.setLeft(4400);
    T2C3.setLeft(5400);
    L2a.setLeft(4150);
    L2b.setLeft(5090);
    L2c.setLeft(6080);
  }
}

// Only the year is taken from the arguments; the month and day are read from their boxes, and Sw
// goes to store::dateOut unchanged.
QString frmInput::DateOut(const QString& DY, const QString& /*DM*/, const QString& /*DD*/, std::uint8_t Sw) const {
  // The month and day always come from their boxes.
  return store::dateOut(DY, T2C2.text(), T2C3.text(), Sw);
}

// Only the ID box (index 3) is checked, and only when IdNumberCheck is 1. A pass shows in blue
// only when the mark is already visible; a failure always shows it in red.
void frmInput::T_LostFocus(int index) {
  if (index != 3 || store::number(Key::IdNumberCheck) != 1) return;
  const QString id = T[3].text();
  if (store::checkIdNumber(id).isEmpty()) {
    if (LA3.visible()) {
      LA3.setCaption(QStringLiteral("符合"));
      LA3.setForeColor(kBlue);
    }
  } else {
    LA3.setCaption(QStringLiteral("不符合"));
    LA3.setForeColor(kRed);
    LA3.setVisible(true);
  }
  // The sample number printed on every form is not anyone's.
  if (id == QLatin1String("A123456789") || id == QLatin1String("a123456789")) {
    LA3.setCaption(QStringLiteral("不符合"));
    LA3.setForeColor(kRed);
    LA3.setVisible(true);
  }
}

// The DateOut result with Sw 1 is read as a year; 1111 or below, or non-numeric text, keeps the
// old tooltip. E.g. 2010 in 2024 shows an age of 14.
void frmInput::T2C1_LostFocus() {
  const QString year = DateOut(T2C1.text(), {}, {}, 1);
  if (year.toInt() <= 1111) return;
  const int age = platform::sys::clockService().now().date().year() - year.toInt();
  T2C1.setToolTipText(store::text(13017, QStringLiteral("您的年齡是:")) + QString::number(age));
}

// The first group offers all six grades; any other, or none selected, offers the first three.
void frmInput::T4C1_Click() {
  T4C2.clear();
  const QStringList grades = store::text(13016, QStringLiteral("一年級,二年級,三年級,四年級,五年級,六年級")).split(u',');
  const bool primary = T4C1.listIndex() == 0;
  for (int i = 0; i < grades.size() && (primary || i < 3); ++i) T4C2.addItem(grades[i]);
}

void frmInput::Command1_Click() { endProgram(0); }
void frmInput::Command3_Click() { formInstance<frmAbout>().show(ShowMode::Modal, this); }
// Mails what is typed so far; the class text runs group, grade and school together with nothing
// between.
void frmInput::Command4_Click() {
  const RegistrationMail::Fields fields{T[1].text(),
                                        DateOut(T2C1.text(), T2C2.text(), T2C3.text(), 0),
                                        T[3].text(),
                                        T4C1.text() + T4C2.text() + T[4].text(),
                                        T[5].text(),
                                        T[6].text()};
  // The exchange outlives the click; its progress goes to the window as it is then, if any.
  RegistrationMail::sendRegistration(fields, [](const QString& s) {
    if (isFormLoaded<frmInput>()) formInstance<frmInput>().Label8.setCaption(s);
  });
}
void frmInput::Command5_Click() { formInstance<frmOperation>().show(ShowMode::Modal, this); }

// ---- destinations ----------------------------------------------------------------------

void frmInput::chkSave_Click(int index) {
  // Any tick or untick drops the timer to one second, clears the box's passed flag and arms its
  // test; the web box has no test flag.
  Timer1.setInterval(1000);
  Timer1.setEnabled(true);
  const bool ticked = chkSave[index].value() == 1;
  if (index == 1) cmdShare.setEnabled(ticked);
  if (index == 2) cmdAddress.setEnabled(ticked);
  if (index == 3) cmdURL.setEnabled(ticked);
  switch (index) {
    case 0: DriveABSave = false; test1 = true; break;
    case 1: ShareSave = false; test2 = true; break;
    case 2: IPSave = false; test3 = true; break;
    default: URLSave = false; break;
  }
}

// The entry stores what was accepted into the destination's key.
bool frmInput::entryDialog(int mode, Key key) {
  // A cancel keeps the setting and returns false; an accepted text, even an empty one, is stored.
  const std::optional<QString> v = askDestination(mode, store::value(key), this);
  if (v) store::setValue(key, *v);
  return v.has_value();
}

void frmInput::cmdShare_Click() {
  // Only an accepted entry re-arms the folder test.
  if (!entryDialog(2, Key::DestinationFolder)) return;
  ShareSave = false;
  test2 = true;
  Timer1.setEnabled(true);
}

void frmInput::cmdAddress_Click() {
  // Only an accepted entry re-arms the host test, so the next tick probes the new host.
  if (!entryDialog(3, Key::DestinationHost)) return;
  IPSave = false;
  test3 = true;
  Timer1.setEnabled(true);
}

// The web address has no test to re-arm.
void frmInput::cmdURL_Click() { entryDialog(4, Key::DestinationWeb); }

void frmInput::showStatus(const QString& text) {
  txtMsg.setCaption(text);
  // Repainting at once shows the text while the timer handler is still running.
  txtMsg.widget()->repaint();
}

void frmInput::paintBox(int index, const QColor& c) {
  chkSave[index].setForeColor(c);
  lblok[index].setForeColor(c);
}

// Pending events are handled first; the status line keeps the result of the last test that ran.
void frmInput::Timer1_Timer() {
  QCoreApplication::processEvents();
  if (chkSave[0].value() == 1 && !DriveABSave && test1) {
    QString message;
    // An A: root passes at once; otherwise the drive is searched again and only B: passes, so any
    // other root fails.
    QString root = store::findFloppyDrive();
    if (root == QLatin1String("A:\\")) {
      message = store::text(13191, QStringLiteral("A磁碟正常"));
    } else {
      root = store::findFloppyDrive();
      if (root == QLatin1String("B:\\")) message = store::text(13192, QStringLiteral("B磁碟正常"));
    }
    if (message.isEmpty()) {
      message = store::text(13193, QStringLiteral("軟碟機無法使用"));
      paintBox(0, kBlack);
      DriveABSave = false;
    } else {
      DriveABSave = true;
      // The found root becomes the drive setting that the record saves.
      store::setValue(Key::DestinationDrive, root);
    }
    showStatus(message);
    test1 = false;
  }
  if (chkSave[1].value() == 1 && !ShareSave && test2) {
    ShareSave = store::folderExists(store::value(Key::DestinationFolder));
    showStatus(ShareSave ? store::text(13194, QStringLiteral("指定路徑連線正常"))
                         : store::text(13195, QStringLiteral("指定路徑無法使用")));
    test2 = false;
  }
  if (chkSave[2].value() == 1 && !IPSave && test3) {
    // The probe answers later through its signals; until then IPSave stays false.
    Winsock2.start(store::value(Key::DestinationHost), receiverPort());
    showStatus(store::text(13196, QStringLiteral("正在連線")) + store::value(Key::DestinationHost));
    test3 = false;
  }
  // The drive box turns blue only on a pass and otherwise keeps its colour; folder and web go blue
  // or black; the host box is coloured only by the probe.
  const bool passed[] = {DriveABSave, ShareSave, IPSave, URLSave};
  for (int i = 0; i < 4; ++i) lblok[i].setVisible(chkSave[i].value() == 1 && passed[i]);
  if (lblok[0].visible()) paintBox(0, kBlue);
  paintBox(1, lblok[1].visible() ? kBlue : kBlack);
  paintBox(3, lblok[3].visible() ? kBlue : kBlack);
  Timer1.setEnabled(false);
}

void frmInput::Winsock2_Complete() {
  showStatus(store::text(13197, QStringLiteral("TCP/IP正常連線")));
  paintBox(2, kBlue);
  Timer1.setEnabled(false);
  IPSave = true;
  if (chkSave[2].value() == 1) lblok[2].setVisible(true);
}

void frmInput::Winsock2_Error() {
  showStatus(store::text(13198, QStringLiteral("TCP/IP無法連線")));
  paintBox(2, kGreen);
  IPSave = false;
  Timer1.setEnabled(false);
}

// A socket failure leaves IPSave and the host box colour as they were.
void frmInput::Winsock2_SocketError() {
  showStatus(store::text(13198, QStringLiteral("TCP/IP 無法連線")));
  Timer1.setEnabled(false);
}

// ---- the launch --------------------------------------------------------------------------

bool frmInput::checkFields() {
  // Each check counts only when its setting is above 0 and its box shows; for a length check the
  // setting is also the minimum, e.g. NameLength 2 rejects a one-letter name. The first failure
  // shows its message and stops the launch.
  struct Check {
    Key key;
    bool visible;
    bool fails;
    int textKey;
    const char16_t* builtIn;
  };
  const auto shorter = [](const QString& t, Key key) { return t.size() < store::number(key); };
  const Check checks[] = {
      {Key::NameLength, T[1].visible(), shorter(T[1].text(), Key::NameLength), 13081, u"姓名資料不完整,請重新輸入!"},
      {Key::BirthdayRequired, T2C1.visible(), T2C1.text().isEmpty() || T2C2.text().isEmpty() || T2C3.text().isEmpty(), 13082,
       u"生日資料不完整,請重新輸入!"},
      {Key::IdLength, T[3].visible(), shorter(T[3].text(), Key::IdLength), 13083, u"身分證號資料不完整,請重新輸入!"},
      {Key::ClassRequired, T4C1.visible(), T4C1.text().isEmpty() || T4C2.text().isEmpty() || T4C3.text().isEmpty(), 13084,
       u"組別,年級,班別代號資料不完整,請重新輸入!"},
      {Key::SeatLength, T[5].visible(), shorter(T[5].text(), Key::SeatLength), 13085, u"座號資料不完整,請重新輸入!"},
      {Key::SchoolLength, T[4].visible(), shorter(T[4].text(), Key::SchoolLength), 13087, u"校名資料不完整,請重新輸入!"},
      {Key::GenderRequired, T4C4.visible(), T4C4.text().isEmpty(), 13088, u"性別資料不完整,請重新輸入!"},
      {Key::ImeLength, T10C.visible(), shorter(T10C.text(), Key::ImeLength), 13090, u"輸入法資料不完整,請重新輸入!"},
  };
  for (const Check& c : checks) {
    if (store::number(c.key) > 0 && c.visible && c.fails) {
      platform::sys::msgBox(store::text(c.textKey, QString::fromUtf16(c.builtIn)), Ok | Information,
                            store::text(14001, QStringLiteral("錯誤")));
      return false;
    }
  }
  // The format checks return an empty text on success and the message to show otherwise.
  if (store::number(Key::IdNumberCheck) == 1 && T[3].visible()) {
    const QString message = store::checkIdNumber(T[3].text());
    if (!message.isEmpty()) {
      platform::sys::msgBox(message, Ok, store::appTitle());
      return false;
    }
  }
  if (store::number(Key::EmailCheck) == 1 && T[6].visible()) {
    const QString message = store::checkEmail(T[6].text());
    if (!message.isEmpty()) {
      platform::sys::msgBox(message, Ok, store::appTitle());
      return false;
    }
  }
  return true;
}

// Only a ticked destination that has not passed stops the launch, tried drive, folder, host in
// order; the web box is not checked. Texts firstText to firstText + 3 give three message lines and
// the title, and the host message starts with the host address.
bool frmInput::checkDestinations() {
  struct Destination {
    bool ticked, passed;
    int firstText;
    const char16_t* lines[4];
  };
  const Destination destinations[] = {
      {chkSave[0].value() == 1, DriveABSave, 13161,
       {u"AB磁碟機測試不正常", u"可能是您未放磁碟機，若確認磁碟機輸入正確", u"請檢查，並確認磁碟機是否打開", u"磁碟機有問題"}},
      {chkSave[1].value() == 1, ShareSave, 13171,
       {u"分享網路連線測試不正常", u"可能是您的分享網路輸入錯誤，若確認分享網路輸入正確", u"請告知監考老師，並確認分享網是否打開",
        u"分享網路有問題"}},
      {chkSave[2].value() == 1, IPSave, 13181,
       {u"成績接收器連線測試不正常", u"可能是您的IP位址輸入錯誤，若確認IP位址輸入正確",
        u"請告知監考老師，並確認成績接收器是否打開", u"連線有問題"}},
  };
  for (int i = 0; i < 3; ++i) {
    const Destination& d = destinations[i];
    if (!d.ticked || d.passed) continue;
    QString line[4];
    for (int n = 0; n < 4; ++n) line[n] = store::text(d.firstText + n, QString::fromUtf16(d.lines[n]));
    if (i == 2) line[0] = store::value(Key::DestinationHost) + line[0];
    platform::sys::msgBox(line[0] + QStringLiteral("\r\n") + line[1] + QStringLiteral("\r\n") + line[2],
                          Ok | Information, line[3]);
    return false;
  }
  return true;
}

// Sends "GETQUS <code>" to the receiver through the request window, shown modally, and reads only
// the first reply; questionSet decides whether it is a question set.
void frmInput::askQuestionSet(QString& subject, bool& stop) {
  frmClient& client = formInstance<frmClient>();
  client.RemoteHost.setText(store::value(Key::DestinationHost));
  client.RemotePort.setText(QString::number(receiverPort()));
  client.List1.clear();
  client.List2.clear();
  client.List1.addItem(QStringLiteral("GETQUS ") + Text2.text());
  client.DovAtt = frmClient::Lines;
  client.DovStart = true;
  client.show(ShowMode::Modal, this);
  const QString reply = client.List2.listCount() > 0 ? client.List2.list(0) : QString();
  const std::optional<QString> set = questionSet(reply);
  if (set) {
    subject = *set;
    stop = false;
    return;
  }
  // Anything but a question set ("Not Found", "Error-2", a short text, nothing at all) would
  // leave the test program with another examinee's questions, so the launch stops here.
  QString message = store::fillPlaceholders(store::text(13151, QStringLiteral("收到資料但空白[]請告知監考老師，並確認檢查代碼")));
  // The reply, when there is one, is shown below the message.
  if (!reply.isEmpty()) message += QStringLiteral("\r\n") + reply;
  platform::sys::msgBox(message, Ok | Information, store::text(14001, QStringLiteral("錯誤")));
  store::writeErrorLog(QStringLiteral("GETQUS>") + reply);
  stop = true;
}

// Up to three tries. Each looks for the entry's name, then withoutExe of it, in the program
// folder; a started program returns with launchErrors below 3, and each failure is logged and
// reported, "53" when no program was found and "75" when it would not start.
void frmInput::startTestProgram() {
  const QString name = Text3.text();
  for (launchErrors = 0; launchErrors < 3;) {
    // Only a program of the program folder is started, whatever the entry's letter case.
    QString program;
    for (const QString& candidate : {name, platform::sys::withoutExe(name)}) {
      // Once a candidate is found the rest are skipped, and a candidate isPlainName rejects is
      // never looked up.
      if (!program.isEmpty() || !platform::fs::isPlainName(candidate)) continue;
      const QString found = platform::fs::findName(store::appPath(), candidate);
      if (!found.isEmpty()) program = store::appPath() + found;
    }
    QString error;
    if (!program.isEmpty() && platform::sys::startProgram(program, {kLaunchWord}, &error)) return;
    ++launchErrors;
    store::writeErrorLog(QStringLiteral("start>") + name + u' ' + error);
    if (program.isEmpty()) {
      platform::sys::msgBox(store::text(14045, QStringLiteral("磁碟週邊設備無法使用，請重新檢查磁碟機是否正確？")),
                            Ok | Information, store::appTitle() + QStringLiteral(" 53"));
    } else {
      platform::sys::msgBox(store::text(14030, QStringLiteral("請檢查其他原因，錯誤代碼:")) + QStringLiteral("75"),
                            Ok | Information, store::appTitle());
    }
  }
}

void frmInput::Command2_Click() {
  launchErrors = 0;
  // The ID is upper-cased and the e-mail lower-cased in their boxes before the checks, so the
  // checks and the record see the same text.
  if (T[3].visible()) T[3].setText(T[3].text().toUpper());
  if (T[6].visible()) T[6].setText(T[6].text().toLower());
  if (!checkFields() || !checkDestinations()) return;

  RegistrationRecord r;
  // Record fields: 1 name, 2 birthday, 3 ID, 4 seat, 5 school, 6 e-mail, 7 group, 8 grade, 9
  // class, 10 input method, 11 gender; an unticked destination stays empty.
  r.L[1] = T[1].text();
  r.L[2] = DateOut(T2C1.text(), T2C2.text(), T2C3.text(), 0);
  r.L[3] = T[3].text();
  r.L[4] = T[5].text();
  r.L[5] = T[4].text();
  r.L[6] = T[6].text();
  r.L[7] = T4C1.text();
  r.L[8] = T4C2.text();
  r.L[9] = T4C3.text();
  r.L[10] = T10C.text();
  r.L[11] = T4C4.text();
  r.DriveABSave = chkSave[0].value() == 1 ? store::value(Key::DestinationDrive) : QString();
  r.ShareSave = chkSave[1].value() == 1 ? store::value(Key::DestinationFolder) : QString();
  // Only the receiver asks for a question set, and a failed request ends the launch before
  // anything is saved.
  if (chkSave[2].value() == 1) {
    r.IPSave = store::value(Key::DestinationHost);
    bool stop = false;
    askQuestionSet(r.Subject, stop);
    if (stop) return;
  }
  r.URLSave = chkSave[3].value() == 1 ? store::value(Key::DestinationWeb) : QString();
  r.SysVer = store::sysVer(platform::sys::clockService().secondsAfterMidnight());
  // The record is written whole once every check and the question set are in, so a stopped
  // launch never leaves the next program half of a new examinee.
  QString error;
  if (!r.save(&error)) {
    store::writeErrorLog(QStringLiteral("Zelto>") + error);
    platform::sys::msgBox(store::text(14030, QStringLiteral("請檢查其他原因，錯誤代碼:")) + QStringLiteral("75"),
                          Ok | Information, store::appTitle());
    return;
  }
  startTestProgram();
  // The launcher ends only when the program started and EndAfterLaunch is 1.
  if (launchErrors < 3 && store::number(Key::EndAfterLaunch) == 1) endProgram(0);
}

}  // namespace regdesk
