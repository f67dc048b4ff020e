// The linking passes. Each pass works on the current-line variables and the tables; a
// run-time error ends only the pass that meets it, which logs it and keeps its links.
#include <cmath>

#include "referenceengine.h"

namespace Module7::reference {
namespace {

// Two full-width (U+3000) spaces. Pass B treats a line that begins with them as indented and
// shifts the first three-character comparison accordingly.
const QString kIndent = QStringLiteral("\u3000\u3000");

// Linear membership test. The passes use it both on tag-layer values and on line statuses.
bool isTag(int v, std::initializer_list<int> tags) {
  for (int t : tags)
    if (v == t) return true;
  return false;
}

}  // namespace

// Any links the body wrote before a RunError stay in the tables, because nothing is rolled back.
// Only RunError is caught; any other exception leaves the pass. An early return inside the body
// still counts as success and logs doneLine.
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

// Counts the key line's linked columns from 1 to upTo. Column 0 holds the line link, so it is not
// counted.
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

// Makes a link symmetric. Each side's cell stores the other side's column and line, so either
// table can be followed to the partner.
void ScoringEngine::linkPair(int keyLine, int keyColumn, int typedLine, int typedColumn) {
  keyCellRef(keyLine, keyColumn, LayerLinkColumn) = static_cast<std::uint8_t>(typedColumn);
  keyCellRef(keyLine, keyColumn, LayerLinkLine) = static_cast<std::uint8_t>(typedLine);
  typedCellRef(typedLine, typedColumn, LayerLinkColumn) = static_cast<std::uint8_t>(keyColumn);
  typedCellRef(typedLine, typedColumn, LayerLinkLine) = static_cast<std::uint8_t>(keyLine);
}

// ---- pass A: whole equal lines ----
void ScoringEngine::xJex_A_PartCompare() {
  // The repeat counts for every line are filled first, before any matching. Lines are then matched
  // only when their whole texts are equal.
  runPass('A', "第一區xJex_A_PartCompare", [this] {
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      GetTypedLine(CurTypedLine);
      CountTypedCharRepeats();
    }
    for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
      GetKeyLine(CurKeyLine);
      CountKeyCharRepeats();
    }
    // Holds the model line number of the last link made. A typed line that links to an earlier
    // model line is marked out of order. Example: typed 1 to model 3, then typed 2 to model 2;
    // since 2 < 3, the second link is StatusEqualOutOfOrder.
    int previous = 0;
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (typedLineLink(CurTypedLine) != 0) continue;
      GetTypedLine(CurTypedLine);
      for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
        GetKeyLine(CurKeyLine);
        // Only a model line that is still unlinked can be taken. So two equal typed lines go to
        // two successive equal model lines instead of sharing one.
        if (KeyLineText != TypedLineText || keyLineLink(CurKeyLine) != 0) continue;
        const int k = CurKeyLine, t = CurTypedLine;
        keyCellRef(k, 0, LayerLinkColumn) = static_cast<std::uint8_t>(t);
        typedCellRef(t, 0, LayerLinkColumn) = static_cast<std::uint8_t>(k);
        const std::uint8_t status = k < previous ? StatusEqualOutOfOrder : StatusEqualInOrder;
        keyCellRef(k, kStatusColumn, LayerLinkLine) = status;
        typedCellRef(t, kStatusColumn, LayerLinkLine) = status;
        // The texts are equal, so TypedLineLen is also the model length. Each column links to the
        // same column, and the tag layer records the partner line's number.
        for (int c = 1; c <= TypedLineLen; ++c) {
          linkPair(k, c, t, c);
          keyCellRef(k, c, LayerTag) = static_cast<std::uint8_t>(t);
          typedCellRef(t, c, LayerTag) = static_cast<std::uint8_t>(k);
        }
        previous = k;
        // Each typed line takes at most the first free equal model line.
        break;
      }
    }
  });
}

// ---- pass B: equal blocks of decreasing size ----
void ScoringEngine::xJex_B_PartCompare(int largestDivisor, int minimumBlock, int tag) {
  // Typed lines that already have a line link or a complete status are skipped. So are model lines
  // with any status (see the next line).
  runPass('B', "第二區xJex_B_PartCompare", [&] {
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      const std::uint8_t ts = typedStatus(CurTypedLine);
      if (typedLineLink(CurTypedLine) != 0 || ts == StatusComplete || ts == StatusCompleteSelf)
        continue;
      GetTypedLine(CurTypedLine);
      for (CurKeyLine = 1; CurKeyLine <= keyLineCount_; ++CurKeyLine) {
        if (keyStatus(CurKeyLine) != 0) continue;
        GetKeyLine(CurKeyLine);
        const QStringView key(KeyLineText), typed(TypedLineText);
        QStringView p, q;
        // With both lines indented, the first three characters are tried at column 1 on both
        // sides. With only the model indented, model column 3 (after the indent) is compared with
        // typed column 1. Otherwise this opening try happens only when the line numbers are equal.
        if (key.startsWith(kIndent) && typed.startsWith(kIndent)) {
          p = midText(key, 1, 3), q = midText(typed, 1, 3);
          LinkEqualBlock(tag, p, q, 1, 1);
        } else if (key.startsWith(kIndent)) {
          p = midText(key, 3, 3), q = midText(typed, 1, 3);
          LinkEqualBlock(tag, p, q, 3, 1);
        } else if (CurKeyLine == CurTypedLine) {
          p = midText(key, 1, 3), q = midText(typed, 1, 3);
          LinkEqualBlock(tag, p, q, 1, 1);
        }
        // Block sizes are KeyLineLen/i rounded, for i from 2 to largestDivisor. A repeated size is
        // skipped, a size not below TypedLineLen is skipped, and the first size at or below
        // minimumBlock stops the loop. Example: KeyLineLen 20, largestDivisor 5, minimumBlock 4
        // gives i=2 → 10, i=3 → 7, i=4 → 5, then i=5 → 4 stops the loop.
        int previousSize = 0;
        for (int i = 2; i <= largestDivisor; ++i) {
          // nearbyint follows the current rounding mode. Under the default mode, halves round to
          // even: KeyLineLen 5 with i=2 gives 2, not 3.
          const int m = static_cast<int>(std::nearbyint(static_cast<double>(KeyLineLen) / i));
          if (m == previousSize) continue;
          previousSize = m;
          if (m <= minimumBlock) break;
          if (m >= TypedLineLen) continue;
          // Block starts run from 1 to KeyLineLen - m on the model side and from 1 to TypedLineLen
          // - m on the typed side. A start that the linker accepts ends the typed scan for that
          // model start.
          for (int ks = 1; ks <= KeyLineLen - m; ++ks) {
            const QStringView kp = midText(key, ks, m);
            for (int tsCol = 1; tsCol <= TypedLineLen - m; ++tsCol) {
              // Most pairs differ in their first character; test that before the linker.
              if (kp.front() != typed.at(tsCol - 1)) continue;
              p = kp, q = midText(typed, tsCol, m);
              if (LinkEqualBlock(tag, p, q, ks, tsCol) == 1) break;
            }
          }
        }
      }
    }
  });
}

// Returns 0 unless the two parts are non-empty and equal. It grows both blocks one character at a
// time, up to 30 steps, and stops at the first mismatch. Example: model "abcdef", typed "abcdxf",
// start 1/1, parts "ab": "abc" and "abcd" match, "abcde" vs "abcdx" fails, so the parts become
// "abcd".
int ScoringEngine::LinkEqualBlock(int tag, QStringView& keyPart, QStringView& typedPart,
                                  int keyStart, int typedStart) {
  if (keyPart.isEmpty() || typedPart.isEmpty() || keyPart != typedPart) return 0;
  const QStringView key(KeyLineText), typed(TypedLineText);
  const int baseK = static_cast<int>(keyPart.size()), baseT = static_cast<int>(typedPart.size());
  QStringView grownK, grownT, lastK, lastT;
  bool haveLast = false;
  for (int n = 1; n <= 30; ++n) {
    int kl = baseK + n;
    // A block that would run past the line end is clamped to end at the last column. Further steps
    // then produce the same text, and the repeat test below stops the loop.
    if (keyStart + kl > KeyLineLen) kl = KeyLineLen - keyStart + 1;
    int tl = baseT + n;
    if (typedStart + tl > TypedLineLen) tl = TypedLineLen - typedStart + 1;
    if (kl > 0) grownK = midText(key, keyStart, kl);
    if (tl > 0) grownT = midText(typed, typedStart, tl);
    if (grownK.isEmpty() || grownT.isEmpty() || grownK != grownT) break;
    if (haveLast && grownK == lastK && grownT == lastT) break;
    lastK = grownK, lastT = grownT, haveLast = true;
  }
  if (haveLast) keyPart = lastK, typedPart = lastT;

  const int lenK = static_cast<int>(keyPart.size()), lenT = static_cast<int>(typedPart.size());
  // The block is refused (0) if any of its columns is already linked on either side. The parts
  // have still been replaced by the grown block at this point.
  for (int c = keyStart; c <= keyStart + lenK - 1; ++c)
    if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0) return 0;
  for (int c = typedStart; c <= typedStart + lenT - 1; ++c)
    if (typedCell(CurTypedLine, c, LayerLinkColumn) != 0) return 0;

  // Only tags 11, 22 and 33 are written into the tag layer. Links made with other tags, such as 2
  // and 3 from passes D and E, leave the tag layer as it was.
  const bool writeTag = tag == 11 || tag == 22 || tag == 33;
  for (int o = 0; o < lenK; ++o) {
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkColumn) = static_cast<std::uint8_t>(typedStart + o);
    keyCellRef(CurKeyLine, keyStart + o, LayerLinkLine) = static_cast<std::uint8_t>(CurTypedLine);
    if (writeTag) keyCellRef(CurKeyLine, keyStart + o, LayerTag) = static_cast<std::uint8_t>(tag);
  }
  // The typed side is written with lenK, because the grown blocks are equal texts and so lenK
  // equals lenT.
  for (int o = 0; o < lenK; ++o) {
    typedCellRef(CurTypedLine, typedStart + o, LayerLinkColumn) = static_cast<std::uint8_t>(keyStart + o);
    typedCellRef(CurTypedLine, typedStart + o, LayerLinkLine) = static_cast<std::uint8_t>(CurKeyLine);
    if (writeTag) typedCellRef(CurTypedLine, typedStart + o, LayerTag) = static_cast<std::uint8_t>(tag);
  }

  // The status is read before it is overwritten. The first link on a typed line therefore always
  // leaves StatusPartly, even if that link covers the whole line. Only a later link can raise the
  // status, and only once the linked typed columns equal the stored length (ItemLength, not
  // TypedLineLen).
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

  // The line link is written when the status is StatusCompleteSelf, or when it is still empty and
  // the linked count does not exceed the other line's length. Otherwise an existing line link is
  // kept.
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

// Unlike LinkEqualBlock, this linker grows at most 15 steps. At the line end a side drops back to
// its base size instead of being clamped. The typed side's bound is tested with the key length kl.
int ScoringEngine::LinkEqualBlockShort(int /*tag*/, QStringView& keyPart, QStringView& typedPart,
                                       int keyStart, int typedStart) {
  if (keyPart.isEmpty() || typedPart.isEmpty() || keyPart != typedPart) return 0;
  const QStringView key(KeyLineText), typed(TypedLineText);
  const int baseK = static_cast<int>(keyPart.size()), baseT = static_cast<int>(typedPart.size());
  QStringView grownK, grownT, lastK, lastT;
  bool haveLast = false;
  for (int n = 1; n <= 15; ++n) {
    int kl = baseK + n;
    if (keyStart + kl > KeyLineLen) kl = baseK;
    int tl = baseT + n;
    if (typedStart + kl > TypedLineLen) tl = baseT;
    if (kl > 0) grownK = midText(key, keyStart, kl);
    if (tl > 0) grownT = midText(typed, typedStart, tl);
    if (grownK.isEmpty() || grownT.isEmpty() || grownK != grownT) break;
    if (haveLast && grownK == lastK && grownT == lastT) break;
    lastK = grownK, lastT = grownT, haveLast = true;
  }
  if (haveLast) keyPart = lastK, typedPart = lastT;

  const int lenK = static_cast<int>(keyPart.size()), lenT = static_cast<int>(typedPart.size());
  for (int c = keyStart; c <= keyStart + lenK - 1; ++c)
    if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0) return 0;
  // The typed block must contain at least one column that is already linked and no cell tagged 11.
  // This linker only moves typed characters; it never links characters that were free.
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
  // The model cell a typed character was linked to is unlinked before the typed cell takes its new
  // link. The old model character becomes free again for later passes.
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

  // Only StatusComplete can come out here, never StatusCompleteSelf. As in the long linker, the
  // status read is the one before this link.
  std::uint8_t status = StatusPartly;
  if (typedStatus(CurTypedLine) == StatusPartly &&
      linkedTypedColumns(CurTypedLine, TypedLineLen) == lineItem(CurTypedLine, TypedSide, ItemLength))
    status = StatusComplete;
  keyCellRef(CurKeyLine, kStatusColumn, LayerLinkLine) = status;
  typedCellRef(CurTypedLine, kStatusColumn, LayerLinkLine) = status;

  // Line links are overwritten here whenever the linked count is below the other line's length.
  // The long linker instead keeps a line link that is already set.
  if (linkedKeyColumns(CurKeyLine, KeyLineLen) < TypedLineLen)
    keyCellRef(CurKeyLine, 0, LayerLinkColumn) = static_cast<std::uint8_t>(CurTypedLine);
  if (linkedTypedColumns(CurTypedLine, TypedLineLen) < KeyLineLen)
    typedCellRef(CurTypedLine, 0, LayerLinkColumn) = static_cast<std::uint8_t>(CurKeyLine);
  return 1;
}

// ---- pass C: extension to neighbouring equal characters ----
void ScoringEngine::xJex_C_PartCompare() {
  // Only typed lines with StatusPartly are visited. Each link is extended by one column, first
  // rightwards and then leftwards, when the neighbouring characters are equal and both free.
  runPass('C', "第三區xJex_C_PartCompare", [this] {
    auto tryLink = [this](int a, int b) {
      const QStringView kc = midText(KeyLineText, a, 1), tc = midText(TypedLineText, b, 1);
      if (!kc.isEmpty() && !tc.isEmpty() && kc == tc &&
          keyCell(CurKeyLine, a, LayerLinkColumn) == 0 &&
          typedCell(CurTypedLine, b, LayerLinkColumn) == 0)
        linkPair(CurKeyLine, a, CurTypedLine, b);
    };
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      if (typedStatus(CurTypedLine) != StatusPartly) continue;
      GetTypedLine(CurTypedLine);
      for (int j = 1; j <= TypedLineLen; ++j) {
        const int c = typedCell(CurTypedLine, j, LayerLinkColumn);
        // The model line comes from each typed column's own link. One typed line can therefore
        // extend links into several model lines.
        CurKeyLine = typedCell(CurTypedLine, j, LayerLinkLine);
        if (c > 0 && CurKeyLine != 0) {
          GetKeyLine(CurKeyLine);
          // A link at the last column is clamped onto itself. tryLink then finds the cell already
          // linked and does nothing. Example: c = KeyLineLen gives a = KeyLineLen.
          int a = c + 1, b = j + 1;
          if (a >= KeyLineLen) a = KeyLineLen;
          if (b >= TypedLineLen) b = TypedLineLen;
          if (a >= kMaxColumns) a = kMaxColumns;
          if (b >= kMaxColumns) b = kMaxColumns;
          // A link made here is read when the loop reaches column j+1, so one sweep can extend a
          // run across several columns. Example: model and typed "abcd" with only column 2 linked:
          // j=2 links column 3, and j=3 links column 4.
          tryLink(a, b);
        }
      }
      // Running from the end lets a new link at j-1 be extended again at the next step, the mirror
      // of the forward sweep. Column 1 is clamped onto itself.
      for (int j = TypedLineLen; j >= 1; --j) {
        const int c = typedCell(CurTypedLine, j, LayerLinkColumn);
        CurKeyLine = typedCell(CurTypedLine, j, LayerLinkLine);
        if (c > 0 && CurKeyLine != 0) {
          GetKeyLine(CurKeyLine);
          const int a = std::max(c - 1, 1), b = std::max(j - 1, 1);
          tryLink(a, b);
        }
      }
    }
  });
}

// ---- pass D: re-linking by position ----
void ScoringEngine::xJex_D_PartCompare() {
  // Applies to typed lines with StatusPartly and a line link. If more than half of the typed
  // columns equal the model character at the same position, and at least one of those model cells
  // is free, both lines are unlinked and relinked by position. Example: TypedLineLen 7 needs at
  // least 4 agreeing columns, since 4 > 3.5.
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
      // Only the link-column layer of these two lines is cleared. Link-line values and statuses
      // are left as they are.
      for (int c = 1; c <= KeyLineLen; ++c) keyCellRef(CurKeyLine, c, LayerLinkColumn) = 0;
      for (int c = 1; c <= TypedLineLen; ++c) typedCellRef(CurTypedLine, c, LayerLinkColumn) = 0;
      for (int s = 1; s <= TypedLineLen; ++s) {
        QStringView p = midText(KeyLineText, s, 1), q = midText(TypedLineText, s, 1);
        // Each try starts from one character but the linker grows it. So a long equal run links at
        // once, and later columns inside that run are refused as already linked.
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
    // At column 1 the left neighbour read is column 0, which holds the line link rather than a
    // character link.
    return col < kCharColumns && keyCell(CurKeyLine, col, LayerLinkColumn) != 0;
  };
  auto typedLinked = [this](int col) {
    return col < kCharColumns && typedCell(CurTypedLine, col, LayerLinkColumn) != 0;
  };
  // Returns 1 only when, on both sides, the cell itself is unlinked and a neighbour is linked.
  // Pass E tries a link where this returns 0.
  bool keyFlag = false, typedFlag = false;
  if (!keyLinked(keyColumn)) keyFlag = keyLinked(keyColumn - 1) || keyLinked(keyColumn + 1);
  if (!typedLinked(typedColumn))
    typedFlag = typedLinked(typedColumn - 1) || typedLinked(typedColumn + 1);
  return keyFlag && typedFlag ? 1 : 0;
}

void ScoringEngine::xJex_E_PartCompare() {
  runPass('E', "第五區xJex_E_PartCompare", [this] {
    // r holds the result of the latest link attempt. It is never reset, so its value carries
    // across columns and lines.
    int r = 0;
    for (CurTypedLine = 1; CurTypedLine <= typedLineCount_; ++CurTypedLine) {
      const std::uint8_t status = typedStatus(CurTypedLine);
      // Typed lines whose status is 11, 22, 55 or 77 are skipped, as are those without a line
      // link.
      if (isTag(status, {11, 22, 55, 77}) || typedLineLink(CurTypedLine) == 0) continue;
      GetTypedLine(CurTypedLine);
      CurKeyLine = typedLineLink(CurTypedLine);
      GetKeyLine(CurKeyLine);
      for (int j = 1; j <= TypedLineLen; ++j) {
        if (HasLinkedNeighbours(j, j) == 0) {
          QStringView p = midText(KeyLineText, j, 1), q = midText(TypedLineText, j, 1);
          r = LinkEqualBlock(2, p, q, j, j);
        }
        // a is the model column after the one typed column j is linked to. For an unlinked typed
        // column this is column 1.
        const int a = typedCell(CurTypedLine, j, LayerLinkColumn) + 1;
        if (HasLinkedNeighbours(a, j) == 0) {
          QStringView p = midText(KeyLineText, a, 1), q = midText(TypedLineText, j, 1);
          r = LinkEqualBlock(2, p, q, a, j);
        }
        // Once the latest attempt linked, the line's remaining columns are left. Otherwise every
        // model column is tried against typed column j, and the linker's growth may link several
        // characters at once.
        if (r == 1) break;
        for (int c = 1; c <= KeyLineLen; ++c) {
          if (HasLinkedNeighbours(c, j) == 0) {
            QStringView p = midText(KeyLineText, c, 1), q = midText(TypedLineText, j, 1);
            r = LinkEqualBlock(2, p, q, c, j);
          }
        }
      }
    }
  });
}

// ---- pass H: moving typed characters to free equal model characters ----
void ScoringEngine::xJex_H_PartCompare() {
  // Visits typed lines whose status is 0, 33 or 55 and that have a line link. The short linker
  // re-points typed characters that are already linked to equal model characters. Same positions
  // are tried first, then every model/typed column pair.
  runPass('H', "第八區xJex_H_PartCompare", [this] {
    // Model cells tagged 11 or 22 and typed cells tagged 11, 22 or 33 are never moved or taken.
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
        LinkEqualBlockShort(0, p, q, j, j);
      }
      for (int c = 1; c <= KeyLineLen; ++c) {
        const QStringView kc = midText(KeyLineText, c, 1);
        for (int s = 1; s <= TypedLineLen; ++s) {
          if (!tagsAllow(c, s)) continue;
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
    // Runs only when the last typed line has no line link, or when its column-0 link-line value is
    // below 3.
    if (!(typedLineLink(t) == 0 || typedCell(t, 0, LayerLinkLine) < 3)) return;
    // With more typed lines than model lines there is no model line of the same number.
    if (t > keyLineCount_) return;
    CurTypedLine = t;
    GetTypedLine(t);
    CurKeyLine = t;
    GetKeyLine(t);
    int counted = 0;
    // The first up to three columns are linked by position whether or not the characters are
    // equal. Any model column d of line t that a typed cell pointed to is cleared first. The line
    // links are set only when at least one of these characters matched.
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
    // Nothing changes when the model line's length equals the length of the typed line it is
    // linked to.
    if (keyLength == lineItem(x, TypedSide, ItemLength)) return;
    const int typedLength = lineItem(t, TypedSide, ItemLength);
    int h = 0;
    // h is the highest model column linked from the last typed line.
    for (int c = 1; c <= typedLength; ++c) h = std::max<int>(h, typedCell(t, c, LayerLinkColumn));
    // The new model length is h when the typed line is longer than the model line or h reaches the
    // typed length; otherwise it is the typed length. The blank count is kept. Example: model
    // length 50 with 46 non-blank (4 blanks), typed length 20, h 18 → new length 20, non-blank 16.
    const int newLength = (typedLength > keyLength || h >= typedLength) ? h : typedLength;
    const int blanks = keyLength - lineItem(k, KeySide, ItemNonBlank);
    lineItemRef(k, KeySide, ItemLength) = newLength;
    lineItemRef(k, KeySide, ItemNonBlank) = newLength - blanks;
  });
}

}  // namespace Module7::reference
