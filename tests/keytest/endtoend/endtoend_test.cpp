// The English test as a process, offscreen: started by hand or with the launch word, the
// entry window typed into, Start, the input-mode check, one-minute runs typed key by key
// on the drive's fast clock, time-up, the scored result shown, written and delivered; two
// runs settled at exit.
#include <QDir>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/programfolder.h"
#include "testsupport/tempfolder.h"

#if defined(KEYTEST_EXE) && defined(KEYTEST_TESTDRIVE_EXE)
namespace {

// A program folder of the shipped files with `exe` as its keytest, one-minute runs, and
// TMP and the user's settings inside the test's folder.
struct ProgramFolder {
  testsupport::TempFolder dir;
  QString app = dir.path() + QStringLiteral("app");
  QString config = dir.path() + QStringLiteral("config");
  QString floppy = dir.path() + QStringLiteral("floppy");  // the removable disk "A:\"

  explicit ProgramFolder(const QString& exe) {
    testsupport::copyTree(QStringLiteral(HK_DIST_DIR), app);
    EXPECT_TRUE(testsupport::copyProgram(exe, app + QStringLiteral("/keytest")));
    QFile ini(app + QStringLiteral("/keytest.Ini"));
    EXPECT_TRUE(ini.open(QIODevice::Append));
    ini.write(platform::text::toCp950(QStringLiteral("201,minutes=1\r\n")));
    ini.close();
    QDir().mkpath(floppy);
    QDir().mkpath(dir.path() + QStringLiteral("tmp"));
    QFile::setPermissions(dir.path() + QStringLiteral("tmp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The registration record as regdesk leaves it in the per-user store.
  void registration(const QList<QPair<QString, QString>>& values) {
    QSettings s(config + QStringLiteral("/TypingExamSuite/Zelto.ini"), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Tovk"));
    for (const auto& [k, v] : values) s.setValue(k, v);
  }

  // A file the program wrote into its folder, as text.
  QString file(const QString& name) const {
    QFile f(app + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? platform::text::fromCp950(f.readAll()) : QStringLiteral("<missing>");
  }

  void start(QProcess& p, const QStringList& args, const QString& examinee, const QString& typed,
             const QStringList& moreEnvironment = {}) {
    const QString keys = dir.write(QStringLiteral("keys.txt"), typed.toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMP"), dir.path() + QStringLiteral("tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HK_DRIVE_A"), floppy);
    env.insert(QStringLiteral("KEYTEST_TEST_SCRIPT"), keys);
    // Twenty times fast: a one-minute run takes three seconds, room for a busy machine to
    // type the script before time-up.
    env.insert(QStringLiteral("KEYTEST_TEST_SPEED"), QStringLiteral("20"));
    if (!examinee.isEmpty()) env.insert(QStringLiteral("KEYTEST_TEST_EXAMINEE"), examinee);
    for (const QString& e : moreEnvironment) env.insert(e.section(u'=', 0, 0), e.section(u'=', 1));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(app + QStringLiteral("/keytest"), args);
  }
};

// The boxes the drive answered, as it wrote them.
QStringList boxes(const QByteArray& err) {
  QStringList out;
  const QString all = QString::fromUtf8(err);
  for (const QString& part : all.split(QStringLiteral("BOX: ")).mid(1)) out << part;
  return out;
}

TEST(KeytestEndToEnd, StandAloneRunTypedByKeysIsScoredAtTimeUp) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"),
               QStringLiteral("The morning train left the station a few minutes late, and most of the\n"
                              "passengers did not seem to mind."));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);  // the platform's own warnings may follow
  EXPECT_EQ(QStringList({QStringLiteral("確定已記錄成績?"), QStringLiteral(" 你確定要結束測驗嗎?")}), shown)
      << shown.join(u'\n').toStdString();
  const QString result = folder.file(QStringLiteral("A123456789'王小明.S01"));
  EXPECT_TRUE(result.contains(QStringLiteral("姓　　名:王小明"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("身 份 証:A123456789")));
  EXPECT_TRUE(result.contains(QStringLiteral("生　　日:1990/5/3")));
  EXPECT_TRUE(result.contains(QStringLiteral("試題名稱:E001.TXT")));
  EXPECT_TRUE(result.contains(QStringLiteral("使用時間:1分0秒")));
  EXPECT_TRUE(result.contains(QStringLiteral("總打擊數:102")));
  EXPECT_TRUE(result.contains(QStringLiteral("======>passengers did not seem to mind.")));
}

TEST(KeytestEndToEnd, LauncherStartTakesTheRegistrationRecord) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  folder.registration({{QStringLiteral("L1"), QStringLiteral("陳大文")},
                       {QStringLiteral("L2"), QStringLiteral("1988/12/1")},
                       {QStringLiteral("L3"), QStringLiteral("F131104093")},
                       {QStringLiteral("DriveABSave"), QString()},
                       {QStringLiteral("IPSave"), QString()},
                       {QStringLiteral("URLSave"), QString()}});
  QProcess p;
  folder.start(p, {QStringLiteral("xogUnhqa")}, {}, QStringLiteral("The morning"));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  const QString result = folder.file(QStringLiteral("F131104093'陳大文.S01"));
  EXPECT_TRUE(result.contains(QStringLiteral("姓　　名:陳大文"))) << result.toStdString();
  EXPECT_TRUE(result.contains(QStringLiteral("身 份 証:F131104093")));
  EXPECT_TRUE(result.contains(QStringLiteral("生　　日:1988/12/01")));
  const QStringList record = folder.file(QStringLiteral("F131104093'陳大文'01.sco")).split(u'|');
  ASSERT_EQ(27, record.size());
  EXPECT_EQ(QStringLiteral("陳大文"), record[3]);
  EXPECT_EQ(QStringLiteral("\r\n"), record[26]);
}

TEST(KeytestEndToEnd, TwoRunsAreWrittenAndEachIsDeliveredToTheReceiver) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  testsupport::TcpPeer receiver;
  receiver.send("101").expectAny().send("Complete");
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"), QStringLiteral("The morning train"),
               {QStringLiteral("KEYTEST_TEST_RUNS=2"),
                QStringLiteral("KEYTEST_TEST_RECEIVER=127.0.0.1:%1").arg(receiver.port())});
  ASSERT_TRUE(p.waitForStarted(10000));
  // The receiver lives on this thread: events run while the program works.
  ASSERT_TRUE(testsupport::waitFor([&] { return p.state() == QProcess::NotRunning; }, 90000))
      << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);  // the platform's own warnings may follow
  EXPECT_EQ(QStringList({QStringLiteral("確定已記錄成績?"), QStringLiteral("確定已記錄成績?"),
                         QStringLiteral(" 你確定要結束測驗嗎?")}),
            shown)
      << shown.join(u'\n').toStdString();
  // Before each run the start's link test takes the greeting alone; then the run's delivery.
  ASSERT_EQ(4, receiver.connections());
  EXPECT_TRUE(receiver.received(0).isEmpty());
  EXPECT_TRUE(receiver.received(2).isEmpty());
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const QString nn = QStringLiteral("0%1").arg(run);
    EXPECT_TRUE(folder.file(QStringLiteral("A123456789'王小明.S") + nn).contains(QStringLiteral("總打擊數:17")));
    const QStringList written = folder.file(QStringLiteral("A123456789'王小明'") + nn + QStringLiteral(".sco")).split(u'|');
    const QStringList sent = platform::text::fromCp950(receiver.received(2 * run - 1)).split(u'|');
    ASSERT_EQ(19, written.size());
    ASSERT_EQ(19, sent.size());
    EXPECT_EQ(written.mid(0, 18), sent.mid(0, 18));
    EXPECT_EQ(QString::number(run), sent[11]);
    EXPECT_EQ(QStringLiteral("王小明"), sent[3]);
    // The record's copy on the removable disk.
    QFile copy(folder.floppy + QStringLiteral("/12'A123456789'王小明'") + nn + QStringLiteral(".sco"));
    EXPECT_TRUE(copy.exists());
  }
}

QString readText(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? platform::text::fromCp950(f.readAll()) : QString();
}

// Two one-minute runs of the same text in the best mode (the entry window's default), then
// the exit: the settlement files, their copies on the removable disk and in the extra
// folder, and the extra folder remembered for the next start.
TEST(KeytestEndToEnd, TwoRunsAreSettledAtExitIntoFilesCopiesAndTheStore) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  const QString extra = folder.dir.path() + QStringLiteral("extra/");
  QDir().mkpath(extra);
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"),
               QStringLiteral("The morning train left the station a few minutes late, and most of the\n"
                              "passengers did not seem to mind."),
               {QStringLiteral("KEYTEST_TEST_RUNS=2"), QStringLiteral("KEYTEST_TEST_SAVEFOLDER=") + extra});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(90000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);  // the platform's own warnings may follow
  EXPECT_EQ(QStringList({QStringLiteral("確定已記錄成績?"), QStringLiteral("確定已記錄成績?"),
                         QStringLiteral(" 你確定要結束測驗嗎?")}),
            shown)
      << shown.join(u'\n').toStdString();

  const QString report = readText(folder.app + QStringLiteral("/E王小明'成績結算.SFN"));
  EXPECT_TRUE(report.startsWith(QStringLiteral("姓　　名:王小明\r\n身 份 証:A123456789\r\n生　　日:1990/05/03\r\n"
                                               "成績結算:測驗最高分\r\n測 驗 別:2\r\n")))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("\r\n使用時間:1分0秒\r\n總打擊數:102\r\n")));
  const QString record = readText(folder.app + QStringLiteral("/E王小明'成績結算.sco"));
  const QStringList f = record.trimmed().split(u'|');
  ASSERT_EQ(19, f.size()) << record.toStdString();
  EXPECT_EQ(QStringLiteral("Wexlot__"), f[0]);
  EXPECT_EQ(QStringLiteral("測驗最高分"), f[2]);
  EXPECT_EQ(QStringLiteral("2"), f[11]);
  EXPECT_EQ(QStringLiteral("102"), f[12]);
  EXPECT_TRUE(record.endsWith(QStringLiteral("\r\n")));
  EXPECT_EQ(report, readText(folder.floppy + QStringLiteral("/E王小明'成績結算.SFN")));
  EXPECT_EQ(record, readText(folder.floppy + QStringLiteral("/E12王小明'成績結算.sco")));
  EXPECT_EQ(report, readText(extra + QStringLiteral("E王小明'成績結算.SFN")));
  EXPECT_EQ(record, readText(extra + QStringLiteral("E12王小明'成績結算.sco")));

  QSettings store(folder.config + QStringLiteral("/TypingExamSuite/TovkTest.ini"), QSettings::IniFormat);
  EXPECT_EQ(extra, store.value(QStringLiteral("setting/SetSavePath")).toString());
}

// Each run's answer is kept in the program folder as it was typed, before any scoring.
TEST(KeytestEndToEnd, AnswerTempFileKeepsTheRunAsTyped) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"), QStringLiteral("The morning train  "));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  EXPECT_EQ(QStringLiteral("姓　　名:王小明\r\n身 份 証:A123456789\r\n生　　日:1990/5/3\r\n試題名稱:E001.TXT\r\n"
                           "測 驗 別:1\r\n使用時間:01:00\r\nThe morning train  \r\n"),
            folder.file(QStringLiteral("E王小明'作答暫存01.TMP")));
}

// A registered name of 90 characters is far longer than a file name may be: every file of
// the run and of the settlement, and their copies on the removable disk and in the shared
// folder, are written under the cut name, and what they hold keeps the whole name.
TEST(KeytestEndToEnd, NinetyCharacterRegisteredNameSavesEveryFileOfARunAndTheSettlement) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  const QString share = folder.dir.path() + QStringLiteral("share/");
  QDir().mkpath(share);
  QString name;
  while (name.size() < 90) name += QStringLiteral("王小明陳大文李美玲張志豪林");
  name.truncate(90);
  folder.registration({{QStringLiteral("L1"), name},
                       {QStringLiteral("L2"), QStringLiteral("1988/12/1")},
                       {QStringLiteral("L3"), QStringLiteral("F131104093")},
                       {QStringLiteral("DriveABSave"), QStringLiteral("A:\\")},
                       {QStringLiteral("ShareSave"), share},
                       {QStringLiteral("IPSave"), QString()},
                       {QStringLiteral("URLSave"), QString()}});
  QProcess p;
  folder.start(p, {QStringLiteral("xogUnhqa")}, {}, QStringLiteral("The morning"));
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);
  EXPECT_EQ(QStringList({QStringLiteral("確定已記錄成績?"), QStringLiteral(" 你確定要結束測驗嗎?")}), shown)
      << shown.join(u'\n').toStdString();

  auto only = [](const QString& dir, const QString& pattern) {
    const QStringList found = QDir(dir).entryList({pattern}, QDir::Files);
    EXPECT_EQ(1, found.size()) << pattern.toStdString() << " in " << dir.toStdString();
    return found.value(0);
  };
  const QString result = only(folder.app, QStringLiteral("F131104093'*.S01"));
  const QString cut = result.mid(11).chopped(4);
  EXPECT_TRUE(name.startsWith(cut)) << cut.toStdString();
  EXPECT_TRUE(folder.file(result).contains(QStringLiteral("姓　　名:") + name + QStringLiteral("\r\n")));
  const QString record = QStringLiteral("F131104093'") + cut + QStringLiteral("'01.sco");
  EXPECT_EQ(name, folder.file(record).split(u'|').value(3));
  EXPECT_TRUE(folder.file(u'E' + cut + QStringLiteral("'作答暫存01.TMP")).contains(name));
  only(folder.floppy, QStringLiteral("*'") + result);
  EXPECT_EQ(folder.file(record), readText(folder.floppy + QStringLiteral("/12'") + record));
  EXPECT_EQ(folder.file(result), readText(share + result));
  EXPECT_EQ(folder.file(record), readText(share + QStringLiteral("12'") + record));

  const QString report = only(folder.app, QStringLiteral("E*'成績結算.SFN"));
  const QString settledCut = report.mid(1).chopped(9);
  EXPECT_TRUE(name.startsWith(settledCut)) << settledCut.toStdString();
  EXPECT_TRUE(folder.file(report).startsWith(QStringLiteral("姓　　名:") + name + QStringLiteral("\r\n")));
  const QString settled = folder.file(u'E' + settledCut + QStringLiteral("'成績結算.sco"));
  EXPECT_EQ(name, settled.split(u'|').value(3));
  EXPECT_EQ(folder.file(report), readText(folder.floppy + u'/' + report));
  EXPECT_EQ(folder.file(report), readText(share + report));
  EXPECT_EQ(settled, readText(folder.floppy + QStringLiteral("/E12") + settledCut + QStringLiteral("'成績結算.sco")));
  EXPECT_EQ(settled, readText(share + QStringLiteral("E12") + settledCut + QStringLiteral("'成績結算.sco")));
}

// The shipped program has no drive: its variables neither type nor change its clock.
TEST(KeytestEndToEnd, ShippedProgramHasNoTestDrive) {
  auto holds = [](const QString& exe, const QByteArray& text) {
    QFile f(exe);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(text);
  };
  EXPECT_TRUE(holds(QStringLiteral(KEYTEST_TESTDRIVE_EXE), "KEYTEST_TEST_SCRIPT"));
  EXPECT_FALSE(holds(QStringLiteral(KEYTEST_EXE), "KEYTEST_TEST_SCRIPT"));
  EXPECT_FALSE(holds(QStringLiteral(KEYTEST_EXE), "KEYTEST_TEST_SPEED"));
}

// A program folder whose keytest goes by another name is not an installation.
TEST(KeytestEndToEnd, FolderWithoutTheProgramSaysSoAndEnds) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  ASSERT_TRUE(QFile::rename(folder.app + QStringLiteral("/keytest"), folder.app + QStringLiteral("/english")));
  QProcess p;
  const QString keys = folder.dir.write(QStringLiteral("keys.txt"), "x");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.config);
  env.insert(QStringLiteral("KEYTEST_TEST_SCRIPT"), keys);
  p.setProcessEnvironment(env);
  p.start(folder.app + QStringLiteral("/english"), {});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(QStringList({QStringLiteral("執行路徑錯誤,請重新安裝.\n")}), boxes(p.readAllStandardError()));
}

// A receiver address of five parts: the start's check of the destinations refuses it with
// its own message before any link test, and the examinee stays at the entry window.
TEST(KeytestEndToEnd, StartWithAMalformedReceiverAddressIsRefusedBeforeAnyLinkTest) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"), QStringLiteral("The morning"),
               {QStringLiteral("KEYTEST_TEST_RECEIVER=1.2.3.4.5:5566")});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);
  // The drive leaves a refused start by the exit button.
  EXPECT_EQ(QStringList({QStringLiteral("主機名稱或網址格式錯誤，請重新輸入。"), QStringLiteral(" 你確定要結束測驗嗎?")}),
            shown)
      << shown.join(u'\n').toStdString();
  EXPECT_FALSE(QFile::exists(folder.app + QStringLiteral("/A123456789'王小明.S01")));
}

// After a scored run, No on the exit question (the program's own dialog) changes nothing:
// the entry window stays, no run starts, and the next exit settles the one run.
TEST(KeytestEndToEnd, NoOnTheExitQuestionAfterARunKeepsTheEntryWindow) {
  ProgramFolder folder(QStringLiteral(KEYTEST_TESTDRIVE_EXE));
  QProcess p;
  folder.start(p, {}, QStringLiteral("王小明,A123456789,1990,5,3"), QStringLiteral("The morning"),
               {QStringLiteral("KEYTEST_TEST_EXIT_NO=1")});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  QStringList shown = boxes(p.readAllStandardError());
  for (QString& box : shown) box = box.section(u'\n', 0, 0);
  EXPECT_EQ(QStringList({QStringLiteral("確定已記錄成績?"), QStringLiteral(" 你確定要結束測驗嗎?"),
                         QStringLiteral(" 你確定要結束測驗嗎?")}),
            shown)
      << shown.join(u'\n').toStdString();
  EXPECT_TRUE(QFile::exists(folder.app + QStringLiteral("/A123456789'王小明.S01")));
  EXPECT_FALSE(QFile::exists(folder.app + QStringLiteral("/A123456789'王小明.S02")));
  EXPECT_TRUE(readText(folder.app + QStringLiteral("/E王小明'成績結算.SFN")).contains(QStringLiteral("\r\n測 驗 別:1\r\n")));
}

}  // namespace
#endif
