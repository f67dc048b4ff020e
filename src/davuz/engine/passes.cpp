// The linking passes. Each pass works on the current-line variables and the tables; a
// run-time error ends only the pass that meets it, which logs it and keeps its links.
#include <algorithm>
#include <cmath>
#include <vector>

#include "davuz/engine/scoringengine.h"

namespace Module7 {
namespace {

const QString kIndent = QStringLiteral("\u3000\u3000");

// Equal texts; single characters, the common case, without the library call.
bool sameText(QStringView a, QStringView b) {
  if (a.size() != b.size()) return false;
  return a.size() == 1 ? a.front() == b.front() : a == b;
}

// One half of HasLinkedNeighbours on a row of character cells: the column is unlinked and a
// neighbour is linked; the column after the last one reads as unlinked.
template <typename Row>
bool neighbourFlag(const Row& row, int column) {
  auto linked = [&row](int col) {
    return col < kCharColumns && row[static_cast<size_t>(col)][LayerLinkColumn] != 0;
  };
  return !linked(column) && (linked(column - 1) || linked(column + 1));
}

// The length of midText(text, start, length) for a length above 0.
int sliceLength(QStringView text, int start, int length) {
  return static_cast<int>(midText(text, start, length).size());
}

// How many characters agree from the two 1-based starts on.
int commonRun(QStringView a, int aStart, QStringView b, int bStart) {
  if (aStart < 1 || bStart < 1) return 0;
  int n = 0;
  for (qsizetype i = aStart - 1, j = bStart - 1; i < a.size() && j < b.size() && a[i] == b[j]; ++i, ++j) ++n;
  return n;
}

bool isTag(int v, std::initializer_list<int> tags) {
  for (int t : tags)
    if (v == t) return true;
  return false;
}

}  // namespace

void ScoringEngine::runPass(char letter, const char* doneLine, const std::function<void()>& body) {
  try {
    body();
    log(QString::fromUtf8(doneLine));
  } catch (const RunError& e) {
    log(QStringLiteral("內部錯誤發生於檔案 xJex_%1_PartCompare 的 >%2 %3 %2  0 davuz")
            .arg(QChar::fromLatin1(letter))
            .arg(e.number)
            .arg(e.description));
  }
}

int ScoringEngine::linkedKeyColumns(int line, int upTo) const {
  int n = 0;
  for (int c = 1; c <= upTo; ++c)
    if (keyCell(line, c, LayerLinkColumn) != 0) ++n;
  return n;
}

int ScoringEngine::linkedTypedColumns(int line, int upTo) const {
  int n = 0;
  for (int c = 1; c <= upTo; ++c)
    if (typedCell(line, c, LayerLinkColumn) != 0) ++n;
  return n;
}

void ScoringEngine::linkPair(int keyLine, int keyColumn, int typedLine, int typedColumn) {
  keyCellRef(keyLine, keyColumn, LayerLinkColumn) = static_cast<std::uint8_t>(typedColumn);
  keyCellRef(keyLine, keyColumn, LayerLinkLine) = static_cast<std::uint8_t>(typedLine);
  typedCellRef(typedLine, typedColumn, LayerLinkColumn) = static_cast<std::uint8_t>(keyColumn);
  typedCellRef(typedLine, typedColumn, LayerLinkLine) = static_cast<std::uint8_t>(keyLine);
}

// ---- pass A: whole equal lines ----
void ScoringEngine::xJex_A_PartCompare() {
  runPass('A', "第一區xJex_A_PartCompare", [this] {
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      GetTypedLine(CurTypedLine);
      CountTypedCharRepeats();
    }
    for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
      GetKeyLine(CurKeyLine);
      CountKeyCharRepeats();
    }
    int previous = 0;
    // The model lines are compared as views; KeyLineText ends as the last line the loop took.
    int lastTaken = 0;
    struct TakeLast {
      ScoringEngine* engine;
      const int& line;
      ~TakeLast() {
        if (line != 0) engine->GetKeyLine(line);
      }
    } takeLast{this, lastTaken};
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (typedLineLink(CurTypedLine) != 0) continue;
      GetTypedLine(CurTypedLine);
      for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
        const QStringView key = lineText(CurKeyLine, KeySide);
        lastTaken = CurKeyLine;
        if (key != TypedLineText || keyLineLink(CurKeyLine) != 0) continue;
        const int k = CurKeyLine, t = CurTypedLine;
        keyCellRef(k, 0, LayerLinkColumn) = static_cast<std::uint8_t>(t);
        typedCellRef(t, 0, LayerLinkColumn) = static_cast<std::uint8_t>(k);
        const std::uint8_t status = k < previous ? StatusEqualOutOfOrder : StatusEqualInOrder;
        keyCellRef(k, kStatusColumn, LayerLinkLine) = status;
        typedCellRef(t, kStatusColumn, LayerLinkLine) = status;
        for (int c = 1; c <= TypedLineLen; ++c) {
          linkPair(k, c, t, c);
          keyCellRef(k, c, LayerTag) = static_cast<std::uint8_t>(t);
          typedCellRef(t, c, LayerTag) = static_cast<std::uint8_t>(k);
        }
        previous = k;
        break;
      }
    }
  });
}

// ---- pass B: equal blocks of decreasing size ----
// Every block the pass tries is longer than `minimumBlock`, so a typed line can only link to
// a model line that shares a piece of minimumBlock + 1 characters with it. The model lines'
// pieces are indexed once per run; for each open typed line the equal start pairs are listed
// in the loop's own order (model start, then typed start) and each pair's common run is
// counted once. The block linker is then called on exactly the pairs the full loop would
// have handed it equal blocks, in the same order and with the same skip after a link; the
// anchor blocks and the current-line variables are as the full loop leaves them.
void ScoringEngine::xJex_B_PartCompare(int largestDivisor, int minimumBlock, int tag) {
  const int piece = minimumBlock + 1;
  struct Entry {
    size_t hash;
    int line;
    int start;
  };
  struct Match {
    int line;
    int keyStart;
    int typedStart;
    int run;
  };
  // The view of a line as GetKeyLine/GetTypedLine take it; empty when its items are unusable.
  auto lineView = [this](int line, int side) -> QStringView {
    const QString& joined = side == KeySide ? keyJoined_ : typedJoined_;
    const int start = lineItem(line, side, ItemStart);
    const int length = lineItem(line + 1, side, ItemStart) - start - 4;
    if (start < 1 || length < 0) return {};
    return midText(joined, start, length);
  };
  std::vector<QStringView> keyText(static_cast<size_t>(keyLineCount_) + 1);
  // The smallest block a model line can try; a shorter common run never links.
  std::vector<int> smallestBlock(static_cast<size_t>(keyLineCount_) + 1, 0);
  std::vector<Entry> pieces;
  for (int k = 1; k <= keyLineCount_; ++k) {
    const QStringView text = lineView(k, KeySide);
    keyText[static_cast<size_t>(k)] = text;
    const int len = std::min<int>({lineItem(k, KeySide, ItemLength), kMaxColumns, static_cast<int>(text.size())});
    int smallest = piece, previous = 0;
    for (int i = 2; i <= largestDivisor; ++i) {
      const int m = static_cast<int>(std::nearbyint(static_cast<double>(std::min<int>(lineItem(k, KeySide, ItemLength), kMaxColumns)) / i));
      if (m == previous) continue;
      previous = m;
      if (m <= minimumBlock) break;
      smallest = m;
    }
    smallestBlock[static_cast<size_t>(k)] = smallest;
    for (int ks = 1; ks <= len - piece; ++ks)
      pieces.push_back({qHash(text.mid(ks - 1, piece)), k, ks});
  }
  // Buckets by hash, each in the order the pieces were met (line, then start).
  size_t buckets = 64;
  while (buckets < pieces.size() * 2) buckets *= 2;
  const size_t mask = buckets - 1;
  std::vector<int> bucketStart(buckets + 1, 0);
  for (const Entry& e : pieces) ++bucketStart[(e.hash & mask) + 1];
  for (size_t b = 0; b < buckets; ++b) bucketStart[b + 1] += bucketStart[b];
  std::vector<Entry> index(pieces.size());
  {
    std::vector<int> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (const Entry& e : pieces) index[static_cast<size_t>(fill[e.hash & mask]++)] = e;
  }

  int taken = -1;        // the model line KeyLineText holds, as far as this pass knows
  int lastVisited = 0;   // the model line the full loop would have taken last
  auto takeKey = [&](int k) {
    if (taken != k) {
      GetKeyLine(k);
      taken = k;
    }
  };
  std::vector<Match> matches;
  std::vector<int> sizes;
  // The linker refuses a block whose first model or typed column is linked, after growing
  // parts this pass does not keep: such a pair is passed over. (Columns here are within 60.)
  auto firstColumnsLinked = [this](int keyStart, int typedStart) {
    return keyCell(CurKeyLine, keyStart, LayerLinkColumn) != 0 ||
           typedCell(CurTypedLine, typedStart, LayerLinkColumn) != 0;
  };
  runPass('B', "第二區xJex_B_PartCompare", [&] {
    try {
      for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
        const std::uint8_t ts = typedStatus(CurTypedLine);
        if (typedLineLink(CurTypedLine) != 0 || ts == StatusComplete || ts == StatusCompleteSelf)
          continue;
        GetTypedLine(CurTypedLine);
        const QStringView typed(TypedLineText);
        const int typedLen = TypedLineLen;

        matches.clear();
        const int typedLast = std::min<int>(typedLen, static_cast<int>(typed.size())) - piece;
        for (int tsCol = 1; tsCol <= typedLast; ++tsCol) {
          const QStringView tp = typed.mid(tsCol - 1, piece);
          const size_t h = qHash(tp);
          const auto first = index.cbegin() + bucketStart[h & mask];
          const auto last = index.cbegin() + bucketStart[(h & mask) + 1];
          for (auto it = first; it != last; ++it) {
            if (it->hash != h) continue;
            const QStringView text = keyText[static_cast<size_t>(it->line)];
            if (text.mid(it->start - 1, piece) != tp) continue;
            int run = piece;
            const qsizetype room = std::min(text.size() - (it->start - 1), typed.size() - (tsCol - 1));
            while (run < room && run <= kMaxColumns &&
                   text.at(it->start - 1 + run) == typed.at(tsCol - 1 + run))
              ++run;
            if (run >= smallestBlock[static_cast<size_t>(it->line)])
              matches.push_back({it->line, it->start, tsCol, run});
          }
        }
        std::sort(matches.begin(), matches.end(), [](const Match& x, const Match& y) {
          if (x.line != y.line) return x.line < y.line;
          if (x.keyStart != y.keyStart) return x.keyStart < y.keyStart;
          return x.typedStart < y.typedStart;
        });

        auto next = matches.cbegin();
        for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
          if (keyStatus(CurKeyLine) != 0) continue;
          const int k = CurKeyLine;
          const QStringView key = midText(keyJoined_, lineItem(k, KeySide, ItemStart),
                                          lineItem(k + 1, KeySide, ItemStart) -
                                              lineItem(k, KeySide, ItemStart) - 4);
          const int keyLen = std::min<int>(lineItem(k, KeySide, ItemLength), kMaxColumns);
          lastVisited = k;

          int anchorKey = 0;
          if (key.startsWith(kIndent) && typed.startsWith(kIndent)) anchorKey = 1;
          else if (key.startsWith(kIndent)) anchorKey = 3;
          else if (CurKeyLine == CurTypedLine) anchorKey = 1;
          if (anchorKey != 0) {
            const QStringView p0 = midText(key, anchorKey, 3), q0 = midText(typed, 1, 3);
            if (!p0.isEmpty() && !q0.isEmpty() && p0 == q0) {
              takeKey(k);
              QStringView p = midText(KeyLineText, anchorKey, 3), q = midText(TypedLineText, 1, 3);
              if (!firstColumnsLinked(anchorKey, 1)) LinkEqualBlock(tag, p, q, anchorKey, 1);
            }
          }

          while (next != matches.cend() && next->line < k) ++next;
          auto end = next;
          while (end != matches.cend() && end->line == k) ++end;
          if (next == end) continue;

          sizes.clear();
          int previousSize = 0;
          for (int i = 2; i <= largestDivisor; ++i) {
            const int m = static_cast<int>(std::nearbyint(static_cast<double>(keyLen) / i));
            if (m == previousSize) continue;
            previousSize = m;
            if (m <= minimumBlock) break;
            if (m >= typedLen) continue;
            sizes.push_back(m);
          }
          for (const int m : sizes) {
            int linkedStart = 0;
            for (auto e = next; e != end; ++e) {
              if (e->keyStart > keyLen - m) break;
              if (e->keyStart == linkedStart || e->typedStart > typedLen - m || e->run < m) continue;
              takeKey(k);
              QStringView p = midText(KeyLineText, e->keyStart, m), q = midText(TypedLineText, e->typedStart, m);
              if (firstColumnsLinked(e->keyStart, e->typedStart)) continue;
              if (LinkEqualBlock(tag, p, q, e->keyStart, e->typedStart) == 1) linkedStart = e->keyStart;
            }
          }
          next = end;
        }
      }
    } catch (const RunError&) {
      if (lastVisited != 0) takeKey(lastVisited);
      throw;
    }
    if (lastVisited != 0) takeKey(lastVisited);
  });
}

int ScoringEngine::LinkEqualBlock(int tag, QStringView& keyPart, QStringView& typedPart,
                                  int keyStart, int typedStart) {
  if (keyPart.isEmpty() || typedPart.isEmpty() || !sameText(keyPart, typedPart)) return 0;
  const QStringView key(KeyLineText), typed(TypedLineText);
  const int baseK = static_cast<int>(keyPart.size()), baseT = static_cast<int>(typedPart.size());
  // The block grows one character at a time, at most 30, while both sides stay equal; the
  // grown parts are prefixes at the two starts, so their lengths and one common run decide.
  const int common = commonRun(key, keyStart, typed, typedStart);
  int grownK = 0, grownT = 0, last = -1;
  for (int n = 1; n <= 30; ++n) {
    int kl = baseK + n;
    if (keyStart + kl > KeyLineLen) kl = KeyLineLen - keyStart + 1;
    int tl = baseT + n;
    if (typedStart + tl > TypedLineLen) tl = TypedLineLen - typedStart + 1;
    if (kl > 0) grownK = sliceLength(key, keyStart, kl);
    if (tl > 0) grownT = sliceLength(typed, typedStart, tl);
    if (grownK == 0 || grownT == 0 || grownK != grownT || grownK > common) break;
    if (grownK == last) break;
    last = grownK;
  }
  if (last >= 0) keyPart = midText(key, keyStart, last), typedPart = midText(typed, typedStart, last);

  const int lenK = static_cast<int>(keyPart.size()), lenT = static_cast<int>(typedPart.size());
  for (int c = keyStart; c <= keyStart + lenK - 1; ++c)
    if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0) return 0;
  for (int c = typedStart; c <= typedStart + lenT - 1; ++c)
    if (typedCell(CurTypedLine, c, LayerLinkColumn) != 0) return 0;

  const bool writeTag = tag == 11 || tag == 22 || tag == 33;
  for (int o = 0; o < lenK; ++o) {
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkColumn) = static_cast<std::uint8_t>(typedStart + o);
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkLine) = static_cast<std::uint8_t>(CurTypedLine);
    if (writeTag) keyCellRef(CurKeyLine, keyStart + o, LayerTag) = static_cast<std::uint8_t>(tag);
  }
  for (int o = 0; o < lenK; ++o) {
    typedCellRef(CurTypedLine, typedStart + o, LayerLinkColumn) = static_cast<std::uint8_t>(keyStart + o);
    typedCellRef(CurTypedLine, typedStart + o, LayerLinkLine) = static_cast<std::uint8_t>(CurKeyLine);
    if (writeTag) typedCellRef(CurTypedLine, typedStart + o, LayerTag) = static_cast<std::uint8_t>(tag);
  }

  std::uint8_t status = StatusPartly;
  if (typedStatus(CurTypedLine) == StatusPartly) {
    const int nT = linkedTypedColumns(CurTypedLine, TypedLineLen);
    int nS = 0;
    for (int c = 1; c <= TypedLineLen; ++c)
      if (typedCell(CurTypedLine, c, LayerLinkColumn) == CurTypedLine) ++nS;
    const int length = lineItem(CurTypedLine, TypedSide, ItemLength);
    if (nT == length && nS == nT) status = StatusCompleteSelf;
    else if (nT == length) status = StatusComplete;
  }
  keyCellRef(CurKeyLine, kStatusColumn, LayerLinkLine) = status;
  typedCellRef(CurTypedLine, kStatusColumn, LayerLinkLine) = status;

  const int nK = linkedKeyColumns(CurKeyLine, KeyLineLen);
  CharCell& keyLink = keyCellRef(CurKeyLine, 0, LayerLinkColumn);
  if (keyStatus(CurKeyLine) == StatusCompleteSelf || (keyLink == 0 && nK <= TypedLineLen))
    keyLink = static_cast<std::uint8_t>(CurTypedLine);
  const int nT2 = linkedTypedColumns(CurTypedLine, TypedLineLen);
  CharCell& typedLink = typedCellRef(CurTypedLine, 0, LayerLinkColumn);
  if (typedStatus(CurTypedLine) == StatusCompleteSelf || (typedLink == 0 && nT2 <= KeyLineLen))
    typedLink = static_cast<std::uint8_t>(CurKeyLine);
  return 1;
}

int ScoringEngine::LinkEqualBlockShort(int /*tag*/, QStringView& keyPart, QStringView& typedPart,
                                       int keyStart, int typedStart) {
  if (keyPart.isEmpty() || typedPart.isEmpty() || !sameText(keyPart, typedPart)) return 0;
  const QStringView key(KeyLineText), typed(TypedLineText);
  const int baseK = static_cast<int>(keyPart.size()), baseT = static_cast<int>(typedPart.size());
  const int common = commonRun(key, keyStart, typed, typedStart);
  int grownK = 0, grownT = 0, last = -1;
  for (int n = 1; n <= 15; ++n) {
    int kl = baseK + n;
    if (keyStart + kl > KeyLineLen) kl = baseK;
    int tl = baseT + n;
    if (typedStart + kl > TypedLineLen) tl = baseT;
    if (kl > 0) grownK = sliceLength(key, keyStart, kl);
    if (tl > 0) grownT = sliceLength(typed, typedStart, tl);
    if (grownK == 0 || grownT == 0 || grownK != grownT || grownK > common) break;
    if (grownK == last) break;
    last = grownK;
  }
  if (last >= 0) keyPart = midText(key, keyStart, last), typedPart = midText(typed, typedStart, last);

  const int lenK = static_cast<int>(keyPart.size()), lenT = static_cast<int>(typedPart.size());
  for (int c = keyStart; c <= keyStart + lenK - 1; ++c)
    if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0) return 0;
  bool anyLinked = false;
  for (int c = typedStart; c <= typedStart + lenT - 1; ++c) {
    if (typedCell(CurTypedLine, c, LayerTag) == 11) return 0;
    if (typedCell(CurTypedLine, c, LayerLinkColumn) != 0) anyLinked = true;
  }
  if (!anyLinked) return 0;

  for (int o = 0; o < lenK; ++o) {
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkColumn) = static_cast<std::uint8_t>(typedStart + o);
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkLine) = static_cast<std::uint8_t>(CurTypedLine);
  }
  for (int o = 0; o < lenK; ++o) {
    const int d = typedStart + o;
    const int oldLine = typedCell(CurTypedLine, d, LayerLinkLine);
    const int oldColumn = typedCell(CurTypedLine, d, LayerLinkColumn);
    if (oldLine != 0 && oldColumn != 0) {
      keyCellRef(oldLine, oldColumn, LayerLinkColumn) = 0;
      keyCellRef(oldLine, oldColumn, LayerLinkLine) = 0;
    }
    typedCellRef(CurTypedLine, d, LayerLinkColumn) = static_cast<std::uint8_t>(keyStart + o);
    typedCellRef(CurTypedLine, d, LayerLinkLine) = static_cast<std::uint8_t>(CurKeyLine);
  }

  std::uint8_t status = StatusPartly;
  if (typedStatus(CurTypedLine) == StatusPartly &&
      linkedTypedColumns(CurTypedLine, TypedLineLen) == lineItem(CurTypedLine, TypedSide, ItemLength))
    status = StatusComplete;
  keyCellRef(CurKeyLine, kStatusColumn, LayerLinkLine) = status;
  typedCellRef(CurTypedLine, kStatusColumn, LayerLinkLine) = status;

  if (linkedKeyColumns(CurKeyLine, KeyLineLen) < TypedLineLen)
    keyCellRef(CurKeyLine, 0, LayerLinkColumn) = static_cast<std::uint8_t>(CurTypedLine);
  if (linkedTypedColumns(CurTypedLine, TypedLineLen) < KeyLineLen)
    typedCellRef(CurTypedLine, 0, LayerLinkColumn) = static_cast<std::uint8_t>(CurKeyLine);
  return 1;
}

// ---- pass C: extension to neighbouring equal characters ----
void ScoringEngine::xJex_C_PartCompare() {
  runPass('C', "第三區xJex_C_PartCompare", [this] {
    // Taking the same model line again changes nothing, so it is taken when it changes.
    int taken = -1;
    auto takeKey = [&](int line) {
      if (line != taken) GetKeyLine(line);
      taken = line;
    };
    auto tryLink = [this](int a, int b) {
      const QStringView kc = midText(KeyLineText, a, 1), tc = midText(TypedLineText, b, 1);
      if (!kc.isEmpty() && sameText(kc, tc) &&
          keyCell(CurKeyLine, a, LayerLinkColumn) == 0 &&
          typedCell(CurTypedLine, b, LayerLinkColumn) == 0)
        linkPair(CurKeyLine, a, CurTypedLine, b);
    };
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (typedStatus(CurTypedLine) != StatusPartly) continue;
      GetTypedLine(CurTypedLine);
      for (int j = 1; j <= TypedLineLen; ++j) {
        const int c = typedCell(CurTypedLine, j, LayerLinkColumn);
        CurKeyLine = typedCell(CurTypedLine, j, LayerLinkLine);
        if (c > 0 && CurKeyLine != 0) {
          takeKey(CurKeyLine);
          int a = c + 1, b = j + 1;
          if (a >= KeyLineLen) a = KeyLineLen;
          if (b >= TypedLineLen) b = TypedLineLen;
          if (a >= kMaxColumns) a = kMaxColumns;
          if (b >= kMaxColumns) b = kMaxColumns;
          tryLink(a, b);
        }
      }
      for (int j = TypedLineLen; j >= 1; --j) {
        const int c = typedCell(CurTypedLine, j, LayerLinkColumn);
        CurKeyLine = typedCell(CurTypedLine, j, LayerLinkLine);
        if (c > 0 && CurKeyLine != 0) {
          takeKey(CurKeyLine);
          const int a = std::max(c - 1, 1), b = std::max(j - 1, 1);
          tryLink(a, b);
        }
      }
    }
  });
}

// ---- pass D: re-linking by position ----
void ScoringEngine::xJex_D_PartCompare() {
  runPass('D', "第四區xJex_D_PartCompare", [this] {
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (typedStatus(CurTypedLine) != StatusPartly || typedLineLink(CurTypedLine) == 0) continue;
      GetTypedLine(CurTypedLine);
      CurKeyLine = typedLineLink(CurTypedLine);
      GetKeyLine(CurKeyLine);
      int agree = 0, free = 0;
      for (int c = 1; c <= TypedLineLen; ++c) {
        if (midText(KeyLineText, c, 1) == midText(TypedLineText, c, 1)) {
          ++agree;
          if (keyCell(CurKeyLine, c, LayerLinkColumn) == 0) ++free;
        }
      }
      if (!(agree > TypedLineLen / 2.0 && free > 0)) continue;
      for (int c = 1; c <= KeyLineLen; ++c) keyCellRef(CurKeyLine, c, LayerLinkColumn) = 0;
      for (int c = 1; c <= TypedLineLen; ++c) typedCellRef(CurTypedLine, c, LayerLinkColumn) = 0;
      for (int s = 1; s <= TypedLineLen; ++s) {
        QStringView p = midText(KeyLineText, s, 1), q = midText(TypedLineText, s, 1);
        LinkEqualBlock(3, p, q, s, s);
      }
    }
  });
}

// ---- pass E: single characters ----
int ScoringEngine::HasLinkedNeighbours(int keyColumn, int typedColumn) const {
  // The column after the last one is read as unlinked: a typed character linked to model
  // column 60 has its successor tested at column 61, whose right neighbour lies outside.
  auto keyLinked = [this](int col) {
    return col < kCharColumns && keyCell(CurKeyLine, col, LayerLinkColumn) != 0;
  };
  auto typedLinked = [this](int col) {
    return col < kCharColumns && typedCell(CurTypedLine, col, LayerLinkColumn) != 0;
  };
  bool keyFlag = false, typedFlag = false;
  if (!keyLinked(keyColumn)) keyFlag = keyLinked(keyColumn - 1) || keyLinked(keyColumn + 1);
  if (!typedLinked(typedColumn))
    typedFlag = typedLinked(typedColumn - 1) || typedLinked(typedColumn + 1);
  return keyFlag && typedFlag ? 1 : 0;
}

void ScoringEngine::xJex_E_PartCompare() {
  runPass('E', "第五區xJex_E_PartCompare", [this] {
    int r = 0;
    // The linker refuses unequal parts before it touches anything.
    // The linker refuses unequal parts before it touches anything, and a block whose first
    // model or typed column is linked after growing it, which the parts here are not kept for.
    // (A first model column outside the tables is the same run-time error it meets there.)
    auto link = [this](QStringView& p, QStringView& q, int keyStart, int typedStart) {
      if (p.isEmpty() || !sameText(p, q)) return 0;
      if (keyCell(CurKeyLine, keyStart, LayerLinkColumn) != 0 ||
          typedCell(CurTypedLine, typedStart, LayerLinkColumn) != 0)
        return 0;
      return LinkEqualBlock(2, p, q, keyStart, typedStart);
    };
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      const std::uint8_t status = typedStatus(CurTypedLine);
      if (isTag(status, {11, 22, 55, 77}) || typedLineLink(CurTypedLine) == 0) continue;
      GetTypedLine(CurTypedLine);
      CurKeyLine = typedLineLink(CurTypedLine);
      GetKeyLine(CurKeyLine);
      for (int j = 1; j <= TypedLineLen; ++j) {
        if (HasLinkedNeighbours(j, j) == 0) {
          QStringView p = midText(KeyLineText, j, 1), q = midText(TypedLineText, j, 1);
          r = link(p, q, j, j);
        }
        const int a = typedCell(CurTypedLine, j, LayerLinkColumn) + 1;
        if (HasLinkedNeighbours(a, j) == 0) {
          QStringView p = midText(KeyLineText, a, 1), q = midText(TypedLineText, j, 1);
          r = link(p, q, a, j);
        }
        if (r == 1) break;
        // A linked typed column has every model column refused at once: the loop only
        // leaves r at 0.
        if (typedCell(CurTypedLine, j, LayerLinkColumn) != 0) {
          if (KeyLineLen >= 1) r = 0;
          continue;
        }
        // HasLinkedNeighbours(c, j) with its typed half taken once: only a link changes it.
        const QStringView tc = midText(TypedLineText, j, 1);
        bool typedFlag = neighbourFlag(typedChars_[static_cast<size_t>(CurTypedLine)], j);
        const auto& keyRow = keyChars_[static_cast<size_t>(CurKeyLine)];
        for (int c = 1; c <= KeyLineLen; ++c) {
          if (typedFlag && neighbourFlag(keyRow, c)) continue;
          QStringView p = midText(KeyLineText, c, 1), q = tc;
          r = link(p, q, c, j);
          if (r == 1) typedFlag = neighbourFlag(typedChars_[static_cast<size_t>(CurTypedLine)], j);
        }
      }
    }
  });
}

// ---- pass H: moving typed characters to free equal model characters ----
void ScoringEngine::xJex_H_PartCompare() {
  runPass('H', "第八區xJex_H_PartCompare", [this] {
    CharColumns typedColumns;
    auto tagsAllow = [this](int keyColumn, int typedColumn) {
      return !isTag(keyCell(CurKeyLine, keyColumn, LayerTag), {11, 22}) &&
             !isTag(typedCell(CurTypedLine, typedColumn, LayerTag), {11, 22, 33});
    };
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (!isTag(typedStatus(CurTypedLine), {0, 33, 55})) continue;
      GetTypedLine(CurTypedLine);
      CurKeyLine = typedLineLink(CurTypedLine);
      if (CurKeyLine == 0) continue;
      GetKeyLine(CurKeyLine);
      for (int j = 1; j <= KeyLineLen; ++j) {
        if (!tagsAllow(j, j)) continue;
        QStringView p = midText(KeyLineText, j, 1), q = midText(TypedLineText, j, 1);
        if (p.isEmpty() || !sameText(p, q) || keyCell(CurKeyLine, j, LayerLinkColumn) != 0) continue;
        LinkEqualBlockShort(0, p, q, j, j);
      }
      // The linker refuses unequal parts and a linked first model column before it touches
      // anything, so only the typed columns holding the model character are tried, in order.
      typedColumns.build(TypedLineText, TypedLineLen);
      for (int c = 1; c <= KeyLineLen; ++c) {
        const QStringView kc = midText(KeyLineText, c, 1);
        if (kc.isEmpty()) continue;
        for (const int s : typedColumns.of(kc.front())) {
          if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0 || !tagsAllow(c, s)) continue;
          QStringView p = kc, q = midText(TypedLineText, s, 1);
          LinkEqualBlockShort(0, p, q, c, s);
        }
      }
    }
  });
}

// ---- pass J: the start of the last typed line ----
void ScoringEngine::xJex_J_PartCompare() {
  runPass('J', "第十區xJex_J_PartCompare", [this] {
    const int t = typedLineCount_;
    if (!(typedLineLink(t) == 0 || typedCell(t, 0, LayerLinkLine) < 3)) return;
    // With more typed lines than model lines there is no model line of the same number.
    if (t > keyLineCount_) return;
    CurTypedLine = t;
    GetTypedLine(t);
    CurKeyLine = t;
    GetKeyLine(t);
    int counted = 0;
    const int last = std::min(TypedLineLen, 3);
    for (int j = 1; j <= last; ++j) {
      if (midText(KeyLineText, j, 1) == midText(TypedLineText, j, 1)) ++counted;
      const int d = typedCell(t, j, LayerLinkColumn);
      if (d != 0) keyCellRef(t, d, LayerLinkColumn) = 0;
      linkPair(t, j, t, j);
    }
    if (counted > 0) {
      keyCellRef(t, 0, LayerLinkColumn) = static_cast<std::uint8_t>(t);
      typedCellRef(t, 0, LayerLinkColumn) = static_cast<std::uint8_t>(t);
    }
  });
}

// ---- pass K: the model line of the last typed line counts up to where typing reached ----
void ScoringEngine::xJex_K_PartCompare() {
  runPass('K', "第十一區xJex_K_PartCompare", [this] {
    const int t = typedLineCount_;
    const int k = typedLineLink(t);
    const int x = keyLineLink(k);
    const int keyLength = lineItem(k, KeySide, ItemLength);
    if (keyLength == lineItem(x, TypedSide, ItemLength)) return;
    const int typedLength = lineItem(t, TypedSide, ItemLength);
    int h = 0;
    for (int c = 1; c <= typedLength; ++c) h = std::max<int>(h, typedCell(t, c, LayerLinkColumn));
    const int newLength = (typedLength > keyLength || h >= typedLength) ? h : typedLength;
    const int blanks = keyLength - lineItem(k, KeySide, ItemNonBlank);
    lineItemRef(k, KeySide, ItemLength) = newLength;
    lineItemRef(k, KeySide, ItemNonBlank) = newLength - blanks;
  });
}

}  // namespace Module7
