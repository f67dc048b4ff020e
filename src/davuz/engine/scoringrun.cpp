#include "davuz/engine/scoringrun.h"

#include <QDir>
#include <QFileInfo>

#include "davuz/engine/resultfiles.h"
#include "davuz/engine/scoreroptions.h"
#include "davuz/engine/scoringsettings.h"
#include "platform/fs/paths.h"
#include "platform/sys/clock.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "shared/scorefile/handoffrecord.h"
#include "shared/scorefile/printing.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/numberednames.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

struct Run {
  RunState state;
  ScoringEngine engine;
  std::uint8_t status = 0;
  std::function<void(const ReportValues&)> sink;
};

Run& run() {
  static Run r;
  return r;
}

// A path of a record or setting, usable here: either separator, any letter case, relative
// to the program's current folder.
QString resolvePath(const QString& path) { return platform::fs::localPath(path); }

bool fileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(resolvePath(path));
  return info.exists() && info.isFile();
}

// The line the error traps of the reading write to the error report file.
QString internalErrorLine(const QString& routine, int number, const QString& description) {
  return QStringLiteral("內部錯誤發生於檔案 %1 的 >%2 %3 %2  0 davuz")
      .arg(routine)
      .arg(number)
      .arg(description);
}

// A file's lines; when it cannot be read, the failure as the error traps report it.
bool readLines(const QString& path, QStringList& lines, platform::fs::FileResult& result) {
  const QString local = resolvePath(path);
  if (readCodePageLines(local, lines)) return true;
  QByteArray unused;
  result = platform::fs::readFile(local, unused);
  if (result.ok) result = {false, 57, QStringLiteral("Device I/O error")};
  return false;
}

}  // namespace

RunState& State() { return run().state; }
ScoringEngine& Engine() { return run().engine; }

void ResetRun() {
  run().state = RunState{};
  run().engine.load({}, {});
  run().status = 0;
}

void SetReportSink(std::function<void(const ReportValues&)> sink) { run().sink = std::move(sink); }

void PublishReport() {
  if (run().sink) run().sink(run().state.report);
}

std::uint8_t RunStatus(std::uint8_t value) {
  if (value < 250) run().status = value;
  return run().status;
}

QString RunLogPath() { return Module3::AppPath() + QStringLiteral("DovError.Txt"); }

void AppendRunLog(QString& text) {
  const auto& clock = platform::sys::clockService();
  const QString path = RunLogPath();
  if (text.isEmpty()) {
    platform::fs::removeFile(path);
    text = QStringLiteral("開始> ") + clock.now().date().toString(QStringLiteral("yyyy/M/d"));
  }
  const QString line =
      clock.now().time().toString(QStringLiteral("HH:mm:ss")) + u'>' + text + QStringLiteral("\r\n");
  // The run log only helps to follow a scoring; a folder that refuses it stops nothing.
  (void)platform::fs::appendFile(path, platform::text::toCp950(line));
}

QString TempErrorLinePath(QString* error) {
  const auto tmp = platform::fs::tmpFolder(error);
  return tmp ? *tmp + QStringLiteral("/~TEMP.Dat") : QString();
}

void ApplySystemAttributes(const QString& value) { ApplySystemAttributes(value, destinationOptions()); }

void MarkResultMismatches() {
  RunState& s = run().state;
  const auto marks = resultMismatches(run().engine.record(), s.expectedResults);
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i]) s.report.mismatch[i] = true;
  PublishReport();
}

QString OptAnswerName() { return run().state.answerPath; }
QString OptDavuzName() { return run().state.davuzPath; }
QString OptScoName() { return run().state.scoPath; }

LoadResult xJex_LoadData(const QString& path, const LoadInputs& inputs) {
  Run& r = run();
  QString startText;
  AppendRunLog(startText);
  r.status = 1;

  // Every reading starts from nothing: in the manual mode one program run reads several
  // records, and a value of an earlier examinee must never pass into the next one's files.
  RunState& s = r.state;
  s = RunState{};
  r.engine.load({}, {});
  Module3::OptTestNumber(0);
  PublishReport();

  s.recordPath = path;
  // Of the records outside the TMP folder, the clean-up may take only this run's own copy.
  Module3::SetCleanUpOwnRecord(path);
  if (!fileExists(path)) {
    Module3::ShowMissingFile(path);
    r.status = 0;
    return {};
  }
  QStringList recordLines;
  platform::fs::FileResult fileResult;
  if (!readLines(path, recordLines, fileResult)) {
    Module3::WriteErrorLog(
        internalErrorLine(QStringLiteral("xJex_LoadData"), fileResult.errorNumber, fileResult.message));
    return {};
  }
  const HandoffRecord record = parseHandoffRecord(recordLines, lineDecoderFor(path));
  if (!record.ok) {
    Module3::WriteErrorLog(record.errorLine);
    return {};
  }

  const HandoffHeader& h = record.header;
  s.keyFilePath = h.keyFilePath;
  s.report.testPath = h.keyFilePath;
  s.report.testName = Module3::PathPart(1, h.keyFilePath);
  s.answerPath = h.answerPath;
  s.davuzPath = h.davuzPath;
  s.report.name = h.name;
  s.report.birthday = h.birthday;
  s.report.idNumber = h.idNumber;
  s.report.classSeat = h.classSeat;
  s.report.imeMode = h.imeMode;
  s.startSeconds = h.startSeconds;
  s.endSeconds = h.endSeconds;
  applyHeaderSettings(h);
  s.expectedResults = h.expectedResults;
  s.selfCheckMark = h.selfCheckMark;

  if (inputs.modelOverride.size() > 2) {
    s.keyFilePath = inputs.modelOverride;
    s.report.testPath = inputs.modelOverride;
    s.report.testName = Module3::PathPart(1, inputs.modelOverride);
  }
  PublishReport();

  if (!fileExists(s.keyFilePath)) {
    Module3::ShowMissingFile(s.keyFilePath);
    r.status = 0;
    return {};
  }
  QStringList keyLines;
  if (!readLines(s.keyFilePath, keyLines, fileResult)) {
    Module3::WriteErrorLog(
        internalErrorLine(QStringLiteral("xJex_LoadData"), fileResult.errorNumber, fileResult.message));
    return {};
  }

  r.engine.setOptions(optionsFromSettings());
  r.engine.setTestTimes(s.startSeconds, s.endSeconds);
  r.engine.setHooks(EngineHooks{
      [](const QString& line) { Module3::WriteErrorLog(line); },
      [](const QString& line) {
        QString text = line;
        AppendRunLog(text);
      },
      {},
      {},
  });
  const LoadReport loaded = r.engine.load(record.typedLines, preparedFileLines(s.keyFilePath, keyLines));
  for (int i = 0; i < loaded.cutTypedLines; ++i)
    Module3::WriteErrorLog(s.recordPath + SystemIni::text(13921));
  if (loaded.typedLimitReached || loaded.keyLimitReached)
    Module3::WriteErrorLog(s.recordPath + SystemIni::text(13922));
  if (!loaded.ok) {
    Module3::WriteErrorLog(loaded.errorLine);
    return {};
  }

  if (s.answerPath.isEmpty()) {
    QString base;
    switch (Module3::GetDataNameSource()) {
      case 1: base = s.report.name; break;
      case 2: base = s.report.idNumber; break;
      default: break;
    }
    if (base.isEmpty()) base = platform::fs::fileName(s.report.testPath);
    // A run that writes no result files takes no numbered name from the folder.
    s.answerPath = Module3::MakeAnswerFileName(base, ResultFilesOn());
  }
  if (s.davuzPath.isEmpty() && s.answerPath.size() >= 3) s.davuzPath = NumberedSibling(s.answerPath, u'R');
  if (s.davuzPath.isEmpty()) {
    // A score file picked in the start-up window is where the record goes when the
    // record and the answer report name none.
    if (fileExists(inputs.scoreFileBox)) {
      s.davuzPath = inputs.scoreFileBox;
    } else {
      const int text = inputs.scoreFileBox.isEmpty() ? 13924 : 13923;
      platform::sys::msgBox(SystemIni::text(static_cast<std::int16_t>(text)),
                            platform::sys::Msg::RetryCancel | platform::sys::Msg::Critical,
                            SystemIni::text(14001));
      return {};
    }
  }

  LoadResult result;
  result.ok = true;
  result.secondsSinceEnd =
      secondsSinceEnd(s.endSeconds, static_cast<float>(platform::sys::clockService().secondsAfterMidnight()));
  return result;
}

void RunScoring(const std::function<void(int)>& progress,
                const std::function<void(const QString&)>& progressTip) {
  Run& r = run();
  RunState& s = r.state;
  auto setProgress = [&](int v) {
    if (progress) progress(v);
  };
  setProgress(0);
  Module3::WriteErrorLog(QStringLiteral("正在處理核對文章"));

  // The error-line file of an earlier test must never pass for this test's: it is written
  // only when this test has error lines, so it goes before the run.
  auto trap = [&](const QString& routine, const platform::fs::FileResult& f) {
    if (f.ok) return true;
    Module3::WriteErrorLog(internalErrorLine(routine, f.errorNumber, f.message));
    ShowDiskError(f.errorNumber);
    return false;
  };
  const QString tempErrorLines = TempErrorLinePath();
  if (!tempErrorLines.isEmpty() && QFileInfo::exists(tempErrorLines))
    trap(QStringLiteral("RunScoring"), platform::fs::removeFile(tempErrorLines));

  EngineHooks engineHooks{
      [](const QString& line) { Module3::WriteErrorLog(line); },
      [](const QString& line) {
        QString text = line;
        AppendRunLog(text);
      },
      setProgress,
      progressTip,
  };
  r.engine.setHooks(engineHooks);
  r.engine.ComparePasses();

  if (progressTip) progressTip(SystemIni::text(13925));
  Module3::WriteErrorLog(QStringLiteral("正在輸出成績檔-存檔-"));
  trap(QStringLiteral("WriteResultFiles"), WriteResultFiles());
  setProgress(90);
  Module3::WriteErrorLog(QStringLiteral("處理成績檔完畢"));

  const QString errorLineFile = NumberedSibling(s.answerPath, u'E');
  if (ResultFilesOn() && QFileInfo::exists(s.errorLinePath) && !errorLineFile.isEmpty())
    trap(QStringLiteral("RunScoring"),
         platform::fs::copyFile(s.errorLinePath, resolvePath(errorLineFile)));
  s.errorLinePath = errorLineFile;
  setProgress(100);
  r.status = 99;
}

}  // namespace Module7
