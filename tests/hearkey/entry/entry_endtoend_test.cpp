// The real hearkey executable, started the way the scorer's caller starts it, takes a
// one-minute typing test offscreen: the shipped program folder with a stand-in scorer, the
// examinee on the command line, keys typed by the program's test drive on a fast clock.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "hearkey/testwindow/handoffrecord.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/programfolder.h"

// Both builds of the program are part of this build unless a partial checkout left them out.
#if defined(HEARKEY_EXE) && defined(HEARKEY_TESTDRIVE_EXE)
namespace {

// A program folder of its own: the shipped files, `exe` as its hearkey, a stand-in scorer
// that notes its argument, no exam server, a one-minute test; TMP and the user's settings
// inside the test's folder too.
struct HearkeyFolder : testsupport::ProgramFolder {
  explicit HearkeyFolder(const QString& exe) : ProgramFolder(QStringLiteral(HK_DIST_DIR)) {
    install(exe, QStringLiteral("hearkey"));
    appendSettings(QStringLiteral("\r\n989,local=4310000001010\r\n201,minutes=1\r\n"));
    testsupport::writeStandIn(app + QStringLiteral("davuz"), QStringLiteral("davuz-argument.txt"));
  }

  // Starts the folder's hearkey with the examinee on the command line and a key script for
  // the drive, `speed` times fast.
  void start(QProcess& p, const QString& speed) {
    const QString keys = dir.write(QStringLiteral("keys.txt"), QStringLiteral("今天天氣很好\n我們一起打字\n").toUtf8());
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("HEARKEY_TEST_SCRIPT"), keys);
    env.insert(QStringLiteral("HEARKEY_TEST_SPEED"), speed);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(app + QStringLiteral("hearkey"), {QStringLiteral("王小明,A123456789,1990/5/3")});
  }

  QStringList records() const { return QDir(tmp).entryList({QStringLiteral("~T*.ttt")}); }
};

TEST(EndToEnd, TypingTestFromTheCommandLineToTheScorer) {
  HearkeyFolder folder(QStringLiteral(HEARKEY_TESTDRIVE_EXE));
  const QString& app = folder.app;
  QProcess p;
  folder.start(p, QStringLiteral("60"));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());

  const QStringList records = folder.records();
  ASSERT_EQ(1, records.size());
  const QString record = folder.tmp + u'/' + records[0];
  // The scorer runs detached and may still be writing when hearkey has ended.
  QFile arg(app + QStringLiteral("davuz-argument.txt"));
  testsupport::waitFor([&arg] { return arg.exists() && arg.size() > 0; }, 10000);
  ASSERT_TRUE(arg.open(QIODevice::ReadOnly)) << "the scorer was not started";
  EXPECT_EQ(record + u',' + app + QStringLiteral("hearkey"), QString::fromUtf8(arg.readAll()));

  QByteArray bytes;
  ASSERT_TRUE(platform::fs::readFile(record, bytes).ok);
  const hearkey::ParsedRecord r = hearkey::parseHandoffRecord(bytes, true);
  EXPECT_EQ(QStringLiteral("王小明"), r.value(QStringLiteral("USERNAME")));
  EXPECT_EQ(QStringLiteral("A123456789"), r.value(QStringLiteral("IDENTITY")));
  EXPECT_EQ(QStringLiteral("1990/5/3"), r.value(QStringLiteral("BIRTHDAY")));
  EXPECT_EQ(QStringLiteral("1"), r.value(QStringLiteral("TESTTIME")));
  EXPECT_TRUE(r.value(QStringLiteral("TESTNAME")).endsWith(QStringLiteral(".txt")));
  EXPECT_EQ(QStringList({QStringLiteral("今天天氣很好"), QStringLiteral("我們一起打字")}), r.typedLines);
}

// The shipped program has no test drive: the drive's variables neither type into a test nor
// change its clock. The drive's own build, started the same way, ends its test within the
// first half second at this speed.
TEST(EndToEnd, ShippedProgramIgnoresTheTestDriveVariables) {
  auto holds = [](const QString& exe, const QByteArray& text) {
    QFile f(exe);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
  };
  EXPECT_TRUE(holds(QStringLiteral(HEARKEY_TESTDRIVE_EXE), "HEARKEY_TEST_SCRIPT"));
  EXPECT_FALSE(holds(QStringLiteral(HEARKEY_EXE), "HEARKEY_TEST_SCRIPT"));
  EXPECT_FALSE(holds(QStringLiteral(HEARKEY_EXE), "HEARKEY_TEST_SPEED"));

  HearkeyFolder folder(QStringLiteral(HEARKEY_EXE));
  QProcess p;
  folder.start(p, QStringLiteral("600"));
  ASSERT_TRUE(p.waitForStarted(10000));
  // Still in its entry window, waiting for the examinee, with no record handed on.
  EXPECT_FALSE(p.waitForFinished(2000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(QStringList(), folder.records());
  EXPECT_FALSE(QFile::exists(folder.app + QStringLiteral("davuz-argument.txt")));
  p.kill();
  p.waitForFinished(5000);
}

}  // namespace
#endif
