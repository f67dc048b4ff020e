// The real davuz executable in a program folder of its own.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "shared/scorefile/davuzrecord.h"
#include "reportfixture.h"
#include "testsupport/programfolder.h"
#include "testsupport/screenshots.h"

namespace davuz_report_test {
namespace {


TEST(DavuzProgram, ScoresTheRecordOfItsCommandLine) {
  // The score record's answer-report field holds the folder's path.
  testsupport::TempFolder program(testsupport::TempFolder::Place::Short);
  testsupport::TempFolder tmp;
  ASSERT_TRUE(testsupport::copyProgram(QStringLiteral(DAVUZ_EXE), program.file(QStringLiteral("davuz"))));
  program.write(QStringLiteral("hearkey.Ini"), shippedSettings({{"7999", "1"}, {"149", "0"}}));
  QDir().mkpath(program.file(QStringLiteral("Data")));
  const QString model = program.write(QStringLiteral("Data/T1.TXT"),
                                      cp950Lines({QStringLiteral("　第一段的文字"), QStringLiteral("ABCDEFGHIJ")}));
  const QString record = tmp.write(
      QStringLiteral("~T0001.txt"),
      cp950Lines({QStringLiteral("[TESTNAME]=") + model, QStringLiteral("[USERNAME]=王小明"),
                  QStringLiteral("[IDENTITY]=A123456789"), QStringLiteral("[STARTIME]=031755"),
                  QStringLiteral("[END_TIME]=032355"), QStringLiteral("[TESTNUMB]=1"), QStringLiteral("[SYST_VER]=1.0"),
                  QStringLiteral("　第一段的文字"), QStringLiteral("ABXDEFGHIJ")}));

  QProcess davuz;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMP"), tmp.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  davuz.setProcessEnvironment(env);
  davuz.setProgram(program.file(QStringLiteral("davuz")));
  davuz.setArguments({record + u',' + program.path() + QStringLiteral("hearkey")});
  davuz.start();
  ASSERT_TRUE(davuz.waitForStarted(10000));

  // The result files are written at once; the window then stays about three seconds,
  // which the test does not wait for. The log line comes after the answer report and the
  // score file but before the error-line file is copied, so the wait is for that file, the
  // last one written. Every result file is written to a temporary name and renamed, so one
  // that exists is complete.
  const QString errorLines = program.file(QStringLiteral("A123456789.E01"));
  QDeadlineTimer deadline(20000);
  while (!deadline.hasExpired() && !QFileInfo::exists(errorLines) && davuz.state() == QProcess::Running)
    davuz.waitForFinished(20);
  const QString errorLog = program.readCp950(QStringLiteral("JexError.Txt"));
  if (davuz.state() == QProcess::Running) {
    davuz.kill();
    davuz.waitForFinished(5000);
  }
  ASSERT_TRUE(errorLog.contains(QStringLiteral("處理成績檔完畢"))) << errorLog.toStdString()
                                                                   << davuz.readAllStandardError().toStdString();
  ASSERT_TRUE(QFileInfo::exists(errorLines)) << errorLog.toStdString();

  const QStringList report = program.readCp950(QStringLiteral("A123456789.S01")).split(QStringLiteral("\r\n"));
  ASSERT_GE(report.size(), 15);
  EXPECT_EQ(QStringLiteral("程式版本：聽打測驗系統 1.0[1.0.0]"), report[0]);
  EXPECT_EQ(QStringLiteral("姓　　名：") + QStringLiteral("王小明").leftJustified(20), report[2]);
  EXPECT_EQ(QStringLiteral("測驗時間：") + QStringLiteral("10:00").leftJustified(12), report[7]);
  EXPECT_TRUE(report.contains(QStringLiteral("第002行ABXDEFGHIJ")));

  const QByteArray scores = program.read(QStringLiteral("A123456789.R01"));
  ASSERT_EQ(252, scores.size());
  const auto rec = Module7::DavuzRecord::fromBytes(scores);
  EXPECT_EQ(1, rec.sequence);
  EXPECT_EQ(QStringLiteral("王小明"), rec.name.trimmed());
  EXPECT_EQ(program.file(QStringLiteral("A123456789.S01")), rec.answerPath.trimmed());
  EXPECT_EQ(QByteArray("C\r\n"), program.read(QStringLiteral("A123456789.E01")));
}

TEST(DavuzProgram, HandsOverToTheReportCardAfterScoring) {
  testsupport::TempFolder program;
  testsupport::TempFolder tmp;
  ASSERT_TRUE(testsupport::copyProgram(QStringLiteral(DAVUZ_EXE), program.file(QStringLiteral("davuz"))));
  program.write(QStringLiteral("hearkey.Ini"), shippedSettings({{"7999", "1"}, {"149", "0"}, {"306", "2"}}));
  QDir().mkpath(program.file(QStringLiteral("Data")));
  const QString model = program.write(QStringLiteral("Data/T1.TXT"), cp950Lines({QStringLiteral("ABCDEFGHIJ")}));
  const QString record = tmp.write(
      QStringLiteral("~T0001.txt"),
      cp950Lines({QStringLiteral("[TESTNAME]=") + model, QStringLiteral("[USERNAME]=王小明"),
                  QStringLiteral("[IDENTITY]=A123456789"), QStringLiteral("[TESTNUMB]=1"),
                  QStringLiteral("[SYST_VER]=1.0"), QStringLiteral("ABXDEFGHIJ")}));

  QProcess davuz;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("TMP"), tmp.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  davuz.setProcessEnvironment(env);
  davuz.setProgram(program.file(QStringLiteral("davuz")));
  davuz.setArguments({record + u',' + program.path() + QStringLiteral("hearkey")});
  davuz.start();
  ASSERT_TRUE(davuz.waitForStarted(10000));

  // The run window stays about three seconds on its own timer, then the report card loads
  // and the program waits for the examinee instead of ending.
  const QString card = QStringLiteral("成績單>") + program.file(QStringLiteral("A123456789.S01"));
  QDeadlineTimer deadline(20000);
  QString errorLog;
  while (!deadline.hasExpired() && davuz.state() == QProcess::Running) {
    davuz.waitForFinished(50);
    errorLog = program.readCp950(QStringLiteral("JexError.Txt"));
    if (errorLog.contains(card)) break;
  }
  const bool running = davuz.state() == QProcess::Running;
  if (running) {
    davuz.kill();
    davuz.waitForFinished(5000);
  }
  EXPECT_TRUE(running) << davuz.readAllStandardError().toStdString();
  EXPECT_TRUE(errorLog.contains(card)) << errorLog.toStdString();
}

}  // namespace
}  // namespace davuz_report_test
