/*
 * Lets the examinee hear a sample voice before the test. It finds a female (TEST-F.*) and a male
 * (TEST-M.*) sample beside the question file, or in the CD drive, the current folder or the
 * program folder, and opens the one the option buttons pick in the player. Form_Load opens before
 * AutoGetFileName fills the paths, so a found sample is first opened by the next openChosen, which
 * Form_Activate and the option buttons both call. Closing and reopening the device is how each
 * switch of sample takes effect.
 */
#include "hearkey/entry/volumetest.h"

#include "hearkey/entry/entrywindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/volumecontrol.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;
using SystemIni::text;

namespace {

const A::FormTextsRow kTexts{A::CodeVolume, [] {
  auto& f = formInstance<音量測試>();
  A::LocaleFonts(f, {&f.Option1[0], &f.Option1[1], &f.Command2, &f.Command4, &f.Label1});
  f.setCaption(A::UiText(11300));
  f.Option1[0].setCaption(A::UiText(11301));
  f.Option1[1].setCaption(A::UiText(11302));
  f.Command2.setCaption(A::UiText(11303));
  f.Command4.setCaption(A::UiText(11304));
  f.Label1.setCaption(A::UiText(11305));
}};

}  // namespace

音量測試::音量測試() : player_(platform::media::createPlayer()) {
  setCaption(QStringLiteral("音量測試"));
  setBorderStyle(BorderStyle::FixedDialog);
  setMinButton(false);
  setMaxButton(false);
  setStartUpPosition(StartUpPosition::CenterScreen);
  setClientSize(5280, 2640);
  Label1.move(120, 120, 5040, 600);
  Label1.setWordWrap(true);
  Frame1.move(120, 780, 2400, 1080);
  Option1[1].move(120, 300, 2160, 300);
  Option1[0].move(120, 640, 2160, 300);
  // Option1[1] chooses the female sample in openChosen, so that sample is the default.
  Option1[1].setValue(true);
  MMControl1.move(2760, 900, 2400, 420);
  Play.move(0, 0, 800, 420);
  Pause.move(800, 0, 800, 420);
  Stop.move(1600, 0, 800, 420);
  Play.setCaption(QStringLiteral("▶"));
  Pause.setCaption(QStringLiteral("❚❚"));
  Stop.setCaption(QStringLiteral("■"));
  Command2.move(120, 2040, 2400, 420);
  Command4.move(3960, 2040, 1200, 420);
  Option1.connect(&OptionButton::Click, this, &音量測試::Option1_Click);
  Command2.Click.connect(this, &音量測試::Command2_Click);
  Command4.Click.connect(this, &音量測試::Command4_Click);
  // The three buttons only forward to the player; its stopClick signal comes back through
  // MMControl1_StopClick, which can cancel the stop.
  Play.Click.connect([this] { player_->press(platform::media::Button::Play); });
  Pause.Click.connect([this] { player_->press(platform::media::Button::Pause); });
  Stop.Click.connect([this] { player_->press(platform::media::Button::Stop); });
  QObject::connect(player_.get(), &platform::media::Player::stopClick, this,
                   [this](bool& cancel) { MMControl1_StopClick(cancel); });
}

音量測試::~音量測試() = default;

void 音量測試::Form_Load() {
  A::ApplyFormTexts(A::CodeVolume);
  player_->setUpdateInterval(1000);
  openChosen();
  AutoGetFileName();
}

void 音量測試::Form_Activate() {
  player_->setTimeFormat(0);
  openChosen();
}

void 音量測試::Form_Unload(int& /*cancel*/) { player_->command(QStringLiteral("CLOSE")); }

// A folder counts only when a female sample is there. The male one may be missing, which leaves
// MalePath as the bare folder. Each path joins folder and file name directly, so the folder
// carries its own trailing separator, as "./" does.
bool 音量測試::findSamples(const QString& folder) {
  const QString local = platform::fs::localPath(folder);
  const QStringList female = platform::fs::listFiles(local, QStringLiteral("TEST-F.*"));
  if (female.isEmpty()) return false;
  const QStringList male = platform::fs::listFiles(local, QStringLiteral("TEST-M.*"));
  FemalePath = folder + female.first();
  MalePath = folder + (male.isEmpty() ? QString() : male.first());
  return true;
}

// The search runs from the question file's folder (Text3) to the CD drive, then "./" when there is
// no drive, then the program folder when that folder does not exist. The last search's result is
// ignored, so when it finds nothing the paths keep their earlier values.
void 音量測試::AutoGetFileName() {
  const QString testFile = formInstance<輸入資料表面>().Text3.text();
  if (findSamples(Module3::PathPart(2, testFile))) return;
  const QString cd = Module3::FindCdromPath();
  QString folder = cd.isEmpty() ? QStringLiteral("./") : cd;
  if (!platform::fs::isFolder(platform::fs::localPath(folder))) folder = Module3::AppPath();
  findSamples(folder);
}

void 音量測試::openChosen() {
  player_->command(QStringLiteral("CLOSE"));
  player_->setFileName(Option1[1].value() ? FemalePath : MalePath);
  player_->command(QStringLiteral("OPEN"));
}

void 音量測試::Option1_Click(int /*index*/) { openChosen(); }

void 音量測試::MMControl1_StopClick(bool& cancel) {
  // Stop plays the sample again from its start.
  cancel = true;
  // Setting cancel keeps the player's own stop from running; the sample rewinds to 0 and plays
  // again.
  player_->setFrom(0);
  player_->command(QStringLiteral("play"));
}

// Looks for sndvol32.exe in the Windows folder, then SYSTEM32, then SYSTEM, and takes the first
// that exists.
void 音量測試::Command2_Click() {
  const QString windows = Module3::GetWindowsDir();
  QString program;
  if (!windows.isEmpty()) {
    for (const char* sub : {"/sndvol32.exe", "/SYSTEM32/sndvol32.exe", "/SYSTEM/sndvol32.exe"}) {
      const QString p = platform::fs::localPath(windows + QString::fromLatin1(sub));
      if (platform::fs::exists(p)) {
        program = p;
        break;
      }
    }
  }
  // On a desktop without that program its own mixer stands in.
  if (program.isEmpty()) program = platform::sys::volumeControlProgram();
  // A beep is the only sign that no volume program was found or that it failed to start.
  if (program.isEmpty() || !platform::sys::startProgram(program, {})) platform::sys::beep();
}

// Hiding keeps the form loaded, so a later show reopens the sample through Form_Activate.
void 音量測試::Command4_Click() {
  player_->command(QStringLiteral("CLOSE"));
  hide();
}
