// The real launcher as a process: it registers an examinee, asks a receiver on 127.0.0.1 for
// the question set, writes the registration record and starts the test program with the
// launch word; the test program opens with the examinee and the question from the record.
// A refused registration writes and starts nothing.
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "hearkey/testwindow/handoffrecord.h"
#include "launcher/settings/launcherchecks.h"
#include "platform/fs/paths.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "regdesk/receiver.h"
#include "testsupport/netpeers.h"
#include "testsupport/programfolder.h"
#include "testsupport/tempfolder.h"

#if defined(REGDESK_TESTDRIVE_EXE) && defined(HEARKEY_TESTDRIVE_EXE)
namespace {

void makeExecutable(const QString& path) {
  QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A shell script that notes its first argument in `note` beside itself.
void writeStandIn(const QString& path, const QString& note) {
  QFile s(path);
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/" + note.toUtf8() + "\"\n");
  s.close();
  makeExecutable(path);
}

const QString kExaminee = QStringLiteral(
    "name=王小明\nyear=1990\nmonth=5\nday=3\nid=b123456780\nschool=市立第一中學\ngroup=國中\ngrade=一年級\n"
    "class=12\nseat=12\nemail=Wang@Example.com.tw\n");

// A program folder of the shipped files with the tests' regdesk, a test program (the tests'
// hearkey or a stand-in), a stand-in scorer, and a station whose receiver was remembered.
class Launcher : public ::testing::Test {
 public:
  testsupport::TempFolder dir;
  QString app = dir.path() + QStringLiteral("app/");
  QString tmp = dir.path() + QStringLiteral("tmp");
  QString config = dir.path() + QStringLiteral("config");
  QString boxes;  // what the launcher's message boxes said

  void SetUp() override {
    testsupport::copyTree(QStringLiteral(HK_DIST_DIR), app);
    ASSERT_TRUE(testsupport::copyProgram(QStringLiteral(REGDESK_TESTDRIVE_EXE), app + QStringLiteral("regdesk")));
    writeStandIn(app + QStringLiteral("davuz"), QStringLiteral("davuz-argument.txt"));
    // The question file the receiver names, in the program folder.
    ASSERT_TRUE(QFile::copy(app + QStringLiteral("Data/T001.txt"), app + QStringLiteral("T001.txt")));
    QFile ini(app + QStringLiteral("hearkey.Ini"));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(platform::text::toCp950(QStringLiteral("\r\n989,local=4310000001010\r\n201,minutes=1\r\n")));
    ini.close();
    QDir().mkpath(tmp);
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    platform::sys::setUserSettingsFolder(config + QStringLiteral("/"));
    ASSERT_TRUE(platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("IPSave"),
                                               QStringLiteral("127.0.0.1")));
  }
  void TearDown() override { platform::sys::setUserSettingsFolder(QString()); }

  // The error report of the programs in the folder.
  QString errorLog() const {
    QByteArray bytes;
    platform::fs::readFile(app + QStringLiteral("JexError.Txt"), bytes);
    return platform::text::fromCp950(bytes);
  }
  static QString record(const char* name) {
    return platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QString::fromLatin1(name));
  }

  // Runs the launcher until it ends; the receiver answers while the test waits.
  void launch(const QString& fields, quint16 port) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMP"), tmp);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("REGDESK_TEST_FIELDS"), dir.write(QStringLiteral("fields.txt"), fields.toUtf8()));
    env.insert(QStringLiteral("REGDESK_TEST_PORT"), QString::number(port));
    env.insert(QStringLiteral("HEARKEY_TEST_SCRIPT"),
               dir.write(QStringLiteral("keys.txt"), QStringLiteral("今天天氣很好\n").toUtf8()));
    env.insert(QStringLiteral("HEARKEY_TEST_SPEED"), QStringLiteral("60"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    // A file, not a pipe: the test program inherits it and goes on writing to it after the
    // launcher (and this pipe's reader) is gone.
    const QString errors = dir.path() + QStringLiteral("launcher-errors.txt");
    QFile::remove(errors);
    p.setStandardErrorFile(errors);
    p.start(app + QStringLiteral("regdesk"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const bool ended = testsupport::waitFor([&] { return p.state() == QProcess::NotRunning; }, 30000);
    if (!ended) {
      p.kill();
      p.waitForFinished(5000);
    }
    QFile e(errors);
    boxes = e.open(QIODevice::ReadOnly) ? QString::fromUtf8(e.readAll()) : QString();
    ASSERT_TRUE(ended) << boxes.toStdString();
    EXPECT_EQ(0, p.exitCode()) << boxes.toStdString();
  }
};

TEST_F(Launcher, RegistersTheExamineeAndTheTestProgramOpensWithIt) {
  ASSERT_TRUE(testsupport::copyProgram(QStringLiteral(HEARKEY_TESTDRIVE_EXE), app + QStringLiteral("hearkey")));
  regdesk_test::Receiver receiver("QUSSET T001.txt", /*probeFirst=*/true);
  launch(kExaminee, receiver.port());
  EXPECT_FALSE(boxes.contains(QStringLiteral("BOX:"))) << boxes.toStdString();
  EXPECT_TRUE(receiver.requests.contains("GETQUS Qabrut__"));
  EXPECT_EQ(QStringLiteral("王小明"), record("L1"));
  EXPECT_EQ(QStringLiteral("1990/5/3"), record("L2"));
  EXPECT_EQ(QStringLiteral("B123456780"), record("L3"));
  EXPECT_EQ(QStringLiteral("wang@example.com.tw"), record("L6"));
  EXPECT_EQ(QStringLiteral("T001.txt"), record("Subject"));

  // The test program took the examinee and the question of the record and handed its test on.
  QFile arg(app + QStringLiteral("davuz-argument.txt"));
  ASSERT_TRUE(testsupport::waitFor([&arg] { return arg.exists() && arg.size() > 0; }, 30000))
      << "the test program handed nothing on\n" << errorLog().toStdString();
  const QStringList records = QDir(tmp).entryList({QStringLiteral("~T*.ttt")});
  ASSERT_EQ(1, records.size());
  QByteArray bytes;
  ASSERT_TRUE(platform::fs::readFile(tmp + u'/' + records[0], bytes).ok);
  const hearkey::ParsedRecord r = hearkey::parseHandoffRecord(bytes, true);
  EXPECT_EQ(QStringLiteral("王小明"), r.value(QStringLiteral("USERNAME")));
  EXPECT_EQ(QStringLiteral("B123456780"), r.value(QStringLiteral("IDENTITY")));
  EXPECT_TRUE(r.value(QStringLiteral("TESTNAME")).endsWith(QStringLiteral("/T001.txt")))
      << r.value(QStringLiteral("TESTNAME")).toStdString();
}

TEST_F(Launcher, RefusedRegistrationWritesAndStartsNothing) {
  struct Case {
    const char* name;
    QString fields;
    QByteArray reply;
    QString box;
  } cases[] = {
      {"empty ID", QString(kExaminee).replace(QStringLiteral("id=b123456780"), QStringLiteral("id=")), "QUSSET T001.txt",
       QStringLiteral("身分證號資料不完整,請重新輸入!")},
      {"bad checksum", QString(kExaminee).replace(QStringLiteral("b123456780"), QStringLiteral("A123456788")),
       "QUSSET T001.txt", PowerIni::CheckIdNumber(QStringLiteral("A123456788"))},
      {"e-mail without domain", QString(kExaminee).replace(QStringLiteral("Wang@Example.com.tw"), QStringLiteral("abc")),
       "QUSSET T001.txt", QStringLiteral("輸入E-Mail錯誤，請再檢查")},
      {"question set not found", kExaminee, "Not Found", QStringLiteral("Not Found")},
  };
  writeStandIn(app + QStringLiteral("hearkey"), QStringLiteral("hearkey-argument.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    regdesk_test::Receiver receiver(c.reply, /*probeFirst=*/true);
    launch(c.fields, receiver.port());
    ASSERT_FALSE(c.box.isEmpty());
    EXPECT_TRUE(boxes.contains(QStringLiteral("BOX:")) && boxes.contains(c.box)) << boxes.toStdString();
    EXPECT_EQ(QString(), record("L1"));
    EXPECT_EQ(QString(), record("Subject"));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("hearkey-argument.txt")));
  }
}

#ifdef REGDESK_EXE
// The shipped launcher has no drive: it does not even know the drive's variables.
TEST(LauncherBuilds, ShippedLauncherHasNoTestDrive) {
  auto holds = [](const QString& exe, const QByteArray& text) {
    QFile f(exe);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
  };
  EXPECT_TRUE(holds(QStringLiteral(REGDESK_TESTDRIVE_EXE), "REGDESK_TEST_FIELDS"));
  EXPECT_FALSE(holds(QStringLiteral(REGDESK_EXE), "REGDESK_TEST_FIELDS"));
  EXPECT_FALSE(holds(QStringLiteral(REGDESK_EXE), "REGDESK_TEST_PORT"));
}
#endif

}  // namespace
#endif
