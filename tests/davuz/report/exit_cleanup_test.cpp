// The clean-up at the end of a scoring run: the work files go, the records of other tests
// that wait in the private TMP folder for their own scorer stay untouched.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "davuz/engine/commandline.h"
#include "davuz/engine/resultfiles.h"
#include "davuz/report/enddialogs.h"
#include "davuz/report/reportcard.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "reportfixture.h"
#include "shared/settings/textroutines.h"

namespace davuz_report_test {
namespace {

using platform::ui::formInstance;

// Each test gets a private TMP folder and runs in the fixture's folder as the current folder.
// Program starts are replaced by a hook that records each program and its arguments and reports
// success, so nothing really runs. TearDown undoes all of this and also clears the clean-up
// keeper, the own record and the command line that scoring sets, so no case inherits them.
class ExitCleanUp : public ReportFixture {
 protected:
  testsupport::TempFolder tmp;
  // Restored in TearDown, so TMP and the current folder are back as they were for later tests.
  QByteArray savedTmp;
  QString savedCurrent;
  platform::sys::ProcessHooks hooks;
  // Filled in step with started: entry i of each list describes the same start.
  QStringList started;
  QList<QStringList> startedArguments;

  void SetUp() override {
    ReportFixture::SetUp();
    savedTmp = qgetenv("TMP");
    // Set before anything is scored, so the run's work files and the other records are looked for
    // in this folder.
    qputenv("TMP", tmp.path().toLocal8Bit());
    savedCurrent = QDir::currentPath();
    // Files the program writes relative to the current folder land in the fixture's folder, where
    // the checks read them.
    QDir::setCurrent(dir.path());
    hooks.start = [this](const QString& program, const QStringList& arguments) {
      started << program;
      startedArguments << arguments;
      // Returning true reports the start as having succeeded, although nothing was run.
      return true;
    };
    platform::sys::setProcessHooks(&hooks);
  }
  void TearDown() override {
    // Taken out before the fixture, which owns hooks, is destroyed.
    platform::sys::setProcessHooks(nullptr);
    Module3::SetCleanUpKeeper({});
    Module3::SetCleanUpOwnRecord({});
    Davuz::setCommandLine(QString());
    QDir::setCurrent(savedCurrent);
    qputenv("TMP", savedTmp);
    ReportFixture::TearDown();
  }

  // A record as the test program writes it, plain or encoded.
  static QByteArray record(const QString& model, const QString& identity, bool encoded) {
    // Five header keys and one text line, the same shape as the hand-off record the test program
    // writes.
    const QByteArray plain = hearkey::formatHandoffRecord({{QStringLiteral("TESTNAME"), model},
                                                          {QStringLiteral("USERNAME"), QStringLiteral("林小華")},
                                                          {QStringLiteral("IDENTITY"), identity},
                                                          {QStringLiteral("TESTNUMB"), QStringLiteral("1")},
                                                          {QStringLiteral("SYST_VER"), QStringLiteral("1.0")}},
                                                         {QStringLiteral("第一段的文字")});
    // The encoded form lets a case check that records in either form stay byte for byte as they
    // were.
    return encoded ? hearkey::encodeRecordLines(plain) : plain;
  }

  // Scores the record in TMP as the program does when the test program starts it.
  void score(const QString& path) {
    // The same record-path, comma, folder-plus-"hearkey" argument that the real executable is
    // given.
    Davuz::setCommandLine(path + u',' + dir.path() + QStringLiteral("hearkey"));
    Module7::InstallCleanUpKeeper();
    // An ASSERT in this helper returns only from score, not from the test, so the caller's own
    // ASSERT on the score file is what stops a failed case.
    ASSERT_TRUE(Module7::xJex_LoadData(path).ok);
    Module7::RunScoring();
  }
};

TEST_F(ExitCleanUp, LeavingThroughEitherDialogKeepsOtherTestsRecordsInTheTmpFolder) {
  struct Case {
    const char* name;
    const char* testsAllowed;  // key 306
    const char* offerRetest;   // key 307
  } cases[] = {{"continue dialog", "2", "0"}, {"retest dialog", "1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Forms and run state are reset so each case starts from a fresh window and run.
    platform::ui::resetForms();
    Module7::ResetRun();
    started.clear();
    // Key 803 at "0" keeps the totals program off, so only the clean-up decides what happens to
    // the scored record.
    settings({{"7999", "1"}, {"149", "1"}, {"803", "0"}, {"7901", "0"}, {"291", "0"},
              {"306", QString::fromLatin1(c.testsAllowed)}, {"307", QString::fromLatin1(c.offerRetest)}});
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    const QString model = dir.writeCp950(QStringLiteral("Data/T1.TXT"), QStringLiteral("第一段的文字\r\n"));
    const QString scored =
        tmp.write(QStringLiteral("~T032355.txt"), record(model, QStringLiteral("A123456789"), false));
    // Keys are full paths here; the records are written below by file name only. One is plain and
    // one encoded, each with its own identity.
    const QMap<QString, QByteArray> others = {
        {tmp.file(QStringLiteral("~T040000.txt")), record(model, QStringLiteral("B223456789"), false)},
        {tmp.file(QStringLiteral("~T040001.ttt")), record(model, QStringLiteral("C123456789"), true)}};
    for (auto it = others.begin(); it != others.end(); ++it) tmp.write(QFileInfo(it.key()).fileName(), it.value());
    // A leftover work file that leaving must remove.
    const QString work = tmp.write(QStringLiteral("~T0009.tmp"), "old work file\r\n");
    score(scored);
    // An ASSERT here ends the whole test, so later cases do not run after a failed one.
    ASSERT_TRUE(QFileInfo(Module7::State().davuzPath).isFile());

    auto& card = formInstance<SeeDavuz2>();
    card.show();
    card.Command3.click();  // 離開
    // The dialog's Command2 declines going on, which ends the run.
    if (QString::fromLatin1(c.offerRetest) == u"1") formInstance<是否結束>().Command2.click();  // 不要
    else formInstance<直續測驗>().Command2.click();                                             // 不要

    EXPECT_FALSE(QFileInfo::exists(work));
    for (auto it = others.begin(); it != others.end(); ++it) {
      EXPECT_EQ(it.value(), tmp.read(QFileInfo(it.key()).fileName())) << it.key().toStdString();
    }
    // Nothing else is started, so nothing reads the scored record any more; its score file stays.
    EXPECT_FALSE(QFileInfo::exists(scored));
    EXPECT_TRUE(QFileInfo::exists(Module7::State().davuzPath));
    EXPECT_TRUE(started.isEmpty());
  }
}

// Every way out of the last test: the scored record goes with the work files unless the
// totals program is started on it.
TEST_F(ExitCleanUp, LastExitDropsTheScoredRecordUnlessTheTotalsProgramReadsIt) {
  enum class Way { ExitButton, ContinueDialog, RetestDialog };
  struct Case {
    const char* name;
    Way way;
    const char* totals;  // key 803
  };
  // Three ways out times totals off or due: six cases.
  const Case cases[] = {
      {"exit button, totals off", Way::ExitButton, "0"},       {"exit button, totals due", Way::ExitButton, "1"},
      {"continue dialog, totals off", Way::ContinueDialog, "0"}, {"continue dialog, totals due", Way::ContinueDialog, "1"},
      {"retest dialog, totals off", Way::RetestDialog, "0"},   {"retest dialog, totals due", Way::RetestDialog, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::resetForms();
    Module7::ResetRun();
    started.clear();
    startedArguments.clear();
    // Only the continue dialog needs two tests allowed; the other ways leave after the one test.
    const QString testsAllowed = c.way == Way::ContinueDialog ? QStringLiteral("2") : QStringLiteral("1");
    const QString offerRetest = c.way == Way::RetestDialog ? QStringLiteral("1") : QStringLiteral("0");
    settings({{"7999", "1"}, {"149", "1"}, {"803", QString::fromLatin1(c.totals)}, {"7901", "0"}, {"291", "0"},
              {"306", testsAllowed}, {"307", offerRetest}});
    // The shell script's body is never run, since the start hook only records the path it is
    // given.
    const QString totalsProgram = dir.write(QStringLiteral("tallyboard"), "#!/bin/sh\n");
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    const QString model = dir.writeCp950(QStringLiteral("Data/T1.TXT"), QStringLiteral("第一段的文字\r\n"));
    const QString scored =
        tmp.write(QStringLiteral("~T032355.txt"), record(model, QStringLiteral("A123456789"), false));
    const QMap<QString, QByteArray> others = {
        {QStringLiteral("~T040000.txt"), record(model, QStringLiteral("B223456789"), false)},
        {QStringLiteral("~T040001.ttt"), record(model, QStringLiteral("C123456789"), true)}};
    for (auto it = others.begin(); it != others.end(); ++it) tmp.write(it.key(), it.value());
    const QString work = tmp.write(QStringLiteral("~T0009.tmp"), "old work file\r\n");
    score(scored);
    // Read before leaving, so the checks after the clicks look at the files this run produced.
    const QString scoreFile = Module7::State().davuzPath;
    const QString answerReport = platform::fs::localPath(Module7::State().answerPath);
    ASSERT_TRUE(QFileInfo(scoreFile).isFile());
    ASSERT_TRUE(QFileInfo(answerReport).isFile());

    auto& card = formInstance<SeeDavuz2>();
    card.show();
    card.Command3.click();  // 離開
    // The exit button way needs no dialog click after Command3.
    if (c.way == Way::ContinueDialog) formInstance<直續測驗>().Command2.click();  // 不要
    if (c.way == Way::RetestDialog) formInstance<是否結束>().Command2.click();    // 不要

    EXPECT_FALSE(QFileInfo::exists(work));
    for (auto it = others.begin(); it != others.end(); ++it) EXPECT_EQ(it.value(), tmp.read(it.key())) << it.key().toStdString();
    EXPECT_TRUE(QFileInfo(scoreFile).isFile());
    EXPECT_TRUE(QFileInfo(answerReport).isFile());
    if (QByteArrayView(c.totals) == "1") {
      EXPECT_TRUE(QFileInfo::exists(scored));
      // Checked with ASSERT first so that startedArguments[0] exists before it is read.
      ASSERT_EQ(QStringList{totalsProgram}, started);
      // The single argument is the scored record's path, a comma, then OptReturnProgram's value.
      EXPECT_EQ(QStringList{scored + u',' + Module3::OptReturnProgram()}, startedArguments[0]);
    } else {
      EXPECT_FALSE(QFileInfo::exists(scored));
      EXPECT_TRUE(started.isEmpty());
    }
  }
}

}  // namespace
}  // namespace davuz_report_test
