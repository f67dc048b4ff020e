#pragma once
// QuestionDownload: the question download without a window. It speaks with the exam server,
// fetches files over the three channels (the server's own TCP transfer, FTP, HTTP) and their
// rotation, runs the download jobs and writes the files. A window shows what it reports
// through its signals and calls it from its handlers; a test drives it directly.
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "hearkey/entry/downloadprotocol.h"
#include "platform/net/tcpsocket.h"
#include "platform/net/transfer.h"

namespace hearkey {

// How the link line is shaded while the engine works.
enum class LinkShade { Idle, Waiting, Transferring, Done };

class QuestionDownload : public QObject {
  Q_OBJECT

 public:
  QuestionDownload();
  ~QuestionDownload() override;

  // ---- jobs and state ------------------------------------------------------------------
  // Jobs: 0 none, 1 close, 2 assigned download, 5 hide when the transfer ends, 7 background
  // audio, 9 opened by hand, 12 assigned download has run, 13 closing after a transfer end.
  std::uint8_t UserSw = 0;
  // 0 idle, 2 transferring, 3 transfer done, 5 failed or ended.
  std::uint8_t NetLinkStatus = 0;
  QString UserSetData;  // the flag string (key 989)
  bool UserSTOP = false;

  // ---- what the caller gives ------------------------------------------------------------
  struct Inputs {
    QString subject;                                   // test-subject code, remote sub-folder
    QString testNumber = QStringLiteral("1");          // which word of the question set
    QString listPattern = QStringLiteral("*.TXT");     // remote listing of the question files
    QString rotationOrder = QStringLiteral("C2A2B3");  // channel rotation
    QString serverHost;                                // exam server
    QString serverPort = QStringLiteral("5566");
    bool background = false;  // audio parts follow the question file
    bool stayShown = false;   // the background job keeps the window up
  } in;

  // ---- what the exchange and the transfers brought ---------------------------------------
  struct Definitions {
    QString host, port, account, password, folder;
    bool complete() const {
      return !host.isEmpty() && !port.isEmpty() && !account.isEmpty() && !password.isEmpty() && !folder.isEmpty();
    }
  } def;
  QString questionSet;     // the QUSSET reply
  QString noticeAddress;   // the notice page's address (the caller's own until the server names one)
  QString questionName;    // the remote name of the question file
  QString questionPath;    // where it is (empty when the job failed)
  QString encodedPath;     // where its encoded copy goes
  QStringList questionList;  // the remote listing of question files
  QStringList remoteFiles;   // the remote listing of the question's audio parts
  // Whether the engine wants its one-second tick.
  bool ticking = true;

  const download::Rotation& rotation() const { return rotation_; }
  qint64 announcedSize() const { return FileSize; }
  int tickCount() const { return TickCount; }
  platform::net::TcpSocket& socket() { return Winsock1; }
  platform::net::Transfer& transfer() { return Inet1; }

  // ---- jobs ---------------------------------------------------------------------------
  // The caller shows its window for the current job (UserSw) and then calls this: the
  // closing wait (1), the exam server's assignment (2) and the paragraph audio (7) start
  // here; nothing starts once the examinee has stopped.
  void activate();
  // The one-second tick.
  void tick();
  // The closing wait: job 1.
  void beginClosingWait();
  void stop();          // the examinee stops the transfer
  void stopAndHide();   // ... and the window goes once it has ended
  void runAssigned();   // the question the exam server names
  void drawQuestion();  // a question drawn from the remote list
  void offerQuestions();  // the remote list, for the examinee to choose from
  void endListJob();
  // The examinee (or a draw) chose a question from the list.
  void chooseQuestion(const QString& item, bool ownJob);
  void DownloadBackground(int K);

  void BeginTransfer(int mode);
  void EndTransfer(int mode);

  // ---- steps ---------------------------------------------------------------------------
  bool WaitReply(const QString& timeoutText);
  // Fetches the question file over the channel the flag string names; a name the remote
  // listing lacks ends the job.
  void AutoDownload();
  void DownloadFile1(const QString& s1, const QString& s2);
  enum class ListTarget { Questions, AudioParts };
  void Set_Ftp2(ListTarget target, const QString& command);
  void DownloadFile2(const QString& s1, const QString& s2);
  void DownloadFile3(const QString& s1, const QString& s2);
  void Revolve_Order();
  bool Enter_Sc2();

 signals:
  void statusChanged(const QString& text);
  void trafficAdded(const QString& line);
  // The last traffic line is replaced by the transfer's progress.
  void progressChanged(const QString& line);
  void shadeChanged(hearkey::LinkShade shade);
  void transferStateChanged(int state);
  // Any of the fields the exchange or a job sets has changed.
  void dataChanged();
  void questionListChanged();
  // A draw picked this item of the question list.
  void questionDrawn(int index);
  void busyChanged(bool busy);
  void tickingChanged(bool on);
  void hideRequested();
  // The closing wait has begun: retrying or giving up is no longer offered.
  void closingStarted();
  void pageRequested(const QString& address);

 private:
  int flag(int position) const { return download::flagDigit(UserSetData, position); }
  void setStatus(const QString& text) { emit statusChanged(text); }
  void setShade(LinkShade s) { emit shadeChanged(s); }
  void setTicking(bool on);
  void addTraffic(const QString& line) { emit trafficAdded(line); }
  void sendRequest(const QString& request);
  void closeSocket();
  bool connectToServer(const QString& waitText);
  bool waitForTransfer();
  void transferFailed(const QString& what, const QString& cause);
  bool acceptName(const QString& name);
  bool listDefinitions();
  void onConnected();
  void onData();

  platform::net::TcpSocket Winsock1;
  platform::net::Transfer Inet1;
  QString ReplyText;
  bool socketFailed_ = false;  // the socket reported an error during the current wait
  bool BinaryMode = false;
  qint64 FileSize = -1;
  qint64 BytesReceived = 0;
  // The bytes of the file on its way; written in one go once all have come.
  std::optional<QByteArray> transferBytes_;
  download::Rotation rotation_;
  int TickCount = 0;
  // Each assigned-download run takes a new number; a caller whose run was replaced by the
  // rotation's nested run returns without touching its results.
  int runSerial_ = 0;
  bool inJob_ = false;
};

}  // namespace hearkey
