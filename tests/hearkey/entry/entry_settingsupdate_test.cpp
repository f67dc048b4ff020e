// The downloadable settings file follows its version stamp on a local HTTP server; Exit
// starts the totals program before the clean-up and spares what it reads.
#include <gtest/gtest.h>

#include "hearkey/entry/settingsupdate.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "hearkey/testwindow/testrun.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "testsupport/netpeers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

using namespace hearkey::entry;

namespace {

// Text 10601 is set to "404 Not Found", so a fetched page holding that text is refused. The target
// is NOTE/Jex.ixi, with its stamp in NOTE/Jex.ixx.
class SettingsUpdate : public ::testing::Test {
 protected:
  testsupport::TempFolder dir;
  testsupport::HttpPeer http;
  testsupport::ScriptedPrompter prompter;
  QString target;

  void SetUp() override {
    platform::fs::setAppPath(dir.path());
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::SetOptionDefaults();
    SystemIni::AutoSetTing(10601, QStringLiteral("404 Not Found"));
    QDir().mkpath(dir.file(QStringLiteral("NOTE")));
    target = dir.file(QStringLiteral("NOTE/Jex.ixi"));
  }
  void TearDown() override { platform::fs::setAppPath(QString()); }

  // A served settings page is one line encoded by EncodeLine6 and sent as Latin-1 bytes.
  static QByteArray settingsPage(const QString& line) { return Module3::EncodeLine6(line).toLatin1(); }
};

// The local stamp is 7 and the remote stamp is 8, so the file is fetched and its title line is
// applied.
TEST_F(SettingsUpdate, DifferentStampFetchesFileAndStampThenApplies) {
  dir.write(QStringLiteral("NOTE/Jex.ixx"), "7\r\n");
  http.serve(QStringLiteral("/Jex.ixx"), "8");
  http.serve(QStringLiteral("/Jex.ixi"), settingsPage(QStringLiteral("997,title=遠端標題")));
  Module3::OptSettingsUrl(http.url(QStringLiteral("/Jex.ixi")));
  UpdateSettingsFile(downloadPageWriter());
  // The stamp is read, then the file is fetched, then the stamp is fetched again to be stored as
  // "8\r\n".
  EXPECT_EQ(QStringList({"/Jex.ixx", "/Jex.ixi", "/Jex.ixx"}), http.requests());
  EXPECT_EQ(QByteArray("8\r\n"), dir.read(QStringLiteral("NOTE/Jex.ixx")));
  EXPECT_EQ(QStringLiteral("遠端標題"), Module3::GetAppTitle());
  // No CopyFil.tmp is left in the temporary folder.
  EXPECT_FALSE(platform::fs::exists(platform::fs::tmpFolder().value() + QStringLiteral("/CopyFil.tmp")));
}

// With both stamps at 8 only the stamp is requested, and the local file's title is still applied.
TEST_F(SettingsUpdate, EqualStampFetchesNothingButStillApplies) {
  dir.write(QStringLiteral("NOTE/Jex.ixx"), "8\r\n");
  dir.write(QStringLiteral("NOTE/Jex.ixi"), settingsPage(QStringLiteral("997,title=本地標題")) + "\r\n");
  http.serve(QStringLiteral("/Jex.ixx"), "8");
  Module3::OptSettingsUrl(http.url(QStringLiteral("/Jex.ixi")));
  UpdateSettingsFile(downloadPageWriter());
  EXPECT_EQ(QStringList({"/Jex.ixx"}), http.requests());
  EXPECT_EQ(QStringLiteral("本地標題"), Module3::GetAppTitle());
}

// When the port has no listener, neither the target nor its stamp file is created.
TEST_F(SettingsUpdate, UnreachableServerChangesNothing) {
  const QString dead = QStringLiteral("http://127.0.0.1:%1/Jex.ixi").arg(testsupport::unusedPort());
  UpdateFileByStamp(dead, target, downloadPageWriter());
  EXPECT_FALSE(platform::fs::exists(target));
  EXPECT_FALSE(platform::fs::exists(versionFileOf(target)));
}

// The file comes back as an error page with status 200, so it is refused and the old file stays.
// The stamp is still stored as "9\r\n".
TEST_F(SettingsUpdate, OnlyTheStampCouldBeFetched) {
  dir.write(QStringLiteral("NOTE/Jex.ixi"), "old\r\n");
  http.serve(QStringLiteral("/Jex.ixx"), "9");
  http.serve(QStringLiteral("/Jex.ixi"), "404 Not Found", 200);  // an error page in disguise
  UpdateFileByStamp(http.url(QStringLiteral("/Jex.ixi")), target, downloadPageWriter());
  EXPECT_EQ(QByteArray("old\r\n"), dir.read(QStringLiteral("NOTE/Jex.ixi")));
  EXPECT_EQ(QByteArray("9\r\n"), dir.read(QStringLiteral("NOTE/Jex.ixx")));
}

// versionFileOf replaces the last character with "x", so "ixi" becomes "ixx" and "htm" becomes
// "htx". An empty path stays empty.
TEST(VersionFile, LastCharacterBecomesX) {
  EXPECT_EQ(QStringLiteral("NOTE\\Jex.ixx"), versionFileOf(QStringLiteral("NOTE\\Jex.ixi")));
  EXPECT_EQ(QStringLiteral("http://h/a.htx"), versionFileOf(QStringLiteral("http://h/a.htm")));
  EXPECT_EQ(QString(), versionFileOf(QString()));
}

// Process hooks record each program start and each opened address in place of doing it, and the
// beep does nothing.
class ExitSequence : public SettingsUpdate {
 protected:
  platform::sys::ProcessHooks hooks;
  QStringList started;  // program and arguments, joined by " "
  QStringList opened;
  QString tmp;

  void SetUp() override {
    SettingsUpdate::SetUp();
    Module2::Reset();
    hooks.start = [this](const QString& p, const QStringList& a) {
      // What the started program finds on disk at the moment it starts.
      started << p + u' ' + a.join(u' ') + (platform::fs::exists(record()) ? " (record there)" : " (record gone)");
      return true;
    };
    hooks.open = [this](const QString& a) { opened << a; return true; };
    hooks.beep = [] {};
    platform::sys::setProcessHooks(&hooks);
    tmp = platform::fs::tmpFolder().value();
  }
  // The hooks and both clean-up settings are cleared, and the record is removed before the base
  // tear-down clears the program folder.
  void TearDown() override {
    platform::sys::setProcessHooks(nullptr);
    Module3::SetCleanUpKeeper({});
    Module3::SetCleanUpOwnRecord({});
    QFile::remove(record());
    SettingsUpdate::TearDown();
  }
  // The record lives in the temporary folder, which is outside `dir`, so TearDown removes it by
  // name.
  QString record() const { return tmp + QStringLiteral("/~T045296.txt"); }
};

TEST_F(ExitSequence, TotalsStartBeforeTheCleanUpWhichSparesTheirFiles) {
  SystemIni::AutoSetTing(149, QStringLiteral("1"));
  Module3::ApplySetting(803, QStringLiteral("2"));
  dir.write(QStringLiteral("tallyboard"), "#!/bin/sh\n");
  const QString score = dir.write(QStringLiteral("A.R01"), "score");
  const QString otherScore = dir.write(QStringLiteral("B.R01"), "another examinee's");
  const QString work = dir.write(QStringLiteral("~T1.TXT"), "x");
  QFile f(record());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[TESTNUMB]=2\r\n[SCORNAME]=" + score.toUtf8() + "\r\n");
  f.close();
  ASSERT_TRUE(Module2::ReadHandoffRecord(record()).ok);
  // Reading a record with TESTNUMB 2 leaves the option test number at 3.
  EXPECT_EQ(3, Module3::OptTestNumber());

  // ExitSteps starts tallyboard once, with the record path and a comma leading its arguments,
  // while the record still exists. It keeps both score files, removes ~T1.TXT and opens no
  // address.
  ExitSteps();
  ASSERT_EQ(1, started.size());
  EXPECT_TRUE(started[0].startsWith(dir.path() + QStringLiteral("tallyboard ") + record() + u','));
  EXPECT_TRUE(started[0].endsWith(QStringLiteral("(record there)")));
  EXPECT_TRUE(platform::fs::exists(record()));
  EXPECT_TRUE(platform::fs::exists(score));
  // The program folder is the room's score folder: the clean-up takes work files only.
  EXPECT_TRUE(platform::fs::exists(otherScore));
  EXPECT_FALSE(platform::fs::exists(work));
  EXPECT_TRUE(opened.isEmpty());                 // a scored test opens no web address
}

// The score folder is set to Scores, yet A.R01 in the program folder keeps its contents and the
// record stays, while the work file goes.
TEST_F(ExitSequence, TotalsKeepTheScoreFileOutsideTheConfiguredScoreFolder) {
  SystemIni::AutoSetTing(149, QStringLiteral("1"));
  Module3::ApplySetting(803, QStringLiteral("1"));
  // The score folder is elsewhere: nothing but the totals' own need spares this score file.
  Module3::OptDavuzFolder(dir.path() + QStringLiteral("Scores"));
  dir.write(QStringLiteral("tallyboard"), "#!/bin/sh\n");
  const QString score = dir.write(QStringLiteral("A.R01"), "score");
  const QString work = dir.write(QStringLiteral("~T1.TXT"), "x");
  QFile f(record());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[TESTNUMB]=1\r\n[SCORNAME]=" + score.toUtf8() + "\r\n");
  f.close();
  ASSERT_TRUE(Module2::ReadHandoffRecord(record()).ok);

  ExitSteps();
  ASSERT_EQ(1, started.size());
  EXPECT_EQ(QByteArray("score"), dir.read(QStringLiteral("A.R01")));
  EXPECT_TRUE(platform::fs::exists(record()));
  EXPECT_FALSE(platform::fs::exists(work));
}

// With setting 803 at 0 nothing is started, and ExitSteps removes this run's record and the old
// work file.
TEST_F(ExitSequence, WithoutTotalsTheCleanUpTakesTheScoredRecordButNoOtherTestsRecord) {
  SystemIni::AutoSetTing(149, QStringLiteral("1"));
  Module3::ApplySetting(803, QStringLiteral("0"));
  QFile f(record());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[TESTNUMB]=1\r\n[SCORNAME]=" + dir.file(QStringLiteral("A.R01")).toUtf8() + "\r\n");
  f.close();
  ASSERT_TRUE(Module2::ReadHandoffRecord(record()).ok);
  // Tests whose scorer has not finished: their records hold the only copy of the typed text.
  const QByteArray plain = hearkey::formatHandoffRecord(
      {{QStringLiteral("TESTNAME"), QStringLiteral("Data\\T2.TXT")},
       {QStringLiteral("USERNAME"), QStringLiteral("林小華")},
       {QStringLiteral("SYST_VER"), QStringLiteral("1.0")}},
      {QStringLiteral("打字的內容")});
  // Two other records stay byte for byte: one plain .txt, and one .ttt encoded by
  // encodeRecordLines.
  const QMap<QString, QByteArray> others = {{tmp + QStringLiteral("/~T050000.txt"), plain},
                                            {tmp + QStringLiteral("/~T050001.ttt"), hearkey::encodeRecordLines(plain)}};
  for (auto it = others.begin(); it != others.end(); ++it) {
    QFile o(it.key());
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    o.write(it.value());
  }
  const QString work = tmp + QStringLiteral("/~T0009.tmp");
  QFile w(work);
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  w.write("old work file\r\n");
  w.close();

  ExitSteps();
  EXPECT_TRUE(started.isEmpty());
  EXPECT_FALSE(platform::fs::exists(work));
  EXPECT_FALSE(platform::fs::exists(record()));  // no program reads it after this one
  for (auto it = others.begin(); it != others.end(); ++it) {
    QFile o(it.key());
    EXPECT_TRUE(o.open(QIODevice::ReadOnly)) << it.key().toStdString();
    EXPECT_EQ(it.value(), o.readAll()) << it.key().toStdString();
    o.close();
    // These files are removed here because TearDown deletes only record().
    QFile::remove(it.key());
  }
}

// With setting 803 at 2 and test number 2, ExitSteps starts nothing.
TEST_F(ExitSequence, TotalsWaitForTheThirdTest) {
  Module3::ApplySetting(803, QStringLiteral("2"));
  SystemIni::AutoSetTing(149, QStringLiteral("0"));
  dir.write(QStringLiteral("tallyboard"), "#!/bin/sh\n");
  Module2::OptDavuzName(QStringLiteral("/s/A.R01"));
  Module3::OptTestNumber(2);
  ExitSteps();
  EXPECT_TRUE(started.isEmpty());
}

// With setting 149 at 0 and setting 9901 at 1, the address from 9902 is opened once. With 9901 at
// 0 nothing is opened, and in neither case is any program started.
TEST_F(ExitSequence, NothingScoredOpensTheWebAddress) {
  SystemIni::AutoSetTing(149, QStringLiteral("0"));
  SystemIni::AutoSetTing(9901, QStringLiteral("1"));
  SystemIni::AutoSetTing(9902, QStringLiteral("https://example.invalid/after"));
  ExitSteps();
  EXPECT_EQ(QStringList{QStringLiteral("https://example.invalid/after")}, opened);
  opened.clear();
  SystemIni::AutoSetTing(9901, QStringLiteral("0"));
  ExitSteps();
  EXPECT_TRUE(opened.isEmpty());
  EXPECT_TRUE(started.isEmpty());
}

}  // namespace
