/*
 * Tests the Transfer class for HTTP and FTP downloads against local peers. The tests check that an
 * operation starts from a call, then reports its states and one finished event from the event
 * loop, and leaves an error number that callers can test. The HTTP cases cover the status rules,
 * replacing a target file only after a complete body, time limits, requests refused inside the
 * call, and one operation at a time. The FTP cases run against a local server fixture and a
 * scripted control peer, covering folder changes, listings, sizes, downloads and reuse of one
 * session. Watch records states and finish events, and run waits until busy turns false.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QSet>

#include <gtest/gtest.h>

#include "platform/net/transfer.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/tempfolder.h"

using platform::net::NetError;
using platform::net::Transfer;
using testsupport::HttpPeer;
using testsupport::TempFolder;
using testsupport::waitFor;
namespace TransferError = platform::net::TransferError;

namespace {

// Proxy variables of the machine must not reroute the loopback peers.
const bool kNoProxy = [] {
  // The lambda runs during static initialisation, before any test starts, so no transfer here is
  // sent through a proxy taken from the environment.
  for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "ftp_proxy"})
    qunsetenv(v);
  return true;
}();

// Each stateChanged value is appended, while finished counts its calls and keeps the last error,
// so tests can check both the order of states and that finishing happened once.
struct Watch {
  explicit Watch(Transfer& t) {
    QObject::connect(&t, &Transfer::stateChanged, [this](int s) { states << s; });
    QObject::connect(&t, &Transfer::finished, [this](const NetError& e) {
      ++finished;
      last = e;
    });
  }
  QList<int> states;
  int finished = 0;
  NetError last;
};

// A generous bound: a busy machine must not fail a transfer that is merely slow.
bool run(Transfer& t, int ms = 20000) { return waitFor([&] { return !t.busy(); }, ms); }

// Hidden files are listed too, so a leftover temporary file with a dot name would still show up.
QStringList filesIn(const TempFolder& f) { return QDir(f.path()).entryList(QDir::Files | QDir::Hidden); }

}  // namespace

// ---- HTTP ----

TEST(HttpTransfer, WholeBodyWithStatesInOrder) {
  HttpPeer peer;
  const QByteArray body = QByteArray("x").repeated(300000);  // many reads
  peer.serve(QStringLiteral("/q/T1.TXT"), body);
  Transfer t;
  Watch w(t);
  ASSERT_TRUE(t.httpGet(peer.url(QStringLiteral("/q/T1.TXT"))));
  EXPECT_TRUE(t.busy());
  EXPECT_TRUE(w.states.isEmpty());  // events come from the event loop only
  ASSERT_TRUE(run(t));
  EXPECT_TRUE(t.error().ok()) << t.error().description.toStdString();
  EXPECT_EQ(t.response(), body);
  EXPECT_EQ(t.httpStatus(), 200);
  // Exactly three states arrive, in this order; no state repeats for each chunk of the body.
  EXPECT_EQ(w.states, (QList<int>{Transfer::Connecting, Transfer::Connected, Transfer::ResponseCompleted}));
  EXPECT_EQ(w.finished, 1);
  EXPECT_EQ(t.state(), Transfer::ResponseCompleted);
}

// A 404 and a path the peer does not serve both map to NotFound, other non-2xx statuses map to
// HttpStatus, and a 204 with an empty body succeeds with error number 0.
TEST(HttpTransfer, OnlyA2xxStatusSucceeds) {
  HttpPeer peer;
  peer.serve(QStringLiteral("/gone"), "<html>gone</html>", 404)
      .serve(QStringLiteral("/broken"), "<html>oops</html>", 500)
      .serve(QStringLiteral("/empty"), "", 204);
  struct Case {
    const char* name;
    const char* path;
    int number;
  } cases[] = {
      {"not found", "/gone", TransferError::NotFound},
      {"unrouted path", "/nothing-here", TransferError::NotFound},
      {"server error", "/broken", TransferError::HttpStatus},
      {"no content", "/empty", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transfer t;
    Watch w(t);
    ASSERT_TRUE(t.httpGet(peer.url(QString::fromLatin1(c.path))));
    ASSERT_TRUE(run(t));
    EXPECT_EQ(t.error().number, c.number) << t.error().description.toStdString();
    EXPECT_EQ(w.last.number, c.number);
    // The expected final state follows the error number: non-zero ends in ErrorState, zero ends in
    // ResponseCompleted.
    EXPECT_EQ(w.states.last(), c.number ? Transfer::ErrorState : Transfer::ResponseCompleted);
    if (c.number) {
      EXPECT_TRUE(t.response().isEmpty());
    }
  }
}

// The target is rewritten only when the whole body arrived; a 404 or a body that stops short
// leaves the old content, and in every case the target is the only file left in the folder.
TEST(HttpTransfer, FileIsReplacedOnlyByACompleteTransfer) {
  HttpPeer peer;
  peer.serve(QStringLiteral("/ok"), "new question")
      .serve(QStringLiteral("/missing"), "<html>404</html>", 404)
      .serveShort(QStringLiteral("/short"), "half of it", 5000);
  struct Case {
    const char* name;
    const char* path;
    int number;
    QByteArray after;
  } cases[] = {
      {"complete", "/ok", 0, "new question"},
      {"not found", "/missing", TransferError::NotFound, "old question"},
      {"short body", "/short", TransferError::ShortTransfer, "old question"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const QString target = dir.write(QStringLiteral("T1.TXT"), "old question");
    Transfer t;
    ASSERT_TRUE(t.httpGetToFile(peer.url(QString::fromLatin1(c.path)), target));
    ASSERT_TRUE(run(t));
    EXPECT_EQ(t.error().number, c.number) << t.error().description.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("T1.TXT")), c.after);
    EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("T1.TXT")});  // no temporary file left
  }
}

// When the target did not exist before, a failed download leaves the folder empty, so no partial
// file appears.
TEST(HttpTransfer, NewFileAppearsOnlyOnSuccess) {
  HttpPeer peer;
  peer.serveShort(QStringLiteral("/short"), "abc", 10);
  TempFolder dir;
  Transfer t;
  ASSERT_TRUE(t.httpGetToFile(peer.url(QStringLiteral("/short")), dir.file(QStringLiteral("A1.WAV"))));
  ASSERT_TRUE(run(t));
  EXPECT_FALSE(t.error().ok());
  EXPECT_TRUE(filesIn(dir).isEmpty());
}

// A refused port gives CannotConnect; a peer that accepts and never answers is ended by the 150 ms
// total limit with TimedOut.
TEST(HttpTransfer, UnreachableAndSilentServersEnd) {
  {
    SCOPED_TRACE("refused");
    Transfer t;
    ASSERT_TRUE(t.httpGet(QStringLiteral("http://127.0.0.1:%1/x").arg(testsupport::unusedPort())));
    ASSERT_TRUE(run(t));
    EXPECT_EQ(t.error().number, TransferError::CannotConnect);
  }
  {
    SCOPED_TRACE("silent");
    HttpPeer peer;
    peer.serveSilent(QStringLiteral("/wait"));
    Transfer t;
    t.setTotalTimeoutMs(150);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(t.httpGet(peer.url(QStringLiteral("/wait"))));
    ASSERT_TRUE(run(t));
    EXPECT_EQ(t.error().number, TransferError::TimedOut);
    EXPECT_LT(clock.elapsed(), 10000);  // the limit, not the 60 s of a stalled transfer
  }
}

// Each request here fails inside the call: it returns false, sets the error number and never
// becomes busy, and after 20 ms of event loop no state has been emitted.
TEST(HttpTransfer, RefusedRequestsStartNothing) {
  TempFolder dir;
  struct Case {
    const char* name;
    QString url;
    QString target;
    int number;
  } cases[] = {
      {"ftp scheme on the http call", QStringLiteral("ftp://127.0.0.1/x"), {}, TransferError::BadRequest},
      {"local file address", QStringLiteral("file:///etc/passwd"), {}, TransferError::BadRequest},
      {"no host", QStringLiteral("http:///x"), {}, TransferError::BadRequest},
      {"target folder missing", QStringLiteral("http://127.0.0.1:1/x"), dir.file(QStringLiteral("no/such/T1.TXT")),
       TransferError::LocalFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transfer t;
    Watch w(t);
    // An empty target selects httpGet and any other target selects httpGetToFile, so the last case
    // reports the missing local folder as LocalFile although its URL is acceptable.
    EXPECT_FALSE(c.target.isEmpty() ? t.httpGet(c.url) : t.httpGetToFile(c.url, c.target));
    EXPECT_EQ(t.error().number, c.number);
    EXPECT_FALSE(t.busy());
    waitFor([] { return false; }, 20);
    EXPECT_TRUE(w.states.isEmpty());
  }
}

// A second call while busy returns false with Busy and leaves the first operation running.
TEST(HttpTransfer, OneOperationAtATimeAndCancelKeepsTheOldFile) {
  HttpPeer peer;
  peer.serveSilent(QStringLiteral("/wait"));
  TempFolder dir;
  const QString target = dir.write(QStringLiteral("T1.TXT"), "kept");
  Transfer t;
  Watch w(t);
  ASSERT_TRUE(t.httpGetToFile(peer.url(QStringLiteral("/wait")), target));
  EXPECT_FALSE(t.httpGet(peer.url(QStringLiteral("/wait"))));
  EXPECT_EQ(t.error().number, TransferError::Busy);
  EXPECT_TRUE(t.busy());
  // Waiting until the peer sees the request makes the cancel fall in the middle of a transfer
  // rather than before it starts.
  ASSERT_TRUE(waitFor([&] { return peer.requests().size() == 1; }));

  // cancel ends the operation inside the call, with busy false and Cancelled set at once, while
  // finished still arrives later from the loop; the old file stays and no temporary file remains.
  t.cancel();
  EXPECT_FALSE(t.busy());
  EXPECT_EQ(t.error().number, TransferError::Cancelled);
  ASSERT_TRUE(waitFor([&] { return w.finished == 1; }));
  EXPECT_EQ(w.states.last(), Transfer::ErrorState);
  EXPECT_EQ(dir.read(QStringLiteral("T1.TXT")), QByteArray("kept"));
  EXPECT_EQ(filesIn(dir), QStringList{QStringLiteral("T1.TXT")});
}

// A new request started from inside the finished handler must work; each response is read in the
// handler before the next call can replace it.
TEST(HttpTransfer, NextOperationCanStartFromTheFinishedEvent) {
  HttpPeer peer;
  peer.serve(QStringLiteral("/a"), "first").serve(QStringLiteral("/b"), "second");
  Transfer t;
  QList<QByteArray> got;
  QObject::connect(&t, &Transfer::finished, [&](const NetError&) {
    got << t.response();
    // Only the first finish starts another request, so the handler runs twice and then stops.
    if (got.size() == 1) t.httpGet(peer.url(QStringLiteral("/b")));
  });
  ASSERT_TRUE(t.httpGet(peer.url(QStringLiteral("/a"))));
  ASSERT_TRUE(waitFor([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (QList<QByteArray>{"first", "second"}));
}

// ---- FTP ----

namespace {

// Skips when the FTP peer cannot run; otherwise each test gets a fresh server rooted in root
// holding three files, and t already has the login, so its first operation opens the session.
class FtpTransfer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::FtpPeer::available()) GTEST_SKIP() << "python3 with pyftpdlib is not installed";
    // T1.TXT is stored as CP950 bytes ending in CRLF and compared after decoding, so the download
    // must keep the bytes intact.
    root.write(QStringLiteral("exam/Qabrul__/T1.TXT"), platform::text::toCp950(QStringLiteral("第一題\r\n")));
    root.write(QStringLiteral("exam/Qabrul__/t2.txt"), "second");
    // The 70000-byte file gives a size that ftpSize must report exactly.
    root.write(QStringLiteral("exam/Qabrul__/T1A01.WAV"), QByteArray(70000, '\x7f'));
    server = std::make_unique<testsupport::FtpPeer>(root.path(), QStringLiteral("exam"), kPassword);
    ASSERT_TRUE(server->started()) << server->error().toStdString();
    t.setFtpLogin(server->host(), server->port(), QStringLiteral("exam"), kPassword);
  }

  // True only when the change starts, completes within run's limit and ends without error, so a
  // failure at any step makes cd false.
  bool cd(const QString& folder) { return t.ftpChangeFolder(folder) && run(t) && t.error().ok(); }

  const QString kPassword = QStringLiteral("s3cret-Pw");
  TempFolder root;
  TempFolder local;
  std::unique_ptr<testsupport::FtpPeer> server;
  Transfer t;
};

// Splits a CRLF listing into a set, dropping the empty piece after the final CRLF, so names
// compare without regard to their order.
QSet<QString> lines(const QString& text) {
  QSet<QString> out;
  for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) out << l;
  return out;
}

}  // namespace

// The backslash given to the folder change comes back as a forward slash in currentFolder, and the
// pattern *.TXT matches t2.txt as well while leaving out the WAV file.
TEST_F(FtpTransfer, ChangeFolderListSizeAndGet) {
  Watch w(t);
  ASSERT_TRUE(cd(QStringLiteral("exam\\Qabrul__"))) << t.error().description.toStdString();
  EXPECT_EQ(t.currentFolder(), QStringLiteral("exam/Qabrul__"));

  ASSERT_TRUE(t.ftpList(QStringLiteral("*.TXT")));
  ASSERT_TRUE(run(t));
  ASSERT_TRUE(t.error().ok()) << t.error().description.toStdString();
  EXPECT_TRUE(t.responseText().endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(lines(t.responseText()), (QSet<QString>{QStringLiteral("T1.TXT"), QStringLiteral("t2.txt")}));

  ASSERT_TRUE(t.ftpSize(QStringLiteral("T1A01.WAV")));
  ASSERT_TRUE(run(t));
  EXPECT_EQ(t.remoteSize(), 70000);

  const QString target = local.file(QStringLiteral("T1.TXT"));
  ASSERT_TRUE(t.ftpGet(QStringLiteral("T1.TXT"), target));
  ASSERT_TRUE(run(t));
  ASSERT_TRUE(t.error().ok()) << t.error().description.toStdString();
  EXPECT_EQ(local.readCp950(QStringLiteral("T1.TXT")), QStringLiteral("第一題\r\n"));
  EXPECT_EQ(w.states.last(), Transfer::ResponseCompleted);
  // Four operations (change, list, size and get) each emitted one finished event.
  EXPECT_EQ(w.finished, 4);
}

TEST_F(FtpTransfer, ListingWithoutPatternHoldsEveryName) {
  ASSERT_TRUE(cd(QStringLiteral("exam/Qabrul__")));
  ASSERT_TRUE(t.ftpList(QString()));
  ASSERT_TRUE(run(t));
  EXPECT_EQ(lines(t.responseText()),
            (QSet<QString>{QStringLiteral("T1.TXT"), QStringLiteral("t2.txt"), QStringLiteral("T1A01.WAV")}));
}

// A failed change leaves currentFolder empty as before, a missing remote file maps to NotFound
// after the call has started, and a name with a path is refused inside the call with BadRequest;
// the local target keeps its old content throughout.
TEST_F(FtpTransfer, FailuresAreTranslatedAndLeaveFilesAlone) {
  const QString target = local.write(QStringLiteral("T1.TXT"), "old");
  {
    SCOPED_TRACE("missing folder");
    EXPECT_FALSE(cd(QStringLiteral("exam\\Nothing")));
    EXPECT_EQ(t.error().number, TransferError::NotFound) << t.error().description.toStdString();
    EXPECT_EQ(t.currentFolder(), QString());  // a failed change keeps the folder
  }
  {
    SCOPED_TRACE("missing file");
    ASSERT_TRUE(cd(QStringLiteral("exam\\Qabrul__")));
    ASSERT_TRUE(t.ftpGet(QStringLiteral("T9.TXT"), target));
    ASSERT_TRUE(run(t));
    EXPECT_EQ(t.error().number, TransferError::NotFound) << t.error().description.toStdString();
  }
  {
    SCOPED_TRACE("name with a path");
    EXPECT_FALSE(t.ftpGet(QStringLiteral("../../etc/passwd"), target));
    EXPECT_EQ(t.error().number, TransferError::BadRequest);
  }
  EXPECT_EQ(local.read(QStringLiteral("T1.TXT")), QByteArray("old"));
  EXPECT_EQ(filesIn(local), QStringList{QStringLiteral("T1.TXT")});
}

// The login failure maps to LoginFailed, and its description must not contain the password that
// was given.
TEST_F(FtpTransfer, WrongPasswordIsRefusedWithoutShowingIt) {
  t.setFtpLogin(server->host(), server->port(), QStringLiteral("exam"), QStringLiteral("wrong-Pw-9"));
  EXPECT_FALSE(cd(QStringLiteral("exam")));
  EXPECT_EQ(t.error().number, TransferError::LoginFailed) << t.error().description.toStdString();
  EXPECT_FALSE(t.error().description.contains(QStringLiteral("wrong-Pw-9")));
}

// A refused control connection maps to CannotConnect, the same number as for HTTP.
TEST_F(FtpTransfer, UnreachableServerIsTheShortMessageNumber) {
  t.setFtpLogin(QStringLiteral("127.0.0.1"), testsupport::unusedPort(), QStringLiteral("exam"), kPassword);
  EXPECT_FALSE(cd(QStringLiteral("exam")));
  EXPECT_EQ(t.error().number, TransferError::CannotConnect);
}

// On a busy machine the server's passive-mode reply is often already there when the client
// reads right after sending EPSV on a reused session. Some libcurl releases then leave the
// transfer with nothing to wait for until the connect time-out. The reply is sent early here
// (behind the answer to the change of folder), which makes that order certain.
TEST(FtpTransferScripted, PassiveReplyAlreadyWaitingOnAReusedSessionDoesNotStall) {
  // The data peer sends a two-name listing and closes; the control peer answers each complete
  // command by its first word, keeping partial input in pending across calls.
  testsupport::TcpPeer data;
  data.send("T1.TXT\r\nT2.TXT\r\n").close();
  testsupport::TcpPeer control;
  QByteArray pending;
  control.send("220 ready\r\n").respond([&](const QByteArray& in) {
    pending += in;
    QByteArray out;
    // Each pass removes one command and its CRLF from pending; a command whose CRLF has not
    // arrived yet waits for the next call.
    for (qsizetype eol; (eol = pending.indexOf("\r\n")) >= 0; pending.remove(0, eol + 2)) {
      // The verb is upper-cased before the comparisons, so lower-case commands match too.
      const QByteArray cmd = pending.left(eol).split(' ').first().toUpper();
      if (cmd == "USER") out += "331 password please\r\n";
      else if (cmd == "PASS") out += "230 welcome\r\n";
      else if (cmd == "PWD") out += "257 \"/\"\r\n";
      else if (cmd == "CWD")
        out += "250 ok\r\n229 Entering Extended Passive Mode (|||" + QByteArray::number(data.port()) + "|)\r\n";
      else if (cmd == "EPSV") out += "";  // answered ahead
      else if (cmd == "TYPE") out += "200 ok\r\n";
      else if (cmd == "NLST") out += "150 here\r\n226 done\r\n";
      else out += "502 no\r\n";
    }
    // Unknown verbs get 502, and EPSV gets nothing because its reply went out with the CWD answer.
    return out;
  });
  // Held in a unique_ptr so that reset can destroy the transfer at a chosen point before the final
  // checks.
  auto t = std::make_unique<Transfer>();
  t->setFtpLogin(control.host(), control.port(), QStringLiteral("exam"), QStringLiteral("pw"));
  ASSERT_TRUE(t->ftpChangeFolder(QStringLiteral("q")));
  ASSERT_TRUE(run(*t));
  ASSERT_TRUE(t->error().ok()) << t->error().description.toStdString();
  ASSERT_TRUE(t->ftpList(QString()));
  ASSERT_TRUE(run(*t)) << "the listing stalled";
  EXPECT_TRUE(t->error().ok()) << t->error().description.toStdString();
  EXPECT_EQ(t->responseText(), QStringLiteral("T1.TXT\r\nT2.TXT\r\n"));
  EXPECT_EQ(control.connections(), 1);  // the session was reused

  // The open session ends with the transfer, without waiting on this thread's peer for an
  // answer to a goodbye it cannot give while the thread waits.
  t.reset();
  // Destroying the transfer closes the control connection, and the peer never receives QUIT.
  EXPECT_TRUE(waitFor([&] { return control.clientClosed(0); }));
  EXPECT_FALSE(control.received(0).contains("QUIT"));
}
