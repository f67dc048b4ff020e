#pragma once
// `Display`, the totals program's start-up window and its totals screen: it reads the
// settings, loads the examinee's score file, shows the totals with a grade comment and, once,
// saves the totals record and delivers the results (removable disk, delivery folder, score
// receiver). Its buttons leave, open the report-card browser and the contact box.
#include <QString>
#include <QStringList>

#include <cstdint>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard {

// The totals program's command line (the arguments joined), read by Display's load.
void setCommandLine(const QString& commandLine);
QString commandLineText();

class Display : public platform::ui::Form {
 public:
  Display();

  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label01);
  platform::ui::Label UI_CONTROL_IN(Frame1, TEXT01);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label02);
  platform::ui::Label UI_CONTROL_IN(Frame1, TEXT02);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label03);
  platform::ui::Label UI_CONTROL_IN(Frame1, TEXT03);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label14);
  platform::ui::Label UI_CONTROL_IN(Frame1, TEXT14);
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::Label UI_CONTROL_IN(Frame2, Label04);
  platform::ui::Label UI_CONTROL_IN(Frame2, TEXT04);
  platform::ui::Label UI_CONTROL_IN(Frame2, Label05);
  platform::ui::Label UI_CONTROL_IN(Frame2, TEXT05);
  platform::ui::Label UI_CONTROL_IN(Frame2, Label06);
  platform::ui::Label UI_CONTROL_IN(Frame2, TEXT06);
  platform::ui::Frame UI_CONTROL(Frame3);
  platform::ui::Label UI_CONTROL_IN(Frame3, Label07);
  platform::ui::Label UI_CONTROL_IN(Frame3, TEXT07);
  platform::ui::Label UI_CONTROL_IN(Frame3, Label08);
  platform::ui::Label UI_CONTROL_IN(Frame3, TEXT08);
  platform::ui::Label UI_CONTROL_IN(Frame3, Label09);
  platform::ui::Label UI_CONTROL_IN(Frame3, TEXT09);
  platform::ui::Frame UI_CONTROL(Frame4);
  platform::ui::Label UI_CONTROL_IN(Frame4, Label10);
  platform::ui::Label UI_CONTROL_IN(Frame4, TEXT10);
  platform::ui::Label UI_CONTROL_IN(Frame4, Label11);
  platform::ui::Label UI_CONTROL_IN(Frame4, TEXT11);
  platform::ui::Label UI_CONTROL_IN(Frame4, Label12);
  platform::ui::Label UI_CONTROL_IN(Frame4, TEXT12);
  platform::ui::Label UI_CONTROL(TEXT13);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Label4_MouseDown(int button, int shift, int x, int y);

  // Copies the score file and the Sco file into the delivery folder.
  void Runbbc();
  // Orders and shows the identity rows by key 915.
  void Magic();
  // Opens the mail program with the contact address; nothing calls it.
  void EnterMail();

  // What the value labels show now, for the upload record.
  Module1::TotalsCaptions shown() const;
  // Fills the value labels with the totals last computed.
  void showTotals();
  bool delivered() const { return FirstActivation != 0; }
  // No score file was found at start: the report-card browser stands in for this window.
  bool browserInstead() const { return browserInstead_; }

 protected:
  void Form_Load() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;
  void Form_Activate() override;

 private:
  void deliver();
  void gradeComment();
  void titleWithCredit();
  std::uint8_t FirstActivation = 0;
  bool browserInstead_ = false;
};

// Opens the web page of key 9902 (http and https only) and beeps.
void EnterWWW();

// The fixed contact address shown under the grade comment.
inline const QString kContactMail = QStringLiteral("support@example.org");

}  // namespace tallyboard
