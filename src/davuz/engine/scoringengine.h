#pragma once
// The comparison of one test: the typed text is linked to the model text ("key") in a
// fixed series of passes over fixed-size tables, and the six results are computed from the
// links. Everything here works on values handed in; files, settings and the run window
// stay with the caller, which owns one ScoringEngine for the life of the program.
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

#include "shared/scorefile/davuzrecord.h"

namespace Module7 {

inline constexpr int kMaxLines = 160;
// Rows 0..161: row 0 is never a line, and the row after line 160 holds where a further line
// would start, so a test of 160 lines on a side can be taken line by line.
inline constexpr int kLineRows = kMaxLines + 2;
inline constexpr int kMaxColumns = 60;
// Columns 0..61: 1..60 are character positions, 0 and 61 belong to the line as a whole.
inline constexpr int kCharColumns = kMaxColumns + 2;
inline constexpr int kLayers = 7;
inline constexpr int kStatusColumn = 61;

// The tables are the engine's own: no file holds them. Their cells are wide enough for the
// whole length of any model line and any position in a joined text, so a long line of a
// valid question file never stops a test from being scored.
using LineCell = std::int32_t;
using CharCell = std::int32_t;

enum Side : int { KeySide = 0, TypedSide = 1 };
enum LineItem : int { ItemLength = 0, ItemStart = 1, ItemParagraph = 2, ItemNonBlank = 3 };
// Column 0 of LinkLine holds the line's length, of LinkColumn its line link, of Repeats its
// non-blank count and of Tag its paragraph; column 61 of LinkLine holds the line status.
enum CharLayer : int { LayerLinkLine = 0, LayerLinkColumn = 1, LayerRepeats = 5, LayerTag = 6 };

enum LineStatus : std::uint8_t {
  StatusNone = 0,
  StatusEqualInOrder = 11,
  StatusEqualOutOfOrder = 22,
  StatusPartly = 33,
  StatusComplete = 55,
  StatusCompleteSelf = 77,
};

// A run-time error inside a pass (a cell outside the tables, a text taken from an impossible
// position). It ends that pass only: the pass writes its internal-error line to the error
// report, the tables keep what the pass wrote before the error, and the next pass runs.
struct RunError {
  int number;
  QString description;
};

// Lead texts of the comparison listing (UI texts 13951..13959). The mark lines place a
// column's mark at character c + 5, so `keyMarkLead` and `typedMarkLead` should be five
// characters, and `lineLead`, three digits and `lineSeparator` five as well.
struct ListingTexts {
  QString lineLead;       // 13951
  QString lineSeparator;  // 13952
  QString keyMarkLead;    // 13953
  QString typedMarkLead;  // 13954
  QString missingLine;    // 13956
  QString correctLead;    // 13957
  QString errorLead;      // 13958
  QString netLead;        // 13959
};

struct ScoringOptions {
  QString markSymbols = QStringLiteral("*╳>△^▽");  // key 300
  float errorPenalty = 0.5f;                        // key 301, always > 0
  float emptyLineErrors = 1.0f;                     // key 303
  ListingTexts texts;
};

// Where the engine's side effects go; any hook may be left empty.
struct EngineHooks {
  std::function<void(const QString&)> errorLog;  // one line of the error report file
  std::function<void(const QString&)> runLog;    // one line appended to the run log
  std::function<void(int)> progressValue;
  std::function<void(const QString&)> progressToolTip;
};

// What loading found beyond the tables; the caller logs the notes with its own texts.
struct LoadReport {
  bool ok = true;
  QString errorLine;      // the error report line when !ok
  int cutTypedLines = 0;  // typed lines longer than 60 characters, cut
  bool typedLimitReached = false;
  bool keyLimitReached = false;
};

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
  // A cell outside the tables raises RunError 9, logged as "Subscript out of range".
  LineCell lineItem(int line, int side, int item) const {
    return const_cast<ScoringEngine*>(this)->lineItemRef(line, side, item);
  }
  CharCell keyCell(int line, int column, int layer) const {
    return const_cast<ScoringEngine*>(this)->keyCellRef(line, column, layer);
  }
  CharCell typedCell(int line, int column, int layer) const {
    return const_cast<ScoringEngine*>(this)->typedCellRef(line, column, layer);
  }
  LineCell& lineItemRef(int line, int side, int item) {
    if (line < 0 || line >= kLineRows || side < 0 || side > 1 || item < 0 || item > 3)
      throwSubscriptError();
    return lineTable_[static_cast<size_t>(line)][static_cast<size_t>(side)][static_cast<size_t>(item)];
  }
  CharCell& keyCellRef(int line, int column, int layer) { return charCell(keyChars_, line, column, layer); }
  CharCell& typedCellRef(int line, int column, int layer) {
    return charCell(typedChars_, line, column, layer);
  }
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
  using CharTable = std::array<std::array<std::array<CharCell, kLayers>, kCharColumns>, kLineRows>;
  [[noreturn]] static void throwSubscriptError();
  static CharCell& charCell(CharTable& table, int line, int column, int layer) {
    if (line < 0 || line >= kLineRows || column < 0 || column >= kCharColumns || layer < 0 ||
        layer >= kLayers)
      throwSubscriptError();
    return table[static_cast<size_t>(line)][static_cast<size_t>(column)][static_cast<size_t>(layer)];
  }
  // The text of a line as GetKeyLine and GetTypedLine take it, without the copy.
  QStringView lineText(int line, int side) const;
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
  CharTable keyChars_{};
  CharTable typedChars_{};
  std::array<QString, kLineRows> errorTexts_;
  QStringList listing_;
  DavuzRecord record_;
  ScoreResults results_;
};

// The columns of each character of a line's first (at most 60) characters, grouped by
// character and in column order within a group.
class CharColumns {
 public:
  void build(QStringView text, int length);
  // Columns (1-based) holding `c`, ascending.
  struct Range {
    const std::uint8_t* first;
    const std::uint8_t* last;
    const std::uint8_t* begin() const { return first; }
    const std::uint8_t* end() const { return last; }
  };
  Range of(QChar c) const;
  // How many of the characters equal the one in `column`.
  int countAt(int column) const { return count_[slotOf_[static_cast<size_t>(column - 1)]]; }

 private:
  static constexpr size_t kSlots = 128;
  static size_t hash(char16_t c) { return (c * 40503u >> 4) & (kSlots - 1); }
  std::array<char16_t, kSlots> key_{};
  std::array<bool, kSlots> used_{};
  std::array<std::uint8_t, kSlots> count_{};
  std::array<std::uint8_t, kSlots> begin_{};
  std::array<std::uint8_t, kMaxColumns> slotOf_{};
  std::array<std::uint8_t, kMaxColumns> columns_{};
};

// The six results from the sums of one computation, in double precision, each rounded as
// it is shown; the record gets them as singles, and its duration field the test's minutes,
// which the speed is taken from.
ScoreResults computeResults(DavuzRecord& record, double sumT, double sumU, double sumN,
                            double errorPenalty, float startSeconds, float endSeconds);

// A 1-based piece of a view: `length` characters from `start`, fewer where the text ends. A
// start below 1 or a negative length raises RunError 5; a start past the end gives the empty
// text.
[[noreturn]] void throwArgumentError();
inline QStringView midText(QStringView text, int start, int length) {
  if (start < 1 || length < 0) throwArgumentError();
  if (start > text.size()) return {};
  return text.mid(start - 1, std::min<qsizetype>(length, text.size() - (start - 1)));
}

// Half-width means one byte in code page 950 (code 0 counts as full-width), which decides
// whether a mark is a half-width or a full-width symbol.
bool isHalfWidth(QChar c);

}  // namespace Module7
