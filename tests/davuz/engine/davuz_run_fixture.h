#pragma once
// A scorer program folder: the shipped settings file with a few lines on top, a model
// text, hand-off records in a private TMP folder, the fake clock (09:00:00, 32400 seconds
// after midnight), scripted prompts and a recorded program end.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "davuz/engine/commandline.h"
#include "davuz/engine/scoringrun.h"
#include "davuz/engine/resultfiles.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "platform/print/printer.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"
#include "testsupport/fakeclock.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

namespace davuz_run_test {

// Six lines of the model text: a paragraph start, Chinese and Latin text.
inline const QStringList kModel = {QStringLiteral("　第一段的文字"), QStringLiteral("ABCDEFGHIJ"),
                                   QStringLiteral("第三行文字")};

class RunFixture : public ::testing::Test {
 public:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  // The score record's answer-report field holds the folder's path.
  testsupport::TempFolder dir{testsupport::TempFolder::Place::Short};
  testsupport::TempFolder tmp;
  platform::sys::ProcessHooks processHooks;
  QByteArray savedTmp;
  QString savedCurrent;
  QStringList opened;
  int beeps = 0;
  QString modelPath;

  void SetUp() override {
    savedTmp = qgetenv("TMP");
    qputenv("TMP", tmp.path().toLocal8Bit());
    platform::fs::setAppPath(dir.path());
    // Names without a folder are the program folder's, as in the program.
    savedCurrent = QDir::currentPath();
    QDir::setCurrent(dir.path());
    platform::print::setSystemPrinterAllowed(false);
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module7::ResetRun();
    Davuz::setCommandLine(QString());
    processHooks.open = [this](const QString& address) {
      opened << address;
      return true;
    };
    processHooks.beep = [this] { ++beeps; };
    processHooks.start = [](const QString&, const QStringList&) { return true; };
    platform::sys::setProcessHooks(&processHooks);
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    modelPath = writeLines(dir.file(QStringLiteral("Data/T1.TXT")), kModel);
    writeSettings({{"7999", "1"}});
  }

  void TearDown() override {
    platform::sys::setProcessHooks(nullptr);
    Module3::SetCleanUpKeeper({});
    Davuz::setCommandLine(QString());
    platform::fs::setAppPath(QString());
    QDir::setCurrent(savedCurrent);
    platform::fs::setDriveFolder(u'A', QString());
    platform::fs::setDriveFolder(u'B', QString());
    qputenv("TMP", savedTmp);
    EXPECT_EQ(0, prompter.unanswered());
  }

  // The shipped settings file with `extra` lines after it (a later line wins).
  void writeSettings(const QList<QPair<QString, QString>>& extra) {
    QFile shipped(QStringLiteral(HK_DIST_DIR "/hearkey.Ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    QByteArray ini = shipped.readAll();
    if (!ini.endsWith('\n')) ini += "\r\n";
    // The tests assume the built-in start-up values, not the station choices of the shipped file.
    ini += "199,test=1\r\n149,test=1\r\n9901,test=1\r\n";
    for (const auto& [key, value] : extra)
      ini += platform::text::toCp950(key + QStringLiteral(",test=") + value + QStringLiteral("\r\n"));
    dir.write(QStringLiteral("hearkey.Ini"), ini);
  }

  static QString writeLines(const QString& path, const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) bytes += platform::text::toCp950(l) + "\r\n";
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
    return path;
  }

  // A hand-off record in TMP as the test program writes it: the test ended 45 seconds ago.
  QString writeRecord(const QString& name, const QStringList& typed, const QStringList& extraHeaders = {},
                      const QString& identity = QStringLiteral("A123456789")) {
    QStringList lines = {QStringLiteral("[TESTNAME]=") + modelPath, QStringLiteral("[USERNAME]=王小明"),
                         QStringLiteral("[IDENTITY]=") + identity, QStringLiteral("[STARTIME]=031755"),
                         QStringLiteral("[END_TIME]=032355"), QStringLiteral("[TESTNUMB]=1")};
    lines += extraHeaders;
    lines << QStringLiteral("[SYST_VER]=1.0");
    lines += typed;
    return writeLines(tmp.file(name), lines);
  }

  // What the scorer does with the test program's start "<record>,<return program>", without
  // its windows: the settings, the reading and, when it succeeds, the scoring.
  void score(const QString& record) {
    Davuz::setCommandLine(record + u',' + dir.path() + QStringLiteral("hearkey"));
    Module7::InstallCleanUpKeeper();
    Module3::OptReturnProgram(dir.path() + QStringLiteral("hearkey"));
    ASSERT_EQ(Module3::InitResult::Ready, Module3::InitSettings());
    if (Module7::xJex_LoadData(record).ok) Module7::RunScoring();
  }

  QByteArray file(const QString& name) const { return dir.read(name); }
  QString text(const QString& name) const { return dir.readCp950(name); }
  bool has(const QString& name) const { return QFileInfo::exists(dir.file(name)); }

  static QString missingFileText(const QString& path) {
    return SystemIni::text(14006) + u' ' + path + u' ' + SystemIni::text(14007);
  }
  QString errorLog() const { return dir.readCp950(QStringLiteral("JexError.Txt")); }
};

}  // namespace davuz_run_test
