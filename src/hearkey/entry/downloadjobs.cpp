// The background job of the download window (the audio parts of the question file), the
// fetch of the download definitions, and the page routines other windows reach through it.
#include <QDir>

#include "hearkey/entry/audioparts.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/downloadpages.h"
#include "hearkey/entry/downloadui.h"
#include "platform/fs/paths.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

using namespace hearkey::download::ui;
namespace dl = hearkey::download;
namespace fs = platform::fs;

// Fetches the audio parts of the question file in Text4, starting at the first part not yet on
// disk. K 1 fetches at most part 1 and leaves the window as it is. Any other K hides the window
// unless Check2 is ticked, begins transfer 1, fetches up to kMaxParts and ends with transfer 6. A
// ticked Check2 forces K to 0.
void FrmDownload3::DownloadBackground(int K) {
  if (Check2.value() == 1) K = 0;
  if (K != 1) {
    if (Check2.value() != 1) hide();
    BeginTransfer(1);
  }
  const QString question = Text4.text();
  // Parts are fetched only beside an existing question file; otherwise, with K other than 1, the
  // job ends at once.
  if (!question.isEmpty() && fs::exists(question)) {
    Label1.setCaption(t(10626));
    const int first = hearkey::audio::firstMissingPart(question);
    const int c = dl::channelDigit(UserSetData);
    const QString questionName = Text12.text();
    // The FTP listing is made once for all parts, with the question name's extension replaced by
    // "*.*": "Q1.DAT" lists "Q1*.*". Other digits that choose FTP do not refresh the list here.
    if (c == 0 || (c == 9 && rotation_.channel == 1)) {
      const int dot = questionName.lastIndexOf(QLatin1Char('.'));
      Set_Ftp2(lstRemoteFile, QStringLiteral("dir ") + (dot >= 0 ? questionName.left(dot) : questionName) +
                                  QStringLiteral("*.*"));
    }
    // Example: first 3 with K 1 gives an empty loop, because last is 1.
    const int last = K == 1 ? 1 : hearkey::audio::kMaxParts;
    for (int n = first; n <= last; ++n) {
      const QString remote = hearkey::audio::partRemoteName(questionName, n);
      const QString target = hearkey::audio::partLocalTarget(question, remote);
      // A stop is checked before every part and ends the job with status 0 and transfer 6 before
      // anything more is fetched.
      if (UserSTOP) {
        NetLinkStatus = 0;
        EndTransfer(6);
        return;
      }
      // A part name that is not a plain file name is skipped without a fetch.
      if (!fs::isPlainName(remote)) continue;
      Label1.setCaption(remote + t(10627));
      const dl::ChannelChoice choice = dl::chooseChannel(c, rotation_.channel);
      switch (choice.channel) {
        case dl::Channel::Http:
          DownloadFile1(dl::httpAddress(T1.text(), T7.text(), Text1.text(), remote), target);
          break;
        case dl::Channel::Tcp:
          DownloadFile3(remote, target);
          break;
        case dl::Channel::Ftp: {
          // The listing keeps the server's own spelling; a server with case-sensitive
          // names is asked for that one.
          QString listed;
          // A listed name is taken when it equals the part name or starts with it, ignoring letter
          // case.
          for (int i = 0; i < lstRemoteFile.listCount(); ++i) {
            if (lstRemoteFile.list(i).compare(remote, Qt::CaseInsensitive) == 0 ||
                lstRemoteFile.list(i).left(remote.size()).compare(remote, Qt::CaseInsensitive) == 0) {
              listed = lstRemoteFile.list(i);
              break;
            }
          }
          // A part missing from the listing is skipped without an error line.
          if (!listed.isEmpty() && fs::isPlainName(listed)) DownloadFile2(listed, target);
          break;
        }
        case dl::Channel::None:
          break;
      }
    }
  }
  // With K 1 the job ends here only on a stop.
  if (UserSTOP || K != 1) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
}

// Asks the exam server for the download definitions and the notice page. The pair is repeated
// until the boxes T1 to T4 and T7 are no longer empty. The routine runs only when NetLinkStatus is
// 0 or 5; any other status returns false at once.
bool FrmDownload3::Enter_Sc2() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return false;
  Label1.setCaption(t(10601) + QStringLiteral(".."));
  if (!connectToServer(t(10601) + QStringLiteral(".."))) {
    closeSocket();
    EndTransfer(99);
    return false;
  }
  for (int i = 0;;) {
    Label1.setCaption(t(10601) + QStringLiteral("......"));
    sendRequest(dl::definitionsRequest());
    if (!WaitReply(t(10601) + QStringLiteral("......"))) {
      closeSocket();
      EndTransfer(99);
      return false;
    }
    Label1.setCaption(t(10601) + QStringLiteral("........"));
    sendRequest(dl::noticePageRequest());
    if (!WaitReply(t(10602) + QStringLiteral("........"))) {
      closeSocket();
      EndTransfer(99);
      return false;
    }
    Label1.setCaption(t(10601) + QStringLiteral(".........."));
    const bool complete = !T1.text().isEmpty() && !T2.text().isEmpty() && !T3.text().isEmpty() &&
                          !T4.text().isEmpty() && !T7.text().isEmpty();
    if (complete) break;
    // i counts incomplete rounds, so the tenth incomplete round (i already 9) gives up with
    // transfer 99.
    if (i > 8) {
      closeSocket();
      Module3::WriteErrorLog(t(10603));
      EndTransfer(99);
      return false;
    }
    ++i;
    addTraffic(t(10603) + QString::number(i));
  }
  // The socket is closed after success too, so each call connects afresh.
  closeSocket();
  Label1.setCaption(t(10604) + QStringLiteral("............."));
  return true;
}

// ---- pages -------------------------------------------------------------------------------------

QString FrmDownload3::GetUrl(const QString& surl) { return hearkey::pages::GetUrl(surl); }

bool FrmDownload3::WriteFile(const QString& pathWww, const QString& file) {
  return hearkey::pages::WriteFile(pathWww, file);
}

bool FrmDownload3::DownloadWriteFile(const QString& dataWww, const QString& pathWww, const QString& fileWww) {
  return hearkey::pages::DownloadWriteFile(dataWww, pathWww, fileWww);
}

QString FrmDownload3::DownloadWriteFile2(const QString& dataWww, const QString& pathWww, const QString& fileWww,
                                         const QString& tempWww) {
  return hearkey::pages::DownloadWriteFile2(dataWww, pathWww, fileWww, tempWww);
}

// When flag 6 is 0, saves the notice page to NOTE/AD.HTM in the program folder and shows it,
// trying Text6 and then Text7. When flag 8 is 0, it also saves the first of Text8 and Text9 that
// answers as NOTE/Jex plus that address's PathPart 5. Every address that is tried is fetched once
// as a test and again inside WriteFile.
void FrmDownload3::CheckWwwPage() {
  Internet_PutFile = Module3::AppPath() + QStringLiteral("NOTE/AD.HTM");
  QDir().mkpath(fs::localPath(Module3::PathPart(2, Internet_PutFile)));
  if (flag(6) == 0) {
    if (!GetUrl(Text6.text()).isEmpty()) {
      Label1.setCaption(t(10602));
      WriteFile(Text6.text(), Internet_PutFile);
      // The browser shows the file even when WriteFile kept the old content.
      WebBrowser1.Navigate(fs::localPath(Internet_PutFile));
    } else {
      Label1.setCaption(t(10603));
      if (!GetUrl(Text7.text()).isEmpty()) {
        WriteFile(Text7.text(), Internet_PutFile);
        WebBrowser1.Navigate(fs::localPath(Internet_PutFile));
      } else {
        Label1.setCaption(t(10604));
      }
    }
  }
  if (flag(8) == 0) {
    for (const QString& address : {Text8.text(), Text9.text()}) {
      if (GetUrl(address).isEmpty()) continue;
      // The extension comes from an address; it may not lead out of the NOTE folder.
      if (!fs::isPlainName(QStringLiteral("Jex") + Module3::PathPart(5, address))) break;
      WriteFile(address, Module3::AppPath() + QStringLiteral("NOTE/Jex") + Module3::PathPart(5, address));
      // Only the first address that answers is used; an unusable extension stops the search
      // without trying the second address.
      break;
    }
  }
}
