#pragma once
// One scoring run's line report: the comparison of a typed line with its model line, the
// reports of skipped and blank lines, and the running totals they raise.
#include <QString>
#include <QStringList>

#include <vector>

#include "keytest/scoring/scoringsettings.h"

namespace KeyScoring {

// The labels and label words of the report, read once per run.
struct ReportTexts {
  QStringList labelWords;  // the two-character words that make a line two columns wider
  QString lineErrorWord;   // the word that opens a mark line with line errors
  QString answer, typed, swapped, repeated, blank, extra, blankMark;
  static ReportTexts from(const ScoringSettings& settings);
};

// Totals are kept wider than the 16 bits they are shown in, so a very long answer cannot
// wrap them; texts show them saturated.
struct Counters {
  int tstTick = 0;
  int ansTick = 0;
  int errWordNum = 0;
  int errLineNum = 0;
};

int saturate16(long long value);
// One blank before a number that is not negative, as the report columns show it.
QString signedNumberText(long long value);

// What the last compared line came to, for tests and the developer's driver.
struct LineDetail {
  std::vector<int> codes;  // word codes, positions 1..n
  int forwardCost = 0, backwardCost = 0;
  QString mark;            // the mark line before it is closed
  int errorWords = 0, lineErrors = 0, lineTicks = 0, tabs = 0;
};

class LineReport {
 public:
  explicit LineReport(ReportTexts texts) : texts_(std::move(texts)) {}

  void cmpLines(const QString& typedLine, const QString& modelLine, bool lastLine, int davuzMode, int errMode);
  void lostLine(const QString& modelLine);
  void NullLine();

  QString calLineTicket(const QString& ln, int& ttick) const;
  QString calLineTicket2(const QString& ln, int ttick) const;
  QString lstErrWordNum(const QString& ln, int eword) const;

  Counters counters;
  QStringList lines;
  LineDetail last;

 private:
  int labelWidth(const QString& ln) const;
  ReportTexts texts_;
};

}  // namespace KeyScoring
