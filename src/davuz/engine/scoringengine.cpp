/*
 * Fills the engine's fixed tables from the typed and model lines and drives the comparison over
 * them. `load` joins each side's lines into one text with separators and records, per line, its
 * start, length, paragraph and non-blank count. `GetKeyLine` and `GetTypedLine` then cut the
 * current line back out of the joined text. The repeat counters use `CharColumns`, a small
 * per-line hash of characters to their columns. `ComparePasses` runs the fixed series of passes,
 * which share the current-line variables, and ends with `ComputeScores`. A cell or number outside
 * the tables is raised as a `RunError`.
 */
#include "davuz/engine/scoringengine.h"

#include <algorithm>
#include <atomic>
#include <limits>

#include "platform/text/codepage.h"

namespace Module7 {
namespace {

[[noreturn]] void overflowError() { throw RunError{6, QStringLiteral("Overflow")}; }

bool isBlank(QChar c) { return c == u' ' || c == u'\u3000'; }

template <typename Cell>
Cell toCell(qsizetype v) {
  // A length or position that does not fit the cell type raises RunError 6 instead of being cut.
  if (v < std::numeric_limits<Cell>::min() || v > std::numeric_limits<Cell>::max()) overflowError();
  return static_cast<Cell>(v);
}

}  // namespace

void throwArgumentError() { throw RunError{5, QStringLiteral("Invalid procedure call or argument")}; }

void ScoringEngine::throwSubscriptError() { throw RunError{9, QStringLiteral("Subscript out of range")}; }

bool isHalfWidth(QChar c) {
  const char16_t u = c.unicode();
  // ASCII is decided here; code 0 counts as full-width.
  if (u < 0x80) return u != 0;
  // What the code page says of each character, kept: 0 not asked yet, 1 half, 2 full.
  static std::array<std::atomic<std::int8_t>, 0x10000> known{};
  std::atomic<std::int8_t>& slot = known[u];
  const std::int8_t seen = slot.load(std::memory_order_relaxed);
  // Each other character is asked of the code page once and cached. Relaxed ordering is enough,
  // because a race only repeats the same lookup and stores the same answer.
  if (seen != 0) return seen == 1;
  const bool half = platform::text::cp950Length(QString(c)) == 1;
  slot.store(half ? 1 : 2, std::memory_order_relaxed);
  return half;
}

ScoringEngine::ScoringEngine() = default;

void ScoringEngine::setTestTimes(float startSeconds, float endSeconds) {
  startSeconds_ = startSeconds;
  endSeconds_ = endSeconds;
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
    for (QString line : lines) {
      if (cut && line.size() > kMaxColumns) {
        line.truncate(kMaxColumns);
        ++report.cutTypedLines;
      }
      // A line starting with an ASCII or ideographic blank opens a new paragraph. Lines before the
      // first such line get paragraph 0.
      if (!line.isEmpty() && isBlank(line.at(0))) ++paragraphs;
      const int n = count + 1;
      auto& row = lineTable_[static_cast<size_t>(n)][static_cast<size_t>(side)];
      row[ItemParagraph] = paragraphs;
      chars[static_cast<size_t>(n)][0][LayerTag] = paragraphs;
      // Starts are 1-based. For example, line "ab" starts at 1 and joined becomes "ab<<>>"; the
      // next line "c" starts at 7.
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
      // The flag is set as soon as the 160th line is stored, whether or not more lines follow.
      if (count >= kMaxLines) {
        limitReached = true;
        break;
      }
    }
    joined += QStringLiteral("<<<<");
    lineTable_[static_cast<size_t>(count + 1)][static_cast<size_t>(side)][ItemStart] =
        toCell<LineCell>(joined.size() - 3);
  };

  // The typed side is read first, so an error on it leaves the key side unread.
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

QStringView ScoringEngine::lineText(int line, int side) const {
  const QString& joined = side == KeySide ? keyJoined_ : typedJoined_;
  const int start = lineItem(line, side, ItemStart);
  const int next = lineItem(line + 1, side, ItemStart);
  return midText(joined, start, next - start - 4);
}

void ScoringEngine::takeLine(int line, int side, QString& text, int& len) const {
  text = lineText(line, side).toString();
  // The text keeps a whole model line, but the length is capped at 60, so only the first 60
  // columns are compared.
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

// The 128 slots always hold the at most 60 distinct characters, so probing always finds a slot.
void CharColumns::build(QStringView text, int length) {
  used_.fill(false);
  count_.fill(0);
  const int n = std::min<int>({length, kMaxColumns, static_cast<int>(text.size())});
  for (int i = 0; i < n; ++i) {
    const char16_t c = text[i].unicode();
    size_t h = hash(c);
    while (used_[h] && key_[h] != c) h = (h + 1) & (kSlots - 1);
    used_[h] = true;
    key_[h] = c;
    ++count_[h];
    slotOf_[static_cast<size_t>(i)] = static_cast<std::uint8_t>(h);
  }
  std::array<std::uint8_t, kSlots> fill{};
  std::uint8_t at = 0;
  // A prefix sum of the counts gives each character's first place in `columns_`.
  for (size_t h = 0; h < kSlots; ++h) {
    begin_[h] = fill[h] = at;
    at = static_cast<std::uint8_t>(at + count_[h]);
  }
  // Columns are stored 1-based and in ascending order within each character's group, because `i`
  // rises.
  for (int i = 0; i < n; ++i) columns_[fill[slotOf_[static_cast<size_t>(i)]]++] = static_cast<std::uint8_t>(i + 1);
}

CharColumns::Range CharColumns::of(QChar c) const {
  size_t h = hash(c.unicode());
  // Probing stops at the first unused slot; a character never seen gets an empty range.
  while (used_[h]) {
    if (key_[h] == c.unicode()) {
      const std::uint8_t* first = columns_.data() + begin_[h];
      return {first, first + count_[h]};
    }
    h = (h + 1) & (kSlots - 1);
  }
  return {columns_.data(), columns_.data()};
}

namespace {

// How often each of the first `len` characters occurs among them, added to its repeats cell.
template <typename CellOf>
void countRepeats(const QString& text, int len, CellOf cell) {
  // `midText` gives empty text past the end, so every position past the text matches every other
  // one. For "ab" with length 4, positions 3 and 4 get 2 each.
  if (len > text.size()) {
    // Only a line whose length item no longer fits its text; taken the long way.
    for (int i = 1; i <= len; ++i)
      for (int j = 1; j <= len; ++j)
        if (midText(text, j, 1) == midText(text, i, 1)) ++cell(i);
    return;
  }
  CharColumns columns;
  columns.build(text, len);
  // Each column counts itself too: "aba" adds 2, 1 and 2.
  for (int i = 1; i <= len; ++i) cell(i) += columns.countAt(i);
}

}  // namespace

void ScoringEngine::CountKeyCharRepeats() {
  countRepeats(KeyLineText, KeyLineLen,
               [this](int i) -> CharCell& { return keyCellRef(CurKeyLine, i, LayerRepeats); });
}

void ScoringEngine::CountTypedCharRepeats() {
  countRepeats(TypedLineText, TypedLineLen,
               [this](int i) -> CharCell& { return typedCellRef(CurTypedLine, i, LayerRepeats); });
}

void ScoringEngine::log(const QString& line) const {
  // Any hook may be empty, so each call is guarded.
  if (hooks_.errorLog) hooks_.errorLog(line);
}

void ScoringEngine::progressValue(int v) const {
  if (hooks_.progressValue) hooks_.progressValue(v);
}

void ScoringEngine::progressTip(const QString& tip) const {
  if (hooks_.progressToolTip) hooks_.progressToolTip(tip);
}

void ScoringEngine::ComparePasses() {
  // With no typed line, no pass runs and the results stay as `load` reset them.
  if (typedLineCount_ == 0) return;
  xJex_A_PartCompare();
  progressTip(QStringLiteral("第1區比較校對的副程式"));
  progressValue(5);
  // The B pass runs four times, with minimum blocks 6, 4, 2 and 0, each with its own tag. The C
  // and E passes run more than once. `ComputeScores` runs last, on the links all passes left.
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
  ComputeScores();
  progressTip(QStringLiteral("第一區比較校對的副程式"));
}

}  // namespace Module7
