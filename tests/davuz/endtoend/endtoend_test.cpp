// The real scorer after a test, as a process: it scores a hand-off record, shows the report
// card, delivers the score file to a folder and uploads to a score receiver on 127.0.0.1,
// and on the card's exit starts the test program again with the return line; the test
// program started with that line opens the examinee's second test.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "shared/scorefile/davuzrecord.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "shared/settings/cipher.h"
#include "testsupport/netpeers.h"
#include "testsupport/programfolder.h"

// Both drives are part of this build unless a partial checkout left them out.
#if defined(DAVUZ_TESTDRIVE_EXE) && defined(HEARKEY_TESTDRIVE_EXE)
namespace {

// A program folder of the shipped files with the tests' davuz and a stand-in hearkey that
// notes its argument, a receiver on 127.0.0.1 that stores every record, a delivery folder,
// and the examinee's first test scored from a hand-off record as the test program writes it.
class Scorer : public ::testing::Test, public testsupport::ProgramFolder {
 public:
  testsupport::TempFolder share;
  testsupport::TcpPeer receiver;
  QString record;
  QString drive;  // the scorer's error output, with its drive's note

  Scorer() : ProgramFolder(QStringLiteral(HK_DIST_DIR)) {}

  void SetUp() override {
    receiver.expectAny().send("Complete");
    install(QStringLiteral(DAVUZ_TESTDRIVE_EXE), QStringLiteral("davuz"));
    testsupport::writeStandIn(app + QStringLiteral("hearkey"), QStringLiteral("hearkey-argument.txt"));
    // The station's choices: two tests an examinee, the next one at once, the deliveries
    // when the card shows, the receiver's port; no exam server for the test program, and a
    // one-minute test.
    appendSettings(QStringLiteral("\r\n306,x=2\r\n7901,x=1\r\n5999,x=0\r\n5902,x=%1\r\n"
                                  "989,local=4310000001010\r\n201,minutes=1\r\n")
                       .arg(receiver.port()));

    // The first two lines of the shipped question, the second with one wrong character.
    QByteArray question;
    ASSERT_TRUE(platform::fs::readFile(app + QStringLiteral("Data/T001.txt"), question).ok);
    QStringList typed = platform::text::fromCp950(question).split(QStringLiteral("\r\n")).mid(0, 2);
    ASSERT_EQ(2, typed.size());
    typed[1][3] = u'快';
    record = tmp + QStringLiteral("/~T0001.txt");
    QFile r(record);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write(testsupport::cp950Lines(QStringList{
        QStringLiteral("[TESTNAME]=") + app + QStringLiteral("Data/T001.txt"), QStringLiteral("[USERNAME]=王小明"),
        QStringLiteral("[BIRTHDAY]=1990/05/03"), QStringLiteral("[IDENTITY]=A123456789"),
        QStringLiteral("[STARTIME]=031755"), QStringLiteral("[END_TIME]=031815"), QStringLiteral("[TESTNUMB]=1"),
        QStringLiteral("[TESTTIME]=1"), QStringLiteral("[PATHFILE]=1,") + share.path(),
        QStringLiteral("[NET_WORK]=1,127.0.0.1"), QStringLiteral("[SYST_ATT]=0,0,0,0,0,0,0,0"),
        QStringLiteral("[SYST_VER]=1.0")} + typed));
    r.close();
  }

  // Runs the scorer the way the test program starts it, its clock 20 times fast, until it
  // ends; its drive presses the card's exit once the upload is stored (or after ten seconds
  // of the program's clock). The receiver answers while the test waits.
  void score() {
    QProcess davuz;
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DAVUZ_TEST_EXIT_AFTER"), QStringLiteral("10000"));
    env.insert(QStringLiteral("DAVUZ_TEST_SPEED"), QStringLiteral("20"));
    davuz.setProcessEnvironment(env);
    davuz.setWorkingDirectory(dir.path());
    davuz.start(app + QStringLiteral("davuz"), {record + u',' + app + QStringLiteral("hearkey")});
    ASSERT_TRUE(davuz.waitForStarted(10000));
    const bool ended = testsupport::waitForEnd(davuz, 20000);
    drive = QString::fromLocal8Bit(davuz.readAllStandardError());
    ASSERT_TRUE(ended) << errorLog().toStdString() << drive.toStdString();
    EXPECT_EQ(0, davuz.exitCode());
  }

  // What the stand-in `name` noted, once it has run.
  QString noted(const QString& name) const {
    QFile arg(app + name);
    testsupport::waitFor([&arg] { return arg.exists() && arg.size() > 0; }, 10000);
    if (!arg.open(QIODevice::ReadOnly)) return QStringLiteral("(not started)");
    return QString::fromUtf8(arg.readAll());
  }
};

TEST_F(Scorer, ScoresDeliversUploadsAndStartsTheNextTest) {
  score();
  const QString scoreFile = app + QStringLiteral("A123456789.R01");
  QByteArray scores;
  ASSERT_TRUE(platform::fs::readFile(scoreFile, scores).ok) << errorLog().toStdString();
  const auto rec = Module7::DavuzRecord::fromBytes(scores);
  EXPECT_EQ(QStringLiteral("王小明"), rec.name.trimmed());
  EXPECT_EQ(1, rec.sequence);

  // The card came up with the answer report.
  EXPECT_TRUE(errorLog().contains(QStringLiteral("成績單>") + app + QStringLiteral("A123456789.S01"))) << errorLog().toStdString();

  // The delivery folder holds the score file and the Sco file.
  EXPECT_EQ(scores, share.read(QStringLiteral("A123456789.R01"))) << errorLog().toStdString();
  const QStringList sco = QDir(share.path()).entryList({QStringLiteral("*.Sco")});
  ASSERT_EQ(1, sco.size()) << QDir(share.path()).entryList().join(u' ').toStdString();
  const QByteArray scoLine = share.read(sco[0]);
  ASSERT_TRUE(scoLine.endsWith("\r\n"));

  // The receiver's "Complete" ended the upload before the exit. It got the record once,
  // enciphered as the shipped settings ask: the Sco file's line, 24 fields, the examinee's
  // among them.
  EXPECT_TRUE(drive.contains(QStringLiteral("exit pressed, upload settled"))) << drive.toStdString();
  EXPECT_EQ(1, receiver.connections());
  const QString uploaded = encryption::DecryptText(platform::text::fromCp950(receiver.received(0)));
  EXPECT_EQ(platform::text::fromCp950(scoLine.chopped(2)), uploaded);
  const QStringList fields = uploaded.split(u'|');
  EXPECT_EQ(25, fields.size()) << uploaded.toStdString();  // each field followed by "|"
  EXPECT_TRUE(fields.contains(QStringLiteral("王小明"))) << uploaded.toStdString();

  // The next test: the test program with the record and the score file.
  EXPECT_EQ(record + u',' + scoreFile, noted(QStringLiteral("hearkey-argument.txt"))) << errorLog().toStdString();
}

// The return line as the scorer passed it starts the test program's second test: the
// tests' hearkey takes the stand-in's place, types a short script on a fast clock, and its
// new hand-off record carries test number 2 to a stand-in scorer.
TEST_F(Scorer, TheReturnLineOpensTheSecondTest) {
  score();
  const QString back = noted(QStringLiteral("hearkey-argument.txt"));
  ASSERT_EQ(record + u',' + app + QStringLiteral("A123456789.R01"), back) << errorLog().toStdString();

  install(QStringLiteral(HEARKEY_TESTDRIVE_EXE), QStringLiteral("hearkey"));
  QFile::remove(app + QStringLiteral("davuz"));
  testsupport::writeStandIn(app + QStringLiteral("davuz"), QStringLiteral("davuz-argument.txt"));

  QProcess hearkey;
  QProcessEnvironment env = environment();
  env.insert(QStringLiteral("HEARKEY_TEST_SCRIPT"), dir.write(QStringLiteral("keys.txt"), QByteArray("清晨的公園\n")));
  env.insert(QStringLiteral("HEARKEY_TEST_SPEED"), QStringLiteral("60"));
  hearkey.setProcessEnvironment(env);
  hearkey.setWorkingDirectory(dir.path());
  hearkey.start(app + QStringLiteral("hearkey"), {back});
  ASSERT_TRUE(hearkey.waitForStarted(10000));
  const bool ended = hearkey.waitForFinished(60000);
  if (!ended) hearkey.kill();
  ASSERT_TRUE(ended) << errorLog().toStdString() << hearkey.readAllStandardError().toStdString();
  EXPECT_EQ(0, hearkey.exitCode());

  const QStringList written = QDir(tmp).entryList({QStringLiteral("~T*.ttt")});
  ASSERT_EQ(1, written.size()) << errorLog().toStdString();
  const QString second = tmp + u'/' + written[0];
  QByteArray bytes;
  ASSERT_TRUE(platform::fs::readFile(second, bytes).ok);
  const hearkey::ParsedRecord r = hearkey::parseHandoffRecord(bytes, true);
  // The entry window's test-number box, as its up-down writes it.
  EXPECT_EQ(QStringLiteral("02"), r.value(QStringLiteral("TESTNUMB")));
  // The same examinee and question, and the first test's score file for the second score.
  EXPECT_EQ(QStringLiteral("王小明"), r.value(QStringLiteral("USERNAME")));
  EXPECT_EQ(QStringLiteral("A123456789"), r.value(QStringLiteral("IDENTITY")));
  EXPECT_EQ(app + QStringLiteral("Data/T001.txt"), r.value(QStringLiteral("TESTNAME")));
  EXPECT_EQ(app + QStringLiteral("A123456789.R01"), r.value(QStringLiteral("SCORNAME")));
  EXPECT_EQ(QStringList{QStringLiteral("清晨的公園")}, r.typedLines);
  EXPECT_EQ(second + u',' + app + QStringLiteral("hearkey"), noted(QStringLiteral("davuz-argument.txt")));
}

// The drive is only in the tests' build: the shipped scorer does not read its variables.
#ifdef DAVUZ_EXE
TEST(ScorerBuilds, OnlyTheTestBuildHasTheDrive) {
  auto holds = [](const char* exe, const QByteArray& text) {
    QFile f(QString::fromUtf8(exe));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
  };
  EXPECT_TRUE(holds(DAVUZ_TESTDRIVE_EXE, "DAVUZ_TEST_EXIT_AFTER"));
  EXPECT_FALSE(holds(DAVUZ_EXE, "DAVUZ_TEST_EXIT_AFTER"));
  EXPECT_FALSE(holds(DAVUZ_EXE, "DAVUZ_TEST_SPEED"));
}
#endif

}  // namespace
#endif
