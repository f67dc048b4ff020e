/*
 * Holds a reference scoring engine: load writes each line's items into lineTable_, its column-0
 * data into the character tables and its text into one joined string per side, and takeLine cuts a
 * line back out of that string for the passes. The character tables hold layers per line and
 * column, read and written through bounds-checked accessors that throw RunError on a bad index.
 * ComparePasses runs the passes in a fixed order, reporting progress through hooks, and ends with
 * ComputeScores. load must come first, since it resets all tables, texts and results.
 */
#include "referenceengine.h"


#include <limits>

#include "platform/text/codepage.h"

namespace Module7::reference {
namespace {

// Error numbers and texts are carried in RunError; load turns one into its report's error line.
[[noreturn]] void subscriptError() { throw RunError{9, QStringLiteral("Subscript out of range")}; }
[[noreturn]] void overflowError() { throw RunError{6, QStringLiteral("Overflow")}; }

// A blank is an ASCII space or the full-width space U+3000.
bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

// Throws an overflow error instead of letting a size wrap when narrowed to a cell.
template <typename Cell>
Cell toCell(qsizetype v) {
  if (v < std::numeric_limits<Cell>::min() || v > std::numeric_limits<Cell>::max()) overflowError();
  return static_cast<Cell>(v);
}

}  // namespace




ScoringEngine::ScoringEngine() = default;

void ScoringEngine::setTestTimes(float startSeconds, float endSeconds) {
  startSeconds_ = startSeconds;
  endSeconds_ = endSeconds;
}

LineCell& ScoringEngine::lineItemRef(int line, int side, int item) {
  if (line < 0 || line >= kLineRows || side < 0 || side > 1 || item < 0 || item > 3)
    subscriptError();
  return lineTable_[static_cast<size_t>(line)][static_cast<size_t>(side)][static_cast<size_t>(item)];
}

// Goes through the checked accessor and returns a copy.
LineCell ScoringEngine::lineItem(int line, int side, int item) const {
  return const_cast<ScoringEngine*>(this)->lineItemRef(line, side, item);
}

// Column 0 holds per-line data written by load; characters start at column 1.
CharCell& ScoringEngine::keyCellRef(int line, int column, int layer) {
  if (line < 0 || line >= kLineRows || column < 0 || column >= kCharColumns || layer < 0 ||
      layer >= kLayers)
    subscriptError();
  return keyChars_[static_cast<size_t>(line)][static_cast<size_t>(column)][static_cast<size_t>(layer)];
}

CharCell& ScoringEngine::typedCellRef(int line, int column, int layer) {
  if (line < 0 || line >= kLineRows || column < 0 || column >= kCharColumns || layer < 0 ||
      layer >= kLayers)
    subscriptError();
  return typedChars_[static_cast<size_t>(line)][static_cast<size_t>(column)][static_cast<size_t>(layer)];
}

CharCell ScoringEngine::keyCell(int line, int column, int layer) const {
  return const_cast<ScoringEngine*>(this)->keyCellRef(line, column, layer);
}

CharCell ScoringEngine::typedCell(int line, int column, int layer) const {
  return const_cast<ScoringEngine*>(this)->typedCellRef(line, column, layer);
}

LoadReport ScoringEngine::load(const QStringList& typedLines, const QStringList& keyLines) {
  LoadReport report;
  lineTable_ = {};
  keyChars_ = {};
  typedChars_ = {};
  for (QString& t : errorTexts_) t.clear();
  keyLineCount_ = 0;
  typedLineCount_ = 0;
  keyJoined_.clear();
  typedJoined_.clear();
  listing_.clear();
  // Results belong to the test being loaded; a record without typed lines shows none.
  record_ = DavuzRecord();
  results_ = ScoreResults();

  // One side of the reading: each kept line gets its items, its column-0 copies and its
  // piece of the joined text; the row after the last line records where the end starts.
  auto readSide = [&](const QStringList& lines, int side, bool cut, int& count, QString& joined,
                      bool& limitReached) {
    auto& chars = side == KeySide ? keyChars_ : typedChars_;
    int paragraphs = 0;
    // Each line is copied, so cutting it leaves the caller's list unchanged; only the typed side
    // is cut.
    for (QString line : lines) {
      if (cut && line.size() > kMaxColumns) {
        line.truncate(kMaxColumns);
        ++report.cutTypedLines;
      }
      if (!line.isEmpty() && isBlank(line.at(0))) ++paragraphs;
      const int n = count + 1;
      auto& row = lineTable_[static_cast<size_t>(n)][static_cast<size_t>(side)];
      row[ItemParagraph] = paragraphs;
      chars[static_cast<size_t>(n)][0][LayerTag] = paragraphs;
      // Starts count from 1: a first line "abc" starts at 1, joined grows to "abc<<>>", and a
      // second line starts at 8.
      row[ItemStart] = toCell<LineCell>(joined.size() + 1);
      row[ItemLength] = toCell<LineCell>(line.size());
      chars[static_cast<size_t>(n)][0][LayerLinkLine] = toCell<CharCell>(line.size());
      count = n;
      joined += line;
      joined += QStringLiteral("<<>>");
      int nonBlank = 0;
      for (QChar c : line)
        if (!isBlank(c)) ++nonBlank;
      row[ItemNonBlank] = toCell<LineCell>(nonBlank);
      chars[static_cast<size_t>(n)][0][LayerRepeats] = toCell<CharCell>(nonBlank);
      // The line that reaches kMaxLines is kept; later lines are dropped.
      if (count >= kMaxLines) {
        limitReached = true;
        break;
      }
    }
    joined += QStringLiteral("<<<<");
    // With one line "abc" the joined text ends as "abc<<>><<<<", size 11, so row 2 starts at 8 and
    // takeLine gets 8 - 1 - 4 = 3 characters.
    lineTable_[static_cast<size_t>(count + 1)][static_cast<size_t>(side)][ItemStart] =
        toCell<LineCell>(joined.size() - 3);
  };

  // The typed side is read first; a RunError there leaves the model side unread.
  try {
    readSide(typedLines, TypedSide, true, typedLineCount_, typedJoined_, report.typedLimitReached);
    readSide(keyLines, KeySide, false, keyLineCount_, keyJoined_, report.keyLimitReached);
  } catch (const RunError& e) {
    report.ok = false;
    report.errorLine = QStringLiteral("內部錯誤發生於檔案 xJex_LoadData 的 >%1 %2 %1  0 davuz")
                           .arg(e.number)
                           .arg(e.description);
  }
  return report;
}

// The text keeps the whole stored line while len is capped at kMaxColumns, so a 10,000-character
// model line still compares on its first kMaxColumns columns.
void ScoringEngine::takeLine(int line, int side, QString& text, int& len) const {
  const QString& joined = side == KeySide ? keyJoined_ : typedJoined_;
  const int start = lineItem(line, side, ItemStart);
  const int next = lineItem(line + 1, side, ItemStart);
  text = midText(joined, start, next - start - 4).toString();
  len = std::min<int>(lineItem(line, side, ItemLength), kMaxColumns);
}

void ScoringEngine::GetKeyLine(int line) {
  if (line == 0) return;
  takeLine(line, KeySide, KeyLineText, KeyLineLen);
}

void ScoringEngine::GetTypedLine(int line) {
  if (line == 0) return;
  takeLine(line, TypedSide, TypedLineText, TypedLineLen);
}

// Adds to each column of the current model line the number of its columns with the same character,
// itself included: "abca" adds 2, 1, 1, 2. CurKeyLine must name the line whose text was fetched.
void ScoringEngine::CountKeyCharRepeats() {
  for (int i = 1; i <= KeyLineLen; ++i)
    for (int j = 1; j <= KeyLineLen; ++j)
      if (midText(KeyLineText, j, 1) == midText(KeyLineText, i, 1))
        ++keyCellRef(CurKeyLine, i, LayerRepeats);
}

void ScoringEngine::CountTypedCharRepeats() {
  for (int i = 1; i <= TypedLineLen; ++i)
    for (int j = 1; j <= TypedLineLen; ++j)
      if (midText(TypedLineText, j, 1) == midText(TypedLineText, i, 1))
        ++typedCellRef(CurTypedLine, i, LayerRepeats);
}

// Without a hook the entry is dropped.
void ScoringEngine::log(const QString& line) const {
  if (hooks_.errorLog) hooks_.errorLog(line);
}

void ScoringEngine::progressValue(int v) const {
  if (hooks_.progressValue) hooks_.progressValue(v);
}

void ScoringEngine::progressTip(const QString& tip) const {
  if (hooks_.progressToolTip) hooks_.progressToolTip(tip);
}

void ScoringEngine::ComparePasses() {
  // With no typed lines no pass runs, nothing is logged and the listing stays as load left it.
  if (typedLineCount_ == 0) return;
  xJex_A_PartCompare();
  progressTip(QStringLiteral("第1區比較校對的副程式"));
  progressValue(5);
  // Pass C runs after each group of linking passes and extends the blocks they left.
  xJex_B_PartCompare(10, 6, 11);
  progressValue(15);
  xJex_B_PartCompare(30, 4, 22);
  progressValue(30);
  xJex_B_PartCompare(30, 2, 33);
  progressTip(QStringLiteral("第2區比較校對的副程式"));
  progressValue(45);
  xJex_C_PartCompare();
  progressTip(QStringLiteral("第3區比較校對的副程式"));
  progressValue(50);
  xJex_D_PartCompare();
  progressTip(QStringLiteral("第4區比較校對的副程式"));
  progressValue(55);
  xJex_E_PartCompare();
  progressTip(QStringLiteral("第5區比較校對的副程式"));
  xJex_C_PartCompare();
  progressTip(QStringLiteral("第6區比較校對的副程式"));
  progressValue(60);
  progressTip(QStringLiteral("第7區比較校對的副程式"));
  xJex_E_PartCompare();
  progressTip(QStringLiteral("第8區比較校對的副程式"));
  progressValue(65);
  xJex_B_PartCompare(30, 0, 44);
  progressValue(70);
  xJex_C_PartCompare();
  progressValue(73);
  xJex_H_PartCompare();
  progressTip(QStringLiteral("第9區比較校對的副程式"));
  progressValue(77);
  xJex_J_PartCompare();
  progressTip(QStringLiteral("第10區比較校對的副程式"));
  progressValue(79);
  xJex_K_PartCompare();
  progressTip(QStringLiteral("第11區比較校對的副程式"));
  progressValue(80);
  // Scoring runs last, on the links and statuses all passes left.
  ComputeScores();
  progressTip(QStringLiteral("第一區比較校對的副程式"));
}

}  // namespace Module7::reference
