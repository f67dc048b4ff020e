// The score computation: listing order, per-position counts and cases, the comparison
// listing, the missed model characters and the six results.
#include <vector>

#include "davuz/engine/scoringengine.h"
#include "platform/text/number.h"

using namespace Qt::Literals::StringLiterals;

namespace Module7 {
namespace {

using platform::text::format;
using platform::text::generalText;

// Formats with `pattern` and reads the text back: the results carry exactly the digits
// that are shown. The value comes in double precision, so a half is still a half here.
double formatted(double value, const QString& pattern) {
  return platform::text::numberOfText(format(value, pattern));
}

QString general(double v) { return generalText(v); }

// A setting kept as a single, taken as the decimal it was written as (0.35, not
// 0.3499999940...), so products with it round as the written number does.
double writtenValue(float v) { return platform::text::numberOfText(generalText(static_cast<double>(v))); }

// Puts `symbol` over the character at 1-based `position`; a position past the end of the
// line (lead texts shorter than five characters) leaves the line as it is.
void replaceAt(QString& line, int position, QStringView symbol) {
  // Only the symbol's first character is placed, so an empty symbol, or a position below 1, leaves
  // the line unchanged.
  if (symbol.isEmpty() || position < 1 || position > line.size()) return;
  line[position - 1] = symbol.front();
}

}  // namespace

// Pairs model and typed lines into listing positions, counts each pair's linked, unlinked and
// moved characters, picks a case giving correct (t) and error (u) counts, and sums t, u and net n
// over all positions.
void ScoringEngine::ComputeScores() {
  const ScoringOptions& opt = options_;
  const ListingTexts& tx = opt.texts;
  // The 1-based mark symbols: 1 or 2 for an unlinked half- or full-width character, 3 or 4 for a
  // moved typed one, 5 or 6 for a linked model one whose typed line is empty.
  auto mark = [&](int n) { return midText(opt.markSymbols, n, 1); };
  // A column past the end of the text has no character: like code 0 it counts as full-width.
  auto halfAt = [](const QString& text, int c) {
    return c <= text.size() && isHalfWidth(text.at(c - 1));
  };
  auto runLog = [this](const QString& line) {
    if (hooks_.runLog) hooks_.runLog(line);
  };

  log(QStringLiteral("4處理成績計算-清除宣告變數"));
  const int typedCount = typedLineCount_;
  // Typed lines plus every model line that may be inserted between them.
  std::vector<std::array<int, 4>> order(static_cast<size_t>(2 * kMaxLines + 2), {0, 0, 0, 0});
  // Row 0 holds the typed line count; positions are rows 1 onward, with column 1 the model line
  // and column 3 the typed line (0 for none).
  order[0][0] = typedCount;
  const double penalty = writtenValue(opt.errorPenalty);
  const double emptyLineErrors = writtenValue(opt.emptyLineErrors);
  double sumT = 0, sumU = 0, sumN = 0;
  long keyNonBlankSum = 0, typedNonBlankSum = 0;
  listing_.clear();
  log(QStringLiteral("5處理成績計算-順序排序比較"));

  // Each typed line starts at its own row, beside the model line it is linked to.
  int highest = 0;
  for (int y = 1; y <= typedCount; ++y) {
    const int link = typedLineLink(y);
    order[static_cast<size_t>(y)] = {0, link, link, y};
    highest = std::max(highest, link);
  }
  auto col1 = [&](int row) -> int& { return order[static_cast<size_t>(row)][1]; };

  std::vector<int> missing;
  // A model line that no row holds takes the first unlinked row right after the row holding the
  // line before it. For example, links [1, 0, 3] give [1, 2, 3].
  for (int m = 1; m <= highest; ++m) {
    bool present = false;
    for (int y = 1; y <= typedCount && !present; ++y) present = col1(y) == m;
    if (present) continue;
    bool placed = false;
    for (int y = 1; y <= typedCount && !placed; ++y) {
      if (y > 1 && m > 1) {
        if (col1(y) == 0 && col1(y - 1) == m - 1) {
          col1(y) = m;
          placed = true;
        }
      } else if (y == 1 && col1(1) == 0 && col1(2) == 2) {
        col1(1) = 1;
        placed = true;
      }
    }
    // Model lines with no free row get rows of their own, with no typed line.
    if (!placed) missing.push_back(m);
  }

  const int missingCount = static_cast<int>(missing.size());
  int positions = typedCount + missingCount;
  for (int j = 1; j <= missingCount; ++j) {
    const int line = missing[static_cast<size_t>(j - 1)];
    const int lastUsed = typedCount + j - 1;
    int k = 1;
    while (k <= lastUsed && col1(k) <= line) ++k;
    for (int row = lastUsed; row >= k; --row) {
      auto& to = order[static_cast<size_t>(row + 1)];
      const auto& from = order[static_cast<size_t>(row)];
      to[1] = from[1], to[2] = from[2], to[3] = from[3];
    }
    auto& at = order[static_cast<size_t>(k)];
    at[1] = line, at[2] = 0, at[3] = 0;
  }
  // Positions past kMaxLines are neither listed nor scored.
  if (positions >= kMaxLines) positions = kMaxLines;

  log(QStringLiteral("1-1"));
  const QString rule(68, u'-');
  // Blank under a linked full-width character, so the marks stay under their columns.
  const QString fullBlank(u'\u3000');
  for (int p = 1; p <= positions; ++p) {
    CurKeyLine = order[static_cast<size_t>(p)][1];
    CurTypedLine = order[static_cast<size_t>(p)][3];
    int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    int keyRuns = 0, typedRuns = 0, sameLinks = 0, sameRuns = 0, noPartner = 0;
    double t = 0, u = 0, n = 0;
    QString errorText;
    KeyLineText.clear();
    TypedLineText.clear();

    int keyNonBlank = 0, typedNonBlank = 0;
    // With no model line, a length of 0 leaves the model marks empty and steers the case choice.
    if (CurKeyLine != 0) {
      GetKeyLine(CurKeyLine);
      keyNonBlank = lineItem(CurKeyLine, KeySide, ItemNonBlank);
      keyNonBlankSum += keyNonBlank;
    } else {
      KeyLineLen = 0;
    }
    // t begins as the typed non-blank count; whole-line matches and case 70 keep it, with no
    // errors.
    if (CurTypedLine != 0) {
      GetTypedLine(CurTypedLine);
      typedNonBlank = lineItem(CurTypedLine, TypedSide, ItemNonBlank);
      t = typedNonBlank;
    }
    const QString three = u"000"_s;
    listing_ << rule + QString::number(keyNonBlank) + u'/' + QString::number(keyNonBlankSum);
    listing_ << tx.lineLead + format(CurKeyLine, three) + tx.lineSeparator + KeyLineText;
    listing_ << tx.lineLead + format(CurTypedLine, three) + tx.lineSeparator + TypedLineText;
    log(QStringLiteral("1-2>") + QString::number(CurKeyLine) + u"<>"_s +
        QString::number(CurTypedLine) + u' ' + KeyLineText);

    // Lines matched whole skip the marks and the case table.
    const int ks = keyStatus(CurKeyLine), ts = typedStatus(CurTypedLine);
    const bool wholeLine = (ks == StatusEqualOutOfOrder && ts == StatusEqualOutOfOrder) ||
                           ks == StatusEqualInOrder || ts == StatusEqualInOrder;
    int caseNumber = 0;
    if (!wholeLine) {
      QString keyMarks = tx.keyMarkLead;
      keyMarks.reserve(tx.keyMarkLead.size() + KeyLineLen);
      if (CurKeyLine != 0) {
        bool previousLinked = false;
        // Unlinked model characters count in C, go into the line's error text and start a new run
        // in keyRuns at column 1 or after a linked column; linked ones count in A.
        for (int c = 1; c <= KeyLineLen; ++c) {
          const bool half = halfAt(KeyLineText, c);
          const bool linked = keyCell(CurKeyLine, c, LayerLinkColumn) != 0;
          if (!linked) {
            if (c == 1 || previousLinked) ++keyRuns;
            ++C;
            keyMarks += mark(half ? 1 : 2);
            errorText += midText(KeyLineText, c, 1);
          } else {
            ++A;
            keyMarks += half ? QStringLiteral(" ") : fullBlank;
          }
          previousLinked = linked;
        }
        // Column c sits at c + 5 in the mark line, after a five-character lead.
        if (TypedLineText.isEmpty()) {
          for (int c = 1; c <= KeyLineLen; ++c)
            if (keyCell(CurKeyLine, c, LayerLinkColumn) != 0)
              replaceAt(keyMarks, c + 5, mark(halfAt(KeyLineText, c) ? 5 : 6));
        }
      }
      listing_ << keyMarks;

      // A length left from an earlier typed line would otherwise be marked against an empty one.
      if (TypedLineText.isEmpty()) TypedLineLen = 0;
      QString typedMarks = tx.typedMarkLead;
      typedMarks.reserve(tx.typedMarkLead.size() + TypedLineLen + tx.missingLine.size() + 1);
      if (CurTypedLine != 0) {
        bool previousLinked = false;
        for (int c = 1; c <= TypedLineLen; ++c) {
          const bool half = halfAt(TypedLineText, c);
          const bool linked = typedCell(CurTypedLine, c, LayerLinkColumn) != 0;
          if (!linked) {
            if (c == 1 || previousLinked) ++typedRuns;
            ++D;
            typedMarks += mark(half ? 1 : 2);
          } else {
            ++B;
            typedMarks += half ? QStringLiteral(" ") : fullBlank;
          }
          previousLinked = linked;
        }
        // F counts breaks in model order: links [3, 4, 1, 2] give F = 1, since after the drop to
        // 1, h becomes 2 and the later 2 fits. Unlinked columns leave h alone.
        int h = 0;
        bool broken = false, moved = false, same = false;
        for (int c = 1; c <= TypedLineLen; ++c) {
          const int q = typedCell(CurTypedLine, c, LayerLinkColumn);
          if (q == 0) {
            ++noPartner;
            same = false;
            continue;
          }
          if (q >= h) {
            h = q;
            broken = false;
          } else {
            if (!broken) {
              ++F;
              h = q;
              broken = true;
            }
            h = h + 1;
          }
          // E counts groups of moved columns; only a same-column link ends a group, not an
          // unlinked column.
          if (q == c) {
            ++sameLinks;
            if (!same) {
              ++sameRuns;
              same = true;
            }
            moved = false;
          } else {
            replaceAt(typedMarks, c + 5, mark(halfAt(TypedLineText, c) ? 3 : 4));
            if (!moved) {
              ++E;
              moved = true;
            }
            same = false;
          }
        }
      } else {
        // No typed line: the mark line shows the missing-line text instead.
        typedMarks += tx.missingLine + u' ';
      }
      listing_ << typedMarks;
      log(QStringLiteral("1-3"));

      const int kL = KeyLineLen, tL = TypedLineLen;
      auto set = [&](int number, int correct, int errors) {
        caseNumber = number;
        t = correct;
        u = errors;
      };
      // Cases compare the lengths and linked counts. For example, model and typed length 10 with A
      // = B = 8 is case 10: t = 8, u = C = 2.
      if (A > 0 && kL == tL && A == B) set(10, A, C);
      else if (A > 0 && kL < tL && A == B) set(20, A, D);
      else if (A > 0 && kL > tL && A == B) set(30, A, C);
      else if (kL == tL && A < B) set(40, A, C);
      else if (kL == tL && A > B) set(50, A, E);
      else if (kL < tL && A < B) set(60, A, D);
      else if (kL < tL && A > B) caseNumber = 70;  // keeps the typed line's count, no errors
      else if (kL > tL && A > B) set(80, A, D);
      else if (kL > tL && A < B) set(90, A, D);
      else if (A == 0 && B == 0 && C == 0) set(98, 0, D);
      else set(99, A, C);
      // Order breaks are errors on top of the case's own.
      u = u + F;
      // Two indented lines do not count the model line's blanks as correct: length 20 with 18
      // non-blank takes 2 off t.
      if (KeyLineText.startsWith(u'\u3000') && TypedLineText.startsWith(u'\u3000'))
        t = t - (lineItem(CurKeyLine, KeySide, ItemLength) - lineItem(CurKeyLine, KeySide, ItemNonBlank));
    }

    // A position with neither a model line nor typed text costs the set number of errors and earns
    // nothing.
    if (CurKeyLine == 0 && TypedLineText.isEmpty()) {
      u = emptyLineErrors;
      n = 0;
    } else {
      // For example, t = 8, u = 2 and a penalty of 0.5 give n = 7.
      n = t - u * penalty;
    }
    // n is taken from the raw t and u; a net below 1 (0.5 too) counts as 0, and only afterwards
    // are t and u floored.
    if (n < 1) n = 0;
    sumN += n;
    if (t < 1) t = 0;
    if (u < 1) u = 0;
    sumT += t;
    sumU += u;
    typedNonBlankSum += typedNonBlank;
    errorTexts_[static_cast<size_t>(CurKeyLine)] += errorText;

    const QString net = u"##0.0"_s;
    // Each count is shown beside its running sum; the 0/0 field is always written as zero.
    listing_ << tx.correctLead + general(t) + u'/' + general(sumT) + tx.errorLead + general(u) +
                    u'/' + general(sumU) + tx.netLead + format(n, net) + u'/' + format(sumN, net) +
                    u"  0/0  "_s + QString::number(typedNonBlank) + u'/' +
                    QString::number(typedNonBlankSum);
    log(QStringLiteral("1-4"));
    QStringList counters;
    // The run log's counters in this fixed order, then the two lengths and the case number.
    for (int v : {p, C, D, A, B, keyRuns, typedRuns, E, sameLinks, sameRuns, F, noPartner})
      counters << QString::number(v);
    runLog(counters.join(u' ') + u" |0 0| 0 0 |"_s + QString::number(KeyLineLen) + u' ' +
           QString::number(TypedLineLen) + u" >"_s + QString::number(caseNumber));
  }

  log(QStringLiteral("8處理成績計算-結束外層迥圈"));
  // computeResults also writes the duration and results into the record.
  results_ = computeResults(record_, sumT, sumU, sumN, penalty, startSeconds_, endSeconds_);
  log(QStringLiteral("9處理計算成績出來..."));
}

ScoreResults computeResults(DavuzRecord& record, double sumT, double sumU, double sumN,
                            double errorPenalty, float startSeconds, float endSeconds) {
  ScoreResults r;
  r.totalCorrect = sumT;
  // Deduction and net carry one decimal as shown.
  r.deduction = formatted(sumU * errorPenalty, u"0.0"_s);
  r.netScore = formatted(sumN, u"##0.0"_s);
  // For example, t = 90 and u = 10 give accuracy 90.00 and error rate 10.00; a positive sumT keeps
  // u + t above 0.
  double accuracy = sumT > 0 ? (1.0 - sumU / (sumU + sumT)) * 100.0 : 0.0;
  if (accuracy <= 0) accuracy = 0;
  r.accuracy = formatted(accuracy, u"##0.00"_s);
  r.errorRate = formatted(100.0 - accuracy, u"##0.00"_s);
  // Minutes are rounded to two decimals, stored fixed-width in the record and read back, so speed
  // divides by the minutes shown: net 90.0 over 2.50 gives 36.0.
  const QString minutesText =
      format(static_cast<double>(elapsedSeconds(startSeconds, endSeconds)) / 60.0, u"#0.00"_s);
  record.duration = DavuzRecord::fixedText(minutesText, DavuzRecord::kDurationWidth);
  const double minutes = platform::text::numberOfText(minutesText);
  // No measurable test time gives no speed rather than a division by zero.
  double speed = minutes == 0 ? 0.0 : r.netScore / minutes;
  if (speed <= 0) speed = 0;
  r.speed = formatted(speed, u"##0.0"_s);
  // The record takes the same rounded values the caller receives.
  record.setResults(r);
  return r;
}

}  // namespace Module7
