#pragma once
// The scoring of one English typing run: the typed box text is cut and split into typed
// lines, each typed line is aligned with a model line, the lines are compared and reported,
// and the counts become the run's score and accuracy.
#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include "keytest/scoring/linereport.h"
#include "keytest/scoring/scoringsettings.h"

namespace KeyScoring {

// Line codes of the line map, beside model line numbers (from 1).
enum LineCode { kUnmatchedLine = -1, kSwappedLine = -2000, kRepeatedLine = -3000, kExtraBlankLine = -4000 };

// The box text with line ends made CR LF whatever they were, so a lone CR or LF neither
// swallows a character nor leaves a line of negative length.
QString normalisedLineEnds(const QString& boxText);
// Everything after the last printable ASCII character (33..126) goes.
QString trailingCut(const QString& boxText);

struct LineScan {
  QString text;                // the box text with a "*  " marker at every split
  std::vector<int> lineStart;  // 1-based positions, index 1 .. tstLineNum + 1
  int tstLineNum = 0;
  QString typedLine(int k) const;  // typed line k (from 1) without its line end
  // Characters of typed line nowLine + 1 (nowLine from 0) other than CR, LF and "-".
  int getlineTick(int nowLine) const;
};
// The typed lines of a cut box text; a line that holds two model lines is split in two.
// `progress` gets the position of every line end examined.
LineScan scanLines(const QString& cutText, const QStringList& ansLines,
                   const std::function<void(int)>& progress = {});

// Word share of a typed line against a model line: 1 when at least half of the typed
// words are found (share in `rate`), -1 below half, -2 typed line empty, -3 model line
// empty, 0 both empty.
int LRightRate(const QString& typedLine, const QString& modelLine, bool lastLine, float& rate);

// The line map, index 0 .. tstLineNum + 1: the window choice and the codes of lines
// that found no model line.
std::vector<int> alignLines(const LineScan& scan, const QStringList& ansLines,
                            const std::function<void()>& perLine = {});
// Drops trailing extra blank lines (lowering tstLineNum), then marks swapped and repeated
// lines and fills single gaps between two model lines.
void orderCodes(std::vector<int>& lineMap, int& tstLineNum);

// Progress bar value 0..100 for a count against a scale of three thirds.
int barValue(double proc, float procNum);

struct ScoreFigures {
  long long net = 0;
  float usedMin = 0;
  float tstDavuz = 0;  // score shown
  float rate = 0;      // accuracy 0..1
  float raw = 0;       // score before its floor and before the error-rate rule
  bool errorRateRule = false;  // the score was set to 0 by the error-rate rule
};
ScoreFigures computeScore(long long tstTick, long long errWordNum, long long errLineNum, int usedMinutes,
                          int usedSeconds, const ScoringSettings& settings);

QString scoreText(float tstDavuz);       // "##0.00"
QString accuracyText(float rate);        // "##0.00%"
QString errorRateText(float rate);       // 1 - rate, "##0.00%"

struct RunResult {
  LineScan scan;
  std::vector<int> lineMap;
  Counters counters;
  ScoreFigures figures;
  QStringList reportLines;
  int usedMinutes = 0;
  int usedSeconds = 0;
};

// The whole scoring of a run. `progress` receives the bar value whenever it changes.
RunResult calscore(const QString& boxText, const QStringList& ansLines, int usedMinutes, int usedSeconds,
                   const ScoringSettings& settings, const std::function<void(int)>& progress = {});

// Examinee and run fields of the result text.
struct ResultFields {
  QString name, idNumber, birthday, questionFile;
  int testTime = 1;
  QDate date;
};
// The fourteen header lines of the result text; the report lines follow them.
QStringList resultHeader(const RunResult& run, const ResultFields& fields, const ScoringSettings& settings);
// The answer temp file: six header lines and the box text exactly as typed.
QString answerTempText(const ResultFields& fields, int usedMinutes, int usedSeconds, const QString& boxText,
                       const ScoringSettings& settings);

// Run totals kept over the runs of one examinee for the settlement at exit.
struct RunTotals {
  enum Mode { Average = 1, Sum = 2, Best = 3 };
  float avgCDavuz = 0;
  QString avgUsedTime = QStringLiteral("0:0");
  long long avgTotTick = 0, avgTotErr = 0, avgTotErrW = 0;
  float avgRightRate = 0;
  long long avgTestTime = 0, totTestTime = 0;

  void add(const RunResult& run, int mode, int testMinutes, int entryMinutes);
};

}  // namespace KeyScoring
