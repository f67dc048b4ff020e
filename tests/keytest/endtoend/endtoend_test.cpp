// The English test as a process, offscreen: started by hand or with the launch word, the
// entry window typed into, Start, the input-mode check, a one-minute run typed key by key
// on the drive's fast clock, time-up, and the scored result shown; two runs settled at exit.
#include <QDir>
#include <QProcess>
#include <QSettings>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "testsupport/tempfolder.h"

#if defined(KEYTEST_EXE) && defined(KEYTEST_TESTDRIVE_EXE)
namespace {

// A program folder of the shipped files with `exe` as its keytest, one-minute runs, and
// TMP and the user's settings inside the test's folder.
struct ProgramFolder {
  testsupport::TempFolder dir;
  QString app = dir.path() + QStringLiteral("app");
  QString config = dir.path() + QStringLiteral("config");
  QString floppy = dir.path() + QStringLiteral("floppy");

  explicit ProgramFolder(const QString& exe) {
    testsupport::copyTree(QStringLiteral(HK_DIST_DIR), app);
    EXPECT_TRUE(QFile::copy(exe, app + QStringLiteral("/keytest")));
    QFile::setPermissions(app + QStringLiteral("/keytest"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile ini(app + QStringLiteral("/keytest.Ini"));
    EXPECT_TRUE(ini.open(QIODevice::Append));
    ini.write(platform::text::toCp950(QStringLiteral("201,minutes=1\r\n")));
    ini.close();
    QDir().mkpath(dir.path() + QStringLiteral("tmp"));
    QDir().mkpath(floppy);
    QFile::setPermissions(dir.path() + QStringLiteral("tmp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  // The registration record as regdesk leaves it in the per-user store.
  void registration(const QList<QPair<QString, QString>>& values) {
    QSettings s(config + QStringLiteral("/TypingExamSuite/Zelto.ini"), QSettings::IniFormat);
    s.beginGroup(QStringLiteral("Tovk"));
    for (const auto& [k, v] : values) s.setValue(k, v);
  }

  void start(QProcess& p, const QStringList& args, const QString& examinee, const QString& typed,
             const QList<QPair<QString, QString>>& more = {}) {
    const QString keys = dir.write(QStringLiteral("keys.txt"), typed.toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TMP"), dir.path() + QStringLiteral("tmp"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("HK_DRIVE_A"), floppy);
    env.insert(QStringLiteral("KEYTEST_TEST_SCRIPT"), keys);
    for (const auto& [k, v] : more) env.insert(k, v);
    // Twenty times fast: a one-minute run takes three seconds, room for a busy machine to
    // type the script before time-up.
    env.insert(QStringLiteral("KEYTEST_TEST_SPEED"), QStringLiteral("20"));
    if (!examinee.isEmpty()) env.insert(QStringLiteral("KEYTEST_TEST_EXAMINEE"), examinee);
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
  const QStringList shown = boxes(p.readAllStandardError());
  ASSERT_EQ(2, shown.size()) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[1].startsWith(QStringLiteral(" 你確定要結束測驗嗎?\n"))) << shown[1].toStdString();
  const QString& result = shown[0];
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
  const QStringList shown = boxes(p.readAllStandardError());
  ASSERT_EQ(2, shown.size()) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("姓　　名:陳大文"))) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains(QStringLiteral("身 份 証:F131104093")));
  EXPECT_TRUE(shown[0].contains(QStringLiteral("生　　日:1988/12/01")));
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
               {{QStringLiteral("KEYTEST_TEST_RUNS"), QStringLiteral("2")},
                {QStringLiteral("KEYTEST_TEST_SAVEFOLDER"), extra}});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(90000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());
  const QStringList shown = boxes(p.readAllStandardError());
  ASSERT_EQ(3, shown.size()) << shown.join(u'\n').toStdString();
  EXPECT_TRUE(shown[1].contains(QStringLiteral("測 驗 別:2"))) << shown[1].toStdString();
  EXPECT_TRUE(shown[2].startsWith(QStringLiteral(" 你確定要結束測驗嗎?\n"))) << shown[2].toStdString();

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

}  // namespace
#endif
