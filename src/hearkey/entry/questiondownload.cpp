/*
 * Runs the question download jobs over a text protocol with the exam server. A job connects, asks
 * for the question set, the server definitions and the notice page, resolves the question file
 * name and fetches that file when it is not on disk. Replies arrive through onData, which fills
 * the shared fields ReplyText, questionSet, def, noticeAddress and FileSize. Meanwhile WaitReply
 * pumps events until ReplyText is set, the socket fails, a stop is asked for or twenty seconds
 * pass. UserSw selects the job and NetLinkStatus holds the link state (0 idle, 5 failed);
 * BeginTransfer and EndTransfer bracket each job, and tick drives the stop and closing waits.
 */
#include "hearkey/entry/questiondownload.h"

#include <QTimer>

#include <random>

#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/prompts.h"
#include "platform/text/number.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace hearkey {
namespace {

namespace dl = hearkey::download;
namespace fs = platform::fs;

// How long the engine waits for a reply.
constexpr int kReplyWaitMs = 20000;

QString t(std::int16_t key) { return SystemIni::text(key); }
platform::sys::Clock& sysClock() { return platform::sys::clockService(); }

// The port as the socket wants it; 0 when it is no port number.
int portOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  // Example: "8080 " gives 8080, while "0", "70000" or "abc" give 0.
  return ok && v > 0 && v < 65536 ? v : 0;
}

}  // namespace

QuestionDownload::QuestionDownload() {
  connect(&Winsock1, &platform::net::TcpSocket::connected, this, [this] { onConnected(); });
  connect(&Winsock1, &platform::net::TcpSocket::dataArrival, this, [this](qint64) { onData(); });
  connect(&Winsock1, &platform::net::TcpSocket::errorOccurred, this, [this](const platform::net::NetError& e) {
    addTraffic(QStringLiteral("Winsock>") + e.description + QLatin1Char(' ') + QString::number(e.number));
    // No reply can come over a refused or broken connection: the wait ends now, not after
    // its twenty seconds.
    socketFailed_ = true;
  });
  connect(&Inet1, &platform::net::Transfer::stateChanged, this, &QuestionDownload::transferStateChanged);
}

QuestionDownload::~QuestionDownload() = default;

void QuestionDownload::setTicking(bool on) {
  ticking = on;
  emit tickingChanged(on);
}

// ---- jobs ----------------------------------------------------------------------------------

void QuestionDownload::activate() {
  // While a stop is in progress, no new job starts.
  if (UserSTOP) return;
  // UserSw 1 starts the closing wait. UserSw 2 with an idle link arms the assigned job for the
  // next tick. UserSw 7 runs the background download.
  if (UserSw == 1) {
    beginClosingWait();
  } else if (UserSw == 2 && NetLinkStatus == 0) {
    // With flag 13 at 9 the rotation state is reset and Revolve_Order runs before the job starts.
    if (flag(13) == 9) {
      rotation_.reset();
      Revolve_Order();
    }
    setStatus(t(10616));
    // Cleared so the next tick takes the job branch rather than the stop branch.
    UserSTOP = false;
    setTicking(true);
  } else if (UserSw == 7) {
    setTicking(true);
    // The caller's modeless show returns at once; the job runs from the event loop.
    QTimer::singleShot(0, this, [this] { DownloadBackground(0); });
  }
}

void QuestionDownload::beginClosingWait() {
  // TickCount restarts so a busy link gets its full thirteen ticks before the hide request.
  TickCount = 0;
  setStatus(t(10615));
  UserSTOP = true;
  setTicking(true);
  emit closingStarted();
}

void QuestionDownload::tick() {
  if (UserSTOP) {
    // While the link is busy (neither 0 nor 5), ticks are counted up to 13. After that only a
    // closing (UserSw 1) asks to hide, and it does so again on each tick.
    if (NetLinkStatus != 0 && NetLinkStatus != 5) {
      if (TickCount > 12) {
        if (UserSw == 1) emit hideRequested();
      } else {
        ++TickCount;
      }
    } else {
      // Read before EndTransfer(99), which turns UserSw 1 into 13.
      const bool closing = UserSw == 1 || UserSw == 13;
      EndTransfer(99);
      TickCount = 0;
      // The program ends right after a closing wait: once nothing runs, let it go.
      if (closing) emit hideRequested();
      UserSw = 0;
      setTicking(false);
    }
  } else if (UserSw == 2 && NetLinkStatus == 0) {
    // UserSw becomes 12 so the next tick does not start the job again. EndTransfer's rotation
    // branch accepts 12 and turns it back into 2.
    runAssigned();
    UserSw = 12;
  }
}

void QuestionDownload::stop() {
  setStatus(t(10608));
  UserSTOP = true;
  setTicking(true);
}

void QuestionDownload::stopAndHide() {
  stop();
  // Set after stop() so that EndTransfer emits hideRequested once the job settles.
  UserSw = 5;
}

// The mode is ignored; every job starts alike.
void QuestionDownload::BeginTransfer(int /*mode*/) {
  emit busyChanged(true);
  UserSTOP = false;
  setTicking(true);
  setStatus(t(10609));
}

void QuestionDownload::EndTransfer(int mode) {
  setStatus(t(10611));
  // Mode 99 marks a failed job by setting the link state to 5.
  if (mode == 99) {
    NetLinkStatus = 5;
    setStatus(t(10612));
  }
  // While the link is still busy the end is put off, and nothing else changes.
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  emit busyChanged(false);
  setTicking(false);
  // A stop outranks the rotation: the link returns to idle and no next channel is tried.
  if (UserSTOP) {
    NetLinkStatus = 0;
  } else if (flag(13) == 9 && (UserSw == 12 || UserSw == 2) && NetLinkStatus == 5) {
    // The channel failed during the rotation: the next channel gets its attempt at once.
    Revolve_Order();
    if (UserSw == 12) UserSw = 2;
    NetLinkStatus = 0;
    setTicking(true);
    runAssigned();
  }
  setShade(LinkShade::Idle);
  // A closing wait asked for during a job goes on as UserSw 13, which tick also treats as closing.
  if (UserSw == 1) {
    UserSw = 13;
    setTicking(true);
    emit closingStarted();
  }
  if (UserSw == 5) emit hideRequested();
}

bool QuestionDownload::acceptName(const QString& name) {
  // Beyond the plain-name check, a lone "." is refused too.
  if (fs::isPlainName(name) && name != QLatin1String(".")) return true;
  setStatus(t(10613) + name + t(10614));
  addTraffic(QStringLiteral("Refused>") + name);
  Module3::WriteErrorLog(QStringLiteral("Refused file name>") + name);
  return false;
}

void QuestionDownload::runAssigned() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  // The serial lets this run notice, after AutoDownload, that a nested run started by the rotation
  // in EndTransfer has taken over.
  const int serial = ++runSerial_;
  BeginTransfer(1);
  setStatus(t(10601) + QStringLiteral(".."));
  if (!connectToServer(t(10602) + QStringLiteral(".."))) {
    closeSocket();
    // A bad port has already stopped the ticking in connectToServer. In that case EndTransfer(99)
    // runs only if the link is idle or failed.
    if (ticking || NetLinkStatus == 0 || NetLinkStatus == 5) EndTransfer(99);
    return;
  }
  // At most ten rounds: the requests repeat while the definitions are incomplete or the question
  // set is empty. The tenth such round logs the error and ends the job as failed.
  for (int cycle = 0;;) {
    setStatus(t(10601) + QStringLiteral("...."));
    // With the skip key at 1, no set is requested, so questionSet must already hold a set from an
    // earlier reply.
    if (SystemIni::AutoSetTing(SystemIni::Key::SkipQuestionSetRequest).toNumber() != 1)
      sendRequest(dl::questionSetRequest(in.subject));
    bool ok = WaitReply(t(10602) + QStringLiteral("...."));
    if (ok) {
      setStatus(t(10601) + QStringLiteral("......"));
      sendRequest(dl::definitionsRequest());
      ok = WaitReply(t(10602) + QStringLiteral("......"));
    }
    if (ok) {
      setStatus(t(10601) + QStringLiteral("........"));
      sendRequest(dl::noticePageRequest());
      ok = WaitReply(t(10602) + QStringLiteral("........"));
    }
    if (!ok) {
      closeSocket();
      EndTransfer(99);
      return;
    }
    setStatus(t(10601) + QStringLiteral(".........."));
    if (def.complete() && !questionSet.isEmpty()) break;
    if (cycle < 9) {
      ++cycle;
      addTraffic(t(10603) + QStringLiteral("...") + QString::number(cycle));
      continue;
    }
    closeSocket();
    Module3::WriteErrorLog(t(10603) + QStringLiteral("..."));
    EndTransfer(99);
    return;
  }
  closeSocket();
  setStatus(t(10604) + QStringLiteral("............."));

  // Example: "2.5" rounds half-even to 2. Any value outside 0 to 255 yields no name.
  const double testNumber = platform::text::roundHalfEven(platform::text::numberOfText(in.testNumber));
  questionName = testNumber >= 0 && testNumber <= 255 ? dl::DivisionWordS(static_cast<int>(testNumber), questionSet)
                                                      : QString();
  emit dataChanged();
  if (questionName.isEmpty()) {
    setStatus(t(10605));
    EndTransfer(99);
    return;
  }
  if (!acceptName(questionName)) {
    questionPath.clear();
    emit dataChanged();
    EndTransfer(99);
    return;
  }
  questionPath = dl::dataPath(questionName);
  const int encode = SystemIni::AutoSetTing(SystemIni::Key::FileEncoding).toInt();
  // Only encodings 1 and 3 plan an encoded copy. Otherwise encodedPath keeps its earlier value and
  // is not used below.
  if (encode == 1 || encode == 3) encodedPath = dl::encodedCopyName(questionPath);
  emit dataChanged();
  if (!fs::exists(questionPath)) {
    setStatus(questionName + t(10606));
    AutoDownload();
    if (serial != runSerial_) return;  // the rotation's nested run has settled the job
    if (NetLinkStatus == 5 || !fs::exists(questionPath)) {
      // Cleared first: a rotation started by EndTransfer sets its own result.
      questionPath.clear();
      emit dataChanged();
      EndTransfer(99);
      return;
    }
  }
  if ((encode == 1 || encode == 3) && fs::exists(questionPath) && encodedPath != questionPath) {
    // The plain question goes only once its encoded copy is whole; otherwise it is used as it is.
    const auto encoded = Module3::EncodeFile6(questionPath, encodedPath);
    if (encoded.ok) {
      fs::removeFile(questionPath);
      questionPath = encodedPath;
      emit dataChanged();
    } else {
      Module3::WriteErrorLog(QStringLiteral("EncodeFile6>") + encoded.message);
    }
  }
  // With flag 3 at 1, the window is asked to hide as soon as the question is in place.
  if (flag(3) == 1) emit hideRequested();
  if (UserSTOP) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
  if (in.background) {
    DownloadBackground(1);
  } else {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
  // The notice page is requested only after the job has ended, and only when the server sent an
  // address.
  if (!noticeAddress.isEmpty()) emit pageRequested(noticeAddress);
}

bool QuestionDownload::listDefinitions() {
  // The definitions just fetched name the server and folder of the remote list; a list
  // from an earlier server would offer files that are not there.
  NetLinkStatus = 0;
  // The reset above keeps a failure from an earlier step from being read as a failure of this
  // listing.
  Set_Ftp2(ListTarget::Questions, QStringLiteral("dir ") + in.listPattern);
  if (NetLinkStatus == 5) {
    EndTransfer(99);
    return false;
  }
  return true;
}

void QuestionDownload::drawQuestion() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  BeginTransfer(1);
  if (!Enter_Sc2() || !listDefinitions()) return;
  inJob_ = true;
  // Reseeded from the clock on every draw, so two draws in the same millisecond pick the same
  // index.
  static std::mt19937 generator;
  generator.seed(static_cast<std::mt19937::result_type>(sysClock().now().toMSecsSinceEpoch()));
  if (!questionList.isEmpty()) {
    std::uniform_int_distribution<int> pick(0, static_cast<int>(questionList.size()) - 1);
    const int index = pick(generator);
    // The index is announced before the choice starts, while the list is still as drawn.
    emit questionDrawn(index);
    chooseQuestion(questionList.at(index), false);
  } else {
    setStatus(t(10607));
  }
  inJob_ = false;
  // A failed choice has already ended the job through EndTransfer(99).
  if (NetLinkStatus == 5) return;
  endListJob();
}

// The random and chosen jobs end alike: a stop asked for meanwhile is honoured, then the
// audio parts follow in the background when a question was taken and the room wants them.
void QuestionDownload::endListJob() {
  if (UserSTOP) {
    NetLinkStatus = 0;
    EndTransfer(6);
  }
  if (in.background && !questionPath.isEmpty()) {
    DownloadBackground(1);
  } else {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
}

void QuestionDownload::offerQuestions() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return;
  BeginTransfer(1);
  if (!Enter_Sc2() || !listDefinitions()) return;
  endListJob();
}

void QuestionDownload::chooseQuestion(const QString& item, bool ownJob) {
  // An empty item is ignored without changing any state.
  if (item.isEmpty()) return;
  questionName = item;
  emit dataChanged();
  // A choice of the examinee's own is a job of its own; inside a draw the draw owns it.
  ownJob = ownJob && !inJob_;
  if (!acceptName(item)) {
    questionPath.clear();
    emit dataChanged();
    EndTransfer(99);
    return;
  }
  questionPath = dl::dataPath(item);
  // A chosen question gets no encoded copy: encodedPath equals questionPath.
  encodedPath = questionPath;
  emit dataChanged();
  // A file already on disk ends the choice at once; no transfer was begun, so none is ended.
  if (fs::exists(questionPath)) return;
  if (ownJob) BeginTransfer(1);
  setStatus(item + t(10606));
  AutoDownload();
  if (NetLinkStatus == 5 || !fs::exists(questionPath)) {
    questionPath.clear();
    emit dataChanged();
    EndTransfer(99);
  } else if (ownJob) {
    NetLinkStatus = 0;
    EndTransfer(1);
  }
}

bool QuestionDownload::Enter_Sc2() {
  if (NetLinkStatus != 0 && NetLinkStatus != 5) return false;
  setStatus(t(10601) + QStringLiteral(".."));
  if (!connectToServer(t(10601) + QStringLiteral(".."))) {
    closeSocket();
    EndTransfer(99);
    return false;
  }
  for (int i = 0;;) {
    setStatus(t(10601) + QStringLiteral("......"));
    sendRequest(dl::definitionsRequest());
    if (!WaitReply(t(10601) + QStringLiteral("......"))) {
      closeSocket();
      EndTransfer(99);
      return false;
    }
    setStatus(t(10601) + QStringLiteral("........"));
    sendRequest(dl::noticePageRequest());
    if (!WaitReply(t(10602) + QStringLiteral("........"))) {
      closeSocket();
      EndTransfer(99);
      return false;
    }
    setStatus(t(10601) + QStringLiteral(".........."));
    if (def.complete()) break;
    // Ten rounds as in runAssigned: i reaches 9 on the tenth incomplete round.
    if (i > 8) {
      closeSocket();
      Module3::WriteErrorLog(t(10603));
      EndTransfer(99);
      return false;
    }
    ++i;
    addTraffic(t(10603) + QString::number(i));
  }
  closeSocket();
  setStatus(t(10604) + QStringLiteral("............."));
  return true;
}

// ---- the exam server's messages ---------------------------------------------------------------

void QuestionDownload::sendRequest(const QString& request) { Winsock1.sendText(dl::wireRequest(request)); }

void QuestionDownload::closeSocket() {
  // The socket is closed only when it is not closed already.
  if (Winsock1.state() != platform::net::TcpSocket::Closed) Winsock1.close();
}

bool QuestionDownload::WaitReply(const QString& timeoutText) {
  // ReplyText is the signal that a reply came, so a reply left over from an earlier request would
  // end this wait at once.
  ReplyText.clear();
  socketFailed_ = false;
  setShade(LinkShade::Waiting);
  const qint64 start = sysClock().monotonicMs();
  bool got = false;
  for (;;) {
    // The loop polls in steps of at most 100 ms, and pump returns early once its condition holds.
    if (!ReplyText.isEmpty()) {
      got = true;
      break;
    }
    const qint64 waited = sysClock().monotonicMs() - start;
    // A timeout and a socket failure both show the timeout text and return false; a stop returns
    // false without a status.
    if (waited >= kReplyWaitMs || socketFailed_) {
      setStatus(timeoutText);
      break;
    }
    if (UserSTOP) break;
    sysClock().pump(static_cast<int>(std::min<qint64>(100, kReplyWaitMs - waited)),
                    [this] { return !ReplyText.isEmpty() || UserSTOP || socketFailed_; });
  }
  setShade(LinkShade::Idle);
  return got;
}

// A new connection counts as a reply, so connectToServer's WaitReply ends once the connection is
// made.
void QuestionDownload::onConnected() { ReplyText = t(10617); }

void QuestionDownload::onData() {
  if (BinaryMode) {
    const QByteArray chunk = Winsock1.getBytes();
    if (chunk.isEmpty()) return;
    // Bytes past the announced size belong to no file.
    const qint64 room = std::max<qint64>(0, FileSize - BytesReceived);
    const QByteArray part = chunk.left(room);
    if (transferBytes_ && !part.isEmpty()) transferBytes_->append(part);
    BytesReceived += part.size();
    emit progressChanged(QString::number(BytesReceived) + QLatin1Char('/') + QString::number(FileSize));
    // Every chunk ends the wait, even one lying wholly past the size.
    ReplyText = QStringLiteral("received!");
    return;
  }
  const QString text = Winsock1.getText();
  if (text.isEmpty()) return;
  // Every text reply ends the wait, whatever its kind.
  ReplyText = text;
  addTraffic(dl::listedReply(text));
  const dl::Reply r = dl::parseReply(text);
  switch (r.kind) {
    case dl::ReplyKind::QuestionSet:
      // The whole reply text is kept, not just the part after its tag.
      questionSet = text;
      emit dataChanged();
      break;
    case dl::ReplyKind::NoticeAddress:
      noticeAddress = r.rest;
      emit dataChanged();
      break;
    case dl::ReplyKind::Definitions:
      def.host = r.fields.value(0);
      def.port = r.fields.value(1);
      def.account = r.fields.value(2);
      def.password = r.fields.value(3);
      def.folder = r.fields.value(4);
      emit dataChanged();
      break;
    case dl::ReplyKind::FileSize:
      // -1 when the reply carries no usable size.
      FileSize = r.size.value_or(-1);
      break;
    case dl::ReplyKind::Error2:
      platform::sys::msgBox(t(10618), platform::sys::Msg::Ok, t(14005));
      if (SystemIni::AutoSetTing(SystemIni::Key::ServerErrorPage).toNumber() == 1) {
        // The page of the exam server's notice opens in the desktop's browser, never
        // through a command interpreter.
        QString why;
        if (!platform::sys::openUrl(
                QStringLiteral("http:") + SystemIni::AutoSetTing(SystemIni::Key::ServerErrorPageAddress).toText(), &why))
          Module3::WriteErrorLog(QStringLiteral("Error-2>") + why);
        platform::sys::beep();
      }
      break;
    case dl::ReplyKind::Error:
      platform::sys::msgBox(t(10619), platform::sys::Msg::Ok, t(14005));
      break;
    default:
      break;
  }
}

bool QuestionDownload::connectToServer(const QString& waitText) {
  closeSocket();
  const int port = portOf(in.serverPort);
  if (port == 0) {
    // A port that is no number cannot be connected to: the job ends at once, and the box
    // shows the socket error number for a bad port (380) with the port as written.
    setTicking(false);
    Module3::ShowErrorBox(platform::net::SocketError::InvalidArgument, QStringLiteral("Invalid port: ") + in.serverPort);
    return false;
  }
  // Only the host is trimmed here; the port was already checked and converted by portOf.
  Winsock1.connectTo(in.serverHost.trimmed(), port);
  return WaitReply(waitText);
}

}  // namespace hearkey
