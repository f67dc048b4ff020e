// The real hearkey executable, started the way the scorer's caller starts it, takes a
// one-minute typing test offscreen: the shipped program folder with a stand-in scorer, the
// examinee on the command line, keys typed by the program's test drive on a fast clock.
#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include "hearkey/testwindow/handoffrecord.h"
#include "platform/fs/paths.h"
#include "platform/text/codepage.h"
#include "testsupport/netpeers.h"
#include "testsupport/tempfolder.h"

namespace {

void copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString src = it.next();
    const QString dst = to + u'/' + QDir(from).relativeFilePath(src);
    if (it.fileInfo().isDir()) QDir().mkpath(dst);
    else QFile::copy(src, dst);
  }
}

TEST(EndToEnd, TypingTestFromTheCommandLineToTheScorer) {
  const QString exe = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/hearkey");
  if (!QFileInfo::exists(exe)) GTEST_SKIP() << "hearkey is not built";
  testsupport::TempFolder dir;
  const QString app = dir.path() + QStringLiteral("app");
  copyTree(QStringLiteral(HK_DIST_DIR), app);
  ASSERT_TRUE(QFile::copy(exe, app + QStringLiteral("/hearkey")));
  QFile::setPermissions(app + QStringLiteral("/hearkey"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // This station has no exam server, and the test lasts one minute.
  QFile ini(app + QStringLiteral("/hearkey.Ini"));
  ASSERT_TRUE(ini.open(QIODevice::Append));
  ini.write(platform::text::toCp950(QStringLiteral("\r\n989,local=4310000001010\r\n201,minutes=1\r\n")));
  ini.close();
  const QString scorer = app + QStringLiteral("/davuz");
  QFile s(scorer);
  ASSERT_TRUE(s.open(QIODevice::WriteOnly));
  s.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/davuz-argument.txt\"\n");
  s.close();
  QFile::setPermissions(scorer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QString keys = dir.write(QStringLiteral("keys.txt"), QStringLiteral("今天天氣很好\n我們一起打字\n").toUtf8());
  QDir().mkpath(dir.path() + QStringLiteral("tmp"));
  // The program takes TMP only as a private folder.
  QFile::setPermissions(dir.path() + QStringLiteral("tmp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("TMP"), dir.path() + QStringLiteral("tmp"));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path() + QStringLiteral("config"));
  env.insert(QStringLiteral("HEARKEY_TEST_SCRIPT"), keys);
  env.insert(QStringLiteral("HEARKEY_TEST_SPEED"), QStringLiteral("60"));
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(dir.path());
  p.start(app + QStringLiteral("/hearkey"), {QStringLiteral("王小明,A123456789,1990/5/3")});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(60000)) << p.readAllStandardError().toStdString();
  EXPECT_EQ(0, p.exitCode());

  const QStringList records = QDir(dir.path() + QStringLiteral("tmp")).entryList({QStringLiteral("~T*.ttt")});
  ASSERT_EQ(1, records.size());
  const QString record = dir.path() + QStringLiteral("tmp/") + records[0];
  // The scorer runs detached and may still be writing when hearkey has ended.
  QFile arg(app + QStringLiteral("/davuz-argument.txt"));
  testsupport::waitFor([&arg] { return arg.exists() && arg.size() > 0; }, 10000);
  ASSERT_TRUE(arg.open(QIODevice::ReadOnly)) << "the scorer was not started";
  EXPECT_EQ(record + u',' + app + QStringLiteral("/hearkey"), QString::fromUtf8(arg.readAll()));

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

}  // namespace
