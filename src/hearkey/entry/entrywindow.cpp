/*
 * Builds the window where the examinee enters personal data, picks a question and starts or leaves
 * a test. The constructor lays out the controls in twips, connects each event to its handler and
 * registers the window as the hearkey entry fields. Form_Load then reads the settings, arranges
 * the rows, applies the locale texts, reads the command line and sometimes the registration
 * record, and shows the window. Form_Activate's first pass and the Start and Download buttons all
 * take the download window through downloadWindow(), which copies the values Form_Load kept in
 * downloadHandOver_ into it on the first call only. Start checks the data, loads the question
 * file, and hides this window behind either a wait window or the test window.
 */
#include "hearkey/entry/entrywindow.h"

#include <QCoreApplication>
#include <QFontMetrics>

#include "hearkey/entry/about.h"
#include "hearkey/entry/advanced.h"
#include "shared/windows/contact.h"
#include "hearkey/entry/davuzdest.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/downloadpages.h"
#include "hearkey/entry/downloadprotocol.h"
#include "hearkey/entry/helpwindow.h"
#include "hearkey/entry/questionchoice.h"
#include "hearkey/entry/settingsupdate.h"
#include "hearkey/entry/startcheck.h"
#include "hearkey/entry/towait.h"
#include "hearkey/entry/volumetest.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/closing.h"
#include "shared/windows/credits.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/savingwindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/filepicker.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/sys/usersettings.h"
#include "platform/text/number.h"
#include "platform/ui/keys.h"
#include "platform/ui/twips.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/hotkeys.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/numberednames.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using hearkey::EntryBox;
using hearkey::EntryChoice;
using platform::text::numberOfText;
using SystemIni::number;

namespace {

// Section and key names that record() passes to getUserSetting for every value of the registration
// record.
const QString kZelto = QStringLiteral("Zelto");
const QString kTovk = QStringLiteral("Tovk");

// A function-local static, so the list exists before any other code in the program uses it;
// setArguments must fill it before Form_Load, because readCommandLine reads it there.
QStringList& arguments() {
  static QStringList a;
  return a;
}

// Callers treat an empty result as "not set", as with IPSave and ShareSave.
QString record(const char* name) { return platform::sys::getUserSetting(kZelto, kTovk, QString::fromLatin1(name)); }

// Narrows the key to int16 for SystemIni::text; every key this file passes, from 10100 to 14053,
// fits in that range.
QString tx(int key) { return SystemIni::text(static_cast<std::int16_t>(key)); }

// The digit at this position of the option flag string, as read by flagDigit; callers compare it
// with 1 or 2 and nothing else.
int flag(int position) { return hearkey::download::flagDigit(Module3::OptFlagString(), position); }

// Rounds the parsed number with roundHalfEven before the cast, so the cast never just drops a
// fraction.
int wholeOf(const QString& t) { return static_cast<int>(platform::text::roundHalfEven(numberOfText(t))); }

// Examinee data from the command line or the registration record: cleaned the way a
// record header needs it and cut to its box, with a note when it was longer.
void takeExamineeText(TextBox& box, const QString& value, const QString& what) {
  const QString clean = hearkey::cleanHeaderValue(value);
  const int limit = box.maxLength();
  // A limit of 0 means the box has no length limit. With a limit of 4, "ABCDEF" is logged as cut
  // to 4 characters and the box gets "ABCD".
  if (limit > 0 && clean.size() > limit)
    Module3::WriteErrorLog(what + QStringLiteral(": cut to %1 characters").arg(limit));
  box.setText(limit > 0 ? clean.left(limit) : clean);
}

// Pairs A::CodeEntry with a call to applyTexts on this window's single instance; Form_Load passes
// the same code to A::ApplyFormTexts.
const A::FormTextsRow kTexts{A::CodeEntry, [] { formInstance<輸入資料表面>().applyTexts(); }};

}  // namespace

// Only stores the list; the arguments are read when Form_Load calls readCommandLine.
void 輸入資料表面::setArguments(const QStringList& a) { arguments() = a; }

// Every position and size is in twips, given as left, top, width and height. Frame children such
// as Option5 take positions relative to their frame.
輸入資料表面::輸入資料表面() {
  setCaption(QStringLiteral("輸入資料"));
  setBorderStyle(BorderStyle::FixedSingle);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(7440, 5730);

  // Prompts stand right-aligned before their boxes; their design places start left of the
  // client area, so they are made wide enough to reach the boxes.
  for (Label* l : {&Label1, &Label8, &Label2, &Label10, &Label3, &Label4}) l->setAlignment(Alignment::RightJustify);
  Label1.move(-210, 120, 2430, 300);
  Text1.move(2280, 80, 2200, 360);
  // takeExamineeText cuts command-line and registration names to this length and logs the cut.
  Text1.setMaxLength(hearkey::entry::kNameMaxLength);
  Label8.move(-210, 510, 2430, 300);
  Text6A.move(2280, 480, 700, 360);
  // Text6A, Text6B and Text6C take the year, month and day of the birthday; fillBirthday fills
  // them, and Text6_KeyPress lets only digits and control keys through.
  Text6A.setMaxLength(4);
  Text6B.move(3870, 480, 420, 360);
  Text6B.setMaxLength(2);
  Text6C.move(4575, 480, 450, 360);
  Text6C.setMaxLength(2);
  Label8A.move(3015, 495, 2760, 345);
  Label8A.setBackStyle(0);
  Label9.move(3300, 645, 615, 195);
  Label9.font().setSize(7);
  Label2.move(-210, 930, 2430, 300);
  Text2.move(2280, 880, 2200, 360);
  Text2.setMaxLength(hearkey::entry::kIdMaxLength);
  Label10.move(-210, 1335, 2430, 300);
  Text6.move(2280, 1280, 2200, 360);
  Label3.move(-210, 1695, 2430, 300);
  Text7.move(2265, 1710, 1530, 330);
  // Text7 only shows the file name of the question path in the hidden Text3 (see Text3_Change);
  // Command3 is the way to choose another file.
  Text7.setLocked(true);
  Command3.move(3975, 1800, 400, 240);
  Text3.move(3840, 2145, 1590, 360);
  Text3.setVisible(false);
  Label4.move(-210, 2145, 2430, 300);
  Text4.move(2295, 2100, 400, 360);
  Text4.setMaxLength(3);
  UpDown1.move(2730, 2100, 255, 360);
  UpDown1.setMin(0);
  // Text4_Change moves the spinner only for values under 100, so a three-digit entry in Text4
  // leaves the spinner where it was.
  UpDown1.setMax(99);
  UpDown1.setValue(1);
  Label4A.move(3090, 2175, 600, 300);
  // The test-number row stands out of view; its prompt wholly so, not cut at the edge.
  Label5.move(7500, 1680, 2500, 300);
  Text5.move(9960, 1635, 400, 360);
  UpDown2.move(10380, 1635, 255, 360);
  UpDown2.setMin(0);
  UpDown2.setMax(10);
  UpDown2.setValue(1);
  Label5A.move(10770, 1680, 400, 300);
  // Command4, Command10, Command5, Frame3 and the Label6 and Label7 pair also stand past the
  // client width of 7440, so none of them can be seen at that width, whatever their visible flag.
  Command4.move(8685, 2190, 2000, 315);
  Command10.move(9540, 2730, 1000, 735);
  Command5.move(9495, 4395, 1200, 420);
  Command5.setVisible(false);
  Frame3.move(8025, 3645, 2955, 585);
  Option5.move(120, 240, 900, 270);
  Option6.move(1020, 240, 900, 270);
  Option7.move(1920, 240, 960, 270);
  Option7.setValue(true);
  Command1.move(5800, 600, 1200, 420);
  Command2.move(5800, 1100, 1200, 420);
  Command11.move(5800, 1600, 1200, 420);
  Command9.move(5800, 2100, 1200, 420);
  Command6.move(5800, 100, 1200, 420);
  Command6.setVisible(false);
  Frame1.move(250, 2685, 2325, 900);
  Option1.move(150, 270, 2100, 270);
  Option2.move(150, 570, 2100, 270);
  Option1.setValue(true);
  Frame2.move(2850, 2685, 1905, 900);
  Option4.move(150, 270, 1650, 270);
  Option3.move(150, 570, 1650, 270);
  Option4.setValue(true);
  Frame4.move(5030, 2670, 2040, 900);
  Check1.move(100, 270, 1450, 270);
  Command7.move(1560, 255, 400, 270);
  Check2.move(100, 570, 1450, 270);
  Command8.move(1560, 555, 400, 270);
  // Stay disabled until their check box is ticked; Check1_Click, Check2_Click and ShowSaveTargets
  // enable them.
  Command7.setEnabled(false);
  Command8.setEnabled(false);
  Label6.move(7725, 4950, 3000, 255);
  Label6.setVisible(false);
  Label7.move(8055, 5205, 2000, 255);
  Label7.setVisible(false);
  WebBrowser2.move(45, 3960, 7335, 1695);

  Command1.Click.connect(this, &輸入資料表面::Command1_Click);
  Command2.Click.connect(this, &輸入資料表面::Command2_Click);
  Command3.Click.connect(this, &輸入資料表面::Command3_Click);
  Command4.Click.connect(this, &輸入資料表面::Command4_Click);
  Command5.Click.connect(this, &輸入資料表面::Command5_Click);
  Command6.Click.connect(this, &輸入資料表面::Command6_Click);
  Command7.Click.connect(this, &輸入資料表面::Command7_Click);
  Command8.Click.connect(this, &輸入資料表面::Command8_Click);
  Command9.Click.connect(this, &輸入資料表面::Command9_Click);
  Command10.Click.connect(this, &輸入資料表面::Command10_Click);
  Command11.Click.connect(this, &輸入資料表面::Command11_Click);
  Check1.Click.connect(this, &輸入資料表面::Check1_Click);
  Check2.Click.connect(this, &輸入資料表面::Check2_Click);
  Option1.Click.connect(this, &輸入資料表面::Option1_Click);
  Option2.Click.connect(this, &輸入資料表面::Option2_Click);
  Text3.Change.connect(this, &輸入資料表面::Text3_Change);
  Text4.Change.connect(this, &輸入資料表面::Text4_Change);
  Text5.Change.connect(this, &輸入資料表面::Text5_Change);
  UpDown1.Change.connect(this, &輸入資料表面::UpDown1_Change);
  UpDown2.Change.connect(this, &輸入資料表面::UpDown2_Change);
  // One key handler serves the name, ID and question boxes.
  for (TextBox* t : {&Text1, &Text2, &Text3}) t->KeyDown.connect(this, &輸入資料表面::Text1_KeyDown);
  for (TextBox* t : {&Text6A, &Text6B, &Text6C}) t->KeyPress.connect(this, &輸入資料表面::Text6_KeyPress);
  // The registration comes last, after every control it hands out is placed and connected; the
  // destructor undoes it.
  hearkey::setEntryFields(this);
}

輸入資料表面::~輸入資料表面() { hearkey::setEntryFields(nullptr); }

// ---- hearkey::EntryFields ---------------------------------------------------------------

TextBox* 輸入資料表面::box(EntryBox b) const {
  // The interface method is const but hands out a box that can be written to, so the constness is
  // removed here.
  auto* self = const_cast<輸入資料表面*>(this);
  switch (b) {
    case EntryBox::Text1: return &self->Text1;
    case EntryBox::Text2: return &self->Text2;
    case EntryBox::Text3: return &self->Text3;
    case EntryBox::Text4: return &self->Text4;
    case EntryBox::Text5: return &self->Text5;
    case EntryBox::Text6: return &self->Text6;
    case EntryBox::Text6A: return &self->Text6A;
    case EntryBox::Text6B: return &self->Text6B;
    case EntryBox::Text6C: return &self->Text6C;
  }
  // Reached only for a value outside the named enumerators; such a value falls back to Text1.
  return &self->Text1;
}

QString 輸入資料表面::text(EntryBox b) const { return box(b)->text(); }
void 輸入資料表面::setText(EntryBox b, const QString& t) { box(b)->setText(t); }

bool 輸入資料表面::isChosen(EntryChoice c) const {
  switch (c) {
    case EntryChoice::Option1: return Option1.value();
    case EntryChoice::Option2: return Option2.value();
    case EntryChoice::Option4: return Option4.value();
    case EntryChoice::Option5: return Option5.value();
    case EntryChoice::Option6: return Option6.value();
    case EntryChoice::Option7: return Option7.value();
    // A check box counts as chosen only when its value is exactly 1; any other value reads as not
    // chosen.
    case EntryChoice::Check1: return Check1.value() == 1;
    case EntryChoice::Check2: return Check2.value() == 1;
  }
  // Covers Option3 and any value outside the cases, which read as not chosen.
  return false;
}

// ---- start-up ---------------------------------------------------------------------------

void 輸入資料表面::applyTexts() {
  A::LocaleFonts(*this, {&Label1, &Label2, &Label3, &Label4, &Label4A, &Label5, &Label5A, &Label6, &Label7, &Label8,
                         &Label8A, &Label9, &Label10, &Command1, &Command2, &Command3, &Command4, &Command5, &Command6,
                         &Command7, &Command8, &Command9, &Command10, &Command11, &Frame1, &Frame2, &Frame3, &Frame4});
  // In the Japanese face the choice frames and their buttons are drawn at 9 points, whatever
  // their design size, so their captions keep inside the frames. The locale font set on the
  // buttons after this keeps the size.
  if (A::JapaneseSystem()) {
    for (Control* c : std::initializer_list<Control*>{&Frame1, &Frame2, &Frame3, &Option1, &Option2, &Option3, &Option4,
                                                      &Option5, &Option6, &Option7})
      c->font().setSize(9);
  }
  A::LocaleFonts({&Option1, &Option2, &Option3, &Option4, &Option5, &Option6, &Option7, &Check1, &Check2, &Text1,
                  &Text2, &Text3, &Text6});
  setCaption(tx(10100));
  Label1.setCaption(tx(10101));
  Label2.setCaption(tx(10102));
  Label3.setCaption(tx(10103));
  const QString comma = QStringLiteral(",");
  // Text 10104 holds two comma-separated fields: the first is the prompt before the minutes box
  // and the second is the unit after it. A text "A,B" gives Label4 "A" and Label4A "B".
  Label4.setCaption(Module3::GetField(0, tx(10104), comma));
  Label4A.setCaption(Module3::GetField(1, tx(10104), comma));
  Label5.setCaption(Module3::GetField(0, tx(10105), comma));
  Label5A.setCaption(Module3::GetField(1, tx(10105), comma));
  Label6.setCaption(tx(10106));
  Label7.setCaption(tx(10107));
  Label8.setCaption(Module3::GetField(0, tx(10108), comma));
  Label8A.setCaption(Module3::GetField(1, tx(10108), comma));
  Label9.setCaption(tx(10109));
  Label10.setCaption(tx(10110));
  CommandButton* buttons[] = {&Command1, &Command2, &Command3, &Command4,  &Command5, &Command6,
                              &Command7, &Command8, &Command9, &Command10, &Command11};
  // Button i, counting from 0, takes caption 10111+i and tooltip 10123+i, so Command1 uses 10111
  // and 10123, and Command11 uses 10121 and 10133.
  for (int i = 0; i < 11; ++i) {
    buttons[i]->setCaption(tx(static_cast<std::int16_t>(10111 + i)));
    buttons[i]->setToolTipText(tx(static_cast<std::int16_t>(10123 + i)));
  }
  Frame* frames[] = {&Frame1, &Frame2, &Frame3, &Frame4};
  for (int i = 0; i < 4; ++i) frames[i]->setCaption(tx(static_cast<std::int16_t>(10135 + i)));
  OptionButton* options[] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6, &Option7};
  // The frames take 10135 to 10138 and the option buttons 10139 to 10145, in the order listed, and
  // the check boxes follow at 10146 and 10147.
  for (int i = 0; i < 7; ++i) options[i]->setCaption(tx(static_cast<std::int16_t>(10139 + i)));
  Check1.setCaption(tx(10146));
  Check2.setCaption(tx(10147));
  Check1.setToolTipText(tx(10148));
  Check2.setToolTipText(tx(10149));
  TextBox* tips[] = {&Text1, &Text2, &Text3, &Text4, &Text6, &Text6A, &Text6B, &Text6C};
  // Tooltips 10183 to 10190 follow the list order, so Text6C gets 10190.
  for (int i = 0; i < 8; ++i) tips[i]->setToolTipText(tx(static_cast<std::int16_t>(10183 + i)));
}

void 輸入資料表面::fitBirthdayUnits() {
  // The units text spaces its three units with blanks for one font; in the font this desktop
  // has, the blanks are counted again so that each unit stands just after its box. Any run
  // of ASCII white space or ideographic blanks parts two units; it is split by hand, as a
  // pattern engine loaded for this one split would cost every start of the program.
  QStringList units;
  QString unit;
  // The extra blank closes the last unit, so a caption that does not end in a blank still gives
  // its final unit.
  for (QChar c : Label8A.caption() + u' ') {
    const bool parts = c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' || c == QChar(0x3000);
    if (!parts) {
      unit += c;
    } else if (!unit.isEmpty()) {
      units << unit;
      unit.clear();
    }
  }
  // Any caption that does not split into exactly three units keeps its designed spacing.
  if (units.size() != 3) return;
  const QFontMetrics metrics(Label8A.font().toQFont());
  // At least one twip, so the division below never divides by zero.
  const int blank = std::max(1, toTwips(metrics.horizontalAdvance(QChar(0x3000))));
  // Each unit starts 15 twips right of its box's right edge; with the design sizes, start is
  // 2280+700+15=2995, and the two ends are 4305 and 5040.
  const int start = Text6A.left() + Text6A.width() + 15;
  QString caption = units[0];
  const int ends[] = {Text6B.left() + Text6B.width() + 15, Text6C.left() + Text6C.width() + 15};
  for (int i = 0; i < 2; ++i) {
    const int gap = ends[i] - start - toTwips(metrics.horizontalAdvance(caption));
    // Rounds the gap to the nearest whole number of ideographic blanks, never fewer than one. A
    // gap of 500 twips with 200-twip blanks gives (500+100)/200=3. Each pass measures the caption
    // built so far, so the third unit is placed after the second unit and its blanks.
    caption += QString(std::max(1, (gap + blank / 2) / blank), QChar(0x3000)) + units[i + 1];
  }
  Label8A.setLeft(start);
  // The label never shrinks below its designed width, and it keeps 60 twips of slack past the
  // measured text.
  Label8A.setWidth(std::max(Label8A.width(), toTwips(metrics.horizontalAdvance(caption)) + 60));
  Label8A.setCaption(caption);
}

void 輸入資料表面::setCaptionToFit() {
  // The fewest blanks (1 to 600) that make the title wider than the room, else 600. The
  // width grows by about one blank's width per blank, so the count is estimated from that
  // and settled by measuring the title next to it; the title is set once.
  const QFontMetrics metrics(font().toQFont());
  const QString title = Module3::GetAppTitle();
  const QString credit = Module3::GetTitleCredit();
  // The title must exceed the window width less 900 twips.
  const int room = width() - 900;
  constexpr int kFewest = 1, kMost = 600;
  auto captionWith = [&](int n) { return title + QString(n, u' ') + credit; };
  auto wider = [&](int n) { return toTwips(metrics.horizontalAdvance(captionWith(n))) > room; };
  const double blank = std::max(1, metrics.horizontalAdvance(u' '));
  const double bare = metrics.horizontalAdvance(title + credit);
  // The room is turned into pixels before the comparison. If a pixel were 15 twips, a room of 7200
  // twips would give 480 pixels; with a bare width of 300 and 4-pixel blanks, the estimate is
  // (480-300)/4=45.
  int n = std::clamp(static_cast<int>((room / double(kTwipsPerPixel) - bare) / blank), kFewest, kMost);
  // Both loops end at the fewest blanks in 1 to 600 whose caption is wider than the room, as long
  // as the width grows with each blank; when even 600 are not wider, 600 is used.
  if (wider(n)) {
    while (n > kFewest && wider(n - 1)) --n;
  } else {
    while (n < kMost && !wider(n)) ++n;
  }
  setCaption(captionWith(n));
}

void 輸入資料表面::Form_Load() {
  // Reset so that the next Form_Activate runs its first-activation pass.
  firstActivation_ = 0;
  // When the settings demand it, the program ends with code 1 before anything else is loaded or
  // shown.
  if (Module3::InitSettings() == Module3::InitResult::MustEnd) {
    endProgram(1);
    return;
  }
  // The backdrop covers the desktop behind this window; it takes no clicks. It is painted
  // after this window, which the examinee fills in at once.
  auto& backdrop = formInstance<全螢幕黑景>();
  backdrop.setEnabled(false);
  backdrop.showPaintingLast();
  Module3::OptReturnProgram(Module3::AppPath() + Module2::ProgramName());
  Module3::LoadKeyIni();
  // Magic sets the tops of the rows and hides rows; the texts follow it.
  Magic();
  A::ApplyFormTexts(A::CodeEntry);
  // Both steps need the captions applyTexts has just set: the units text of Label8A, and the
  // window caption, which setCaptionToFit replaces.
  fitBirthdayUnits();
  setCaptionToFit();
  Text4.setText(QString::number(Module3::OptTestMinutes()));
  Module3::OptTestNumber(1);
  Text5.setText(QStringLiteral("1"));
  // The spinners are set from the box texts here rather than left to the boxes' change handlers.
  UpDown1.setValue(wholeOf(Text4.text()));
  UpDown2.setValue(wholeOf(Text5.text()));
  const bool timeEditable = Module3::GetTimeEditable() != 0;
  Label4.setEnabled(timeEditable);
  Text4.setEnabled(timeEditable);
  UpDown1.setEnabled(timeEditable);
  // The window opens with a question drawn by PickRandomQuestion; Command4 draws another.
  Text3.setText(Module2::PickRandomQuestion());

  // Kept until the download window is first needed; downloadWindow() copies these values into it
  // once and then empties the optional. The test number is Text5's text at this point, "1".
  downloadHandOver_ = DownloadHandOver{
      Module3::OptFlagString(),
      Module3::OptAudioMode() > 0 ? hearkey::download::kListeningSubject : hearkey::download::kTypingSubject,
      Text5.text(),
      Module3::OptAdUrl(),
      Module3::OptAdUrl2(),
      Module3::OptSettingsUrl(),
      Module3::OptSettingsUrl2(),
      Module3::OptChannelRotation(),
      SystemIni::text(SystemIni::Key::ServerPort)};
  // GetKeyNetBox9, later in this method, sets the enabled state again unless the DownloadButton
  // setting is 9.
  Command10.setEnabled(flag(11) == 1);

  hearkey::entry::UpdateSettingsFile(hearkey::entry::downloadPageWriter());
  showNoticePage();
  // A false return means readCommandLine has already ended the program, so nothing more is set up
  // and the window is never shown.
  if (!readCommandLine()) return;

  Module3::LoadTextDisplayMode();
  Module3::UseLauncherValues();
  GetKeyNetBox3();
  GetKeyNetBox5();
  GetKeyNetBox6();
  GetKeyNetBox9();
  ShowSaveTargets();
  if (Module3::OptShowAdvancedButton() > 0) Command5.setVisible(true);
  if (Module3::OptShowVolumeButton() > 0) Command6.setVisible(true);
  Command9.setVisible(Module3::GetContactInfo(99).toInt() == 1);
  // Birthday rule 9 hides the whole birthday row and moves the ID row up into its place.
  if (Module3::GetBirthdayRule() == 9) {
    for (Control* c : std::initializer_list<Control*>{&Label8, &Label9, &Text6A, &Text6B, &Text6C}) c->setVisible(false);
    Label2.setTop(650);
    Text2.setTop(600);
  }
  // Runs after ShowSaveTargets, which can itself set LauncherMode to 1. The record then replaces
  // the name, ID and seat boxes, with empty text when a value is absent.
  if (number(SystemIni::Key::LauncherMode) == 1) readRegistrationRecord();
  // Shown only once everything above has been applied.
  show(ShowMode::Modeless);
}

void 輸入資料表面::showNoticePage() {
  const int mode = Module3::OptAdPageMode();
  // Mode 1 gives 6360, mode 2 gives 4850, mode 3 keeps the designed height, and any other mode
  // gives 4240. Only modes 1 to 3 go on to load the page; mode 0, for example, returns after the
  // resize.
  if (mode == 1) setHeight(6360);
  else if (mode == 2) setHeight(4850);
  else if (mode != 3) setHeight(4240);
  if (mode < 1 || mode > 3) return;
  // Mode 2 is the compact form. The page moves up, the question controls are hidden, and the
  // minutes and test-number rows are disabled and moved.
  if (mode == 2) {
    WebBrowser2.setTop(2750);
    Command1.setTop(1780);
    Command2.setTop(1780);
    for (CommandButton* b : {&Command6, &Command9, &Command11}) b->setTop(4050);
    for (Control* c : std::initializer_list<Control*>{&Command3, &Command4, &Command10, &Label6, &Label7, &Label3, &Text3}) {
      c->setVisible(false);
    }
    for (Control* c : std::initializer_list<Control*>{&Label4, &Text4, &UpDown1}) {
      c->setEnabled(false);
      c->setTop(1600);
    }
    for (Control* c : std::initializer_list<Control*>{&Label5, &Text5, &UpDown2}) {
      c->setEnabled(false);
      c->setTop(2050);
    }
  }
  const QString folder = Module3::AppPath();
  // The page is written to files in the NOTE folder of the program folder, and the browser is sent
  // to the path this returns.
  const QString page = hearkey::pages::DownloadWriteFile2(
      tx(14053), Module3::OptAdUrl(), folder + QStringLiteral("NOTE/AD.HTM"), folder + QStringLiteral("NOTE/TEMP.HTM"));
  WebBrowser2.Navigate(page);
}

FrmDownload3& 輸入資料表面::downloadWindow() {
  auto& download = formInstance<FrmDownload3>();
  if (downloadHandOver_) {
    // std::exchange empties the optional, so the handed-over values reach the window only on the
    // first call. Later calls return the window as it stands, which is why callers still set
    // Text5, T5 and T6 themselves each time.
    const DownloadHandOver h = *std::exchange(downloadHandOver_, std::nullopt);
    download.UserSetData = h.flags;
    download.Text1.setText(h.subject);
    download.Text5.setText(h.testNumber);
    download.Text6.setText(h.adUrl);
    download.Text7.setText(h.adUrl2);
    download.Text8.setText(h.settingsUrl);
    download.Text9.setText(h.settingsUrl2);
    download.Text13.setText(h.channelRotation);
    download.T6.setText(h.serverPort);
  }
  return download;
}

void 輸入資料表面::fillBirthday(const QString& t) {
  // The birthday text is cleaned like a record header value before it is split into year, month
  // and day.
  const hearkey::entry::BirthdayParts p = hearkey::entry::birthdayParts(hearkey::cleanHeaderValue(t));
  Text6A.setText(p.year);
  Text6B.setText(p.month);
  Text6C.setText(p.day);
}

bool 輸入資料表面::readCommandLine() {
  using hearkey::entry::StartKind;
  // commandLine_ keeps the parsed kind, the fields and the flags for the rest of this method.
  commandLine_ = hearkey::entry::parseCommandLine(hearkey::entry::commandLineOf(arguments()));
  const auto& f = commandLine_.fields;
  // Empty and LaunchWord return from inside the switch, so only Handoff and Data reach the lock
  // and the test-number reset below.
  switch (commandLine_.kind) {
    case StartKind::Empty:
      if (number(SystemIni::Key::OfferPageWithoutCommandLine) == 1) {
        // When the setting offers a page, a run without a command line always ends: the page opens
        // only on Yes, and either answer ends the program.
        const int answer = platform::sys::msgBox(tx(10177) + QStringLiteral("\r\n") + tx(10178),
                                                 platform::sys::Msg::YesNo | platform::sys::Msg::Exclamation, tx(10179));
        if (answer == platform::sys::Msg::AnsYes) {
          platform::sys::openUrl(SystemIni::text(SystemIni::Key::OfferedPage));
          platform::sys::beep();
        }
        endProgram(0);
        return false;
      }
      if (number(SystemIni::Key::DeleteTypingFilesAtStart) == 1) {
        // Without a private folder there is nothing of ours to clean.
        if (const auto tmp = platform::fs::tmpFolder()) {
          // Deletes only files matching ~T*.txt, and only in the private folder.
          for (const QString& name : platform::fs::listFiles(*tmp, QStringLiteral("~T*.txt"))) {
            platform::fs::removeFile(*tmp + u'/' + name);
          }
        }
      }
      Module3::CreateErrorLogSoon();
      return true;
    case StartKind::LaunchWord:
      SystemIni::AutoSetTing(SystemIni::Key::LauncherMode, QStringLiteral("1"));
      return true;
    case StartKind::Handoff: {
      // f[1] gives the name stored by OptDavuzName and f[0] is the path of the hand-off record.
      Module2::OptDavuzName(f[1]);
      const auto res = Module2::ReadHandoffRecord(f[0]);
      if (!res.ok) {
        // The examinee starts without data rather than with a half-read record.
        Module3::WriteErrorLog(QStringLiteral("ReadHandoffRecord>") + f[0] + u' ' + res.message);
        Module3::ShowMissingFile(f[0]);
      }
      break;
    }
    case StartKind::Data:
      // f[0] is the name, f[1] the ID and f[2] the birthday; each goes through the same cleaning
      // and cutting as the registration record.
      takeExamineeText(Text1, f[0], QStringLiteral("command line name"));
      takeExamineeText(Text2, f[1], QStringLiteral("command line ID"));
      fillBirthday(f[2]);
      if (commandLine_.overflow) Module3::WriteErrorLog(QStringLiteral("command line: fields after the seventh ignored"));
      break;
  }
  // When the setting is 1, the examinee can no longer change the name, ID or birthday boxes.
  if (number(SystemIni::Key::LockCommandLineData) == 1) {
    for (TextBox* t : {&Text1, &Text2, &Text6A, &Text6B, &Text6C}) t->setEnabled(false);
  }
  if (commandLine_.resetTestNumber) {
    Module3::OptTestNumber(1);
    Text5.setText(QStringLiteral("1"));
  }
  return true;
}

void 輸入資料表面::readRegistrationRecord() {
  // L1 is the name, L2 the birthday, L3 the ID and L4 the seat box Text6.
  takeExamineeText(Text1, record("L1"), QStringLiteral("L1"));
  fillBirthday(record("L2"));
  takeExamineeText(Text2, record("L3"), QStringLiteral("L3"));
  takeExamineeText(Text6, record("L4"), QStringLiteral("L4"));
  // Disk saving is chosen exactly when DriveABSave holds any text; otherwise Option3 is chosen.
  const bool disk = !record("DriveABSave").isEmpty();
  Option4.setValue(disk);
  Option3.setValue(!disk);
  const QString share = record("ShareSave");
  Check1.setValue(share.isEmpty() ? 0 : 1);
  // The folder and the host are stored only when present, so an empty record value keeps the value
  // set before.
  if (!share.isEmpty()) Module3::OptRemoteFolder(share);
  const QString host = record("IPSave");
  Check2.setValue(host.isEmpty() ? 0 : 1);
  if (!host.isEmpty()) Module3::OptServerHost(host);
}

void 輸入資料表面::Form_Activate() {
  // Runs on every activation, so the box shows the test number as it stands, for example after
  // other windows have changed it.
  Text5.setText(QString::number(Module3::OptTestNumber()));
  if (firstActivation_ != 0) return;
  // Marked before it runs: the first activation shows the download window modally, and
  // hiding that window activates this one again while the first activation still runs.
  firstActivation_ = 1;
  firstActivation();
}

void 輸入資料表面::firstActivation() {
  // Flag 4 set to 1 runs the download at the first activation; Command1_Click does the same when
  // the flag is 2. Flag 9 set to 1 also locks the question choice.
  if (flag(4) == 1) {
    if (flag(9) == 1) {
      for (Control* c : std::initializer_list<Control*>{&Text3, &Command3, &Command4}) c->setEnabled(false);
    }
    auto& download = downloadWindow();
    download.Text5.setText(Text5.text());
    download.T5.setText(Module3::OptServerHost());
    download.T6.setText(SystemIni::text(SystemIni::Key::ServerPort));
    download.UserSw = 2;
    download.show(ShowMode::Modal, this);
    // The modal show returns once the download window is hidden, and the question path it left in
    // its Text4 becomes the chosen question.
    Text3.setText(download.Text4.text());
    if (platform::fs::exists(platform::fs::localPath(Text3.text()))) {
      if (Module3::OptAudioMode() > 0) {
        download.UserSw = 7;
        download.show(ShowMode::Modeless, this);
      }
    } else {
      // The downloaded path does not exist locally, so the download button is enabled for another
      // try.
      Command10.setEnabled(true);
    }
    return;
  }
  // The rest applies only in launcher mode.
  if (number(SystemIni::Key::LauncherMode) != 1) return;
  const QString subjects = record("Subject");
  // Without both a host and a subject list, the question stays open for the examinee to choose.
  if (record("IPSave").isEmpty() || subjects.isEmpty()) {
    Text7.setEnabled(true);
    Command3.setEnabled(true);
    return;
  }
  // The registered subjects and the current test number choose the question.
  const auto choice = hearkey::entry::subjectQuestion(subjects, wholeOf(Text5.text()));
  if (!choice.name.isEmpty()) {
    if (!choice.path.isEmpty()) {
      Text3.setText(choice.path);
    } else {
      if (choice.refused) Module3::WriteErrorLog(QStringLiteral("Subject>refused name ") + choice.name);
      // A named question without a path is reported. A refused name is also logged.
      platform::sys::msgBox(tx(10191), platform::sys::Msg::Critical, tx(14005));
    }
  }
  // Reached whenever both values are present, even when no question was chosen.
  Text7.setEnabled(false);
  Command3.setEnabled(false);
}

// Any unload of this window ends the program; the cancel flag is never set.
void 輸入資料表面::Form_Unload(int& /*cancel*/) { endProgram(0); }

// ---- rows and option boxes --------------------------------------------------------------

void 輸入資料表面::Magic() {
  // An eight-character layout. Characters 0 to 3 say which row stands at each of the four
  // positions (1 name, 2 birthday, 3 ID, 4 Text6), and characters 4 to 7 say whether that position
  // is shown. Any other length leaves the design as it is.
  const QString layout = Module3::OptFieldLayout();
  if (layout.size() != 8) return;
  auto digit = [&layout](int i) { return layout.at(i).isDigit() ? layout.at(i).digitValue() : 0; };
  int shown = 0;
  // Only a 1 counts toward the spacing, though any non-zero digit shows its position.
  for (int i = 4; i < 8; ++i) shown += digit(i) == 1 ? 1 : 0;
  int top = 400, step = 500;
  // The more rows shown, the higher the start and the tighter the step. For example, "12341111"
  // puts the name at 80, the birthday at 480, the ID at 880 and Text6 at 1280.
  if (shown == 4) top = 80, step = 400;
  else if (shown == 3) top = 150, step = 500;
  else if (shown == 2) top = 300, step = 600;
  for (int pos = 0; pos < 4; ++pos) {
    const bool visible = digit(pos + 4) != 0;
    switch (digit(pos)) {
      case 1:
        Text1.setTop(top);
        Label1.setTop(top + 50);
        Label1.setVisible(visible);
        Text1.setVisible(visible);
        break;
      case 2:
        for (TextBox* t : {&Text6A, &Text6B, &Text6C}) t->setTop(top), t->setVisible(visible);
        Label8.setTop(top + 50);
        Label8.setVisible(visible);
        Label9.setTop(top + 150);
        Label9.setVisible(visible);
        Label8A.setTop(top + 50);
        break;
      case 3:
        Text2.setTop(top);
        Label2.setTop(top + 50);
        Label2.setVisible(visible);
        Text2.setVisible(visible);
        // A hidden ID row also turns off the ID-number check.
        if (!visible) Module3::OptCheckIdNumber(0);
        break;
      case 4:
        Text6.setTop(top);
        Label10.setTop(top + 50);
        Label10.setVisible(visible);
        Text6.setVisible(visible);
        break;
      // A digit that names no row leaves its position empty; the next row still moves down a step.
      default:
        break;
    }
    top += step;
  }
}

void 輸入資料表面::GetKeyNetBox3() {
  const int policy = Module3::OptTextDisplay();
  // Outside 1 to 6, the text-display choice keeps its design.
  if (policy < 1 || policy > 6) return;
  // Odd policies choose Option1. Policies 1 and 2 leave the frame usable, 3 and 4 show it
  // disabled, and 5 and 6 hide it. Policy 3, for example, shows Option1 chosen but disabled.
  const bool show = policy % 2 == 1;
  Option1.setValue(show);
  Option2.setValue(!show);
  const bool enabled = policy <= 2;
  const bool visible = policy <= 4;
  for (Control* c : std::initializer_list<Control*>{&Option1, &Option2, &Frame1}) {
    c->setEnabled(enabled);
    c->setVisible(visible);
  }
}

void 輸入資料表面::GetKeyNetBox5() {
  // The speed frame is usable and shown only when both the audio mode and the speed-choice option
  // are above 0.
  const bool on = Module3::OptAudioMode() > 0 && Module3::OptShowSpeedChoice() > 0;
  Frame3.setEnabled(on);
  Frame3.setVisible(on);
}

void 輸入資料表面::GetKeyNetBox6() { Command11.setVisible(Module3::OptShowHelpButton() == 1); }

void 輸入資料表面::GetKeyNetBox9() {
  const int k = number(SystemIni::Key::DownloadButton);
  // 1 shows and enables the button, 9 hides it, and any other value disables it but leaves its
  // visibility as it was.
  if (k == 1) {
    Command10.setVisible(true);
    Command10.setEnabled(true);
  } else if (k == 9) {
    Command10.setVisible(false);
  } else {
    Command10.setEnabled(false);
  }
}

void 輸入資料表面::ShowSaveTargets() {
  // Every visibility, enabled state and choice of the save targets comes from these three setting
  // texts.
  const auto d = hearkey::entry::saveTargetDisplay(SystemIni::text(SystemIni::Key::SystemAttributes), SystemIni::text(SystemIni::Key::PathValues), SystemIni::text(SystemIni::Key::NetworkValues));
  for (Control* c : std::initializer_list<Control*>{&Option3, &Option4}) {
    c->setEnabled(d.diskOptions.enabled);
    c->setVisible(d.diskOptions.visible);
  }
  Frame2.setEnabled(d.diskFrame.enabled);
  Frame2.setVisible(d.diskFrame.visible);
  Option4.setValue(d.diskChosen);
  // Exactly one of the disk options ends up chosen.
  if (!d.diskChosen) Option3.setValue(true);
  for (Control* c : std::initializer_list<Control*>{&Check1, &Command7}) {
    c->setEnabled(d.folder.enabled);
    c->setVisible(d.folder.visible);
  }
  Check1.setValue(d.folderChosen ? 1 : 0);
  if (!d.folderPath.isEmpty()) Module3::OptRemoteFolder(d.folderPath);
  for (Control* c : std::initializer_list<Control*>{&Check2, &Command8}) {
    c->setEnabled(d.host.enabled);
    c->setVisible(d.host.visible);
  }
  Check2.setValue(d.hostChosen ? 1 : 0);
  Frame4.setEnabled(d.hostFrame.enabled);
  Frame4.setVisible(d.hostFrame.visible);
  // Must run before Form_Load tests LauncherMode to decide on reading the registration record.
  if (d.launcherMode) SystemIni::AutoSetTing(SystemIni::Key::LauncherMode, QStringLiteral("1"));
  if (!d.hostName.isEmpty()) Module3::OptServerHost(d.hostName);
  // The check boxes' own handlers follow the new values.
  Command7.setEnabled(d.folder.enabled && Check1.value() == 1);
  Command8.setEnabled(d.host.enabled && Check2.value() == 1);
}

// ---- Start ------------------------------------------------------------------------------

void 輸入資料表面::Command1_Click() {
  // With Option2 chosen the layout mode is 0. With Option1, it is the first ticked Option1 from 2
  // to 6 in the advanced window, else 1; for example, a ticked Option1[4] gives 4.
  if (!Option1.value()) {
    Module3::OptLayoutMode(0);
  } else {
    auto& advanced = formInstance<進階修定>();
    int layout = 1;
    for (int i = 2; i <= 6; ++i) {
      if (advanced.Option1[i].value()) {
        layout = i;
        break;
      }
    }
    Module3::OptLayoutMode(static_cast<std::uint8_t>(layout));
  }

  hearkey::entry::EntryData d;
  d.name = Text1.text();
  d.id = Text2.text();
  d.year = Text6A.text();
  d.month = Text6B.text();
  d.day = Text6C.text();
  d.seat = Text6.text();
  d.minutes = Text4.text();
  d.questionPath = Text3.text();
  d.questionName = Label7.caption();
  d.folderChosen = Check1.value() == 1;
  d.hostChosen = Check2.value() == 1;
  const bool downloadAtStart = flag(4) == 2;
  const auto result =
      hearkey::entry::checkEntryData(d, platform::sys::clockService().secondsAfterMidnight(), downloadAtStart);
  Text2.setText(d.id);
  // An unusable folder opens the dialog; any other result but Go just stops the start.
  if (result == hearkey::entry::CheckResult::FolderUnusable) {
    formInstance<Dialog>().show(ShowMode::Modeless, this);
    return;
  }
  if (result != hearkey::entry::CheckResult::Go) return;

  if (downloadAtStart) {
    if (flag(9) == 1) {
      for (Control* c : std::initializer_list<Control*>{&Text3, &Command3, &Command4}) c->setEnabled(false);
    }
    auto& download = downloadWindow();
    if (Module3::OptAudioMode() > 0) download.Check1.setValue(1);
    download.Text5.setText(Text5.text());
    download.T5.setText(Module3::OptServerHost());
    download.T6.setText(SystemIni::text(SystemIni::Key::ServerPort));
    download.UserSw = 2;
    download.show(ShowMode::Modal, this);
    Text3.setText(download.Text4.text());
    // The download window is shown again modelessly only with audio and when NetLinkStatus is not
    // 5.
    if (Module3::OptAudioMode() > 0 && download.NetLinkStatus != 5) {
      download.UserSw = 7;
      download.show(ShowMode::Modeless, this);
    }
  }
  // A missing question leaves the window enabled so another can be chosen.
  if (!hearkey::entry::checkQuestionPresent(Text3.text())) {
    setEnabled(true);
    return;
  }

  // The typed text is saved in the private folder: without one there is no test.
  QString tmpError;
  const auto tmp = platform::fs::tmpFolder(&tmpError);
  if (!tmp) {
    Module3::WriteErrorLog(QStringLiteral("TMP>") + tmpError);
    platform::sys::msgBox(QStringLiteral("沒有可用的私人暫存資料夾，無法開始測驗。\r\n") + tmpError, platform::sys::Msg::Ok,
                          tx(14001));
    return;
  }
  auto& saving = formInstance<處理下>();
  // The saving window's timer is stopped before it is given the file names.
  saving.Timer1.setEnabled(false);
  // The hand-off record's path comes from the private folder, the seconds since midnight and the
  // file-encoding setting.
  saving.Text1.setText(hearkey::entry::handoffRecordPath(
      *tmp, platform::sys::clockService().secondsAfterMidnight(), number(SystemIni::Key::FileEncoding)));
  // The report name is built from the data-name source, the name, the ID and the question name,
  // and it is logged.
  const QString report = Module3::MakeAnswerFileName(
      hearkey::entry::answerReportBase(Module3::GetDataNameSource(), Text1.text(), Text2.text(), Label7.caption()));
  saving.Text2.setText(report);
  Module3::WriteErrorLog(QStringLiteral(">") + report);
  Module3::OptTestState(0);
  Module3::WriteErrorLog(QStringLiteral(">") + Text3.text());
  QString why;
  // The question is loaded while this window is still usable, so a failure leaves the examinee on
  // this window.
  if (!Module2::LoadQuestionFile(Text3.text(), &why)) {
    // A question that cannot be read, or a file that is no question text, is no test: the
    // examinee is told which file and chooses another one.
    Module3::WriteErrorLog(QStringLiteral("LoadQuestionFile>") + why);
    platform::sys::msgBox(tx(10171) + QStringLiteral("\r\n") + Label7.caption(), platform::sys::Msg::Ok, tx(14001));
    return;
  }

  // From here the examinee cannot go back to this window. With flag 4 set to 1 and audio, the wait
  // window comes first; otherwise the test window opens over the backdrop.
  setEnabled(false);
  hide();
  if (flag(4) == 1 && Module3::OptAudioMode() > 0) {
    auto& wait = formInstance<FrmToWait>();
    wait.Sw = 60;
    wait.show(ShowMode::Modeless);
  } else {
    auto& test = formInstance<正式測驗>();
    test.setEnabled(true);
    test.show(ShowMode::Modeless, &formInstance<背景>());
  }
}

// ---- Exit -------------------------------------------------------------------------------

void 輸入資料表面::Command2_Click() {
  // A download window never made has never linked.
  const int status = platform::ui::isFormLoaded<FrmDownload3>() ? formInstance<FrmDownload3>().NetLinkStatus : 0;
  // The status is logged before any exit step.
  Module3::WriteErrorLog(QString::number(status) + QStringLiteral("<NetLinkStatus "));
  // A download window that has linked is shown modally with UserSw 1 before the exit steps run.
  if (status != 0) {
    auto& download = downloadWindow();
    download.UserSw = 1;
    download.show(ShowMode::Modal, this);
  }
  hearkey::entry::ExitSteps();
  // The closing window's button ends the program.
  formInstance<FrmEnd>().show(ShowMode::Modeless);
  // Only hidden: unloading this window would run Form_Unload and end the program at once.
  hide();
}

void 輸入資料表面::EnterWWW() { hearkey::entry::EnterWWW(); }

// ---- field handlers ---------------------------------------------------------------------

void 輸入資料表面::Command3_Click() {
  const QString kept = Text3.text();
  QString start = kept;
  // One trailing slash or backslash is removed, so the file picker starts in that folder; the box
  // keeps the shortened path unless the dialog is cancelled.
  if (start.endsWith(u'\\') || start.endsWith(u'/')) {
    start.chop(1);
    Text3.setText(start);
  }
  const QString pattern = Module3::GetQuestionPattern();
  // The filter offers the question pattern first and then every file.
  const QString filter = tx(10172) + u'(' + pattern + QStringLiteral(");;ALL File(*.*) (*)");
  const auto chosen = platform::sys::pickOpenFile(platform::fs::localPath(start), QString(), filter, this);
  // Cancelling restores the path exactly as it was before the click.
  Text3.setText(chosen.value_or(kept));
}

void 輸入資料表面::Command4_Click() { Text3.setText(Module2::PickRandomQuestion()); }
void 輸入資料表面::Command5_Click() { formInstance<進階修定>().show(ShowMode::Modeless); }
void 輸入資料表面::Command6_Click() { formInstance<音量測試>().show(ShowMode::Modal); }
void 輸入資料表面::Command9_Click() { formInstance<frmLiaison>().show(ShowMode::Modeless); }
void 輸入資料表面::Command11_Click() { formInstance<Operation>().show(ShowMode::Modal, this); }

// Works from the download window's own state after the first call. The host and port are passed
// only when the host box is ticked, and the question path it returns replaces Text3.
void 輸入資料表面::Command10_Click() {
  auto& download = downloadWindow();
  download.Text5.setText(Text5.text());
  if (Check2.value() == 1) {
    download.T5.setText(Module3::OptServerHost());
    download.T6.setText(SystemIni::text(SystemIni::Key::ServerPort));
  }
  download.UserSw = 9;
  download.show(ShowMode::Modal, this);
  Text3.setText(download.Text4.text());
}

void 輸入資料表面::Command7_Click() {
  auto& dialog = formInstance<digPath>();
  dialog.setCaption(tx(10173));
  // chkPathOrServer is 1 for the folder dialog and 2 for the host dialog in Command8_Click.
  dialog.chkPathOrServer = 1;
  dialog.Text1.setText(Module3::OptRemoteFolder());
  dialog.Label1.setCaption(tx(10174));
  // Cleared before the show, so only a confirmation in this dialog can set the folder.
  dialog.chkSure = false;
  dialog.show(ShowMode::Modal, this);
  if (dialog.chkSure) {
    Module3::OptRemoteFolder(dialog.Text1.text());
    Check1.setValue(1);
  }
}

void 輸入資料表面::Command8_Click() {
  auto& dialog = formInstance<digPath>();
  dialog.setCaption(tx(10175));
  dialog.chkPathOrServer = 2;
  dialog.Text1.setText(Module3::OptServerHost());
  dialog.Label1.setCaption(tx(10176));
  dialog.chkSure = false;
  dialog.show(ShowMode::Modal, this);
  const QColor blue(0, 0, 255);
  // Turns blue into red, and any other colour into the default QColor.
  auto colourStep = [this, &blue] { Check2.setForeColor(Check2.foreColor() == blue ? QColor(255, 0, 0) : QColor()); };
  if (dialog.chkSure) {
    Module3::OptServerHost(dialog.Text1.text());
    Check2.setValue(1);
  } else {
    colourStep();
  }
  // For example, a blue check box that is confirmed without LinkStatus 1 steps once and turns red,
  // while LinkStatus 1 always ends blue.
  if (dialog.LinkStatus == 1) Check2.setForeColor(blue);
  else colourStep();
}

void 輸入資料表面::Check1_Click() {
  Command7.setEnabled(Check1.value() == 1);
  // Any tick or untick returns the label to the default QColor.
  Check1.setForeColor(QColor());
}

void 輸入資料表面::Check2_Click() {
  Command8.setEnabled(Check2.value() == 1);
  Check2.setForeColor(QColor());
}

void 輸入資料表面::Option1_Click() {
  Label6.setVisible(false);
  Label7.setVisible(false);
}

void 輸入資料表面::Option2_Click() {
  // In notice mode 2 the question-name labels stay hidden.
  const bool show = Module3::OptAdPageMode() != 2;
  Label6.setVisible(show);
  Label7.setVisible(show);
}

void 輸入資料表面::Text3_Change() {
  const QString path = Text3.text();
  // Label7 also goes into the report name and the load-error message in Command1_Click.
  const QString name = platform::fs::fileName(path);
  Label7.setCaption(name);
  Text7.setText(name);
}

void 輸入資料表面::Text4_Change() {
  const double n = numberOfText(Text4.text());
  // For example, "45" moves the spinner to 45, while "120" leaves it where it is.
  if (n < 100) UpDown1.setValue(static_cast<int>(platform::text::roundHalfEven(n)));
}

void 輸入資料表面::Text5_Change() {
  const double n = numberOfText(Text5.text());
  // "7" moves the spinner and sets test number 7; "300" is past both checks and changes neither.
  if (n < 10) UpDown2.setValue(static_cast<int>(platform::text::roundHalfEven(n)));
  // The test number is a byte: a number outside it is ignored.
  if (auto whole = platform::text::toWhole(n, 0, 255)) Module3::OptTestNumber(static_cast<std::uint8_t>(*whole));
}

// Two-digit format: 5 is shown as "05".
void 輸入資料表面::UpDown1_Change() { Text4.setText(platform::text::format(UpDown1.value(), QStringLiteral("00"))); }
void 輸入資料表面::UpDown2_Change() { Text5.setText(platform::text::format(UpDown2.value(), QStringLiteral("00"))); }

void 輸入資料表面::Text1_KeyDown(int& keyCode, int shift) {
  if (keyCode == Key::F11) formInstance<frmAbout>().show(ShowMode::Modal);
  else if (keyCode == Key::F12 && shift == ShiftMask::Ctrl) formInstance<我是誰>().show(ShowMode::Modeless);
}

void 輸入資料表面::Text6_KeyPress(int& keyAscii) {
  // Printable ASCII other than the digits 48 to 57 is dropped by setting the key to 0. Control
  // keys under 32, such as backspace (8), and codes above 126 pass: '5' (53) is kept and 'a' (97)
  // is dropped.
  if ((keyAscii >= 32 && keyAscii <= 47) || (keyAscii >= 58 && keyAscii <= 126)) keyAscii = 0;
}
