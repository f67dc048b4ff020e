// The totals program as the other programs start it: the scorer after an examinee's last
// test, and the test program's exit. Each runs as a process in a program folder of the
// shipped files; the totals program (the tests' build, which leaves by its exit button once
// its deliveries are done) appends the totals record, writes the Sco file, copies both to
// the delivery folder and uploads the totals to a receiver on 127.0.0.1.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>

#include <gtest/gtest.h>

#include "shared/scorefile/davuzrecord.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/programfolder.h"

#if defined(TALLYBOARD_TESTDRIVE_EXE) && defined(DAVUZ_TESTDRIVE_EXE) && defined(HEARKEY_TESTDRIVE_EXE)
namespace {

using Module7::DavuzRecord;

class Totals : public ::testing::Test, public testsupport::ProgramFolder {
 public:
  testsupport::TempFolder share;
  testsupport::TcpPeer receiver;
  QString record = tmp + QStringLiteral("/~T0001.txt");

  Totals() : ProgramFolder(QStringLiteral(HK_DIST_DIR)) {}

  void SetUp() override {
    scriptReceiver();
    install(QStringLiteral(TALLYBOARD_TESTDRIVE_EXE), QStringLiteral("tallyboard"));
    // One test an examinee, the totals after it (and at the test program's exit), saved at
    // the totals screen's first showing; the receiver's port; a one-minute test.
    appendSettings(QStringLiteral("\r\n306,x=1\r\n803,x=1\r\n804,x=1\r\n7901,x=1\r\n5999,x=0\r\n"
                                  "5902,x=%1\r\n989,local=4310000001010\r\n201,minutes=1\r\n")
                       .arg(receiver.port()));
  }

  // The hand-off record as the test program writes it, with `typed` as the typed lines.
  void writeRecord(const QStringList& extraHeaders, const QStringList& typed) {
    QFile r(record);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    const QStringList head{QStringLiteral("[TESTNAME]=") + app + QStringLiteral("Data/T001.txt"),
                           QStringLiteral("[USERNAME]=王小明"), QStringLiteral("[BIRTHDAY]=1990/05/03"),
                           QStringLiteral("[IDENTITY]=A123456789"), QStringLiteral("[STARTIME]=031755"),
                           QStringLiteral("[END_TIME]=031815"), QStringLiteral("[TESTNUMB]=1"),
                           QStringLiteral("[TESTTIME]=1")};
    const QStringList tail{QStringLiteral("[PATHFILE]=1,") + share.path(), QStringLiteral("[NET_WORK]=1,127.0.0.1"),
                           QStringLiteral("[SYST_ATT]=0,0,0,0,0,0,0,0"), QStringLiteral("[SYST_VER]=1.0")};
    r.write(testsupport::cp950Lines(head + extraHeaders + tail + typed));
  }

  // Every upload is stored.
  virtual void scriptReceiver() { receiver.expectAny().send("Complete"); }

  // A score file of `tests` tests of the examinee, as the scorer appends them.
  QString writeScoreFile(std::int16_t tests) {
    const QString scoreFile = app + QStringLiteral("A123456789.R01");
    QByteArray scores;
    for (std::int16_t n = 1; n <= tests; ++n) {
      DavuzRecord r;
      r.sequence = n;
      r.name = DavuzRecord::fixedText(QStringLiteral("王小明"), DavuzRecord::kNameWidth);
      r.idNumber = DavuzRecord::fixedText(QStringLiteral("A123456789"), DavuzRecord::kIdWidth);
      r.birthday = DavuzRecord::fixedText(QStringLiteral("1990/05/03"), DavuzRecord::kBirthdayWidth);
      r.dateTime = DavuzRecord::fixedText(QStringLiteral("2026/12/12 09:00:00"), DavuzRecord::kDateTimeWidth);
      r.test = DavuzRecord::fixedText(QStringLiteral("聽打測驗"), DavuzRecord::kTestWidth);
      r.duration = DavuzRecord::fixedText(QStringLiteral("01:00"), DavuzRecord::kDurationWidth);
      r.totalCorrect = 100.0f * n;
      r.netScore = 100.0f * n;
      r.accuracy = 100;
      r.speed = 20.0f * n;
      scores += r.toBytes();
    }
    QFile f(scoreFile);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(scores);
    return scoreFile;
  }

  // The boxes the drive answered, in order.
  QStringList boxes() const {
    QStringList shown;
    for (const QString& line : QString::fromUtf8(dir.read(QStringLiteral("stderr.txt"))).split(u'\n'))
      if (line.startsWith(QStringLiteral("BOX: "))) shown << line.mid(5);
    return shown;
  }

  QProcessEnvironment environment() const {
    QProcessEnvironment env = ProgramFolder::environment();
    env.insert(QStringLiteral("TALLYBOARD_TEST_EXIT_AFTER"), QStringLiteral("15000"));
    return env;
  }

  // Runs `exe` with one argument until it ends.
  void run(const QString& exe, const QString& argument, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    // Files, not pipes: the totals program inherits them and writes on after this one ended.
    p.setStandardOutputFile(dir.path() + QStringLiteral("stdout.txt"), QIODevice::Append);
    p.setStandardErrorFile(dir.path() + QStringLiteral("stderr.txt"), QIODevice::Append);
    p.setWorkingDirectory(dir.path());
    p.start(exe, {argument});
    ASSERT_TRUE(p.waitForStarted(10000));
    ASSERT_TRUE(testsupport::waitForEnd(p, 30000))
        << errorLog().toStdString() << dir.read(QStringLiteral("stderr.txt")).toStdString();
    EXPECT_EQ(0, p.exitCode());
  }

  // Waits for the totals program, started by another program, to have left.
  void waitForTotals() {
    ASSERT_TRUE(testsupport::waitFor([this] { return errorLog().contains(QStringLiteral("test drive: exit")); }, 30000))
        << errorLog().toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("test drive: exit, deliveries done"))) << errorLog().toStdString();
  }

  // The score file ends with the totals record of `tests` tests; its Sco file and both
  // copies are in the delivery folder; the receiver got the totals in plain text.
  void expectTotalsDelivered(const QString& scoreFile, int tests, int uploads) {
    QByteArray bytes;
    ASSERT_TRUE(platform::fs::readFile(scoreFile, bytes).ok) << errorLog().toStdString();
    ASSERT_EQ((tests + 1) * DavuzRecord::kSize, bytes.size()) << errorLog().toStdString();
    const DavuzRecord totals = DavuzRecord::fromBytes(bytes.right(DavuzRecord::kSize));
    EXPECT_EQ(0, totals.sequence);
    EXPECT_EQ(QStringLiteral("王小明"), totals.name.trimmed());

    const QString base = QFileInfo(scoreFile).fileName().chopped(4);
    const QStringList sco = QDir(app).entryList({base + QStringLiteral("_*.Sco")});
    ASSERT_FALSE(sco.isEmpty()) << QDir(app).entryList().join(u' ').toStdString();
    const QString totalsSco = sco.last();
    QByteArray line;
    ASSERT_TRUE(platform::fs::readFile(app + totalsSco, line).ok);
    EXPECT_EQ(line, share.read(totalsSco));
    bool copied = false;
    for (const QString& f : QDir(share.path()).entryList({base + QStringLiteral(".R*")}))
      copied = copied || share.read(f) == bytes;
    EXPECT_TRUE(copied) << QDir(share.path()).entryList().join(u' ').toStdString();

    ASSERT_TRUE(testsupport::waitFor([&] { return receiver.connections() == uploads; }, 5000));
    const QString uploaded = platform::text::fromCp950(receiver.received(uploads - 1));
    EXPECT_EQ(23, uploaded.count(u'|')) << uploaded.toStdString();
    const QStringList fields = uploaded.split(u'|');
    EXPECT_EQ(QStringLiteral("Qabrut__"), fields.value(0));
    EXPECT_EQ(QStringLiteral("王小明"), fields.value(3).trimmed()) << uploaded.toStdString();
    EXPECT_EQ(QStringLiteral("A123456789"), fields.value(4).trimmed()) << uploaded.toStdString();
  }
};

// The scorer scores the examinee's only test and, at the end of its dialogs, starts the
// totals program with "<record>,<program>".
TEST_F(Totals, TheScorerStartsTheTotalsAfterTheLastTest) {
  install(QStringLiteral(DAVUZ_TESTDRIVE_EXE), QStringLiteral("davuz"));
  QByteArray question;
  ASSERT_TRUE(platform::fs::readFile(app + QStringLiteral("Data/T001.txt"), question).ok);
  const QStringList typed = platform::text::fromCp950(question).split(QStringLiteral("\r\n")).mid(0, 2);
  // The test program names the score file in the record of the first test.
  writeRecord({QStringLiteral("[SCORNAME]=") + app + QStringLiteral("A123456789.R01")}, typed);
  QProcessEnvironment env = environment();
  env.insert(QStringLiteral("DAVUZ_TEST_EXIT_AFTER"), QStringLiteral("10000"));
  env.insert(QStringLiteral("DAVUZ_TEST_SPEED"), QStringLiteral("20"));
  run(app + QStringLiteral("davuz"), record + u',' + app + QStringLiteral("hearkey"), env);
  waitForTotals();
  EXPECT_TRUE(errorLog().contains(QStringLiteral(">>") + record)) << errorLog().toStdString();
  expectTotalsDelivered(app + QStringLiteral("A123456789.R01"), 1, 2);

  // Test 1 of answer report 01 and the totals of one record in score file 01 would share a
  // Sco name by their rules: both files stay, each with its own line (the test's 24 fields,
  // the totals' 23), here and in the delivery folder.
  const QStringList here = QDir(app).entryList({QStringLiteral("A123456789_*.Sco")});
  ASSERT_EQ(2, here.size()) << here.join(u' ').toStdString();
  EXPECT_EQ(here, QDir(share.path()).entryList({QStringLiteral("A123456789_*.Sco")}));
  QList<qsizetype> bars;
  for (const QString& name : here) {
    QByteArray line;
    ASSERT_TRUE(platform::fs::readFile(app + name, line).ok);
    EXPECT_EQ(line, share.read(name)) << name.toStdString();
    bars << line.count('|');
  }
  std::sort(bars.begin(), bars.end());
  EXPECT_EQ((QList<qsizetype>{23, 24}), bars);
}

// A session of two tests as a room runs it, the hand-off records encoded as shipped: the
// test program takes each test, the scorer scores it and starts the next one, and after
// the second the totals program totals both, appends the totals and delivers them.
TEST_F(Totals, TwoTestsWithEncodedRecordsEndInTheTotals) {
  install(QStringLiteral(DAVUZ_TESTDRIVE_EXE), QStringLiteral("davuz"));
  install(QStringLiteral(HEARKEY_TESTDRIVE_EXE), QStringLiteral("hearkey"));
  // Two tests an examinee, encoded records; the station's delivery folder and receiver.
  appendSettings(QStringLiteral("306,x=2\r\n181,x=3\r\n292,x=[1,%1]\r\n293,x=[1,127.0.0.1]\r\n").arg(share.path()));
  QProcessEnvironment env = environment();
  env.insert(QStringLiteral("HEARKEY_TEST_SCRIPT"), dir.write(QStringLiteral("keys.txt"), QByteArray("清晨的公園\n")));
  env.insert(QStringLiteral("HEARKEY_TEST_SPEED"), QStringLiteral("60"));
  env.insert(QStringLiteral("DAVUZ_TEST_EXIT_AFTER"), QStringLiteral("10000"));
  env.insert(QStringLiteral("DAVUZ_TEST_SPEED"), QStringLiteral("20"));
  run(app + QStringLiteral("hearkey"), QStringLiteral("王小明,A123456789,1990/5/3"), env);
  waitForTotals();

  // The second test's record may take the name of the first, already scored.
  const QStringList records = QDir(tmp).entryList({QStringLiteral("~T*.ttt")});
  ASSERT_FALSE(records.isEmpty()) << errorLog().toStdString();
  for (const QString& name : records) {
    QByteArray bytes;
    ASSERT_TRUE(platform::fs::readFile(tmp + u'/' + name, bytes).ok);
    EXPECT_FALSE(bytes.contains("[SCORNAME]=")) << "the records are encoded";
  }
  EXPECT_FALSE(errorLog().contains(QStringLiteral("test drive: exit, time is up"))) << errorLog().toStdString();

  const QString scoreFile = app + QStringLiteral("A123456789.R01");
  expectTotalsDelivered(scoreFile, 2, 3);
  QByteArray bytes;
  ASSERT_TRUE(platform::fs::readFile(scoreFile, bytes).ok);
  const DavuzRecord test1 = DavuzRecord::fromBytes(bytes.left(DavuzRecord::kSize));
  const DavuzRecord test2 = DavuzRecord::fromBytes(bytes.mid(DavuzRecord::kSize, DavuzRecord::kSize));
  const DavuzRecord totals = DavuzRecord::fromBytes(bytes.right(DavuzRecord::kSize));
  EXPECT_EQ(1, test1.sequence);
  EXPECT_EQ(2, test2.sequence);
  // The shipped settings total by the sum: both tests count.
  EXPECT_GT(test1.totalCorrect, 0);
  EXPECT_FLOAT_EQ(test1.totalCorrect + test2.totalCorrect, totals.totalCorrect);
}

// The test program, started back for a further test, is left by its exit button: with key
// 803 = 1 it starts the totals program over the score file so far.
TEST_F(Totals, TheTestProgramsExitStartsTheTotals) {
  install(QStringLiteral(HEARKEY_TESTDRIVE_EXE), QStringLiteral("hearkey"));
  const QString scoreFile = writeScoreFile(2);
  writeRecord({QStringLiteral("[SCORNAME]=") + scoreFile}, {QStringLiteral("清晨的公園")});
  QProcessEnvironment env = environment();
  env.insert(QStringLiteral("HEARKEY_TEST_EXIT"), QStringLiteral("1"));
  run(app + QStringLiteral("hearkey"), record + u',' + scoreFile, env);
  waitForTotals();
  expectTotalsDelivered(scoreFile, 2, 1);
}

// The receiver refuses the first upload and stores the next.
class TotalsRefusedOnce : public Totals {
 public:
  void scriptReceiver() override {
    receiver.respond([this, answered = 0](const QByteArray&) mutable -> QByteArray {
      // One reply a connection, to its first receive.
      if (answered == receiver.connections()) return {};
      answered = receiver.connections();
      return answered == 1 ? QByteArray("Error") : QByteArray("Complete");
    });
  }
};

// The refusal box closes while no window of the program counts for the desktop as a main
// window (the totals screen and the upload window are tool windows): the program keeps both
// of them and runs on. The upload is sent again and stored, and the examinee leaves by the
// exit button.
TEST_F(TotalsRefusedOnce, ARefusedUploadKeepsTheProgramsWindowsAndIsSentAgain) {
  const QString scoreFile = writeScoreFile(2);
  writeRecord({QStringLiteral("[SCORNAME]=") + scoreFile}, {QStringLiteral("清晨的公園")});
  run(app + QStringLiteral("tallyboard"), record, environment());
  EXPECT_EQ(QStringList{QStringLiteral("成績可能沒有輸入到伺服器，請向監考老師告知。")}, boxes())
      << errorLog().toStdString();
  EXPECT_TRUE(errorLog().contains(QStringLiteral("test drive: upload sent again"))) << errorLog().toStdString();
  EXPECT_TRUE(errorLog().contains(QStringLiteral("test drive: exit, deliveries done"))) << errorLog().toStdString();
  expectTotalsDelivered(scoreFile, 2, 2);
}

}  // namespace
#endif
