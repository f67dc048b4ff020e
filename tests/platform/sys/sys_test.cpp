#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include "platform/sys/process.h"
#include "platform/sys/systeminfo.h"
#include "platform/sys/usersettings.h"
#include "testsupport/fakeclock.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/smalldisk.h"
#include "testsupport/systemtemp.h"
#include "testsupport/tempfolder.h"

using namespace platform::sys;

TEST(FakeClock, FiresTimersInTimeOrderAsItAdvances) {
  testsupport::FakeClock c;
  QStringList order;
  int fast = c.addTimer(100, [&] { order << QStringLiteral("100"); });
  c.addTimer(250, [&] { order << QStringLiteral("250"); });
  c.advance(500);
  // At 500 ms both fall due; the older timer goes first.
  EXPECT_EQ(QStringList({"100", "100", "250", "100", "100", "100", "250"}), order);
  c.removeTimer(fast);
  order.clear();
  c.advance(250);
  EXPECT_EQ(QStringList({"250"}), order);
  EXPECT_DOUBLE_EQ(9 * 3600 + 0.75, clockService().secondsAfterMidnight());
}

// The real clock's wait sleeps until an event or its deadline instead of polling.
TEST(SystemClock, PumpWakesForEventsAndTheDeadlineOnly) {
  SystemClock c;
  QElapsedTimer t;

  int asked = 0;
  t.start();
  c.pump(300, [&asked] { return ++asked, false; });
  EXPECT_GE(t.elapsed(), 300);
  EXPECT_LT(t.elapsed(), 3000);
  // Asked at the start and at wake-ups, not on a poll every few milliseconds.
  EXPECT_LE(asked, 20);

  bool replied = false;
  QTimer::singleShot(50, [&replied] { replied = true; });
  t.start();
  c.pump(20000, [&replied] { return replied; });
  EXPECT_TRUE(replied);
  EXPECT_LT(t.elapsed(), 5000);

  // A done wait does not process events at all.
  bool ran = false;
  QTimer::singleShot(0, [&ran] { ran = true; });
  c.pump(1000, [] { return true; });
  EXPECT_FALSE(ran);
  c.pump(0, {});
  c.pump(50, {});
  EXPECT_TRUE(ran);
}

TEST(Prompts, AreAnsweredFromTheScript) {
  testsupport::ScriptedPrompter p;
  p.answer(Msg::AnsCancel);
  p.type(QStringLiteral("42"));
  EXPECT_EQ(Msg::AnsCancel, msgBox(QStringLiteral("Go on?"), Msg::OkCancel | Msg::Question, QStringLiteral("T")));
  EXPECT_EQ(QStringLiteral("42"), inputBox(QStringLiteral("Number?")).value());
  EXPECT_EQ(QStringList({"Go on?", "Number?"}), p.texts());
}

TEST(UserSettings, KeepTextsPerApplicationAndSection) {
  ASSERT_TRUE(saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"), QStringLiteral("王小明")));
  EXPECT_EQ(QStringLiteral("王小明"), getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1")));
  EXPECT_EQ(QString(), getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L2")));
  deleteUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"));
  EXPECT_EQ(QStringLiteral("d"), getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"), QStringLiteral("d")));
}

// A store file that was damaged before the write (other bytes, or a link to such a file) is
// written all the same; a write that did not reach the disk is a failure even then.
TEST(UserSettings, DamagedStoreTakesTheValuesAndAFailedWriteIsReported) {
  RUN_IN_MOUNT_NAMESPACE();
  // The store of the tests that follow lives as long as the program.
  static QTemporaryDir after;
  QByteArray noise(4000, '\0');
  QRandomGenerator seeded(26);
  for (char& c : noise) c = static_cast<char>(seeded.bounded(256));
  const QList<QPair<QString, QString>> record{{QStringLiteral("L1"), QStringLiteral("王小明")},
                                              {QStringLiteral("L4"), QString()},
                                              {QStringLiteral("SysVer"), QStringLiteral("1045296")}};
  struct Case {
    const char* name;
    bool linked, damaged, readOnly;
    bool saved;
  } cases[] = {
      {"random bytes", false, true, false, true},
      {"link to random bytes", true, true, false, true},
      {"link to a missing file", true, false, false, true},
      {"read-only disk", false, false, true, false},
      {"random bytes on a read-only disk", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder mountPoint;
    std::optional<testsupport::SmallDisk> disk;
    if (c.readOnly) {
      disk.emplace(mountPoint.file(QStringLiteral("disk")), 256);
      REQUIRE_SMALL_DISK(*disk);
    }
    const QString folder = (disk ? disk->path() : mountPoint.path()) + QStringLiteral("/config");
    setUserSettingsFolder(folder);
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/TypingExamSuite")));
    const QString file = folder + QStringLiteral("/TypingExamSuite/Zelto.ini");
    const QString target = folder + QStringLiteral("/elsewhere.ini");
    if (c.damaged) {
      QFile f(c.linked ? target : file);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(noise);
    }
    if (c.linked) {
      ASSERT_TRUE(QFile::link(target, file));
    }
    if (disk) {
      ASSERT_TRUE(disk->setReadOnly(true));
    }

    QString error;
    EXPECT_EQ(c.saved, saveUserSettings(QStringLiteral("Zelto"), QStringLiteral("Tovk"), record, &error));
    if (c.saved) {
      EXPECT_EQ(QString(), error);
      for (const auto& [name, value] : record)
        EXPECT_EQ(value, getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), name, QStringLiteral("?")));
      QFile written(c.linked ? target : file);
      ASSERT_TRUE(written.open(QIODevice::ReadOnly));
      EXPECT_TRUE(written.readAll().contains(QStringLiteral("L1=王小明").toUtf8()));
      EXPECT_EQ(c.linked, QFileInfo(file).isSymLink());
    } else {
      EXPECT_TRUE(error.startsWith(QStringLiteral("cannot write"))) << error.toStdString();
      EXPECT_FALSE(saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"), QStringLiteral("王")));
    }
    if (disk) disk->setReadOnly(false);
    setUserSettingsFolder(after.filePath(QStringLiteral("config")));
  }
}

// A write is decided by the store's file alone: whatever TMPDIR names, the values reach the
// store, that place stays as it was and nothing is made outside the store's folder. The
// texts and names that the file spells with escapes, quotes or "@@" read back as written.
TEST(UserSettings, WriteIsDecidedByTheStoreFileAloneWhateverTheSystemTempFolder) {
  // The store of the tests that follow lives as long as the program.
  static QTemporaryDir after;
  const QList<QPair<QString, QString>> values{
      {QStringLiteral("L1"), QStringLiteral("王小明")},
      {QStringLiteral("L4"), QString()},
      {QStringLiteral("Subject"), QStringLiteral("T001.txt,T002.txt")},
      {QStringLiteral("quoted"), QStringLiteral("say \"hi\"; a=b")},
      {QStringLiteral("blanks"), QStringLiteral("  edges  ")},
      {QStringLiteral("at"), QStringLiteral("@Invalid()")},
      {QStringLiteral("folder"), QStringLiteral("C:\\考場\\x1\\")},
      {QStringLiteral("controls"), QStringLiteral("a\r\nb\tc") + QChar(1) + QStringLiteral("abc") + QChar(0x7f)},
      {QStringLiteral("wide"), QStringLiteral("𠀀丶")},
      {QStringLiteral("a/b//c"), QStringLiteral("slashes")},
      {QStringLiteral("名 稱%"), QStringLiteral("中文鍵")},
  };
  for (const auto kind : testsupport::SystemTempFolder::kAllKinds) {
    for (const QString& section : {QStringLiteral("Tovk"), QStringLiteral("General"), QStringLiteral("考場 1"), QString()}) {
      SCOPED_TRACE(testsupport::SystemTempFolder::name(kind));
      SCOPED_TRACE(section.toStdString());
      testsupport::TempFolder root;
      setUserSettingsFolder(root.file(QStringLiteral("config")));
      {
        const testsupport::SystemTempFolder tmp(kind);
        QString error;
        EXPECT_TRUE(saveUserSettings(QStringLiteral("Zelto"), section, values, &error));
        EXPECT_EQ(QString(), error);
        EXPECT_TRUE(tmp.untouched());
      }
      for (const auto& [name, value] : values)
        EXPECT_EQ(value, getUserSetting(QStringLiteral("Zelto"), section, name, QStringLiteral("?"))) << name.toStdString();
      QDirIterator made(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
      while (made.hasNext()) {
        const QString name = made.next().mid(root.path().size());
        if (name != QStringLiteral("tmp")) {
          EXPECT_TRUE(name.startsWith(QStringLiteral("config"))) << name.toStdString();
        }
      }
      setUserSettingsFolder(after.filePath(QStringLiteral("config")));
    }
  }
}

TEST(Process, OnlyWebAndMailAddressesAreOpened) {
  QStringList opened;
  ProcessHooks hooks;
  hooks.open = [&](const QString& a) {
    opened << a;
    return true;
  };
  setProcessHooks(&hooks);
  EXPECT_TRUE(openUrl(QStringLiteral("https://example.org/x")));
  EXPECT_TRUE(openUrl(QStringLiteral("mailto:a@b.c")));
  EXPECT_FALSE(openUrl(QStringLiteral("file:///etc/passwd")));
  EXPECT_FALSE(openUrl(QStringLiteral("calc.exe")));
  setProcessHooks(nullptr);
  EXPECT_EQ(2, opened.size());
  EXPECT_EQ(QStringLiteral("davuz"), withoutExe(QStringLiteral("davuz.EXE")));
}

// A file goes to the desktop's opener found on the PATH, as one argument that no shell
// reads; without an opener nothing starts and the cause says so.
TEST(Process, FilesOpenInTheDesktopsOpenerAsOneArgument) {
  testsupport::TempFolder t;
  const QString said = t.file(QStringLiteral("said"));
  // The opener writes each argument it got on a line of its own.
  const QString opener = t.write(QStringLiteral("bin/xdg-open"),
                                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$OPENER_SAYS\"\n");
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QFile::encodeName(t.file(QStringLiteral("bin"))));
  qputenv("OPENER_SAYS", QFile::encodeName(said));
  const QString report = t.write(QStringLiteral("-a b; $(touch x) '王'.S01"), "report");
  const QString before = QDir::currentPath();
  QDir::setCurrent(t.path());
  QString error;
  EXPECT_TRUE(openFile(QStringLiteral("-a b; $(touch x) '王'.S01"), &error)) << error.toStdString();
  EXPECT_TRUE(testsupport::waitFor([&] { return QFileInfo(said).size() > 0; }));
  EXPECT_EQ(QFile::encodeName(report) + '\n', t.read(QStringLiteral("said")));
  EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("x"))));

  qputenv("PATH", QFile::encodeName(t.file(QStringLiteral("nothing"))));
  QStringList started;
  ProcessHooks hooks;
  hooks.start = [&](const QString& program, const QStringList&) {
    started << program;
    return true;
  };
  setProcessHooks(&hooks);
  EXPECT_FALSE(openFile(report, &error));
  setProcessHooks(nullptr);
  EXPECT_EQ(QStringLiteral("xdg-open?"), error);
  EXPECT_EQ(QStringList(), started);
  qputenv("PATH", path);
  qunsetenv("OPENER_SAYS");
  QDir::setCurrent(before);
}

TEST(SystemVersion, NamesTheKernel) {
  const SystemVersion v = systemVersion();
  EXPECT_EQ(QStringLiteral("linux"), v.kernel);
  EXPECT_FALSE(v.kernelVersion.isEmpty());
  EXPECT_FALSE(v.name.isEmpty());
}
