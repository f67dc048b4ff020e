// The three channels of the question download (FTP and HTTP through the transfer object,
// the exam server's own file transfer over TCP), the rotation between them and the audio
// parts that follow a question file.
#include <QDir>

#include <utility>

#include "hearkey/entry/audioparts.h"
#include "hearkey/entry/questiondownload.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace hearkey {
namespace {

namespace dl = hearkey::download;
namespace fs = platform::fs;

// A file transfer that has had no byte for this long has stopped.
constexpr qint64 kStallMs = 20000;

// Looks up a UI text by its key in the system settings; the status and traffic lines below join
// these texts with names and numbers.
QString t(std::int16_t key) { return SystemIni::text(key); }
platform::sys::Clock& sysClock() { return platform::sys::clockService(); }

}  // namespace

// Nothing is done without a question name. The local folder of questionPath (PathPart 2) is made
// first, so any channel can write there. The flag string's channel digit and the rotation's
// current channel pick the channel together.
void QuestionDownload::AutoDownload() {
  if (questionName.isEmpty()) return;
  const QString folder = Module3::PathPart(2, questionPath);
  if (!folder.isEmpty()) QDir().mkpath(fs::localPath(folder));
  const int c = dl::channelDigit(UserSetData);
  const dl::ChannelChoice choice = dl::chooseChannel(c, rotation_.channel);
  // When the choice asks for a listing check, the FTP listing is fetched again first. A name that
  // is not in it clears questionPath and ends the transfer with mode 99, so the caller sees an
  // empty path as the failure.
  if (choice.listingCheck) {
    Set_Ftp2(ListTarget::Questions, QStringLiteral("dir ") + in.listPattern);
    if (dl::CheckListBox(questionList, questionName).isEmpty()) {
      setStatus(t(10613) + questionName + t(10614));
      questionPath.clear();
      emit dataChanged();
      EndTransfer(99);
      return;
    }
  }
  // Channel::None fetches nothing, and the status and shade stay as they were.
  switch (choice.channel) {
    case dl::Channel::Http:
      DownloadFile1(dl::httpAddress(def.host, def.folder, in.subject, questionName), questionPath);
      break;
    case dl::Channel::Tcp:
      DownloadFile3(questionName, questionPath);
      break;
    case dl::Channel::Ftp:
      DownloadFile2(questionName, questionPath);
      break;
    case dl::Channel::None:
      break;
  }
}

// Pumps events in 100 ms slices until the transfer object is idle. A stop by the examinee cancels
// the transfer on the next pass, but the loop still waits for it to finish. The result is the
// transfer's error state once it has ended.
bool QuestionDownload::waitForTransfer() {
  while (Inet1.busy()) {
    if (UserSTOP) Inet1.cancel();
    sysClock().pump(100, [this] { return !Inet1.busy() || UserSTOP; });
  }
  return Inet1.error().ok();
}

// Marks the link failed (status 5) and unshaded, and records "what>cause" in both the traffic list
// and the error log.
void QuestionDownload::transferFailed(const QString& what, const QString& cause) {
  NetLinkStatus = 5;
  setShade(LinkShade::Idle);
  const QString line = what + QLatin1Char('>') + cause;
  addTraffic(line);
  Module3::WriteErrorLog(line);
}

// HTTP GET of address s1 into local path s2. It does nothing after a stop. The status is 2 while
// it runs and 3 on success; a failure reports the error's description and number.
void QuestionDownload::DownloadFile1(const QString& s1, const QString& s2) {
  if (UserSTOP) return;
  addTraffic(QStringLiteral("WWW>") + s1);
  Module3::WriteErrorLog(QStringLiteral("WWW>") + s1);
  NetLinkStatus = 2;
  setShade(LinkShade::Transferring);
  // The transfer writes beside the target and renames at the end, and takes only a 2xx
  // answer: an error page never becomes a question file.
  if (!Inet1.httpGetToFile(s1, fs::localPath(s2)) || !waitForTransfer()) {
    transferFailed(s1, Inet1.error().description + QLatin1Char(' ') + QString::number(Inet1.error().number));
    return;
  }
  NetLinkStatus = 3;
  setShade(LinkShade::Done);
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
}

// Logs in, changes to the subject's folder and lists a pattern; a leading "dir " is dropped, so
// "dir *.TXT" lists "*.TXT". On failure the old list is kept and the status becomes 5.
void QuestionDownload::Set_Ftp2(ListTarget target, const QString& command) {
  setStatus(t(10620));
  setShade(LinkShade::Waiting);
  Inet1.setFtpLogin(def.host.trimmed(), def.port.trimmed().toInt(), def.account, def.password);
  QString pattern = command;
  if (pattern.startsWith(QLatin1String("dir "), Qt::CaseInsensitive)) pattern = pattern.mid(4);
  // The && chain stops at the first step that fails or cannot start. Each waitForTransfer lets a
  // step finish before the next is issued.
  bool ok = Inet1.ftpChangeFolder(dl::ftpFolder(def.folder, in.subject)) && waitForTransfer();
  ok = ok && Inet1.ftpList(pattern.trimmed()) && waitForTransfer();
  if (!ok) {
    const platform::net::NetError e = Inet1.error();
    Module3::WriteErrorLog(e.description + QLatin1Char(' ') + QString::number(e.number) + QStringLiteral(" 0 Set_Ftp2 "));
    NetLinkStatus = 5;
    // A refused connection shows only text 10623; any other error adds "xxx" and its description
    // and number.
    if (e.number == platform::net::TransferError::CannotConnect) {
      setStatus(t(10623));
    } else {
      setStatus(t(10623) + QStringLiteral("xxx") + e.description + QLatin1Char(' ') + QString::number(e.number));
    }
    return;
  }
  setStatus(t(10621));
  setShade(LinkShade::Idle);
  // The whole listing counts: a long folder must not lose the names at its end.
  const QStringList listed = dl::FillListFromText(Inet1.responseText());
  // The target picks which list is replaced and which signal says so.
  if (target == ListTarget::Questions) {
    questionList = listed;
    emit questionListChanged();
  } else {
    remoteFiles = listed;
    emit dataChanged();
  }
  setStatus(t(10622));
}

// FTP get of remote name s1 into local path s2, with the same status and shade steps as the HTTP
// channel.
void QuestionDownload::DownloadFile2(const QString& s1, const QString& s2) {
  if (UserSTOP) return;
  addTraffic(QStringLiteral("FTP>") + s1);
  Module3::WriteErrorLog(QStringLiteral("FTP>") + s1);
  NetLinkStatus = 2;
  setShade(LinkShade::Transferring);
  // The size answer is not needed; a server that refuses SIZE still serves the file.
  if (Inet1.ftpSize(s1)) waitForTransfer();
  // A stop during the size query counts as a failure before the get is issued.
  if (UserSTOP || !Inet1.ftpGet(s1, fs::localPath(s2)) || !waitForTransfer()) {
    transferFailed(s1, Inet1.error().description + QLatin1Char(' ') + QString::number(Inet1.error().number));
    return;
  }
  NetLinkStatus = 3;
  setShade(LinkShade::Done);
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
}

// The exam server's own transfer: connect, ask for the size, then ask for the bytes and count them
// until all have arrived.
void QuestionDownload::DownloadFile3(const QString& s1, const QString& s2) {
  if (!connectToServer(t(10624))) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + t(10624));
    return;
  }
  if (UserSTOP) return;
  addTraffic(QStringLiteral("Winsock>") + s1);
  Module3::WriteErrorLog(QStringLiteral("Winsock>") + s1);
  NetLinkStatus = 2;
  setShade(LinkShade::Transferring);
  // FileSize is reset to -1 first, so a reply that does not set it is caught below as "FILSIZ?".
  FileSize = -1;
  sendRequest(dl::fileSizeRequest(in.subject, s1));
  if (!WaitReply(t(10624))) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + t(10624));
    return;
  }
  // "Not Found" counts as done (status 3) with nothing written, not as a failure.
  if (ReplyText == QLatin1String("Not Found")) {
    closeSocket();
    BinaryMode = false;
    NetLinkStatus = 3;
    setShade(LinkShade::Done);
    return;
  }
  if (FileSize < 0) {
    closeSocket();
    transferFailed(QStringLiteral("Winsock"), s1 + QStringLiteral(" FILSIZ?"));
    return;
  }
  // A fresh buffer and a zeroed count come before the bytes request, and BinaryMode is switched on
  // for it.
  transferBytes_.emplace();
  BytesReceived = 0;
  BinaryMode = true;
  sendRequest(dl::fileBytesRequest(in.subject, s1));
  // A size of zero skips the wait. The count of 0 then equals FileSize, and an empty file is
  // written.
  if (FileSize > 0 && WaitReply(t(10624))) {
    qint64 lastCount = BytesReceived;
    qint64 lastChange = sysClock().monotonicMs();
    // Ends when all bytes are counted, on a stop, once the socket is closed and drained, or after
    // kStallMs (20 s) with no new byte. The pump returns early as soon as the count changes.
    while (BytesReceived < FileSize && !UserSTOP) {
      if (Winsock1.state() != platform::net::TcpSocket::Connected && Winsock1.bytesAvailable() == 0) break;
      if (BytesReceived != lastCount) {
        lastCount = BytesReceived;
        lastChange = sysClock().monotonicMs();
      } else if (sysClock().monotonicMs() - lastChange >= kStallMs) {
        break;
      }
      sysClock().pump(100, [this, lastCount] { return BytesReceived != lastCount || UserSTOP; });
    }
  }
  closeSocket();
  BinaryMode = false;
  // The buffer is moved out and cleared in one step.
  const QByteArray bytes = *std::exchange(transferBytes_, std::nullopt);
  // Any other count fails, more bytes as well as fewer; for example, 4096 of 10000 after a stall
  // gives "name 4096/10000".
  if (BytesReceived != FileSize) {
    // A short file never replaces the one in place.
    transferFailed(QStringLiteral("Winsock"), s1 + QLatin1Char(' ') + QString::number(BytesReceived) +
                                                  QLatin1Char('/') + QString::number(FileSize));
    return;
  }
  const fs::FileResult written = fs::writeFileAtomic(fs::localPath(s2), bytes);
  if (!written.ok) {
    transferFailed(QStringLiteral("Winsock"), s2 + QLatin1Char(' ') + written.message);
    return;
  }
  addTraffic(s1 + QLatin1Char('>') + t(10625) + QStringLiteral("..."));
  NetLinkStatus = 3;
  setShade(LinkShade::Done);
}

// Moves the rotation on by the order string. When the step reports true, the job is reset to 0.
// Any line the step gives joins the traffic list.
void QuestionDownload::Revolve_Order() {
  QString line;
  if (rotation_.step(in.rotationOrder, &line)) UserSw = 0;
  if (!line.isEmpty()) addTraffic(line);
}

// K of 1 fetches only part 1, with the window and the transfer left as they are. Any other K hides
// the window (unless stayShown), begins transfer mode 1, fetches the parts from the first missing
// one to kMaxParts and ends with mode 6. stayShown forces K to 0.
void QuestionDownload::DownloadBackground(int K) {
  if (in.stayShown) K = 0;
  if (K != 1) {
    if (!in.stayShown) emit hideRequested();
    BeginTransfer(1);
  }
  const QString question = questionPath;
  if (!question.isEmpty() && fs::exists(question)) {
    setStatus(t(10626));
    const int first = hearkey::audio::firstMissingPart(question);
    const int c = dl::channelDigit(UserSetData);
    const QString name = questionName;
    // The audio listing is fetched over FTP only for channel digit 0, or for 9 with the rotation
    // on channel 1; otherwise remoteFiles keeps its earlier listing. For example, "Q1.TXT" gives
    // "dir Q1*.*".
    if (c == 0 || (c == 9 && rotation_.channel == 1)) {
      const int dot = name.lastIndexOf(QLatin1Char('.'));
      Set_Ftp2(ListTarget::AudioParts, QStringLiteral("dir ") + (dot >= 0 ? name.left(dot) : name) + QStringLiteral("*.*"));
    }
    const int last = K == 1 ? 1 : hearkey::audio::kMaxParts;
    for (int n = first; n <= last; ++n) {
      const QString remote = hearkey::audio::partRemoteName(name, n);
      const QString target = hearkey::audio::partLocalTarget(question, remote);
      // A stop is checked before each part: the status becomes 0 and the transfer ends with mode
      // 6.
      if (UserSTOP) {
        NetLinkStatus = 0;
        EndTransfer(6);
        return;
      }
      // A remote name that fails isPlainName is skipped without a fetch.
      if (!fs::isPlainName(remote)) continue;
      setStatus(remote + t(10627));
      const dl::ChannelChoice choice = dl::chooseChannel(c, rotation_.channel);
      switch (choice.channel) {
        case dl::Channel::Http:
          DownloadFile1(dl::httpAddress(def.host, def.folder, in.subject, remote), target);
          break;
        case dl::Channel::Tcp:
          DownloadFile3(remote, target);
          break;
        case dl::Channel::Ftp: {
          // The listing keeps the server's own spelling; a server with case-sensitive
          // names is asked for that one.
          QString listed;
          // The match ignores case and may be a prefix: remote "A1" matches the listed "a1.wav". A
          // part missing from the listing is not fetched over FTP.
          for (const QString& item : remoteFiles) {
            if (item.compare(remote, Qt::CaseInsensitive) == 0 ||
                item.left(remote.size()).compare(remote, Qt::CaseInsensitive) == 0) {
              listed = item;
              break;
            }
          }
          if (!listed.isEmpty() && fs::isPlainName(listed)) DownloadFile2(listed, target);
          break;
        }
        case dl::Channel::None:
          break;
      }
    }
  }
  // With K of 1 and no stop, the transfer is left open for the caller.
  if (UserSTOP || K != 1) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
}

}  // namespace hearkey
