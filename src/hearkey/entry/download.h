#pragma once
// FrmDownload3: the question-download window. The entry window fills its boxes, sets the
// job in UserSw and shows it: modally for a download the test waits for (job 2 assigned by
// the exam server, job 9 by hand, job 1 the wait before the program closes), modelessly for
// the paragraph audio that follows during the test (job 7). The work itself is done by its
// hearkey::QuestionDownload; the window feeds it the boxes and shows what it reports. It also
// hosts the page routines other windows call through it. The window lives as long as the
// program; it only hides.
#include <QByteArray>
#include <QString>

#include <cstdint>

#include "hearkey/entry/downloadprotocol.h"
#include "hearkey/entry/questiondownload.h"
#include "hearkey/entry/webbrowser.h"
#include "hearkey/testwindow/entrylink.h"
#include "platform/fs/paths.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class FrmDownload3 : public platform::ui::Form, public hearkey::DownloadLink {
 public:
  FrmDownload3();
  ~FrmDownload3() override;

  // The engine that does the work; the window shows what it reports.
  hearkey::QuestionDownload& engine() { return engine_; }

 private:
  hearkey::QuestionDownload engine_;

 public:
  // ---- public variables: the engine's own, under the names the other windows use -------
  std::uint8_t& UserSw = engine_.UserSw;
  std::uint8_t& NetLinkStatus = engine_.NetLinkStatus;
  QString& UserSetData = engine_.UserSetData;
  bool& UserSTOP = engine_.UserSTOP;
  QString Internet_PutFile;

  // ---- controls ------------------------------------------------------------------------
  // The boxes the entry window fills (Text1, Text3, Text5 to Text9, Text13, T5, T6, Check1,
  // Check2) and the FTP frame a proctor may correct are read into the engine when a handler
  // calls it; the rest show what the engine holds.
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Line UI_CONTROL(Line1);
  platform::ui::Line UI_CONTROL(Line2);
  platform::ui::CommandButton UI_CONTROL(Command6);
  platform::ui::CommandButton UI_CONTROL(Command7);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::Label UI_CONTROL_IN(Frame1, L1);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T1);
  platform::ui::Label UI_CONTROL_IN(Frame1, L2);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T2);
  platform::ui::Label UI_CONTROL_IN(Frame1, L4);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T3);
  platform::ui::Label UI_CONTROL_IN(Frame1, L3);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T4);
  platform::ui::Label UI_CONTROL_IN(Frame1, L5);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T5);
  platform::ui::Label UI_CONTROL_IN(Frame1, L6);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T6);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T7);
  platform::ui::TextBox UI_CONTROL_IN(Frame1, T8);
  platform::ui::ListBox UI_CONTROL(List1);
  platform::ui::CheckBox UI_CONTROL(Check1);
  platform::ui::CheckBox UI_CONTROL(Check2);
  platform::ui::TextBox UI_CONTROL(Text13);
  platform::ui::ListBox UI_CONTROL(List2);
  hearkey::WebBrowser UI_CONTROL(WebBrowser1);
  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::TextBox UI_CONTROL(Text3);
  platform::ui::TextBox UI_CONTROL(Text12);
  platform::ui::ListBox UI_CONTROL(lstRemoteFile);
  platform::ui::TextBox UI_CONTROL(Text2);
  platform::ui::TextBox UI_CONTROL(Text4);
  platform::ui::TextBox UI_CONTROL(Text5);
  platform::ui::TextBox UI_CONTROL(Text4B);
  platform::ui::TextBox UI_CONTROL(Text6);
  platform::ui::TextBox UI_CONTROL(Text7);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::TextBox UI_CONTROL(Text8);
  platform::ui::TextBox UI_CONTROL(Text9);
  platform::ui::TextBox UI_CONTROL(Text10);
  platform::ui::TextBox UI_CONTROL(Text11);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Timer UI_CONTROL(Timer1);

  // ---- procedures ----------------------------------------------------------------------
  static QString DivisionWordS(int n, const QString& text) { return hearkey::download::DivisionWordS(n, text); }
  static QString CheckListBox(const platform::ui::ListBox& xList, const QString& text);
  static void FillListFromText(platform::ui::ListBox& list, const QString& text);

  // Steps of the engine run through the window: its boxes are read into the engine first.
  void DownloadFile3(const QString& s1, const QString& s2);
  void DownloadBackground(int K);

  // Pages.
  QString GetUrl(const QString& surl);
  bool WriteFile(const QString& pathWww, const QString& file);
  bool DownloadWriteFile(const QString& dataWww, const QString& pathWww, const QString& fileWww);
  QString DownloadWriteFile2(const QString& dataWww, const QString& pathWww, const QString& fileWww,
                             const QString& tempWww);
  void CheckWwwPage();

  // Jobs and buttons.
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void Command7_Click();
  void List1_Click();
  void Timer1_Timer();
  void Inet1_StateChanged(int state);

  // hearkey::DownloadLink, for the saving window.
  int netLinkStatus() const override { return NetLinkStatus; }
  void finishTransfers() override;

  // Read-only views for diagnostics and tests.
  const hearkey::download::Rotation& rotation() const { return engine_.rotation(); }
  qint64 announcedSize() const { return engine_.announcedSize(); }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  int flag(int position) const { return hearkey::download::flagDigit(UserSetData, position); }
  // Calls into the engine nest (its waits run the event loop); only the outermost call
  // reads the boxes, so a nested tick never overwrites what a running job holds.
  class Call;
  void readInputs();
  void showData();
  void showBusy(bool busy);
  void addTraffic(const QString& line);
  void sizeAndCenter(int height, int width);

  int callDepth_ = 0;
  bool showingDraw_ = false;
};
