#pragma once
// The volume test: a female and a male sample voice found near the test file, played in the
// window's player, and the desktop's volume program on request.
#include <QString>

#include <memory>

#include "platform/media/player.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 音量測試 : public platform::ui::Form {
 public:
  音量測試();
  ~音量測試() override;

  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::ControlArray<platform::ui::OptionButton> Option1{Frame1, "Option1", 2};
  platform::ui::PictureBox UI_CONTROL(MMControl1);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Play);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Pause);
  platform::ui::CommandButton UI_CONTROL_IN(MMControl1, Stop);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::Label UI_CONTROL(Label1);

  QString FemalePath;
  QString MalePath;

  platform::media::Player& player() { return *player_; }
  void AutoGetFileName();
  void Option1_Click(int index);
  void MMControl1_StopClick(bool& cancel);
  void Command2_Click();
  void Command4_Click();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void openChosen();
  bool findSamples(const QString& folder);
  std::unique_ptr<platform::media::Player> player_;
};
