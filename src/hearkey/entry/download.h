#pragma once
// FrmDownload3: the question-download window. The entry window fills its boxes, sets the
// job in UserSw and shows it: modally for a download the test waits for (job 2 assigned by
// the exam server, job 9 by hand, job 1 the wait before the program closes), modelessly for
// the paragraph audio that follows during the test (job 7). It also hosts the page routines
// other windows call through it. The window lives as long as the program; it only hides.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

#include "hearkey/entry/downloadprotocol.h"
#include "hearkey/entry/webbrowser.h"
#include "hearkey/testwindow/entrylink.h"
#include "platform/fs/paths.h"
#include "platform/net/tcpsocket.h"
#include "platform/net/transfer.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class QSaveFile;

class FrmDownload3 : public platform::ui::Form, public hearkey::DownloadLink {
 public:
  FrmDownload3();
  ~FrmDownload3() override;

  // ---- public variables ----------------------------------------------------------------
  // Jobs: 0 none, 1 close, 2 assigned download, 5 hide when the transfer ends, 7 background
  // audio, 9 opened by hand, 12 assigned download has run, 13 closing after a transfer end.
  std::uint8_t UserSw = 0;
  // 0 idle, 2 transferring, 3 transfer done, 5 failed or ended.
  std::uint8_t NetLinkStatus = 0;
  QString UserSetData;  // the flag string (key 989)
  bool UserSTOP = false;
  QString Internet_PutFile;

  // ---- controls ------------------------------------------------------------------------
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
  platform::net::TcpSocket Winsock1;
  platform::net::Transfer Inet1;

  // ---- procedures ----------------------------------------------------------------------
  void BeginTransfer(int mode);
  void EndTransfer(int mode);
  static QString DivisionWordS(int n, const QString& text) { return hearkey::download::DivisionWordS(n, text); }
  static QString CheckListBox(const platform::ui::ListBox& xList, const QString& text);
  static void FillListFromText(platform::ui::ListBox& list, const QString& text);

  // The exam server's messages.
  bool WaitReply(const QString& timeoutText);
  void Winsock1_Connect();
  void Winsock1_DataArrival(qint64 bytesTotal);

  // Channels.
  void AutoDownload();
  void DownloadFile1(const QString& s1, const QString& s2);
  void Set_Ftp2(platform::ui::ListBox& X, const QString& command);
  void DownloadFile2(const QString& s1, const QString& s2);
  void DownloadFile3(const QString& s1, const QString& s2);
  void Revolve_Order();

  // Audio parts and definitions.
  void DownloadBackground(int K);
  // True when the five definition fields are complete.
  bool Enter_Sc2();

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
  const hearkey::download::Rotation& rotation() const { return rotation_; }
  qint64 announcedSize() const { return FileSize; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  int flag(int position) const { return hearkey::download::flagDigit(UserSetData, position); }
  void sendRequest(const QString& request);
  void closeSocket();
  bool connectToServer(const QString& waitText);
  bool waitForTransfer();
  void addTraffic(const QString& line);
  void transferFailed(const QString& what, const QString& cause);
  // A name from a reply or list that may not become a path of its own.
  bool acceptName(const QString& name);
  void drawRandomItem();
  bool listDefinitions();
  void sizeAndCenter(int height, int width);

  QString ReplyText;
  bool BinaryMode = false;
  qint64 FileSize = -1;
  qint64 BytesReceived = 0;
  std::unique_ptr<QSaveFile> transferFile_;
  hearkey::download::Rotation rotation_;
  int TickCount = 0;
  // Each assigned-download run takes a new number; a caller whose run was replaced by the
  // rotation's nested run returns without touching its results.
  int runSerial_ = 0;
  bool inJob_ = false;
};
