/*
 * 進階修定 is the advanced-settings dialog. Each control reads its value from a Module3 option in
 * Form_Load and writes it straight back on every change, so there is no apply step and closing
 * keeps what was set. The registered text row sets locale fonts on the buttons, the frames and
 * every option in the four arrays, then applyTexts sets captions from UI texts 10300 onward.
 * Option3 also enables or disables the playback controls, and Form_Load opens the layout choices
 * only as the entry window's options allow. Colours pass to and from Module3 as one float holding
 * red, green and blue.
 */
#include "hearkey/entry/advanced.h"

#include <QColorDialog>
#include <QDir>

#include "hearkey/entry/entrywindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using SystemIni::text;

namespace {

const A::FormTextsRow kTexts{A::CodeAdvanced, [] {
  auto& f = formInstance<進階修定>();
  A::LocaleFonts(f, {&f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command6, &f.Command7,
                     &f.Frame1, &f.Frame2, &f.Frame3, &f.Frame4, &f.Frame5, &f.Frame6, &f.Frame7, &f.Frame8});
  // The arrays are walked as index/control pairs, so only the indices that exist get fonts.
  for (auto& [i, o] : f.Option1) A::LocaleFonts({o.get()});
  for (auto& [i, o] : f.Option2) A::LocaleFonts({o.get()});
  for (auto& [i, o] : f.Option3) A::LocaleFonts({o.get()});
  for (auto& [i, o] : f.Option4) A::LocaleFonts({o.get()});
  f.applyTexts();
}};

}  // namespace

進階修定::進階修定() {
  setCaption(QStringLiteral("進階設定"));
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setClientSize(7800, 5400);
  Frame1.move(120, 120, 2400, 2400);
  // Option1 uses indices 1 to 6 while the other arrays start at 0, and Form_Load and applyTexts
  // keep the same ranges. Each step down is 340, so option 6 sits at 240 + 5 * 340 = 1940.
  for (int i = 1; i <= 6; ++i) Option1[i].move(120, 240 + (i - 1) * 340, 2160, 300);
  Frame2.move(2640, 120, 2400, 900);
  for (int i = 0; i < 2; ++i) Option2[i].move(120, 240 + i * 300, 2160, 280);
  Frame3.move(2640, 1080, 2400, 1200);
  for (int i = 0; i < 3; ++i) Option3[i].move(120, 240 + i * 300, 2160, 280);
  Frame4.move(5160, 120, 2520, 900);
  for (int i = 0; i < 2; ++i) Option4[i].move(120, 240 + i * 300, 2280, 280);
  Frame5.move(5160, 1080, 2520, 700);
  Text1.move(120, 280, 900, 330);
  Text1.setLocked(true);
  UpDown1.move(1020, 280, 255, 330);
  UpDown1.setMin(0);
  // 32700 stays within the int16_t that UpDown1_Change casts to.
  UpDown1.setMax(32700);
  Frame6.move(120, 2640, 4920, 700);
  Text2.move(120, 280, 4680, 330);
  Frame7.move(5160, 1860, 2520, 700);
  Text3.move(120, 280, 600, 330);
  Text3.setLocked(true);
  UpDown2.move(720, 280, 255, 330);
  // Up to 60, which fits the uint8_t cast in UpDown2_Change; UpDown3 has the same limit for the
  // same reason.
  UpDown2.setMax(60);
  Frame8.move(5160, 2640, 2520, 700);
  Text4.move(120, 280, 600, 330);
  Text4.setLocked(true);
  UpDown3.move(720, 280, 255, 330);
  UpDown3.setMax(60);
  Command2.move(120, 3480, 1800, 375);
  Command3.move(2040, 3480, 1800, 375);
  Command5.move(3960, 3480, 1800, 375);
  Command6.move(5880, 3480, 1800, 375);
  Command4.move(120, 4080, 1800, 375);
  Command7.move(2040, 4080, 1800, 375);
  Command1.move(6360, 4800, 1320, 420);

  Option1.connect(&OptionButton::Click, this, &進階修定::Option1_Click);
  Option2.connect(&OptionButton::Click, this, &進階修定::Option2_Click);
  Option3.connect(&OptionButton::Click, this, &進階修定::Option3_Click);
  Option4.connect(&OptionButton::Click, this, &進階修定::Option4_Click);
  UpDown1.Change.connect(this, &進階修定::UpDown1_Change);
  UpDown2.Change.connect(this, &進階修定::UpDown2_Change);
  UpDown3.Change.connect(this, &進階修定::UpDown3_Change);
  Text2.LostFocus.connect(this, &進階修定::Text2_LostFocus);
  Command1.Click.connect(this, &進階修定::Command1_Click);
  Command2.Click.connect([this] { chooseColour(3); });
  Command3.Click.connect([this] { chooseColour(4); });
  Command5.Click.connect([this] { chooseColour(1); });
  Command6.Click.connect([this] { chooseColour(2); });
}

void 進階修定::applyTexts() {
  setCaption(text(10300));
  // Buttons take 10301 to 10307 and frames 10308 to 10315; Option1 takes 10316 to 10321, Option2
  // 10322 to 10323, Option3 10324 to 10326 and Option4 10327 to 10328. The ranges meet but do not
  // overlap.
  CommandButton* buttons[] = {&Command1, &Command2, &Command3, &Command4, &Command5, &Command6, &Command7};
  for (int i = 0; i < 7; ++i) buttons[i]->setCaption(text(static_cast<std::int16_t>(10301 + i)));
  Frame* frames[] = {&Frame1, &Frame2, &Frame3, &Frame4, &Frame5, &Frame6, &Frame7, &Frame8};
  for (int i = 0; i < 8; ++i) frames[i]->setCaption(text(static_cast<std::int16_t>(10308 + i)));
  for (int i = 1; i <= 6; ++i) Option1[i].setCaption(text(static_cast<std::int16_t>(10315 + i)));
  for (int i = 0; i < 2; ++i) Option2[i].setCaption(text(static_cast<std::int16_t>(10322 + i)));
  for (int i = 0; i < 3; ++i) Option3[i].setCaption(text(static_cast<std::int16_t>(10324 + i)));
  for (int i = 0; i < 2; ++i) Option4[i].setCaption(text(static_cast<std::int16_t>(10327 + i)));
}

void 進階修定::Form_Load() {
  A::ApplyFormTexts(A::CodeAdvanced);

  const int layout = Module3::OptLayoutMode();
  // Layout 0 selects no option, and neither does a value with no matching button; the other arrays
  // accept index 0.
  if (layout != 0 && Option1.contains(layout)) Option1[layout].setValue(true);
  const int clock = Module3::OptClockMode();
  if (Option2.contains(clock)) Option2[clock].setValue(true);
  const int audio = Module3::OptAudioMode();
  if (Option3.contains(audio)) Option3[audio].setValue(true);
  const int wait = Module3::OptWaitForPlay();
  if (Option4.contains(wait)) Option4[wait].setValue(true);
  Text2.setText(Module3::OptDavuzFolder());
  const int delay = Module3::OptParagraphDelay();
  UpDown1.setValue(delay);
  Text1.setText(QString::number(delay));
  UpDown2.setValue(Module3::OptWarnBeeps());
  Text3.setText(QString::number(Module3::OptWarnBeeps()));
  UpDown3.setValue(Module3::OptFinalWarnSeconds());
  Text4.setText(QString::number(Module3::OptFinalWarnSeconds()));

  auto& entry = formInstance<輸入資料表面>();
  // !(b || !a) is a && !b: the layout choices open only when entry's Option1 is set and its
  // Option2 is not.
  const bool layoutOpen = !(entry.Option2.value() || !entry.Option1.value());
  Frame1.setEnabled(layoutOpen);
  for (int i = 1; i <= 6; ++i) Option1[i].setEnabled(layoutOpen);
}

// Hides before unloading; cancel is left untouched.
void 進階修定::Form_Unload(int& /*cancel*/) { hide(); }

// Each click writes its index straight to Module3, cast to the setter's type.
void 進階修定::Option1_Click(int index) { Module3::OptLayoutMode(static_cast<std::uint8_t>(index)); }
void 進階修定::Option2_Click(int index) { Module3::OptClockMode(static_cast<std::int16_t>(index)); }

// Audio index 0 turns off the playback controls, and Option4[0] is selected before both options
// are disabled, so the wait choice is left at index 0.
void 進階修定::Option3_Click(int index) {
  Module3::OptAudioMode(static_cast<std::uint8_t>(index));
  const bool audio = index != 0;
  Frame4.setEnabled(audio);
  Frame5.setEnabled(audio);
  Text1.setEnabled(audio);
  if (!audio) Option4[0].setValue(true);
  Option4[0].setEnabled(audio);
  Option4[1].setEnabled(audio);
  UpDown1.setEnabled(audio);
}

void 進階修定::Option4_Click(int index) { Module3::OptWaitForPlay(static_cast<std::uint8_t>(index)); }

// Text1 is locked, so this up-down is the only way to change the delay, and Text1 and the option
// are kept in step here.
void 進階修定::UpDown1_Change() {
  Text1.setText(QString::number(UpDown1.value()));
  Module3::OptParagraphDelay(static_cast<std::int16_t>(UpDown1.value()));
}

void 進階修定::UpDown2_Change() {
  Module3::OptWarnBeeps(static_cast<std::uint8_t>(UpDown2.value()));
  Text3.setText(QString::number(UpDown2.value()));
}

void 進階修定::UpDown3_Change() {
  Module3::OptFinalWarnSeconds(static_cast<std::uint8_t>(UpDown3.value()));
  Text4.setText(QString::number(UpDown3.value()));
}

// An existing folder is stored at once and also made the current folder. Otherwise the user is
// asked: yes stores the text and creates the folder unless the text is empty, without making it
// current; no puts the stored folder back in Text2.
void 進階修定::Text2_LostFocus() {
  const QString folder = Text2.text();
  const QString local = platform::fs::localPath(folder);
  if (!folder.isEmpty() && platform::fs::isFolder(local)) {
    platform::fs::setCurrentFolder(local);
    Module3::OptDavuzFolder(folder);
    return;
  }
  const int answer = platform::sys::msgBox(QStringLiteral("你是否建立 ") + folder + QStringLiteral(" 目錄?"),
                                           platform::sys::Msg::YesNo);
  if (answer == platform::sys::Msg::AnsYes) {
    if (!folder.isEmpty()) QDir().mkpath(local);
    Module3::OptDavuzFolder(folder);
  } else {
    Text2.setText(Module3::OptDavuzFolder());
  }
}

void 進階修定::Command1_Click() {
  hide();
  unload();
}

// Colours 1 to 4 are stored as red + 256 * green + 65536 * blue. For example, 255, 128, 0 gives
// 33023, and the shifts split it back into 255, 128 and 0. A cancelled dialog returns an invalid
// colour, so the start colour is stored again.
void 進階修定::chooseColour(int colour) {
  const auto n = static_cast<long>(Module3::OptColour(static_cast<std::uint8_t>(colour)));
  const QColor start(static_cast<int>(n & 255), static_cast<int>((n >> 8) & 255), static_cast<int>((n >> 16) & 255));
  const QColor c = QColorDialog::getColor(start, this);
  const QColor chosen = c.isValid() ? c : start;
  Module3::OptColour(static_cast<std::uint8_t>(colour),
                     static_cast<float>(chosen.red() + 256 * chosen.green() + 65536 * chosen.blue()));
}
