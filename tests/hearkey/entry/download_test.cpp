// The question-download window against real peers on 127.0.0.1: the exam-server double,
// the FTP server and an HTTP server.
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>

#include "entryfixture.h"
#include "hearkey/entry/download.h"
#include "shared/settings/encoding6.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"

using namespace entry_test;
using platform::ui::formInstance;
using platform::ui::ShowMode;

namespace {

// Converts test text to the code-page 950 bytes that the server double and the files on disk hold.
QByteArray cp(const QString& s) { return platform::text::toCp950(s); }

// Each test calls start, which sets up the program folder, loads the exam-server double with files
// and an answer function, and fills the window's user, host, port and test-number boxes;
// runAssigned then drives job 2.
class DownloadTest : public EntryFixture {
 public:
  ExamServer server;
  testsupport::HttpPeer http;
  FrmDownload3* w = nullptr;
  QHash<QString, QByteArray> files;  // what the exam server holds, by name
  QString definitions;
  // The reply to GETQUS; a test may change it after start, since examAnswer reads it at request
  // time.
  QString questionSet = QStringLiteral("QUSSET T001.TXT,T002.TXT");
  // The question opens with a full-width space and ends every line with CRLF, so the byte
  // comparisons catch any trimming or line rewriting.
  const QByteArray question = cp(QStringLiteral("　第一段題目\r\n題目第二行\r\n"));

  // `flags` is the flag string; `settings` further settings lines.
  void start(const QString& flags, const QString& settings = QStringLiteral("181,x=0\r\n5951,x=0\r\n")) {
    setUpProgram(settings);
    files.insert(QStringLiteral("T001.TXT"), question);
    files.insert(QStringLiteral("T002.TXT"), cp(QStringLiteral("第二題\r\n")));
    // The port in these definitions is one nobody listens on.
    definitions = QStringLiteral("DEFLST 127.0.0.1,%1,exam,secret,q").arg(testsupport::unusedPort());
    http.serve(QStringLiteral("/note/ad.htm"), "<html>notice</html>");
    // The answer function reads the fixture's members on each request, so a test may still edit
    // files, definitions or questionSet, or replace server.answer, after start.
    server.answer = [this](const QString& r) { return examAnswer(r); };
    w = &formInstance<FrmDownload3>();
    w->UserSetData = flags;
    w->Text1.setText(QStringLiteral("Qabrul__"));
    w->T5.setText(QStringLiteral("127.0.0.1"));
    w->T6.setText(QString::number(server.port()));
    w->Text5.setText(QStringLiteral("1"));
  }

  // Maps each expected request to its reply; FILSIZ and FILBIN take the file name from character
  // 16 on, the length of the "FILSIZ Qabrul__ " prefix, and any other request gets no answer.
  Answer examAnswer(const QString& r) {
    if (r == QLatin1String("GETQUS Qabrul__")) return say(cp(questionSet));
    if (r == QLatin1String("GETDEF 027 028 029 030 031")) return say(cp(definitions));
    if (r == QLatin1String("GETDEF 005")) return say(cp(QStringLiteral("DEFLST ") + http.url("/note/ad.htm")));
    if (r.startsWith(QLatin1String("FILSIZ Qabrul__ "))) {
      const QString name = r.mid(16);
      // A name the server does not hold gets "Not Found" instead of a size.
      if (!files.contains(name)) return say("Not Found");
      return say("FILSIZ " + QByteArray::number(files.value(name).size()));
    }
    // FILBIN replies with the raw file bytes; an unknown name gives an empty body.
    if (r.startsWith(QLatin1String("FILBIN Qabrul__ "))) return Answer{{files.value(r.mid(16))}};
    return silence();
  }

  // Job 2 the way the entry window starts it: the window's next tick runs the download.
  void runAssigned() {
    w->UserSw = 2;
    w->show(ShowMode::Modeless);
    // One second of fake time fires the window's tick, which runs the download to its end before
    // the checks below.
    clock.advance(1000);
  }

  // Path of a file in the program's Data folder, in the form the window puts in Text4.
  QString data(const QString& name) const { return dir.file(QStringLiteral("Data/") + name); }
  // The window's List2 log as a list, one entry per item.
  QStringList traffic() const {
    QStringList out;
    for (int i = 0; i < w->List2.listCount(); ++i) out << w->List2.list(i);
    return out;
  }
  // The program's error log, read as code page 950.
  QString errorLog() const { return dir.readCp950(QStringLiteral("JexError.Txt")); }
};

// The five requests must arrive as plain text in this order, and the file must land in Data byte
// for byte.
TEST_F(DownloadTest, AssignedDownloadOverTcpSpeaksTheExchangeByteForByte) {
  start(QStringLiteral("4312000001012"));
  runAssigned();
  EXPECT_EQ(server.raw, (QList<QByteArray>{"GETQUS Qabrul__", "GETDEF 027 028 029 030 031", "GETDEF 005",
                                           "FILSIZ Qabrul__ T001.TXT", "FILBIN Qabrul__ T001.TXT"}));
  EXPECT_EQ(server.connections, 2);  // the exchange, then the file
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001.TXT")), question);
  EXPECT_EQ(w->Text4.text(), data(QStringLiteral("T001.TXT")));
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_EQ(w->UserSw, 12);
  EXPECT_FALSE(w->visible());  // flag digit 3 is 1: hidden as soon as the file is in place
  EXPECT_EQ(w->T4.text(), QStringLiteral("secret"));
  EXPECT_EQ(w->Text6.text(), http.url("/note/ad.htm"));
  EXPECT_FALSE(traffic().join('\n').contains(QStringLiteral("secret")));
  EXPECT_TRUE(traffic().contains(QStringLiteral("Winsock>T001.TXT")));
  // strayFiles must come back empty; on failure its list is printed.
  EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(',').toStdString();
}

// With these settings the double still decodes the same five requests, while the raw bytes it
// receives differ from the plain text.
TEST_F(DownloadTest, EncipheredRequestsAndAnEncodedCopyWhenKey181AsksForIt) {
  start(QStringLiteral("4312000001012"), QStringLiteral("181,x=3\r\n5951,x=1\r\n"));
  runAssigned();
  ASSERT_EQ(server.requests.size(), 5);
  EXPECT_EQ(server.requests.first(), QStringLiteral("GETQUS Qabrul__"));
  EXPECT_NE(server.raw.first(), QByteArray("GETQUS Qabrul__"));
  // Only the length of the enciphered request is compared, so the check does not depend on the
  // cipher's exact output.
  EXPECT_EQ(server.raw.first().size(), cp(SystemIni::EncryptText(QStringLiteral("GETQUS Qabrul__"))).size());
  // The window hands over the .TTT copy, in which each line is encoded on its own and keeps its
  // CRLF.
  EXPECT_EQ(w->Text4.text(), data(QStringLiteral("T001.TTT")));
  EXPECT_FALSE(QFile::exists(data(QStringLiteral("T001.TXT"))));  // the plain file never stays
  const QString encoded = dir.readCp950(QStringLiteral("Data/T001.TTT"));
  EXPECT_EQ(encoded, Module3::EncodeLine6(QStringLiteral("　第一段題目")) + "\r\n" +
                         Module3::EncodeLine6(QStringLiteral("題目第二行")) + "\r\n");
}

// Test number 2 picks the second word of the QUSSET reply; number 3 has no word, so the click
// fails with status 5 and an empty Text12.
TEST_F(DownloadTest, TestNumberPicksItsWordOfTheQuestionSet) {
  start(QStringLiteral("4312000001012"));
  w->Text5.setText(QStringLiteral("2"));
  runAssigned();
  EXPECT_EQ(w->Text12.text(), QStringLiteral("T002.TXT"));
  EXPECT_TRUE(QFile::exists(data(QStringLiteral("T002.TXT"))));

  w->Text5.setText(QStringLiteral("3"));
  w->Command1_Click();
  EXPECT_EQ(w->Text12.text(), QString());
  EXPECT_EQ(w->NetLinkStatus, 5);
  EXPECT_EQ(w->Label1.caption(), text(10612));
}

// Each case breaks one step of the exchange, and every one must end in status 5, an empty Data
// folder, a shown window and the retry button, within its fake-time limit plus one second.
TEST_F(DownloadTest, BadPeersAndRepliesEndInAClearFailureWithinTheWait) {
  struct Case {
    const char* name;
    std::function<void(DownloadTest&)> arrange;
    qint64 maxMs;  // fake time the run may take
  };
  // Cases where the peer stays silent are allowed 22000 ms of fake time, the split reply 5000 and
  // the rest 2000.
  const Case cases[] = {
      {"server accepts and never answers", [](DownloadTest& t) { t.server.answer = nullptr; }, 22000},
      {"connection refused",
       [](DownloadTest& t) { t.w->T6.setText(QString::number(testsupport::unusedPort())); }, 2000},
      {"name with ../", [](DownloadTest& t) { t.questionSet = QStringLiteral("QUSSET ../../evil.TXT"); }, 2000},
      {"absolute name", [](DownloadTest& t) { t.questionSet = QStringLiteral("QUSSET /tmp/evil.TXT"); }, 2000},
      {"empty question set", [](DownloadTest& t) { t.questionSet = QStringLiteral("QUSSET "); }, 2000},
      {"file not found", [](DownloadTest& t) { t.files.remove(QStringLiteral("T001.TXT")); }, 2000},
      {"garbled size reply",
       [](DownloadTest& t) {
         // The replacement captures the fixture by reference and passes every other request on to
         // examAnswer.
         t.server.answer = [&t](const QString& r) {
           return r.startsWith(QLatin1String("FILSIZ")) ? say("FILSIZ twelve") : t.examAnswer(r);
         };
       },
       2000},
      {"no size reply",
       [](DownloadTest& t) {
         t.server.answer = [&t](const QString& r) {
           return r.startsWith(QLatin1String("FILSIZ")) ? say("Hello") : t.examAnswer(r);
         };
       },
       2000},
      {"short file then close",
       [](DownloadTest& t) {
         t.server.answer = [&t](const QString& r) {
           if (r.startsWith(QLatin1String("FILSIZ"))) return say("FILSIZ 100");
           // Only 40 of the 100 promised bytes are sent before the connection is closed.
           if (r.startsWith(QLatin1String("FILBIN"))) return Answer{{QByteArray(40, 'x')}, 0, true};
           return t.examAnswer(r);
         };
       },
       2000},
      {"file bytes never come",
       [](DownloadTest& t) {
         t.server.answer = [&t](const QString& r) {
           return r.startsWith(QLatin1String("FILBIN")) ? silence() : t.examAnswer(r);
         };
       },
       22000},
      {"over-long name", [](DownloadTest& t) { t.questionSet = QStringLiteral("QUSSET ") + QString(300, 'A'); },
       2000},
      {"split question set",
       [](DownloadTest& t) {
         t.server.answer = [&t](const QString& r) {
           // The question set arrives in two pieces, and the case must still end in the same
           // failure as the others.
           if (r.startsWith(QLatin1String("GETQUS"))) return Answer{{"QUSSET T0", "01.TXT"}, 30};
           return t.examAnswer(r);
         };
       },
       5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(QStringLiteral("4312000001012"));
    c.arrange(*this);
    // Time is read from the fake clock, so an overlong wait shows in the difference without
    // slowing the test.
    const qint64 before = clock.monotonicMs();
    runAssigned();
    EXPECT_LE(clock.monotonicMs() - before, c.maxMs + 1000);
    EXPECT_EQ(w->NetLinkStatus, 5);
    EXPECT_EQ(w->Label1.caption(), text(10612));
    EXPECT_EQ(w->Text4.text(), QString());
    EXPECT_TRUE(w->visible());  // the examinee sees the failure and the retry button
    EXPECT_TRUE(w->Command6.enabled());
    // No file at all, not even a partial one, may remain in Data.
    EXPECT_TRUE(QDir(dir.file(QStringLiteral("Data"))).isEmpty());
    EXPECT_TRUE(strayFiles().isEmpty()) << strayFiles().join(',').toStdString();
    // A name with ../ must not create a file beside the program folder either.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("../evil.TXT"))));
    // Forms, files and the question set are reset at the end of each pass so one case does not
    // carry into the next; start refills the files.
    platform::ui::resetForms();
    files.clear();
    questionSet = QStringLiteral("QUSSET T001.TXT,T002.TXT");
  }
}

// A backslash path is refused and logged with the name as received, and only the exchange
// connection is ever made.
TEST_F(DownloadTest, RefusedNameIsLogged) {
  start(QStringLiteral("4312000001012"));
  questionSet = QStringLiteral("QUSSET ..\\evil.TXT");
  runAssigned();
  EXPECT_TRUE(errorLog().contains(QStringLiteral("Refused file name>..\\evil.TXT")));
  EXPECT_EQ(server.connections, 1);  // no file was asked for
}

// Definitions lacking a password and folder are asked for again each cycle: ten cycles of GETQUS
// and two GETDEF make 30 requests, with the log line nine times in the window's list and once in
// the error log.
TEST_F(DownloadTest, DefinitionsStillIncompleteAfterTenCyclesFail) {
  start(QStringLiteral("4312000001012"));
  definitions = QStringLiteral("DEFLST 127.0.0.1,21,exam");  // no password, no folder
  runAssigned();
  EXPECT_EQ(server.requests.size(), 30);
  EXPECT_EQ(traffic().filter(text(10603) + QStringLiteral("...")).size(), 9);
  EXPECT_TRUE(errorLog().contains(text(10603) + QStringLiteral("...")));
  EXPECT_EQ(w->NetLinkStatus, 5);
}

// DownloadFile3 is called directly on an existing target; only 60 of 100 bytes arrive, so the old
// content stays and no second file appears in Data.
TEST_F(DownloadTest, ShortOrMissingBytesNeverReplaceAFileInPlace) {
  start(QStringLiteral("4312000001012"));
  const QString target = dir.writeCp950(QStringLiteral("Data/T001.TXT"), QStringLiteral("old"));
  server.answer = [this](const QString& r) {
    if (r.startsWith(QLatin1String("FILSIZ"))) return say("FILSIZ 100");
    if (r.startsWith(QLatin1String("FILBIN"))) return Answer{{QByteArray(60, 'x')}, 0, true};
    return examAnswer(r);
  };
  w->DownloadFile3(QStringLiteral("T001.TXT"), target);
  EXPECT_EQ(w->NetLinkStatus, 5);
  EXPECT_EQ(dir.readCp950(QStringLiteral("Data/T001.TXT")), QStringLiteral("old"));
  EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files), QStringList{"T001.TXT"});
}

TEST_F(DownloadTest, StopDuringTheExchangeGivesTheButtonsBack) {
  start(QStringLiteral("4312000001012"));
  server.answer = nullptr;
  // The stop click is queued on a zero timer, so it runs once events are processed inside
  // runAssigned, while the exchange waits on a silent server.
  QTimer::singleShot(0, w, [this] { w->Command4.click(); });
  const qint64 before = clock.monotonicMs();
  runAssigned();
  EXPECT_LT(clock.monotonicMs() - before, 5000);
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_TRUE(w->Command1.enabled());
  EXPECT_FALSE(w->Command4.enabled());
}

TEST_F(DownloadTest, ErrorRepliesShowTheirBoxesAndOpenTheServersPage) {
  start(QStringLiteral("4312000001012"), QStringLiteral("181,x=0\r\n5951,x=0\r\n9997,x=1\r\n9998,x=8080\r\n"));
  int asked = 0;
  server.answer = [&](const QString& r) {
    // Tracing asked: the first GETQUS takes it from 0 to 1 and gets "Error-2", the second takes it
    // to 2 and gets "error", and from the third on examAnswer replies.
    if (r.startsWith(QLatin1String("GETQUS")) && asked++ == 0) return say("Error-2");
    if (r.startsWith(QLatin1String("GETQUS")) && asked == 2) return say("error");
    return examAnswer(r);
  };
  // Two Ok answers are queued for the two boxes the error replies raise.
  prompter.answer(platform::sys::Msg::AnsOk);
  prompter.answer(platform::sys::Msg::AnsOk);
  runAssigned();
  ASSERT_EQ(prompter.prompts().size(), 2);
  EXPECT_EQ(prompter.prompts()[0].text, text(10618));
  EXPECT_EQ(prompter.prompts()[0].title, text(14005));
  EXPECT_EQ(prompter.prompts()[1].text, text(10619));
  // The opened page ends in the 8080 given by setting 9998.
  EXPECT_EQ(opened, QStringList{"http:8080"});
  EXPECT_EQ(beeps, 1);
  // The exchange goes on and the third cycle brings the file.
  EXPECT_TRUE(QFile::exists(data(QStringLiteral("T001.TXT"))));
}

TEST_F(DownloadTest, HttpChannelTakesOnlyASuccessfulAnswer) {
  // The flag string differs from the TCP tests only in its last digit, and the definitions give
  // the HTTP server as host:port.
  start(QStringLiteral("4312000001011"));
  definitions = QStringLiteral("DEFLST 127.0.0.1:%1,80,exam,secret,q").arg(http.port());
  http.serve(QStringLiteral("/q/Qabrul__/T001.TXT"), question);
  runAssigned();
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001.TXT")), question);
  EXPECT_EQ(w->NetLinkStatus, 0);

  w->Text5.setText(QStringLiteral("2"));  // T002.TXT: the server answers 404
  w->Command1_Click();
  EXPECT_EQ(w->NetLinkStatus, 5);
  EXPECT_FALSE(QFile::exists(data(QStringLiteral("T002.TXT"))));
  EXPECT_TRUE(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files) == QStringList{"T001.TXT"});
}

TEST_F(DownloadTest, RotationTriesEachChannelInOrderUntilItIsUsedUp) {
  start(QStringLiteral("4312000001019"));
  // Text13 pairs channel letters with try counts: C2A2B3 gives seven attempts, C>1, C>2, A>1, A>2,
  // B>1, B>2, B>3, each logged as a three-character line.
  w->Text13.setText(QStringLiteral("C2A2B3"));
  files.clear();  // TCP: Not Found; FTP: nobody listens; HTTP: 404
  definitions = QStringLiteral("DEFLST 127.0.0.1:%1,%2,exam,secret,q").arg(http.port()).arg(testsupport::unusedPort());
  runAssigned();
  QStringList rotation;
  for (const QString& line : traffic()) {
    if (line.size() == 3 && line.at(1) == QLatin1Char('>')) rotation << line;
  }
  EXPECT_EQ(rotation, (QStringList{"C>1", "C>2", "A>1", "A>2", "B>1", "B>2", "B>3"}));
  // Each of the seven attempts begins with a GETQUS exchange.
  EXPECT_EQ(server.requests.filter(QStringLiteral("GETQUS")).size(), 7);
  // The counts tie letters to channels: only the two C tries ask FILSIZ, and only the three B
  // tries request the HTTP path.
  EXPECT_EQ(server.requests.filter(QStringLiteral("FILSIZ")).size(), 2);
  EXPECT_EQ(http.requests().filter(QStringLiteral("/q/Qabrul__/T001.TXT")).size(), 3);
  EXPECT_EQ(w->NetLinkStatus, 5);
  EXPECT_EQ(w->Text4.text(), QString());
}

TEST_F(DownloadTest, RotationMovesOnToTheChannelThatWorks) {
  start(QStringLiteral("4312000001019"));
  // C1B1 tries the exam server once, which lacks the file, then gets it over HTTP, and the
  // rotation stops on channel 2.
  w->Text13.setText(QStringLiteral("C1B1"));
  files.remove(QStringLiteral("T001.TXT"));
  definitions = QStringLiteral("DEFLST 127.0.0.1:%1,80,exam,secret,q").arg(http.port());
  http.serve(QStringLiteral("/q/Qabrul__/T001.TXT"), question);
  runAssigned();
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001.TXT")), question);
  EXPECT_EQ(w->Text4.text(), data(QStringLiteral("T001.TXT")));
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_EQ(w->rotation().channel, 2);
}

// FTP tests run only where a local FTP server can be started; startFtp lays out q/Qabrul__ under a
// temporary root, each file holding a fixed prefix and its own name, and points the definitions at
// that server.
class FtpDownloadTest : public DownloadTest {
 protected:
  testsupport::TempFolder root;
  std::unique_ptr<testsupport::FtpPeer> ftp;

  bool startFtp(const QStringList& names) {
    if (!testsupport::FtpPeer::available()) return false;
    QDir().mkpath(root.file(QStringLiteral("q/Qabrul__")));
    for (const QString& n : names) root.write(QStringLiteral("q/Qabrul__/") + n, cp(QStringLiteral("題目 ") + n));
    ftp = std::make_unique<testsupport::FtpPeer>(root.path(), QStringLiteral("exam"), QStringLiteral("secret"));
    if (!ftp->started()) return false;
    definitions = QStringLiteral("DEFLST 127.0.0.1,%1,exam,secret,q").arg(ftp->port());
    return true;
  }
};

TEST_F(FtpDownloadTest, AssignedDownloadChecksTheListingFirst) {
  start(QStringLiteral("4312000001010"));
  // start must come before startFtp, since start sets the definitions that startFtp then replaces.
  if (!startFtp({QStringLiteral("T001.TXT")})) GTEST_SKIP() << "no FTP server";
  runAssigned();
  EXPECT_EQ(dir.readCp950(QStringLiteral("Data/T001.TXT")), QStringLiteral("題目 T001.TXT"));
  EXPECT_EQ(w->NetLinkStatus, 0);
  // The listing was read before the transfer and leaves one entry in List1.
  EXPECT_EQ(w->List1.listCount(), 1);

  w->Text5.setText(QStringLiteral("2"));  // T002.TXT is not listed: no transfer
  w->Command1_Click();
  EXPECT_EQ(w->NetLinkStatus, 5);
  EXPECT_FALSE(QFile::exists(data(QStringLiteral("T002.TXT"))));
  EXPECT_FALSE(traffic().contains(QStringLiteral("FTP>T002.TXT")));
}

TEST_F(FtpDownloadTest, DrawnAndChosenQuestionsComeFromTheRemoteList) {
  start(QStringLiteral("4312000001010"));
  if (!startFtp({QStringLiteral("A.TXT"), QStringLiteral("B.TXT"), QStringLiteral("C.TXT")})) GTEST_SKIP();
  // Command2 draws one question from the remote list; any of the three names is accepted.
  w->Command2_Click();
  const QStringList got = QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files);
  ASSERT_EQ(got.size(), 1);
  EXPECT_TRUE(QStringList({"A.TXT", "B.TXT", "C.TXT"}).contains(got.first()));
  EXPECT_EQ(w->Text4.text(), data(got.first()));
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_TRUE(w->Command3.enabled());

  const QStringList before = got;
  w->Command3_Click();  // the list is offered; nothing is fetched until a click
  EXPECT_EQ(w->List1.listCount(), 3);
  EXPECT_EQ(QDir(dir.file(QStringLiteral("Data"))).entryList(QDir::Files), before);
  // Picks a name other than the drawn one: C.TXT, or A.TXT when C.TXT was drawn.
  const QString want = before.first() == QLatin1String("C.TXT") ? QStringLiteral("A.TXT") : QStringLiteral("C.TXT");
  for (int i = 0; i < w->List1.listCount(); ++i) {
    // Selecting the entry is what fetches the file; no button is clicked.
    if (w->List1.list(i) == want) w->List1.setListIndex(i);
  }
  EXPECT_EQ(dir.readCp950(QStringLiteral("Data/") + want), QStringLiteral("題目 ") + want);
  EXPECT_EQ(w->Text4.text(), data(want));
  EXPECT_EQ(w->NetLinkStatus, 0);
}

TEST_F(FtpDownloadTest, BackgroundJobFetchesTheListedPartsFromTheFirstGap) {
  start(QStringLiteral("4312000001010"));
  if (!startFtp({QStringLiteral("T001.TXT"), QStringLiteral("T001-01.wma"), QStringLiteral("T001-02.wma"),
                 QStringLiteral("T001-03.wma")}))
    GTEST_SKIP();
  // With Check1 on, job 2 fetches the question and its first audio part; job 7 then fetches the
  // remaining listed parts.
  w->Check1.setValue(1);
  runAssigned();
  EXPECT_TRUE(QFile::exists(data(QStringLiteral("T001-01.wma"))));  // the first part follows the question at once
  EXPECT_FALSE(QFile::exists(data(QStringLiteral("T001-02.wma"))));

  w->UserSw = 7;
  w->show(ShowMode::Modeless);
  // Fake time runs until part 03 exists and the window is idle again.
  clock.pump(1000, [this] { return QFile::exists(data(QStringLiteral("T001-03.wma"))) && w->NetLinkStatus == 0; });
  EXPECT_EQ(dir.readCp950(QStringLiteral("Data/T001-03.wma")), QStringLiteral("題目 T001-03.wma"));
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_FALSE(w->visible());
}

TEST_F(DownloadTest, AudioPartsFollowTheQuestionFileOverTcp) {
  start(QStringLiteral("4312000001012"));
  files.insert(QStringLiteral("T001-01.wma"), "RIFF1");
  files.insert(QStringLiteral("T001-02.wma"), "RIFF2");
  w->Check1.setValue(1);
  runAssigned();
  // Over TCP the first part also arrives together with the question.
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001-01.wma")), QByteArray("RIFF1"));
  EXPECT_FALSE(QFile::exists(data(QStringLiteral("T001-02.wma"))));

  w->UserSw = 7;
  w->show(ShowMode::Modeless);
  clock.pump(100, {});
  EXPECT_EQ(dir.read(QStringLiteral("Data/T001-02.wma")), QByteArray("RIFF2"));
  // Parts 03 to 40 were asked for and not found; the job ends idle.
  EXPECT_EQ(server.requests.filter(QStringLiteral("FILSIZ Qabrul__ T001-")).size(), 40);
  EXPECT_EQ(w->NetLinkStatus, 0);
  EXPECT_TRUE(w->Command1.enabled());
}

// With no transfer running, the closing wait ends at the first tick, so the queued one-second
// advance is the only time spent and the job is cleared to 0.
TEST_F(DownloadTest, ClosingWaitHidesOnceNothingRuns) {
  start(QStringLiteral("4312000001012"));
  qint64 before = clock.monotonicMs();
  QTimer::singleShot(0, w, [this] { clock.advance(1000); });
  hearkey::downloadLink().finishTransfers();
  EXPECT_FALSE(w->visible());
  EXPECT_EQ(w->UserSw, 0);
  EXPECT_LE(clock.monotonicMs() - before, 1000);
}

TEST_F(DownloadTest, ClosingWaitGivesUpOnARunningTransferAtTheFourteenthTick) {
  start(QStringLiteral("4312000001012"));
  w->NetLinkStatus = 2;  // a transfer that does not end
  bool shownAfter13 = false;
  // The timer runs inside finishTransfers' wait, so the fake clock moves while that call blocks.
  QTimer::singleShot(0, w, [&] {
    clock.advance(13000);
    shownAfter13 = w->visible();
    clock.advance(1000);
  });
  w->finishTransfers();
  // The window is still shown after thirteen seconds and hidden after the fourteenth, with
  // UserSTOP set and the give-up caption shown.
  EXPECT_TRUE(shownAfter13);
  EXPECT_FALSE(w->visible());
  EXPECT_TRUE(w->UserSTOP);
  EXPECT_EQ(w->Label1.caption(), text(10615));
}

TEST_F(DownloadTest, WindowSizeFollowsTheJobAndTheFirstFlagDigit) {
  start(QStringLiteral("4312000001012"));
  // Before any job the window has its small size; a running job 2 gives the large one.
  EXPECT_EQ(w->width(), 5600);
  EXPECT_EQ(w->height(), 1200);
  server.answer = nullptr;
  w->UserSw = 2;
  w->show(ShowMode::Modeless);
  EXPECT_EQ(w->width(), 10000);
  EXPECT_EQ(w->height(), 8000);
  EXPECT_EQ(w->caption(), text(10600));
  w->hide();

  platform::ui::resetForms();
  // A flag string starting with 9 and job 9 give the same large size.
  start(QStringLiteral("9312000001012"));
  w->UserSw = 9;
  w->show(ShowMode::Modeless);
  EXPECT_EQ(w->width(), 10000);
  EXPECT_EQ(w->height(), 8000);
  // The screenshot is filled with sample rotation, status and file texts first.
  w->List2.addItem(QStringLiteral("C>1"));
  w->Label1.setCaption(text(10616));
  w->Text4.setText(data(QStringLiteral("T001.TXT")));
  testsupport::saveScreenshot(*w, QStringLiteral("h9-download.png"));
}

// Gathers every text a label may be given, then checks each fits its label's contents rectangle in
// width and height.
TEST_F(DownloadTest, EveryLabelShowsItsWholeTextInTheShippedFonts) {
  start(QStringLiteral("9312000001012"));
  w->UserSw = 9;
  w->show(ShowMode::Modeless);
  // What each label is given while the window works: the status line's texts (with a file
  // name where one goes first), and the transfer states.
  QHash<QString, QStringList> texts;
  for (int key = 10601; key <= 10627; ++key) {
    const QString t = text(key);
    // Keys 10606 and 10627 are the ones measured with a part name in front.
    texts[QStringLiteral("Label1")] << (key == 10606 || key == 10627 ? QStringLiteral("T001-01.wma") + t : t);
  }
  // Keys 10613 and 10614 are measured around a question file name.
  texts[QStringLiteral("Label1")] << text(10613) + QStringLiteral("T001.TXT") + text(10614);
  for (int state = 0; state <= 11; ++state) {
    // States 0 to 11 are passed to the handler so Label2's caption for each one is measured.
    w->Inet1_StateChanged(state);
    texts[QStringLiteral("Label2")] << w->Label2.caption();
  }
  // Label3 is measured with this sample line.
  texts[QStringLiteral("Label3")] << QStringLiteral("5 86399.99 12 13");
  int checked = 0;
  for (QLabel* l : w->findChildren<QLabel*>()) {
    // A label with no object name is looked up by its parent widget's name.
    const QString name = l->objectName().isEmpty() ? l->parentWidget()->objectName() : l->objectName();
    QStringList shown = texts.value(name);
    // A label with no sample texts is measured with its current text.
    if (shown.isEmpty()) shown << l->text();
    for (const QString& t : shown) {
      if (t.trimmed().isEmpty()) continue;
      ++checked;
      const QFontMetrics fm(l->font());
      // The rectangle is 10000 high so the measured height is what the text needs, not what the
      // label allows.
      const QRect need = fm.boundingRect(QRect(0, 0, l->contentsRect().width(), 10000),
                                         int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0), t);
      // Whole lines of the font, descenders and all, within the label.
      EXPECT_LE(need.height(), l->contentsRect().height())
          << name.toStdString() << " " << t.toStdString() << " line height " << fm.height();
      EXPECT_LE(need.width(), l->contentsRect().width()) << name.toStdString() << " " << t.toStdString();
    }
  }
  // More than 40 texts must have been measured, so a lookup that finds nothing cannot pass
  // unnoticed.
  EXPECT_GT(checked, 40);
  const QString folder = qEnvironmentVariable("HK_SCREENSHOT_DIR");
  // The labels screenshot is saved only when HK_SCREENSHOT_DIR is set.
  if (!folder.isEmpty()) {
    w->Label1.setCaption(text(10612));
    w->grab().save(folder + QStringLiteral("/download-labels.png"));
  }
}

}  // namespace
