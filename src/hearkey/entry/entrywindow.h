#pragma once
// The entry window, the first window of hearkey: it prepares the program, takes the examinee
// from the command line, the registration record or the keyboard, and opens the test (Start)
// or ends the program (Exit). Other windows read the examinee data out of its boxes, also
// while it is hidden during the test.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "hearkey/entry/startup.h"
#include "hearkey/entry/webbrowser.h"
#include "hearkey/testwindow/entrylink.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmDownload3;

class 輸入資料表面 : public platform::ui::Form, public hearkey::EntryFields {
 public:
  輸入資料表面();
  ~輸入資料表面() override;

  // The program's arguments; set before the window is first used (main, tests).
  static void setArguments(const QStringList& arguments);

  // ---- controls ------------------------------------------------------------------------
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label8);
  // The units label lies under the birthday boxes, so it is made first.
  platform::ui::Label UI_CONTROL(Label8A);
  platform::ui::TextBox UI_CONTROL(Text6A);
  platform::ui::TextBox UI_CONTROL(Text6B);
  platform::ui::TextBox UI_CONTROL(Text6C);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::Label UI_CONTROL(Label10);
  platform::ui::TextBox UI_CONTROL(Text6);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::TextBox UI_CONTROL(Text7);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::TextBox UI_CONTROL(Text3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::TextBox UI_CONTROL(Text4);
  platform::ui::UpDown UI_CONTROL(UpDown1);
  platform::ui::Label UI_CONTROL(Label4A);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::TextBox UI_CONTROL(Text5);
  platform::ui::UpDown UI_CONTROL(UpDown2);
  platform::ui::Label UI_CONTROL(Label5A);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command10);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::Frame UI_CONTROL(Frame3);
  platform::ui::OptionButton UI_CONTROL_IN(Frame3, Option5);
  platform::ui::OptionButton UI_CONTROL_IN(Frame3, Option6);
  platform::ui::OptionButton UI_CONTROL_IN(Frame3, Option7);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command11);
  platform::ui::CommandButton UI_CONTROL(Command9);
  platform::ui::CommandButton UI_CONTROL(Command6);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::OptionButton UI_CONTROL_IN(Frame1, Option1);
  platform::ui::OptionButton UI_CONTROL_IN(Frame1, Option2);
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::OptionButton UI_CONTROL_IN(Frame2, Option4);
  platform::ui::OptionButton UI_CONTROL_IN(Frame2, Option3);
  platform::ui::Frame UI_CONTROL(Frame4);
  platform::ui::CheckBox UI_CONTROL_IN(Frame4, Check1);
  platform::ui::CommandButton UI_CONTROL_IN(Frame4, Command7);
  platform::ui::CheckBox UI_CONTROL_IN(Frame4, Check2);
  platform::ui::CommandButton UI_CONTROL_IN(Frame4, Command8);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Label7);
  hearkey::WebBrowser UI_CONTROL(WebBrowser2);

  // ---- routines ------------------------------------------------------------------------
  void Magic();
  void GetKeyNetBox3();
  void GetKeyNetBox5();
  void GetKeyNetBox6();
  void GetKeyNetBox9();
  void ShowSaveTargets();
  void EnterWWW();

  // ---- handlers ------------------------------------------------------------------------
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command10_Click();
  void Command11_Click();
  void Check1_Click();
  void Check2_Click();
  void Option1_Click();
  void Option2_Click();
  void Text3_Change();
  void Text4_Change();
  void Text5_Change();
  void UpDown1_Change();
  void UpDown2_Change();
  void Text1_KeyDown(int& keyCode, int shift);
  void Text6_KeyPress(int& keyAscii);

  // Fonts and UI texts of form code 1.
  void applyTexts();

  // The command line as this run read it.
  const hearkey::entry::CommandLine& commandLine() const { return commandLine_; }

  // hearkey::EntryFields: the test window and the save sequence read the boxes through it.
  QString text(hearkey::EntryBox box) const override;
  void setText(hearkey::EntryBox box, const QString& text) override;
  bool isChosen(hearkey::EntryChoice choice) const override;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

 private:
  void setCaptionToFit();
  void fitBirthdayUnits();
  void showNoticePage();
  // False when the program ends here.
  bool readCommandLine();
  void readRegistrationRecord();
  void firstActivation();
  void fillBirthday(const QString& text);
  bool startDownload(bool modal);
  platform::ui::TextBox* box(hearkey::EntryBox b) const;
  // The download window, made when first needed: a station that downloads nothing never
  // builds it. What this window hands it at load waits here until then.
  FrmDownload3& downloadWindow();

  struct DownloadHandOver {
    QString flags, subject, testNumber, adUrl, adUrl2, settingsUrl, settingsUrl2, channelRotation, serverPort;
  };
  std::optional<DownloadHandOver> downloadHandOver_;
  std::uint8_t firstActivation_ = 0;
  hearkey::entry::CommandLine commandLine_;
};
