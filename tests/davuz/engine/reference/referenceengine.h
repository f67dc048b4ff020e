#pragma once
// The straightforward comparison, pass for pass and loop for loop: the yardstick the
// engine's faster passes are held to. Only the tests build it; the shared types, tables'
// sizes and helpers are the engine's own.
#include "davuz/engine/scoringengine.h"

namespace Module7::reference {

class ScoringEngine {
 public:
  ScoringEngine();

  void setHooks(EngineHooks hooks) { hooks_ = std::move(hooks); }
  void setOptions(ScoringOptions options) { options_ = std::move(options); }
  const ScoringOptions& options() const { return options_; }
  // Seconds after midnight of the test's start and end (STARTIME / END_TIME).
  void setTestTimes(float startSeconds, float endSeconds);

  // Clears every table and fills them from the typed and model lines (trailing blanks
  // already removed, decoded). At most 160 lines a side are taken; typed lines are cut to
  // 60 characters; a model line is kept whole (only its first 60 characters are compared).
  LoadReport load(const QStringList& typedLines, const QStringList& keyLines);

  // The whole series of passes and the computation; nothing when no typed line was read.
  void ComparePasses();

  // ---- tables (read access for callers and tests) ----
  int keyLineCount() const { return keyLineCount_; }
  int typedLineCount() const { return typedLineCount_; }
  const QString& keyJoinedText() const { return keyJoined_; }
  const QString& typedJoinedText() const { return typedJoined_; }
  LineCell lineItem(int line, int side, int item) const;
  CharCell keyCell(int line, int column, int layer) const;
  CharCell typedCell(int line, int column, int layer) const;
  LineCell& lineItemRef(int line, int side, int item);
  CharCell& keyCellRef(int line, int column, int layer);
  CharCell& typedCellRef(int line, int column, int layer);
  CharCell keyStatus(int line) const { return keyCell(line, kStatusColumn, LayerLinkLine); }
  CharCell typedStatus(int line) const { return typedCell(line, kStatusColumn, LayerLinkLine); }
  CharCell keyLineLink(int line) const { return keyCell(line, 0, LayerLinkColumn); }
  CharCell typedLineLink(int line) const { return typedCell(line, 0, LayerLinkColumn); }

  // ---- current-line variables shared by the passes ----
  int CurKeyLine = 0;
  int CurTypedLine = 0;
  QString KeyLineText;
  QString TypedLineText;
  int KeyLineLen = 0;
  int TypedLineLen = 0;

  // ---- routines of the comparison (public so each can be driven alone) ----
  void GetKeyLine(int line);
  void GetTypedLine(int line);
  void CountKeyCharRepeats();
  void CountTypedCharRepeats();
  void xJex_A_PartCompare();
  void xJex_B_PartCompare(int largestDivisor, int minimumBlock, int tag);
  void xJex_C_PartCompare();
  void xJex_D_PartCompare();
  void xJex_E_PartCompare();
  void xJex_H_PartCompare();
  void xJex_J_PartCompare();
  void xJex_K_PartCompare();
  // Both linkers may replace the caller's parts by the grown block (views into the current
  // line texts), also when the block is then refused.
  int LinkEqualBlock(int tag, QStringView& keyPart, QStringView& typedPart, int keyStart,
                     int typedStart);
  int LinkEqualBlockShort(int tag, QStringView& keyPart, QStringView& typedPart, int keyStart,
                          int typedStart);
  int HasLinkedNeighbours(int keyColumn, int typedColumn) const;
  void ComputeScores();

  // ---- what the computation leaves ----
  const DavuzRecord& record() const { return record_; }
  DavuzRecord& record() { return record_; }
  // The results as computed; the report texts are formatted from these, not from the
  // record's singles.
  const ScoreResults& results() const { return results_; }
  ScoreResults& results() { return results_; }
  // The comparison listing, one entry per line.
  const QStringList& listing() const { return listing_; }
  // Model characters no typed character matched, per model line (0..160).
  const std::array<QString, kLineRows>& errorTexts() const { return errorTexts_; }

 private:
  void runPass(char letter, const char* doneLine, const std::function<void()>& body);
  int linkedKeyColumns(int line, int upTo) const;
  int linkedTypedColumns(int line, int upTo) const;
  void linkPair(int keyLine, int keyColumn, int typedLine, int typedColumn);
  void takeLine(int line, int side, QString& text, int& len) const;
  void log(const QString& line) const;
  void progressValue(int v) const;
  void progressTip(const QString& tip) const;

  EngineHooks hooks_;
  ScoringOptions options_;
  float startSeconds_ = 0;
  float endSeconds_ = 0;

  int keyLineCount_ = 0;
  int typedLineCount_ = 0;
  QString keyJoined_;
  QString typedJoined_;
  std::array<std::array<std::array<LineCell, 4>, 2>, kLineRows> lineTable_{};
  std::array<std::array<std::array<CharCell, kLayers>, kCharColumns>, kLineRows> keyChars_{};
  std::array<std::array<std::array<CharCell, kLayers>, kCharColumns>, kLineRows> typedChars_{};
  std::array<QString, kLineRows> errorTexts_;
  QStringList listing_;
  DavuzRecord record_;
  ScoreResults results_;
};

}  // namespace Module7::reference
