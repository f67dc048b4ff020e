#pragma once
// One scoring run of the scorer: the hand-off record and its model text read into the
// comparison engine, the passes and the computation, the result files. The run window
// that carries it from the start-up window to the report card is in davuz/windows.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

#include "davuz/engine/scoringengine.h"

namespace Module7 {

// The values of the scored test that the report windows show: the labels of the report
// form (name TEXT1, ID Text2, birthday Text12, class and seat Text15, input method Text13,
// test TEXT4 / TEXT4B, date TEXT3, time Text5A:Text5B, results Text6..Text11).
struct ReportValues {
  QString name;
  QString idNumber;
  QString birthday;
  QString classSeat;
  QString imeMode;
  QString testPath;  // TEXT4
  QString testName;  // TEXT4B: without folder and extension
  QString dateTime;  // TEXT3
  QString minutes = QStringLiteral("00");
  QString seconds = QStringLiteral("00");
  std::array<QString, 6> results;  // general text form
  std::array<bool, 6> mismatch{};  // the self-check paints these red
};

// Module state of one run, kept for the life of the program as the later windows read it.
struct RunState {
  QString recordPath;     // the record read; also handed to the next program
  QString keyFilePath;    // model text (TESTNAME, or the start-up window's SFILE)
  QString answerPath;     // answer report
  QString davuzPath;      // score file
  QString errorLinePath;  // "~TEMP.Dat" in TMP, then the test's ".E" file
  QString scoPath;        // the UploadRecord's file
  QStringList uploadFields;  // the UploadRecord, field by field
  QString uploadRecord;      // ... and as the line that is sent
  float startSeconds = 0;
  float endSeconds = 0;
  std::array<float, 6> expectedResults{};
  std::uint8_t selfCheckMark = 0;
  ReportValues report;
};

RunState& State();
ScoringEngine& Engine();
// Back to a fresh program (tests).
void ResetRun();

// Where the report form takes its values from; called whenever they change.
void SetReportSink(std::function<void(const ReportValues&)> sink);
void PublishReport();

// Run status: 1 reading (or read and not yet scored), 0 reading failed, 99 scored, 120
// report pending. A value below 250 is stored; 255 only reads.
std::uint8_t RunStatus(std::uint8_t value = 255);

// The start-up window's boxes that the reading looks at.
struct LoadInputs {
  QString modelOverride;  // SFILE: overrides TESTNAME when longer than 2 characters
  QString scoreFileBox;   // FFILE: only chooses the message when no score file can be named
};
struct LoadResult {
  bool ok = false;
  float secondsSinceEnd = 0;  // since the record's END_TIME, within one day
};
// Reads the record at `path` and its model text into the engine and the run state.
// Missing files give the missing-file box; a file that cannot be read is logged.
LoadResult xJex_LoadData(const QString& path, const LoadInputs& inputs = {});

// The passes, the computation and the result files of the loaded record; status 99.
// `progress` gets 0, the passes' 5..80, 90 and 100; `progressTip` the bar's tool tip.
void RunScoring(const std::function<void(int)>& progress = {},
                const std::function<void(const QString&)>& progressTip = {});

// The run log "DovError.Txt" of the program folder: an empty text starts it afresh and is
// replaced by the start text; every text is then appended as one line.
void AppendRunLog(QString& text);
QString RunLogPath();

// The SYST_ATT value: field 0 the removable-disk mode (key 291); the delivery folder and
// score receiver taken from field 1 of keys 292 and 293.
void ApplySystemAttributes(const QString& value);
// Marks the results that differ from the record's expected results.
void MarkResultMismatches();

// The file names the later windows use.
QString OptAnswerName();
QString OptDavuzName();
QString OptScoName();

// "~TEMP.Dat" in the private TMP folder: the error lines before they get their test's name.
// "" when there is no private folder; `error` then says why.
QString TempErrorLinePath(QString* error = nullptr);

}  // namespace Module7
