// The three channels of the download window (FTP and HTTP through the transfer object, the
// exam server's own file transfer over TCP) and the rotation between them.
#include <QDir>
#include <QSaveFile>

#include "hearkey/entry/download.h"
#include "hearkey/entry/downloadui.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using namespace hearkey::download::ui;
namespace dl = hearkey::download;
namespace fs = platform::fs;

namespace {

// A file transfer that has had no byte for this long has stopped.
constexpr qint64 kStallMs = 20000;

}  // namespace

// Fetches the question named in Text12 to the local path in Text4 over the channel chosen by flag
// digit 13 and the rotation. It does nothing when Text12 is empty. When the choice asks for the
// listing check, the remote folder is listed first. A name missing from that listing clears Text4
// and ends the transfer with code 99, so no channel is tried.
void FrmDownload3::AutoDownload() {
  if (Text12.text().isEmpty()) return;
  const QString folder = Module3::PathPart(2, Text4.text());
  // The folder taken from Text4 is created first so the transfer has somewhere to write; an empty
  // folder part skips mkpath.
  if (!folder.isEmpty()) QDir().mkpath(fs::localPath(folder));
  const int c = dl::channelDigit(UserSetData);
  // Examples: digit 0 gives FTP with the listing check, digit 9 with rotation channel 3 gives TCP
  // without it, and digit 5 gives FTP without it.
  const dl::ChannelChoice choice = dl::chooseChannel(c, rotation_.channel);
  if (choice.listingCheck) {
    Set_Ftp2(List1, QStringLiteral("dir ") + Text3.text());
    // The match is by prefix ignoring case, so a listed "q1.datx" also satisfies the name
    // "Q1.DAT".
    if (CheckListBox(List1, Text12.text()).isEmpty()) {
      Label1.setCaption(t(10613) + Text12.text() + t(10614));
      Text4.setText(QString());
      EndTransfer(99);
      return;
    }
  }
  switch (choice.channel) {
    case dl::Channel::Http:
      DownloadFile1(dl::httpAddress(T1.text(), T7.text(), Text1.text(), Text12.text()), Text4.text());
      break;
    case dl::Channel::Tcp:
      DownloadFile3(Text12.text(), Text4.text());
      break;
    case dl::Channel::Ftp:
      DownloadFile2(Text12.text(), Text4.text());
      break;
    // None arises only from digit 9 with a rotation channel outside 1 to 3; nothing is fetched
    // then.
    case dl::Channel::None:
      break;
  }
}

// Runs the event loop in slices of up to 100 ms while the transfer object is busy, cancelling the
// transfer once a stop is requested. The result is true only when the object reports no error
// after it goes idle.
bool FrmDownload3::waitForTransfer() {
  while (Inet1.busy()) {
    if (UserSTOP) Inet1.cancel();
    sysClock().pump(100, [this] { return !Inet1.busy() || UserSTOP; });
  }
  return Inet1.error().ok();
}

// The shared failure path of the three channels: it sets status 5, turns the line black, and
// writes the same "what>cause" text to both the traffic list and the error log.
void FrmDownload3::transferFailed(const QString& what, const QString& cause) {
  NetLinkStatus = 5;
  Line1.setBorderColor(kBlack);
  const QString line = what + QLatin1Char('>') + cause;
  addTraffic(line);
  Module3::WriteErrorLog(line);
}

// HTTP fetch of address s1 into local path s2. A pending stop returns at once and leaves the
// status as it was.
void FrmDownload3::DownloadFile1(const QString& s1, const QString& s2) {
  if (UserSTOP) return;
  addTraffic(QStringLiteral("WWW>") + s1);
  Module3::WriteErrorLog(QStringLiteral("WWW>") + s1);
  NetLinkStatus = 2;
  Line1.setBorderColor(kMagenta);
  // The transfer writes beside the target and renames at the end, and takes only a 2xx
  // answer: an error page never becomes a question file.
  if (!Inet1.httpGetToFile(s1, fs::localPath(s2)) || !waitForTransfer()) {
    transferFailed(s1, Inet1.error().description + QLatin1Char(' ') + QString::number(Inet1.error().number));
    return;
  }
  // The status is 2 while the fetch runs and becomes 3 only after the whole answer has been
  // written.
  NetLinkStatus = 3;
  Line1.setBorderColor(kGreen);
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
}

// Logs in with the Frame1 boxes T1 to T4, enters the folder T7\Text1 and lists the names matching
// the command's pattern into X.
void FrmDownload3::Set_Ftp2(platform::ui::ListBox& X, const QString& command) {
  Label1.setCaption(t(10620));
  Line1.setBorderColor(kRed);
  Inet1.setFtpLogin(T1.text().trimmed(), T2.text().trimmed().toInt(), T3.text(), T4.text());
  QString pattern = command;
  // "dir Q1*" becomes the pattern "Q1*"; the prefix is matched in any case and the pattern is
  // trimmed before listing.
  if (pattern.startsWith(QLatin1String("dir "), Qt::CaseInsensitive)) pattern = pattern.mid(4);
  // Each step waits for the transfer before the next one starts. The && chain stops at the first
  // failure, so no listing is requested in a folder that could not be entered.
  bool ok = Inet1.ftpChangeFolder(dl::ftpFolder(T7.text(), Text1.text())) && waitForTransfer();
  ok = ok && Inet1.ftpList(pattern.trimmed()) && waitForTransfer();
  if (!ok) {
    const platform::net::NetError e = Inet1.error();
    Module3::WriteErrorLog(e.description + QLatin1Char(' ') + QString::number(e.number) + QStringLiteral(" 0 Set_Ftp2 "));
    NetLinkStatus = 5;
    // A connection failure shows only the text; other errors append their description and number
    // after "xxx".
    if (e.number == platform::net::TransferError::CannotConnect) {
      Label1.setCaption(t(10623));
    } else {
      Label1.setCaption(t(10623) + QStringLiteral("xxx") + e.description + QLatin1Char(' ') + QString::number(e.number));
    }
    // On failure X is not touched here; it is refilled only after a successful listing.
    return;
  }
  Label1.setCaption(t(10621));
  Line1.setBorderColor(kBlack);
  // The whole listing counts: a long folder must not lose the names at its end.
  FillListFromText(X, Inet1.responseText());
  Label1.setCaption(t(10622));
}

// FTP fetch of the remote name s1 into the local path s2, with the same status and colour steps as
// the HTTP fetch.
void FrmDownload3::DownloadFile2(const QString& s1, const QString& s2) {
  if (UserSTOP) return;
  addTraffic(QStringLiteral("FTP>") + s1);
  Module3::WriteErrorLog(QStringLiteral("FTP>") + s1);
  NetLinkStatus = 2;
  Line1.setBorderColor(kMagenta);
  // The size answer is not needed; a server that refuses SIZE still serves the file.
  if (Inet1.ftpSize(s1)) waitForTransfer();
  // A stop that arrives during the size query is reported through the failure path instead of
  // returning quietly.
  if (UserSTOP || !Inet1.ftpGet(s1, fs::localPath(s2)) || !waitForTransfer()) {
    transferFailed(s1, Inet1.error().description + QLatin1Char(' ') + QString::number(Inet1.error().number));
    return;
  }
  NetLinkStatus = 3;
  Line1.setBorderColor(kGreen);
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
}

// Fetches s1 from the exam server over TCP in two exchanges. FILSIZ asks for the size into
// FileSize, then FILBIN streams the bytes into transferFile_ while BinaryMode is true. The loop
// below watches BytesReceived grow toward FileSize.
void FrmDownload3::DownloadFile3(const QString& s1, const QString& s2) {
  if (!connectToServer(t(10624))) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + t(10624));
    return;
  }
  if (UserSTOP) return;
  addTraffic(QStringLiteral("Winsock>") + s1);
  Module3::WriteErrorLog(QStringLiteral("Winsock>") + s1);
  NetLinkStatus = 2;
  Line1.setBorderColor(kMagenta);
  // FileSize starts at -1 so a reply that set no size can be told apart from a size of 0 below.
  FileSize = -1;
  sendRequest(dl::fileSizeRequest(Text1.text(), s1));
  if (!WaitReply(t(10624))) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + t(10624));
    return;
  }
  // "Not Found" ends with status 3 and a green line, not through the failure path, and the local
  // file is left untouched.
  if (ReplyText == QLatin1String("Not Found")) {
    closeSocket();
    BinaryMode = false;
    NetLinkStatus = 3;
    Line1.setBorderColor(kGreen);
    return;
  }
  if (FileSize < 0) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QStringLiteral(" FILSIZ?"));
    return;
  }
  // QSaveFile writes to a temporary file beside s2 and renames it only on commit, so the old file
  // stays in place until the whole transfer is in.
  transferFile_ = std::make_unique<QSaveFile>(fs::localPath(s2));
  if (!transferFile_->open(QIODevice::WriteOnly)) {
    const QString why = transferFile_->errorString();
    transferFile_.reset();
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s2 + QLatin1Char(' ') + why);
    return;
  }
  BytesReceived = 0;
  BinaryMode = true;
  sendRequest(dl::fileBytesRequest(Text1.text(), s1));
  // A size of 0 skips the byte wait: with FileSize 0 and BytesReceived 0 the file counts as
  // complete, and an empty file is committed.
  if (FileSize > 0 && WaitReply(t(10624))) {
    qint64 lastCount = BytesReceived;
    qint64 lastChange = sysClock().monotonicMs();
    // The wait ends on the full count, a stop request, a closed socket with nothing left buffered,
    // or 20 s without a new byte; every new byte restarts the stall clock.
    while (BytesReceived < FileSize && !UserSTOP) {
      if (Winsock1.state() != platform::net::TcpSocket::Connected && Winsock1.bytesAvailable() == 0) break;
      if (BytesReceived != lastCount) {
        lastCount = BytesReceived;
        lastChange = sysClock().monotonicMs();
      } else if (sysClock().monotonicMs() - lastChange >= kStallMs) {
        break;
      }
      // The pump wakes as soon as the count moves, so progress is not only seen once every 100 ms.
      sysClock().pump(100, [this, lastCount] { return BytesReceived != lastCount || UserSTOP; });
    }
  }
  closeSocket();
  BinaryMode = false;
  const bool complete = BytesReceived == FileSize;
  if (!complete) {
    // A short file never replaces the one in place.
    transferFile_->cancelWriting();
    // Committing after cancelWriting discards the temporary file and returns false.
    transferFile_->commit();
    transferFile_.reset();
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + QString::number(BytesReceived) +
                                                  QLatin1Char('/') + QString::number(FileSize));
    return;
  }
  // errorString is read before reset because the file object is gone afterward.
  const bool written = transferFile_->commit();
  const QString why = transferFile_->errorString();
  transferFile_.reset();
  if (!written) {
    transferFailed(QStringLiteral("Winsock"), s2 + QLatin1Char(' ') + why);
    return;
  }
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
  NetLinkStatus = 3;
  Line1.setBorderColor(kGreen);
}

// Advances the rotation along the order string in Text13 and lists any channel change. When the
// rotation is used up, UserSw is set to 0.
void FrmDownload3::Revolve_Order() {
  QString line;
  if (rotation_.step(Text13.text(), &line)) UserSw = 0;
  if (!line.isEmpty()) addTraffic(line);
}
