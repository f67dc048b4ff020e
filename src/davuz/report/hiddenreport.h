#pragma once
// `成績單`: the report form that is never shown. It holds the values of the scored test
// (its labels), from which the report card and the UploadRecord take them, and lays out its
// identity rows as the settings say.
#include <cstdint>

#include "davuz/engine/scoringrun.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class 成績單 : public platform::ui::Form {
 public:
  成績單();

  // Caption labels and their value labels, row by row.
  platform::ui::Label UI_CONTROL(Label1);   // name
  platform::ui::Label UI_CONTROL(TEXT1);
  platform::ui::Label UI_CONTROL(Label12);  // birthday
  platform::ui::Label UI_CONTROL(Text12);
  platform::ui::Label UI_CONTROL(Label2);   // ID
  platform::ui::Label UI_CONTROL(Text2);
  platform::ui::Label UI_CONTROL(Label15);  // class and seat
  platform::ui::Label UI_CONTROL(Text15);
  platform::ui::Label UI_CONTROL(Label3);   // date
  platform::ui::Label UI_CONTROL(TEXT3);
  platform::ui::Label UI_CONTROL(Label4);   // test
  platform::ui::Label UI_CONTROL(TEXT4);
  platform::ui::Label UI_CONTROL(TEXT4B);
  platform::ui::Label UI_CONTROL(Label5);   // test time
  platform::ui::Label UI_CONTROL(Text5A);
  platform::ui::Label UI_CONTROL(Label14);
  platform::ui::Label UI_CONTROL(Text5B);
  platform::ui::Label UI_CONTROL(Label13);  // input method
  platform::ui::Label UI_CONTROL(Text13);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Text6);
  platform::ui::Label UI_CONTROL(Label16);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Text7);
  platform::ui::Label UI_CONTROL(Label17);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::Label UI_CONTROL(Text8);
  platform::ui::Label UI_CONTROL(Label18);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::Label UI_CONTROL(Text9);
  platform::ui::Label UI_CONTROL(Label19);
  platform::ui::Label UI_CONTROL(Label10);
  platform::ui::Label UI_CONTROL(Text10);
  platform::ui::Label UI_CONTROL(Label20);
  platform::ui::Label UI_CONTROL(Label11);
  platform::ui::Label UI_CONTROL(Text11);
  platform::ui::Label UI_CONTROL(Label21);
  platform::ui::TextBox UI_CONTROL(Text5);
  platform::ui::Line UI_CONTROL(Line1);
  platform::ui::Timer UI_CONTROL(Timer1);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::CommandButton UI_CONTROL(Command6);

  // Lays out the four identity rows by the field layout string (key 915) and sets the ID
  // and class-seat captions from keys 918 and 916.
  void Magic();

  // Writes the scored test's values into the value labels; mismatching results go red.
  void takeValues(const Module7::ReportValues& values);
  // Makes this form the holder of the run's values (loaded at their first change).
  static void InstallAsReportHolder();

  platform::ui::Label& resultLabel(int i);

  // The buttons, wired like the report card's; no code of the scorer shows this form.
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command5_MouseUp(int button, int shift, int x, int y);
  void Command6_Click();
  void Runbbc();

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Timer1_Timer();

 private:
  std::uint8_t Activated = 0;
  std::int16_t Command1Ticks = 0;
  std::int16_t Command2Ticks = 0;
};
