/*
 * Scores one run of typed text against the model lines. calscore normalises line ends and trims
 * the tail of the text. scanLines then cuts it into typed lines, splitting any line that holds two
 * model lines, and alignLines matches each typed line to a nearby model line sharing most of its
 * words. orderCodes recodes swapped, repeated and gap lines, and a LineReport walks the typed
 * lines to build the report and the counters that computeScore turns into the score. Progress goes
 * to a callback as a 0 to 100 bar value, sent only when it changes. resultHeader and
 * answerTempText build the texts that are written out, and RunTotals::add folds each run into the
 * settled totals.
 */
#include "keytest/scoring/scoringrun.h"

#include <algorithm>
#include <cstdlib>

#include "keytest/scoring/words.h"
#include "platform/text/number.h"

namespace KeyScoring {
namespace {

using platform::text::format;

const QString kLineEnd = QStringLiteral("\r\n");

QString modelLine(const QStringList& ansLines, qsizetype index) { return wordAt(ansLines, index); }

// Counts the spaces directly after pos, stopping at the end of the line.
int spacesAfter(const QString& line, int pos) {
  int n = 0;
  while (pos + 1 + n < line.size() && line.at(pos + 1 + n) == u' ') ++n;
  return n;
}

struct Split {
  int keep = 0;  // characters of the line that stay on its first part
  int gap = 0;   // spaces after them that the marker replaces
};

// Where a typed line that holds model lines A and B is cut. Every walk stays inside the
// line and inside A, so a line that starts with spaces or a one-word A cannot reach the
// line above or run past the line's end.
Split splitPoint(const QString& line, const QString& a) {
  // p0 is the column where model line A would end, w is the typed word ending there after stepping
  // back over spaces, and m is A's last word. When cmpword accepts w against m, the cut moves
  // right by their length difference. For example, with A "ab cd" and line "ab cd ef gh", the
  // result is keep 5 and gap 1.
  const int len = static_cast<int>(line.size());
  const int lenA = static_cast<int>(a.size());
  if (lenA == 0) return {};
  const int p0 = std::min(lenA - 1, len - 1);
  int o = 0;
  while (p0 + o > 0 && line.at(p0 + o) == u' ') --o;
  const int g = spacesAfter(line, p0);
  const int end = p0 + o;
  int q = end;
  while (q >= 0 && line.at(q) != u' ') --q;
  const QString w = line.mid(q + 1, end - q);
  int aq = lenA - 1;
  while (aq >= 0 && a.at(aq) != u' ') --aq;
  const QString m = a.mid(aq + 1);
  int s = p0 + o;
  int gap = g - o;
  if (cmpword(w, m)) {
    s = std::min(s + static_cast<int>(std::abs(m.size() - w.size())), len - 1);
    gap = spacesAfter(line, s);
  }
  return {s + 1, gap};
}

// map[d] is the model position of typed word d: the one after the previous word's position when it
// matches, otherwise the first match within three either side, otherwise -1. The last word gets a
// looser test. rate is the matched share, and the result is 1 when at least half the words
// matched: 2 of 4 gives rate 0.5 and 1. With no typed words it returns -1 and leaves rate
// unchanged.
int shareResult(const QStringList& typed, const QStringList& model, bool lastLine, float& rate) {
  const int t = static_cast<int>(typed.size());
  const int k = static_cast<int>(model.size());
  if (t == 0) return -1;
  std::vector<int> map(static_cast<size_t>(t) + 1, 0);
  // Positions outside 1..k never match, so the window may start before the first model word.
  auto equalAt = [&](int d, int q) { return q >= 1 && q <= k && model.at(q - 1) == typed.at(d - 1); };
  for (int d = 1; d <= t; ++d) {
    int& code = map[static_cast<size_t>(d)];
    int e = map[static_cast<size_t>(d - 1)] + 1;
    if (equalAt(d, e)) {
      code = e;
      continue;
    }
    code = -1;
    for (int q = d - 3; q <= d + 3; ++q) {
      if (equalAt(d, q)) {
        code = q;
        break;
      }
    }
  }
  int& lastCode = map[static_cast<size_t>(t)];
  if (lastCode <= 0) {
    const QString& word = typed.at(t - 1);
    for (int q = std::max(1, t - 3); q <= std::min(k, t + 3); ++q) {
      const QString& m = model.at(q - 1);
      // A last typed line may stop in the middle of a word.
      bool ok = lastLine ? m.startsWith(word) : DelEmp(m) == DelEmp(word);
      if (ok) {
        lastCode = q;
        break;
      }
    }
  }
  int found = static_cast<int>(std::count_if(map.begin() + 1, map.end(), [](int c) { return c > 0; }));
  rate = static_cast<float>(found) / static_cast<float>(t);
  return 2 * found >= t ? 1 : -1;
}

}  // namespace

// Every CR, LF or CR LF pair becomes one CR LF, so "a\rb\nc\r\nd" gives "a\r\nb\r\nc\r\nd"; text
// holding neither is returned as it is.
QString normalisedLineEnds(const QString& boxText) {
  if (!boxText.contains(u'\r') && !boxText.contains(u'\n')) return boxText;
  QString out;
  out.reserve(boxText.size() + 16);
  for (qsizetype i = 0; i < boxText.size(); ++i) {
    QChar c = boxText.at(i);
    if (c == u'\r') {
      out += kLineEnd;
      if (i + 1 < boxText.size() && boxText.at(i + 1) == u'\n') ++i;
    } else if (c == u'\n') {
      out += kLineEnd;
    } else {
      out += c;
    }
  }
  return out;
}

// Drops trailing characters outside the range 33 to 126, which covers spaces, tabs and line ends
// but also any non-ASCII character; "ab \r\n" becomes "ab".
QString trailingCut(const QString& boxText) {
  qsizetype n = boxText.size();
  while (n > 0) {
    char16_t c = boxText.at(n - 1).unicode();
    if (c >= 33 && c <= 126) break;
    --n;
  }
  return boxText.left(n);
}

// lineStart holds 1-based start positions in text, and entry k+1 is where line k ends plus two;
// those two characters are the CR LF, or the two spaces after a cut marker. Lines out of range or
// of no length give an empty string.
QString LineScan::typedLine(int k) const {
  if (k < 1 || static_cast<size_t>(k) + 1 >= lineStart.size()) return {};
  int start = lineStart[static_cast<size_t>(k)];
  int len = lineStart[static_cast<size_t>(k) + 1] - start - 2;
  return len > 0 ? text.mid(start - 1, len) : QString();
}

// Counts the characters of typed line nowLine+1, leaving out CR, LF and "-".
int LineScan::getlineTick(int nowLine) const {
  const QString line = typedLine(nowLine + 1);
  return static_cast<int>(std::count_if(line.cbegin(), line.cend(), [](QChar c) {
    return c != u'\r' && c != u'\n' && c != u'-';
  }));
}

LineScan scanLines(const QString& cutText, const QStringList& ansLines, const std::function<void(int)>& progress) {
  LineScan r;
  r.lineStart = {0, 1};
  const QStringList parts = cutText.split(kLineEnd);
  r.text.reserve(cutText.size() + 3 * parts.size());
  int num = 1;
  for (qsizetype li = 0; li < parts.size(); ++li) {
    const QString& line = parts.at(li);
    if (li + 1 == parts.size()) {
      r.text += line;
      break;
    }
    const int b = r.lineStart[static_cast<size_t>(num)];
    const int len = static_cast<int>(line.size());
    if (progress) progress(static_cast<int>(r.text.size()) + len + 1);
    const QString& a = modelLine(ansLines, num - 1);
    const int lenA = static_cast<int>(a.size());
    const int lenB = static_cast<int>(modelLine(ansLines, num).size());
    if (lenB > 5 && len >= lenA + lenB - 5 && len <= lenA + lenB + 5) {
      Split sp = splitPoint(line, a);
      r.text += line.left(sp.keep);
      r.text += QStringLiteral("*  ");
      r.text += line.mid(sp.keep + sp.gap);
      r.text += kLineEnd;
      // The first piece keeps its "*" marker, and the two spaces after it take the place of a line
      // end in typedLine's length.
      r.lineStart.push_back(b + sp.keep + 3);
      r.lineStart.push_back(b + len + 5 - sp.gap);
      num += 2;
    } else {
      r.text += line;
      r.text += kLineEnd;
      r.lineStart.push_back(b + len + 2);
      num += 1;
    }
  }
  // The count includes the final piece; the closing entry is placed as if a CR LF followed it, so
  // typedLine reaches the end of the text.
  r.tstLineNum = num;
  r.lineStart.push_back(static_cast<int>(r.text.size()) + 3);
  return r;
}

// Returns 0 when both lines are empty, -2 when only the typed one is, and -3 when only the model
// one is.
int LRightRate(const QString& typedLine, const QString& modelLine, bool lastLine, float& rate) {
  if (typedLine.isEmpty()) return modelLine.isEmpty() ? 0 : -2;
  if (modelLine.isEmpty()) return -3;
  return shareResult(shareTokens(typedLine, true), shareTokens(modelLine, false), lastLine, rate);
}

// Each typed line takes the model line, among those up to four either side of its own index, that
// shareResult accepts with the highest rate; on a tie the earlier one is kept. map holds 1-based
// model numbers at 1-based typed indexes, and lines with no match are coded below.
std::vector<int> alignLines(const LineScan& scan, const QStringList& ansLines, const std::function<void()>& perLine) {
  const int tl = scan.tstLineNum;
  const int lastAns = static_cast<int>(ansLines.size()) - 1;
  std::vector<int> map(static_cast<size_t>(tl) + 2, 0);
  std::vector<QString> typed(static_cast<size_t>(tl));
  std::vector<QStringList> typedTokens(static_cast<size_t>(tl));
  for (int i = 0; i < tl; ++i) {
    typed[static_cast<size_t>(i)] = scan.typedLine(i + 1);
    if (!typed[static_cast<size_t>(i)].isEmpty())
      typedTokens[static_cast<size_t>(i)] = shareTokens(typed[static_cast<size_t>(i)], true);
  }
  std::vector<QStringList> modelTokens(ansLines.size());
  // Model lines are split into words only when first needed, each at most once.
  std::vector<char> tokenised(ansLines.size(), 0);

  for (int i = 0; i < tl; ++i) {
    float best = 0;
    int candidate = 0;
    if (!typed[static_cast<size_t>(i)].isEmpty()) {
      for (int j = std::max(0, i - 4); j <= std::min(lastAns, i + 4); ++j) {
        if (ansLines.at(j).isEmpty()) continue;
        if (!tokenised[static_cast<size_t>(j)]) {
          modelTokens[static_cast<size_t>(j)] = shareTokens(ansLines.at(j), false);
          tokenised[static_cast<size_t>(j)] = 1;
        }
        float rate = 0;
        if (shareResult(typedTokens[static_cast<size_t>(i)], modelTokens[static_cast<size_t>(j)], i == tl - 1,
                        rate) == 1 &&
            rate > best) {
          best = rate;
          candidate = j + 1;
        }
      }
    }
    if (best != 0) map[static_cast<size_t>(i) + 1] = candidate;
    if (perLine) perLine();
  }

  // A blank typed line stands for a model line only when its neighbours leave one out;
  // the nearest aligned line after each line is known before any of them is coded.
  std::vector<int> nextAligned(static_cast<size_t>(tl) + 1, 0);
  for (int i = tl - 2; i >= 0; --i) {
    int v = map[static_cast<size_t>(i) + 2];
    nextAligned[static_cast<size_t>(i)] = v != 0 ? v : nextAligned[static_cast<size_t>(i) + 1];
  }
  bool havePrev = false;
  int prev = 0;
  for (int i = 0; i < tl; ++i) {
    int& v = map[static_cast<size_t>(i) + 1];
    if (v == 0) {
      bool blank = !modelLine(ansLines, i).isEmpty() && onlySpaces(typed[static_cast<size_t>(i)]);
      if (!blank) {
        v = kUnmatchedLine;
      } else if (!havePrev) {
        v = kExtraBlankLine;
      } else {
        int next = nextAligned[static_cast<size_t>(i)];
        v = (next == 0 || next - prev == 1) ? kExtraBlankLine : kUnmatchedLine;
      }
    }
    if (v != kExtraBlankLine) {
      prev = v;
      havePrev = true;
    }
  }
  return map;
}

// Trailing extra blank lines are dropped from the count first. Each later line is then checked
// against the one above: one less is swapped and equal is repeated. A line between two aligned
// lines whose mean is a whole number held by no line takes that mean: 3 above and 5 below make it
// 4. The fill does not reach the last two lines.
void orderCodes(std::vector<int>& map, int& tstLineNum) {
  while (tstLineNum >= 1 && map[static_cast<size_t>(tstLineNum)] == kExtraBlankLine) {
    map[static_cast<size_t>(tstLineNum)] = 0;
    --tstLineNum;
  }
  // How many typed lines hold each model line number, so the gap fill need not look
  // through every line for each gap.
  int highest = 0;
  for (int k = 1; k <= tstLineNum; ++k) highest = std::max(highest, map[static_cast<size_t>(k)]);
  std::vector<int> holders(static_cast<size_t>(highest) + 1, 0);
  for (int k = 1; k <= tstLineNum; ++k)
    if (map[static_cast<size_t>(k)] > 0) ++holders[static_cast<size_t>(map[static_cast<size_t>(k)])];
  auto set = [&](int i, int v) {
    int& cur = map[static_cast<size_t>(i)];
    if (cur > 0) --holders[static_cast<size_t>(cur)];
    cur = v;
    if (v > 0) ++holders[static_cast<size_t>(v)];
  };
  for (int i = 2; i <= tstLineNum; ++i) {
    const int above = map[static_cast<size_t>(i) - 1];
    if (map[static_cast<size_t>(i)] == above - 1) set(i, kSwappedLine);
    if (map[static_cast<size_t>(i)] == above && above != kExtraBlankLine) set(i, kRepeatedLine);
    if (i <= tstLineNum - 2) {
      const int below = map[static_cast<size_t>(i) + 1];
      if (above > 0 && below > 0 && above < below && (above + below) % 2 == 0) {
        const int mean = (above + below) / 2;
        if (mean != map[static_cast<size_t>(i)] && holders[static_cast<size_t>(mean)] == 0) set(i, mean);
      }
    }
  }
}

// proc counts 70-character blocks scanned plus one per line aligned and one per line reported, and
// procNum is the text length in those blocks. For example, 700 characters give procNum 10, and
// proc 10 shows 33.
int barValue(double proc, float procNum) {
  if (procNum == 0) return 0;
  double v = platform::text::roundHalfEven(100.0 * proc / (3.0 * static_cast<double>(procNum)));
  return static_cast<int>(std::clamp(v, 0.0, 100.0));
}

// net is ticks less 50 per word or line error, and raw is net in five-tick words per minute. For
// example, 1500 ticks with 4 word errors and 1 line error over 5:00 give net 1250 and raw 50. The
// rate is 296/300, or 0.9867. The score drops to 0 when net is not positive, or when the shown
// error rate reaches the set limit while the rule is on.
ScoreFigures computeScore(long long tstTick, long long errWordNum, long long errLineNum, int usedMinutes,
                          int usedSeconds, const ScoringSettings& settings) {
  ScoreFigures f;
  f.usedMin = static_cast<float>(usedMinutes + usedSeconds / 60.0);
  f.net = tstTick - 50 * (errWordNum + errLineNum);
  // Without used time there is nothing to divide by: the raw score is 0 too.
  if (f.usedMin != 0) f.raw = static_cast<float>((static_cast<double>(f.net) / 5.0) / f.usedMin);
  f.tstDavuz = f.net > 0 ? f.raw : 0;
  const double words = static_cast<double>(tstTick) / 5.0;
  if (tstTick != 0 && words - static_cast<double>(errWordNum) > 0)
    f.rate = static_cast<float>((words - static_cast<double>(errWordNum)) / words);
  if (settings.option(ScoringSettings::ErrorRateRule) == 1) {
    // The rate is judged as it is shown: two decimals, half away from zero.
    double shown = platform::text::numberOfText(format((1.0 - static_cast<double>(f.rate)) * 100.0, QStringLiteral("##0.00")));
    if (settings.option(ScoringSettings::ErrorRateLimit) <= shown && f.tstDavuz != 0) {
      f.tstDavuz = 0;
      f.errorRateRule = true;
    }
  }
  return f;
}

QString scoreText(float tstDavuz) { return format(tstDavuz, QStringLiteral("##0.00")); }

QString accuracyText(float rate) {
  return format(static_cast<double>(rate) * 100.0, QStringLiteral("##0.00")) + QStringLiteral("%");
}

QString errorRateText(float rate) { return accuracyText(1.0f - rate); }

// Runs the whole scoring of one box text. When the cut text is empty the report stays empty, but
// the score is still computed from zero counters.
RunResult calscore(const QString& boxText, const QStringList& ansLines, int usedMinutes, int usedSeconds,
                   const ScoringSettings& settings, const std::function<void(int)>& progress) {
  RunResult r;
  r.usedMinutes = usedMinutes;
  r.usedSeconds = usedSeconds;
  const QString cut = trailingCut(normalisedLineEnds(boxText));

  // The bar runs from 0, sent first, to 100, sent last, through the values of barValue in between.
  const float procNum = static_cast<float>(static_cast<double>(cut.size()) / 70.0);
  double proc = 0;
  int shown = -1;
  auto show = [&](int value) {
    if (value == shown) return;
    shown = value;
    if (progress) progress(value);
  };
  show(0);
  r.scan = scanLines(cut, ansLines, [&](int p) {
    proc = p / 70.0;
    show(barValue(proc, procNum));
  });
  r.lineMap = alignLines(r.scan, ansLines, [&] {
    proc += 1;
    show(barValue(proc, procNum));
  });
  int tl = r.scan.tstLineNum;
  orderCodes(r.lineMap, tl);
  r.scan.tstLineNum = tl;

  LineReport report(ReportTexts::from(settings));
  if (!cut.isEmpty()) {
    // e is the next model line number the report expects; unmatched and blank lines take it and
    // move it on.
    int e = 1;
    for (int i = 1; i <= tl; ++i) {
      const int v = r.lineMap[static_cast<size_t>(i)];
      const QString typed = r.scan.typedLine(i);
      const bool last = i == tl;
      // Model indexes before the first line (a swapped or repeated first line) read as an
      // empty model line, like those after the last.
      switch (v) {
        case kUnmatchedLine:
          report.cmpLines(typed, modelLine(ansLines, e - 1), last, 0, 0);
          ++e;
          break;
        case kSwappedLine:
          report.cmpLines(typed, modelLine(ansLines, e - 3), last, 1, -2);
          break;
        case kRepeatedLine:
          report.cmpLines(typed, modelLine(ansLines, e - 2), last, 1, -3);
          break;
        case kExtraBlankLine:
          report.NullLine();
          ++e;
          break;
        default:
          // Model lines skipped between e and the aligned line are each reported as lost before
          // the line is compared.
          for (int k = e; k < v; ++k) report.lostLine(modelLine(ansLines, k - 1));
          report.cmpLines(typed, modelLine(ansLines, v - 1), last, 0, 0);
          e = v + 1;
          break;
      }
      proc += 1;
      show(barValue(proc, procNum));
    }
  }
  show(100);
  r.counters = report.counters;
  r.reportLines = report.lines;
  r.figures = computeScore(r.counters.tstTick, r.counters.errWordNum, r.counters.errLineNum, usedMinutes,
                           usedSeconds, settings);
  return r;
}

// Totals are shown saturated to 16 bits. The test-kind line reads texts 11031 and 11032 with no
// defaults, the date shows as MM/dd/yyyy, and the last line is 80 dashes followed by the column
// title.
QStringList resultHeader(const RunResult& run, const ResultFields& fields, const ScoringSettings& s) {
  const Counters& c = run.counters;
  const ScoreFigures& f = run.figures;
  auto whole = [](long long v) { return QString::number(saturate16(v)); };
  QStringList lines;
  lines << s.text(11001, QStringLiteral("姓　　名:")) + fields.name
        << s.text(11002, QStringLiteral("身 份 証:")) + fields.idNumber
        << s.text(11003, QStringLiteral("生　　日:")) + fields.birthday
        << s.text(11004, QStringLiteral("試題名稱:")) + fields.questionFile
        << s.text(11005, QStringLiteral("測 驗 別:")) + s.storedText(11031) + QString::number(fields.testTime) +
               s.storedText(11032)
        << s.text(11006, QStringLiteral("成　　績:")) + scoreText(f.tstDavuz) + s.text(11019, QStringLiteral("(字/分)"))
        << s.text(11007, QStringLiteral("使用時間:")) + QString::number(run.usedMinutes) +
               s.text(11018, QStringLiteral("分")) + QString::number(run.usedSeconds) +
               s.text(11034, QStringLiteral("秒"))
        << s.text(11008, QStringLiteral("總打擊數:")) + whole(c.tstTick)
        << s.text(11009, QStringLiteral("總錯誤數:")) + whole(static_cast<long long>(c.errWordNum) + c.errLineNum)
        << s.text(11010, QStringLiteral("錯誤字數:")) + whole(c.errWordNum)
        << s.text(11011, QStringLiteral("正 確 率:")) + accuracyText(f.rate)
        << s.text(11012, QStringLiteral("錯 誤 率:")) + errorRateText(f.rate)
        << s.text(11013, QStringLiteral("測驗日期:")) + fields.date.toString(QStringLiteral("MM/dd/yyyy"))
        << QString(80, u'-') + s.text(11020, QStringLiteral(" 總擊/(錯字)"));
  return lines;
}

// Holds the entered text as it was typed, after a header, with the used time as two-digit minutes
// and seconds. Every line ends in CR LF, including the last.
QString answerTempText(const ResultFields& fields, int usedMinutes, int usedSeconds, const QString& boxText,
                       const ScoringSettings& s) {
  QStringList lines;
  lines << s.text(11001, QStringLiteral("姓　　名:")) + fields.name
        << s.text(11002, QStringLiteral("身 份 証:")) + fields.idNumber
        << s.text(11003, QStringLiteral("生　　日:")) + fields.birthday
        << s.text(11004, QStringLiteral("試題名稱:")) + fields.questionFile
        << s.text(11005, QStringLiteral("測 驗 別:")) + s.storedText(11031) + QString::number(fields.testTime) +
               s.storedText(11032)
        << s.text(11007, QStringLiteral("使用時間:")) + format(usedMinutes, QStringLiteral("00")) + QStringLiteral(":") +
               format(usedSeconds, QStringLiteral("00"))
        << boxText;
  return lines.join(kLineEnd) + kLineEnd;
}

// In the best mode only a run with any used time or counts is considered, and it must beat the
// kept raw score, so on a tie the earlier run stays. The other two modes add every run.
void RunTotals::add(const RunResult& run, int mode, int testMinutes, int entryMinutes) {
  const Counters& c = run.counters;
  const ScoreFigures& f = run.figures;
  if (mode == Best) {
    bool considered = f.usedMin > 0 || c.tstTick > 0 || c.errWordNum > 0 || c.errLineNum > 0;
    if (considered && f.raw > avgCDavuz) {
      avgTestTime = testMinutes;
      avgCDavuz = f.raw;
      avgUsedTime = QStringLiteral("%1:%2").arg(run.usedMinutes).arg(run.usedSeconds);
      avgTotTick = c.tstTick;
      avgTotErr = static_cast<long long>(c.errWordNum) + c.errLineNum;
      avgTotErrW = c.errWordNum;
      avgRightRate = f.rate;
      totTestTime = entryMinutes;
    }
  } else if (mode == Average || mode == Sum) {
    avgTestTime += testMinutes;
    avgCDavuz += f.raw;
    // Minutes and seconds add up apart, without a carry.
    const QString minutes = avgUsedTime.section(u':', 0, 0), seconds = avgUsedTime.section(u':', 1, 1);
    // For example, "03:50" plus 2 minutes 30 seconds gives "05:80".
    avgUsedTime = format(platform::text::numberOfText(minutes) + run.usedMinutes, QStringLiteral("00")) +
                  QStringLiteral(":") +
                  format(platform::text::numberOfText(seconds) + run.usedSeconds, QStringLiteral("00"));
    avgTotTick += c.tstTick;
    avgTotErr += static_cast<long long>(c.errWordNum) + c.errLineNum;
    avgRightRate += f.rate;
    avgTotErrW += c.errWordNum;
    totTestTime += entryMinutes;
  }
}

}  // namespace KeyScoring
