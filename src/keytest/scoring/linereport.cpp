/*
 * Builds the text lines of a scoring run's report, one model line at a time. cmpLines compares a
 * typed line with its model line, lostLine reports a model line that nothing typed matched, and
 * NullLine reports a blank typed line. Each appends to `lines` and raises the shared `counters`;
 * cmpLines also leaves its per-line figures in `last`. Answer and typed lines end in the running
 * tick total, padded out to a fixed column. Mark lines end in the running error-word count in
 * parentheses.
 */
#include "keytest/scoring/linereport.h"

#include <algorithm>
#include <limits>

#include "keytest/scoring/words.h"

namespace KeyScoring {
namespace {

// A negative width gives an empty string, so a line already past the column gets no padding.
QString spaces(qsizetype n) { return QString(std::max<qsizetype>(0, n), u' '); }

}  // namespace

// Each text falls back to its built-in default when the settings hold none for that number; the
// seven label words come from the consecutive numbers 10116 to 10122.
ReportTexts ReportTexts::from(const ScoringSettings& s) {
  ReportTexts t;
  const char16_t* words[] = {u"答案", u"顛倒", u"行錯", u"重行", u"漏行", u"空行", u"多行"};
  for (int i = 0; i < 7; ++i) t.labelWords << s.text(10116 + i, QString::fromUtf16(words[i]));
  t.lineErrorWord = s.text(10132, QStringLiteral("行錯"));
  t.answer = s.text(10123, QStringLiteral("答案==>"));
  t.swapped = s.text(10124, QStringLiteral("顛倒==>"));
  t.repeated = s.text(10126, QStringLiteral("重行==>"));
  t.blank = s.text(10128, QStringLiteral("空行==>"));
  t.extra = s.text(10129, QStringLiteral("多行==>"));
  t.typed = s.text(10130, QStringLiteral("======>"));
  t.blankMark = s.text(10131, QStringLiteral("行錯 1 "));
  return t;
}

// Clamps to the range of a 16-bit short: 40000 shows as 32767 and -40000 as -32768, while the
// counters keep their full value.
int saturate16(long long value) {
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<short>::min(),
                                                std::numeric_limits<short>::max()));
}

// For example, 42 gives " 42" and -3 gives "-3", so both take the same number of columns before
// the digits.
QString signedNumberText(long long value) {
  return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value);
}

// Returns 2 when the line opens with one of the label words and 0 otherwise; callers add it to the
// tick count and subtract it from the padding.
int LineReport::labelWidth(const QString& ln) const {
  return texts_.labelWords.contains(ln.left(2)) ? 2 : 0;
}

// Adds the line's characters after its seven-column label to the running total, then prints it; a
// 47-character answer line adds 40, or 42 if it opens with a label word.
QString LineReport::calLineTicket(const QString& ln, int& ttick) const {
  ttick += static_cast<int>(ln.size()) - 7 + labelWidth(ln);
  return calLineTicket2(ln, ttick);
}

// Pads so the total begins at column 85, less labelWidth; a line of 85 characters or more gets the
// total right after it, and ttick is left unchanged.
QString LineReport::calLineTicket2(const QString& ln, int ttick) const {
  QString total = signedNumberText(saturate16(ttick));
  if (ln.size() >= 85) return ln + total;
  return ln + spaces(85 - ln.size() - labelWidth(ln)) + total;
}

// Mark lines pad to column 86, two less when they open with the third label word, so the "(n)"
// count stands one column right of the tick totals.
QString LineReport::lstErrWordNum(const QString& ln, int eword) const {
  QString total = QStringLiteral("(") + QString::number(saturate16(eword)) + QStringLiteral(")");
  if (ln.size() >= 85) return ln + total;
  int d = ln.left(2) == texts_.labelWords.at(2) ? 2 : 0;
  return ln + spaces(86 - ln.size() - d) + total;
}

// Every word of the unmatched model line is an error word and the answer line raises ansTick.
// tstTick is then set equal to ansTick, so the typed total carries the missed characters forward.
// An empty model line produces no output at all.
void LineReport::lostLine(const QString& modelLine) {
  if (modelLine.isEmpty()) return;
  // Seven spaces put the word marks under the text that follows the seven-column label.
  QString marks = spaces(7);
  int n = 0;
  for (const QString& w : modelWords(modelLine, nullptr)) {
    if (w.isEmpty()) continue;
    marks += wholeWordMark(w);
    ++n;
  }
  counters.errWordNum += n;
  lines << calLineTicket(texts_.answer + modelLine, counters.ansTick);
  counters.tstTick = counters.ansTick;
  lines << calLineTicket2(QStringLiteral("漏行==>"), counters.tstTick);
  lines << lstErrWordNum(marks, counters.errWordNum);
}

// A blank line costs one line error but changes neither tick total nor the error-word count.
void LineReport::NullLine() {
  lines << texts_.blank << texts_.blankMark;
  counters.errLineNum += 1;
}

// Three cases: a model line with nothing typed (a blank line, every model word an error, one line
// error); typed text with no model line (an extra line, every typed word an error); or both,
// compared word by word. A nonzero davuzMode adds a line error. errMode -2 or -3 picks the swapped
// or repeated label and leaves both tick totals untouched.
void LineReport::cmpLines(const QString& typedLine, const QString& modelLine, bool lastLine, int davuzMode,
                          int errMode) {
  QString t = typedLine, s = modelLine;
  // A model line with nothing but spaces counts as one that does not end in "-".
  qsizetype lastChar = DelEmp(s).size() - 1;
  // A model line ending in "-" is cut just after that dash. Otherwise the typed line is passed
  // through DelEmp and padded by the characters the model line has beyond its own DelEmp length,
  // which is the whole model line when it holds only spaces.
  if (lastChar >= 0 && s.at(lastChar) == u'-')
    s.truncate(lastChar + 1);
  else if (!t.isEmpty())
    t = DelEmp(t) + spaces(s.size() - lastChar - 1);
  // Tabs are counted before each is widened to five spaces; both tick totals later lose 5 per tab.
  const int tabs = static_cast<int>(t.count(u'\t'));
  t.replace(u'\t', QStringLiteral("     "));

  const QStringList tw = typedWords(t);
  int trailing = 0;
  const QStringList mw = modelWords(s, &trailing);

  last = LineDetail{};
  last.tabs = tabs;
  QString report, mark;
  int errWords = 0, lineErrs = 0, ticks = 0;

  if (!s.isEmpty() && t.isEmpty()) {
    report = texts_.blank;
    mark = texts_.blankMark;
    lineErrs = 1;
    counters.errLineNum += 1;
    for (const QString& w : mw) {
      if (w.isEmpty()) continue;
      mark += wholeWordMark(w);
      ++errWords;
    }
  } else if (s.isEmpty() && !t.isEmpty()) {
    mark = spaces(7);
    report = texts_.extra + t;
    for (const QString& w : tw) {
      if (w.isEmpty()) continue;
      mark += wholeWordMark(w);
      ++errWords;
    }
  } else if (!s.isEmpty()) {
    // One line error when a model line other than the last is 61 to 76 characters long but the
    // typed line is outside that range or ends in "*", the marker scanLines puts at a cut. For
    // example, a 70-character model line typed as 58 characters costs one line error.
    if (!lastLine && s.size() >= 61 && s.size() <= 76 && (t.size() < 61 || t.size() > 76 || t.endsWith(u'*')))
      ++lineErrs;
    if (davuzMode != 0) ++lineErrs;
    mark = lineErrs == 0 ? spaces(7) : texts_.lineErrorWord + QStringLiteral(" %1 ").arg(lineErrs);
    counters.errLineNum += lineErrs;
    report = (errMode == -2 ? texts_.swapped : errMode == -3 ? texts_.repeated : texts_.typed) + t;

    // codes[l] tells what typed word l is: a positive value is the model word it matches, the k
    // constants mark special cases, and any other value is a miswritten word. f is the next model
    // word expected and l the typed word.
    WordMap map = mapWords(tw, mw, lastLine);
    const std::vector<int>& codes = map.chosen();
    last.codes = codes;
    last.forwardCost = map.forwardCost;
    last.backwardCost = map.backwardCost;
    const int n = static_cast<int>(tw.size());
    int f = 1;
    int l = 1;
    for (; l <= n; ++l) {
      const QString& tw0 = wordAt(tw, l - 1);
      const QString& tw1 = wordAt(tw, l);
      const QString& m = wordAt(mw, f - 1);
      const QString& m2 = wordAt(mw, f);
      const int c = codes[static_cast<size_t>(l)];
      if (c > 0) {
        if (c > f) {
          // The count of skipped model words takes the column of the space before them.
          int skipped = 0;
          qsizetype ml = mark.size();
          // When the mark ends in one lone character after a space, that character is replaced too
          // and adds one to the count.
          if (ml >= 2 && mark.at(ml - 1) != u' ' && mark.at(ml - 2) == u' ') skipped = 1;
          if (ml >= 1) mark.chop(1);
          for (int k = f; k < c; ++k) {
            ++errWords;
            ++skipped;
            ticks += static_cast<int>(wordAt(mw, k - 1).size());
          }
          mark += QString::number(skipped);
          f = c;
        }
        // A matched word earns its model length in ticks and blank marks of that width.
        const QString& at = wordAt(mw, f - 1);
        ticks += static_cast<int>(at.size());
        mark += spaces(at.size());
        ++f;
      } else if (c == kSwapped) {
        mark += QString(tw0.size(), u'<');
      } else if (c == kTaken) {
        mark += QString(tw0.size(), u'x');
        ++errWords;
      } else if (c == kSplit) {
        QString head = DelEmp(tw0);
        mark += m.left(head.size()) == head ? Judg_X_Pos4(tw0 + tw1) : Judg_X_Pos3(tw0 + tw1, m);
        ++errWords;
        ticks += static_cast<int>(m.size());
        ++l;
        ++f;
      } else if (!m.isEmpty() && onlySpaces(m)) {
        mark += tw0.isEmpty() ? QStringLiteral("X") : QString(tw0.size(), u'.');
        ++errWords;
        ticks += static_cast<int>(m.size());
        ++f;
      } else if (tw0.size() > m.size()) {
        QString word = DelEmp(m);
        if (jdgIsDot(static_cast<int>(word.size()) + 1, tw0)) word = m;
        QString head = tw0.left(word.size()), rest = tw0.mid(word.size());
        ++errWords;
        if (word.isEmpty()) {
          mark += wholeWordMark(tw0);
        } else if (onlySpaces(rest) || (head == word && tw1 == m2)) {
          mark += Judg_X_Pos3(tw0, m);
          ticks += static_cast<int>(m.size());
        } else if (head == word || rest == m2) {
          // Two model words typed without the space between them.
          mark += Judg_X_Pos(head, word);
          mark[mark.size() - 1] = u'x';
          ticks += static_cast<int>(m.size());
          ++f;
          const QString& next = wordAt(mw, f - 1);
          if (rest != next) {
            mark += rest.size() > next.size()   ? Judg_X_Pos3(rest, next)
                    : rest.size() < next.size() ? Judg_X_Pos2(rest, next)
                                                : Judg_X_Pos(rest, next);
            ++errWords;
          } else {
            mark += spaces(rest.size());
          }
          ticks += static_cast<int>(next.size());
        } else {
          mark += Judg_X_Pos3(tw0, m);
          ticks += static_cast<int>(m.size());
        }
        ++f;
      } else {
        // Two typed pieces that join into the model word get one mark and skip the next typed
        // word; otherwise the typed word gets a per-character mark. Either way the result is one
        // error word plus the model length in ticks.
        QString joined = DelEmp(tw0) + DelEmp(tw1);
        bool twoPieces = DelEmp(m) == joined && (tw0.size() == m.size() || !DelEmp(tw1).isEmpty());
        if (twoPieces) {
          mark += Judg_X_Pos4(tw0 + tw1);
          ++l;
        } else {
          mark += tw0.size() < m.size() ? Judg_X_Pos2(tw0, m) : Judg_X_Pos(tw0, m);
        }
        ++errWords;
        ticks += static_cast<int>(m.size());
        ++f;
      }
    }
    // On lines other than the last, model words the typing never reached are errors whose length
    // still counts in ticks. On the last line, a complete match adds the trailing count from
    // modelWords instead.
    if (!lastLine) {
      for (qsizetype k = f; k <= mw.size(); ++k) {
        const QString& w = wordAt(mw, k - 1);
        if (w.isEmpty()) continue;
        mark += wholeWordMark(w);
        ++errWords;
        ticks += static_cast<int>(w.size());
      }
    } else if (f == mw.size() + 1 && wordAt(tw, mw.size()).isEmpty()) {
      ticks += trailing;
    } else {
      // A final word cut short by the end of the test is credited only for what was typed.
      const QString& tl = wordAt(tw, l - 2);
      const QString& ml = wordAt(mw, f - 2);
      // For example, "comp" typed for the model word "compute" lowers ticks by 3, leaving 4
      // credited for it.
      if (tl.size() <= ml.size()) ticks += static_cast<int>(tl.size() - ml.size());
    }
  }

  counters.errWordNum += errWords;
  // A typed line ending in the cut marker loses it, and the mark line's last character becomes "*"
  // in its place.
  if (report.endsWith(u'*')) {
    report.chop(1);
    if (!mark.isEmpty()) mark[mark.size() - 1] = u'*';
  }
  last.mark = mark;
  last.errorWords = errWords;
  last.lineErrors = lineErrs;
  last.lineTicks = ticks;

  const QString modelReport = texts_.answer + s;
  // Swapped and repeated lines print against the current totals without raising them.
  if (errMode == -2 || errMode == -3) {
    lines << calLineTicket2(modelReport, counters.ansTick);
    lines << calLineTicket2(report, counters.tstTick);
  } else {
    // On the last line the typed total takes the ticks earned by the words; on any other line it
    // follows the answer total.
    counters.ansTick -= 5 * tabs;
    lines << calLineTicket(modelReport, counters.ansTick);
    counters.tstTick = lastLine ? counters.tstTick - 5 * tabs + ticks : counters.ansTick;
    lines << calLineTicket2(report, counters.tstTick);
  }
  lines << lstErrWordNum(mark, counters.errWordNum);
}

}  // namespace KeyScoring
