/*
 * Splits lines into words, maps each typed word to a model word and builds the character masks of
 * the report. mapWords runs one pass from the front, guessing each word's model position from its
 * predecessor's code, and one from the back, guessing from its successor's. Both passes get the
 * same fix-ups, and the one with the lower mapCost is chosen.
 */
#include "keytest/scoring/words.h"

#include <algorithm>

namespace KeyScoring {
namespace {

const QChar kSpace(u' ');

int leadingSpaces(const QString& s) {
  int n = 0;
  while (n < s.size() && s.at(n) == kSpace) ++n;
  return n;
}

bool isDot(QChar c) {
  switch (c.unicode()) {
    case 33: case 35: case 37: case 41: case 42: case 43: case 44: case 45: case 46: case 47:
    case 58: case 59: case 63:
      return true;
    default:
      return false;
  }
}

// A space at `p` ends a word when what follows is no space (or the end of the line).
bool endsWord(const QString& s, int p) {
  return s.at(p) == kSpace && (p + 1 >= s.size() || s.at(p + 1) != kSpace);
}

int countOf(const QString& mask, QChar c) { return static_cast<int>(mask.count(c)); }

}  // namespace

const QString& wordAt(const QStringList& words, qsizetype index) {
  static const QString empty;
  return index >= 0 && index < words.size() ? words.at(index) : empty;
}

bool cmpword(const QString& tstwd, const QString& answd) {
  qsizetype n = std::min(tstwd.size(), answd.size());
  return QStringView(tstwd).left(n) == QStringView(answd).left(n);
}

QString DelEmp(const QString& text) {
  qsizetype n = text.size();
  while (n > 0 && text.at(n - 1) == kSpace) --n;
  return text.left(n);
}

int LastEmpNum(const QString& text) { return static_cast<int>(DelEmp(text).size()); }

bool jdgIsDot(int star, const QString& text) {
  return star >= 1 && star <= text.size() && isDot(text.at(star - 1));
}

// An empty text also counts as only spaces.
bool onlySpaces(const QString& text) { return leadingSpaces(text) == text.size(); }

// Example: "ab  cd" gives "ab  " and "cd". A line of spaces alone gives one empty token, because
// its only token is cut at its first space.
QStringList shareTokens(const QString& line, bool tabRule) {
  QStringList tokens;
  const int len = static_cast<int>(line.size());
  int lead = leadingSpaces(line);
  int start = 0;
  if (lead > 0) {
    tokens << line.left(lead);
    start = lead;
  } else if (tabRule && len > 0 && line.at(0) == u'\t') {
    int spaces = leadingSpaces(line.mid(1));
    if (spaces > 0) tokens << line.left(1 + spaces);
    start = 1 + spaces;
  }
  for (int p = start; p < len; ++p) {
    if (endsWord(line, p)) {
      tokens << line.mid(start, p - start + 1);
      start = p + 1;
    }
  }
  // The loop has already closed the last word together with its trailing spaces, so those spaces
  // are cut off here instead of adding a token.
  if (len > 0 && line.at(len - 1) == kSpace) {
    if (!tokens.isEmpty()) {
      QString& last = tokens.last();
      qsizetype sp = last.indexOf(kSpace);
      if (sp >= 0) last.truncate(sp);
    }
  } else {
    tokens << line.mid(start);
  }
  return tokens;
}

QStringList typedWords(const QString& typedLine) {
  QStringList words;
  const int len = static_cast<int>(typedLine.size());
  if (len == 0) return words;
  int lead = leadingSpaces(typedLine);
  if (lead > 0) words << typedLine.left(lead);
  int start = lead;
  // Starting at 1 keeps at(p - 1) in range. When lead is 0, position 0 is never a space, so no cut
  // is lost.
  for (int p = std::max(lead, 1); p < len; ++p) {
    bool nextNotSpace = p + 1 >= len || typedLine.at(p + 1) != kSpace;
    // A punctuation character after a space becomes a word of its own: "a ,b" gives "a ", "," and
    // "b".
    bool cut = (typedLine.at(p) == kSpace && nextNotSpace) ||
               (typedLine.at(p - 1) == kSpace && isDot(typedLine.at(p)) && nextNotSpace);
    if (cut) {
      words << typedLine.mid(start, p - start + 1);
      start = p + 1;
    }
  }
  if (typedLine.at(len - 1) != kSpace)
    words << typedLine.mid(start);  // may be empty after a lone punctuation character
  else if (!words.isEmpty())
    words.last() = DelEmp(words.last());
  return words;
}

// Leading spaces form a word here too. Example: "go on  " gives "go " and "on", with 2 trailing
// spaces.
QStringList modelWords(const QString& modelLine, int* trailingSpaces) {
  QStringList words;
  if (trailingSpaces) *trailingSpaces = 0;
  const int len = static_cast<int>(modelLine.size());
  int start = 0;
  for (int p = 0; p < len; ++p) {
    if (endsWord(modelLine, p)) {
      words << modelLine.mid(start, p - start + 1);
      start = p + 1;
    }
  }
  if (len == 0) return words;
  if (modelLine.at(len - 1) != kSpace) {
    words << modelLine.mid(start);
  } else if (!words.isEmpty()) {
    QString cut = DelEmp(words.last());
    if (trailingSpaces) *trailingSpaces = static_cast<int>(words.last().size() - cut.size());
    words.last() = cut;
  }
  return words;
}

namespace {

struct Pass {
  const QStringList& typed;
  const QStringList& model;
  int n, a;
  std::vector<int>& codes;
  std::vector<char> taken;

  bool equalAt(int d, int q) const { return q >= 1 && q <= a && typed.at(d - 1) == model.at(q - 1); }
  // A model word already matched by a word seen earlier in this pass gives the "taken" code.
  void assign(int d, int q) {
    if (taken[static_cast<size_t>(q)]) {
      codes[static_cast<size_t>(d)] = kTaken;
    } else {
      codes[static_cast<size_t>(d)] = q;
      taken[static_cast<size_t>(q)] = 1;
    }
  }
  // Tries the expected position p first, then the window d-2..d+2 around the typed word's own
  // index in the given order. The first exact match wins, even when it yields kTaken.
  void match(int d, int p, const int (&order)[5]) {
    int& c = codes[static_cast<size_t>(d)];
    if (c == 0 && equalAt(d, p)) {
      assign(d, p);
      return;
    }
    for (int off : order) {
      int q = d + off;
      if (c == 0 && equalAt(d, q)) {
        assign(d, q);
        break;
      }
    }
    if (c == 0) c = kNoMatch;
  }
};

// Two unmatched words between codes q and q+2 become kSplit, read as model word q+1 typed in two
// pieces. Typed the, c, at, sat against the, cat, sat gives 1, -1, -1, 3, then 1, -3, -3, 3.
void splitFixUp(std::vector<int>& c, int n) {
  for (int d = 0; d <= n - 3; ++d) {
    size_t u = static_cast<size_t>(d);
    if (c[u] + 2 == c[u + 3] && c[u + 1] == kNoMatch && c[u + 2] == kNoMatch) c[u + 1] = c[u + 2] = kSplit;
  }
}

// The word typed last before time ran out may be a model word's beginning.
void lastWordFixUp(std::vector<int>& c, int n, int a, const QStringList& typed, const QStringList& model,
                   bool lastLine) {
  // This applies only on the last line. A last typed word whose code is still below 1 takes the
  // first model word in n-2..n+2 that begins with it, such as "categ" for "category".
  int& code = c[static_cast<size_t>(n)];
  if (lastLine) {
    for (int q = n - 2; q <= n + 2; ++q) {
      if (q >= 1 && q <= a && code < 1 && model.at(q - 1).startsWith(typed.at(n - 1))) {
        code = q;
        break;
      }
    }
  }
  if (code == 0) code = kNoMatch;
}

}  // namespace

// Each negative code costs 1. Each step between two positive neighbours other than +1 adds their
// difference, so codes 1, 2, 4, -1 cost 2 + 1 = 3.
int mapCost(const std::vector<int>& c, int n) {
  int cost = 0;
  for (int d = 1; d <= n; ++d) {
    int cur = c[static_cast<size_t>(d)], prev = c[static_cast<size_t>(d - 1)];
    if (cur < 0) ++cost;
    if (d > 1 && prev > 0 && cur > 0 && cur - prev != 1) cost += cur - prev;
  }
  return cost;
}

WordMap mapWords(const QStringList& typed, const QStringList& model, bool lastLine) {
  WordMap m;
  const int n = static_cast<int>(typed.size());
  const int a = static_cast<int>(model.size());
  m.forward.assign(static_cast<size_t>(n) + 3, 0);
  m.backward.assign(static_cast<size_t>(n) + 3, 0);
  if (n == 0) return m;

  Pass fwd{typed, model, n, a, m.forward, std::vector<char>(static_cast<size_t>(a) + 2, 0)};
  for (int d = 1; d <= n; ++d) fwd.match(d, m.forward[static_cast<size_t>(d - 1)] + 1, {-2, -1, 0, 1, 2});
  splitFixUp(m.forward, n);
  lastWordFixUp(m.forward, n, a, typed, model, lastLine);
  // The update is in place, so the codes 3, 2, 1 give 3, -2, 1: the third code is compared with
  // the new -2.
  for (int d = 2; d <= n; ++d) {
    int& c = m.forward[static_cast<size_t>(d)];
    if (c == m.forward[static_cast<size_t>(d - 1)] - 1 && c != kNoMatch) c = kSwapped;
  }
  m.forwardCost = mapCost(m.forward, n);

  // A sentinel so that the last typed word first expects model word a; it is reset to 0 after the
  // pass.
  m.backward[static_cast<size_t>(n) + 1] = a + 1;
  Pass bwd{typed, model, n, a, m.backward, std::vector<char>(static_cast<size_t>(a) + 2, 0)};
  for (int d = n; d >= 1; --d) bwd.match(d, m.backward[static_cast<size_t>(d + 1)] - 1, {2, 1, 0, -1, -2});
  splitFixUp(m.backward, n);
  lastWordFixUp(m.backward, n, a, typed, model, lastLine);
  // Marks the later word of a descending pair, as the forward loop does. Typed "cat the" against
  // "the cat" gives 2, 1 in both passes, and then 2, -2.
  for (int d = n - 1; d >= 1; --d) {
    int c = m.backward[static_cast<size_t>(d)];
    if (c == m.backward[static_cast<size_t>(d + 1)] + 1 && c != kNoMatch) m.backward[static_cast<size_t>(d + 1)] = kSwapped;
  }
  m.backward[static_cast<size_t>(n) + 1] = 0;
  m.backwardCost = mapCost(m.backward, n);
  m.backwardChosen = m.backwardCost < m.forwardCost;
  return m;
}

// Example: "hte" against "the" gives "xx ". Typed characters past the model's end are all marked.
QString Judg_X_Pos(const QString& tst, const QString& ans) {
  QString mask(tst.size(), kSpace);
  for (qsizetype i = 0; i < tst.size(); ++i)
    if (i >= ans.size() || ans.at(i) != tst.at(i)) mask[i] = u'x';
  return mask;
}

// Texts that are equal apart from trailing spaces get a blank mask plus one x for each character
// by which the model is longer: "the" against "the  " gives "   xx".
QString Judg_X_Pos2(const QString& tst, const QString& ans) {
  if (DelEmp(tst) == DelEmp(ans))
    return QString(tst.size(), kSpace) + QString(std::max<qsizetype>(0, ans.size() - tst.size()), u'x');
  // Walks the model characters with a cursor in the typed text, so a model character the typed
  // text lacks is marked: "te" against "the" gives " x".
  QString skipping(tst.size(), kSpace);
  qsizetype p = 0;
  for (qsizetype k = 0; k < tst.size(); ++k) {
    if (k < ans.size() && p < tst.size() && ans.at(k) == tst.at(p))
      ++p;
    else
      skipping[k] = u'x';
  }
  QString positional = Judg_X_Pos(tst, ans);
  // A word that differs although no single character shows it still carries one mark.
  auto costOf = [](QString& mask) {
    int cost = countOf(mask, u'x');
    if (cost == 0) {
      if (!mask.isEmpty()) mask[mask.size() - 1] = u'X';
      cost = 1;
    }
    return cost;
  };
  int skipCost = costOf(skipping);
  int posCost = costOf(positional);
  return posCost < skipCost ? positional : skipping;
}

QString Judg_X_Pos3(const QString& tst, const QString& ans) {
  // Walks the typed characters with a cursor in the model, so extra typed characters are marked.
  // The positional mask is as long as the longer text and is kept unless it has more marks: for
  // "thhe" against "the", "  x " beats "  xx".
  QString skipping(tst.size(), kSpace);
  qsizetype p = 0;
  for (qsizetype k = 0; k < tst.size(); ++k) {
    if (p < ans.size() && tst.at(k) == ans.at(p))
      ++p;
    else
      skipping[k] = u'x';
  }
  QString positional(ans.size(), kSpace);
  for (qsizetype k = 0; k < ans.size(); ++k)
    if (k >= tst.size() || ans.at(k) != tst.at(k)) positional[k] = u'x';
  if (tst.size() > ans.size()) positional += QString(tst.size() - ans.size(), u'x');
  return countOf(positional, u'x') > countOf(skipping, u'x') ? skipping : positional;
}

// Marks only the first run of spaces: "ab  cd" gives "  xx  ".
QString Judg_X_Pos4(const QString& tst) {
  QString mask(tst.size(), kSpace);
  for (qsizetype i = 0; i < tst.size(); ++i) {
    if (tst.at(i) != kSpace) continue;
    mask[i] = u'x';
    if (i + 1 >= tst.size() || tst.at(i + 1) != kSpace) break;
  }
  return mask;
}

QString wholeWordMark(const QString& word) {
  if (word.isEmpty()) return {};
  return QStringLiteral("X") + QString(word.size() - 1, u'-');
}

}  // namespace KeyScoring
