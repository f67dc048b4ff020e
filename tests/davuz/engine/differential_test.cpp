// The engine against the straightforward reference comparison (tests/davuz/engine/reference),
// on generated records: every table cell, current-line variable, result, listing line,
// missed text and log line must agree after every pass, also when a poked cell makes a pass
// fail. DAVUZ_DIFF_RECORDS sets how many records (two thousand by default),
// DAVUZ_DIFF_SEED the first seed, for longer runs by hand.
#include <gtest/gtest.h>

#include <QStringList>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "davuz/engine/scoringengine.h"
#include "reference/referenceengine.h"
#include "shared/scorefile/handoffrecord.h"

using namespace Module7;

namespace {

// Builds random model and typed lines from a seeded mt19937. The test seeds each record with seed
// + n, so a failing record can be rebuilt from the seed in its trace.
class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  // Returns 0 to n - 1, and 0 when n is 1 or less; chance(8) is true when pick(100) gives 0 to 7.
  int pick(int n) { return n <= 1 ? 0 : static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  bool chance(int percent) { return pick(100) < percent; }

  // Model and typed lines of one record.
  std::pair<QStringList, QStringList> record() {
    chooseAlphabet();
    const bool many = chance(3);
    // 3% of records get 30 to 169 model lines of at most 12 characters; the rest get 1 to 12
    // lines.
    const int keyCount = many ? 30 + pick(140) : 1 + pick(12);
    // Otherwise 10% of the lines reach 160 characters, then 30% of what remains reach 60, and the
    // rest 20.
    const int longest = many ? 12 : chance(10) ? 160 : chance(30) ? 60 : 20;
    QStringList key;
    for (int i = 0; i < keyCount; ++i) key << line(longest);
    // 5% of records are typed from a new alphabet with no link to the model, but with as many
    // lines.
    if (chance(5)) return {key, unrelated(key.size(), longest)};

    QStringList typed;
    for (int i = 0; i < key.size(); ++i) {
      // The checks fall through. A value under 10 adds a random line and under 14 the key line;
      // under 18 an edited pair of joined lines follows, skipping the next key line. So 7 gives a
      // random line, key[i], then edit(key[i] + key[i + 1]). On the last key line a value under 18
      // ends with an empty line instead.
      const int what = pick(100);
      if (what < 6) continue;                                    // left out
      if (what < 10) typed << line(longest);                     // an extra line first
      if (what < 14) typed << key[i];                            // typed twice
      if (what < 18 && i + 1 < key.size()) {                     // two lines run together
        typed << edit(key[i] + key[i + 1]);
        ++i;
        continue;
      }
      if (what < 22) {
        typed << QString();
        continue;
      }
      typed << (chance(40) ? key[i] : edit(key[i]));
    }
    // Each neighbour swap has an 8% chance. A line swapped forward can be swapped again at the
    // next index, so it can travel several places.
    for (int i = 0; i + 1 < typed.size(); ++i)
      if (chance(8)) typed.swapItemsAt(i, i + 1);
    // The typed list is never left empty.
    if (typed.isEmpty() || chance(5)) typed << line(longest);
    for (QString& t : typed)
      if (t.size() > 60 && chance(50)) t.truncate(60);
    // Both lists go through prepareLines before either engine sees them.
    return {prepareLines(key), prepareLines(typed)};
  }

 private:
  void chooseAlphabet() {
    // The small alphabets make repeated characters, and so ambiguous matches, common.
    static const QString sets[] = {
        QStringLiteral("ab"),
        QStringLiteral("abc"),
        QStringLiteral("ab "),
        QStringLiteral("a\u3000"),
        QStringLiteral("一二三"),
        QStringLiteral("天地玄黃宇宙洪荒，。"),
        QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
    };
    alphabet_ = sets[pick(std::size(sets))];
    if (chance(15)) {  // a passage's worth of ideographs
      alphabet_.clear();
      // The 200 ideographs run from U+4E00 in steps of 7, so they are all different.
      for (int i = 0; i < 200; ++i) alphabet_ += QChar(static_cast<char16_t>(0x4E00 + i * 7));
    }
  }

  QChar letter() { return alphabet_.at(pick(static_cast<int>(alphabet_.size()))); }

  // 30% of lines start with a lead of two ideographic spaces, one, or two spaces. The lead counts
  // toward the length n, so with n = 1 a two-space lead stays "  ".
  QString line(int longest) {
    QString s;
    const int what = pick(10);
    if (what == 0) s = QStringLiteral("\u3000\u3000");
    else if (what == 1) s = QStringLiteral("\u3000");
    else if (what == 2) s = QStringLiteral("  ");
    // 5% of lines have n = 0 and hold only their lead, if any.
    const int n = chance(5) ? 0 : 1 + pick(longest);
    while (s.size() < n) s += letter();
    return s;
  }

  QString edit(QString s) {
    // Zero to three edits; a string that becomes empty stops the loop.
    const int edits = pick(4);
    for (int e = 0; e < edits && !s.isEmpty(); ++e) {
      const int at = pick(static_cast<int>(s.size()));
      switch (pick(5)) {
        case 0: s[at] = letter(); break;
        case 1: s.remove(at, 1); break;
        case 2: s.insert(at, letter()); break;
        // QString::remove stops at the string's end, so removing up to five characters near the
        // end is allowed.
        case 3: s.remove(at, 1 + pick(5)); break;
        default:
          // A swap at the last character is skipped.
          if (at + 1 < s.size()) std::swap(s[at], s[at + 1]);
          break;
      }
    }
    // Even with no edits, 5% of lines gain a paragraph lead.
    if (chance(5)) s.prepend(QStringLiteral("\u3000\u3000"));
    return s;
  }

  QStringList unrelated(qsizetype lines, int longest) {
    // A new alphabet, so the typed lines share little with the model.
    chooseAlphabet();
    QStringList out;
    for (qsizetype i = 0; i < lines; ++i) out << line(longest);
    return out;
  }

  std::mt19937 rng_;
  QString alphabet_;
};

// The texts are fixed so listing lines compare as text. The options draw from the same generator
// after the record, so a seed fixes them too.
ScoringOptions options(Generator& g) {
  ScoringOptions o;
  o.texts.lineLead = QStringLiteral("L");
  o.texts.lineSeparator = QStringLiteral(":");
  o.texts.keyMarkLead = QStringLiteral("KEY :");
  o.texts.typedMarkLead = QStringLiteral("TYP :");
  o.texts.missingLine = QStringLiteral("(none)");
  o.texts.correctLead = QStringLiteral("ok ");
  o.texts.errorLead = QStringLiteral(" err ");
  o.texts.netLead = QStringLiteral(" net ");
  if (g.chance(20)) o.errorPenalty = 0.35f;
  if (g.chance(20)) o.emptyLineErrors = 0;
  return o;
}

// One engine with what its hooks were handed.
template <typename Engine>
struct Side {
  // The hooks capture this, so each Side's log gets only its own engine's lines.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  QStringList log;  // error-log, run-log and progress lines, tagged and in order

  Side() {
    EngineHooks h;
    h.errorLog = [this](const QString& l) { log << QStringLiteral("E ") + l; };
    h.runLog = [this](const QString& l) { log << QStringLiteral("R ") + l; };
    h.progressValue = [this](int v) { log << QStringLiteral("V ") + QString::number(v); };
    h.progressToolTip = [this](const QString& l) { log << QStringLiteral("T ") + l; };
    engine->setHooks(h);
  }

  // A run-time error the computation does not trap reaches the caller; it is logged here.
  void run(const std::function<void()>& body) {
    // A RunError from either engine is logged as an "X" line and compared like any other output.
    // The steps after it still run.
    try {
      body();
    } catch (const RunError& e) {
      log << QStringLiteral("X %1 %2").arg(e.number).arg(e.description);
    }
  }
};

template <typename E>
std::vector<std::function<void(E&)>> steps() {
  // Both engines get the same fixed sequence of passes and arguments, with ComputeScores last.
  return {
      [](E& e) { e.xJex_A_PartCompare(); },
      [](E& e) { e.xJex_B_PartCompare(10, 6, 11); },
      [](E& e) { e.xJex_B_PartCompare(30, 4, 22); },
      [](E& e) { e.xJex_B_PartCompare(30, 2, 33); },
      [](E& e) { e.xJex_C_PartCompare(); },
      [](E& e) { e.xJex_D_PartCompare(); },
      [](E& e) { e.xJex_E_PartCompare(); },
      [](E& e) { e.xJex_C_PartCompare(); },
      [](E& e) { e.xJex_E_PartCompare(); },
      [](E& e) { e.xJex_B_PartCompare(30, 0, 44); },
      [](E& e) { e.xJex_C_PartCompare(); },
      [](E& e) { e.xJex_H_PartCompare(); },
      [](E& e) { e.xJex_J_PartCompare(); },
      [](E& e) { e.xJex_K_PartCompare(); },
      [](E& e) { e.ComputeScores(); },
  };
}

// Every difference between the two, as text; empty when they agree. `rows` limits the
// table rows compared (all of them when 0).
QString differences(const ScoringEngine& e, const reference::ScoringEngine& r, int rows) {
  // At most 20 differences are collected, so the failure message stays readable.
  QStringList out;
  // The message is only put together for a difference: most records have none.
#define check(same, what) \
  do {                    \
    if (!(same) && out.size() < 20) out << (what); \
  } while (false)
  // rows 0 compares every row. Otherwise rows is the last row compared, capped at kLineRows - 1,
  // so rows = 5 compares rows 0 to 5.
  const int lastRow = rows == 0 ? kLineRows - 1 : std::min(rows, kLineRows - 1);
  for (int l = 0; l <= lastRow; ++l) {
    // Each row has two sets of four line items, and key and typed cells for every column and
    // layer.
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < 4; ++i)
        check(e.lineItem(l, s, i) == r.lineItem(l, s, i),
              QStringLiteral("line item %1/%2/%3: %4 vs %5")
                  .arg(l).arg(s).arg(i).arg(e.lineItem(l, s, i)).arg(r.lineItem(l, s, i)));
    for (int c = 0; c < kCharColumns; ++c)
      for (int y = 0; y < kLayers; ++y) {
        check(e.keyCell(l, c, y) == r.keyCell(l, c, y),
              QStringLiteral("key cell %1/%2/%3: %4 vs %5")
                  .arg(l).arg(c).arg(y).arg(e.keyCell(l, c, y)).arg(r.keyCell(l, c, y)));
        check(e.typedCell(l, c, y) == r.typedCell(l, c, y),
              QStringLiteral("typed cell %1/%2/%3: %4 vs %5")
                  .arg(l).arg(c).arg(y).arg(e.typedCell(l, c, y)).arg(r.typedCell(l, c, y)));
      }
  }
  check(e.CurKeyLine == r.CurKeyLine, QStringLiteral("CurKeyLine %1 vs %2").arg(e.CurKeyLine).arg(r.CurKeyLine));
  check(e.CurTypedLine == r.CurTypedLine,
        QStringLiteral("CurTypedLine %1 vs %2").arg(e.CurTypedLine).arg(r.CurTypedLine));
  check(e.KeyLineText == r.KeyLineText, QStringLiteral("KeyLineText %1 vs %2").arg(e.KeyLineText, r.KeyLineText));
  check(e.TypedLineText == r.TypedLineText,
        QStringLiteral("TypedLineText %1 vs %2").arg(e.TypedLineText, r.TypedLineText));
  check(e.KeyLineLen == r.KeyLineLen, QStringLiteral("KeyLineLen %1 vs %2").arg(e.KeyLineLen).arg(r.KeyLineLen));
  check(e.TypedLineLen == r.TypedLineLen,
        QStringLiteral("TypedLineLen %1 vs %2").arg(e.TypedLineLen).arg(r.TypedLineLen));
  check(e.listing() == r.listing(), QStringLiteral("listing:\n%1\nvs\n%2")
                                        .arg(e.listing().join(u'\n'), r.listing().join(u'\n')));
  // The missed-text entries are checked for every row, even when rows limits the table.
  for (int l = 0; l < kLineRows; ++l)
    check(e.errorTexts()[l] == r.errorTexts()[l], QStringLiteral("error text %1").arg(l));
  const ScoreResults &a = e.results(), &b = r.results();
  // The floats are compared with ==, so both engines must produce the very same values, not merely
  // close ones.
  check(a.totalCorrect == b.totalCorrect && a.deduction == b.deduction && a.netScore == b.netScore &&
            a.accuracy == b.accuracy && a.errorRate == b.errorRate && a.speed == b.speed,
        QStringLiteral("results"));
  const DavuzRecord &x = e.record(), &y = r.record();
  check(x.duration == y.duration && x.totalCorrect == y.totalCorrect && x.deduction == y.deduction &&
            x.netScore == y.netScore && x.accuracy == y.accuracy && x.errorRate == y.errorRate &&
            x.speed == y.speed,
        QStringLiteral("record"));
#undef check
  return out.join(u'\n');
}

QString dump(const QStringList& key, const QStringList& typed) {
  // Every line but the last ends in "|", so trailing spaces in the trace can be seen.
  return QStringLiteral("model:\n  %1\ntyped:\n  %2").arg(key.join(QStringLiteral("|\n  ")),
                                                       typed.join(QStringLiteral("|\n  ")));
}

int fromEnvironment(const char* name, int fallback) {
  const char* v = std::getenv(name);
  // An unset or empty variable gives the fallback; text that atoi cannot read gives 0.
  return v && *v ? std::atoi(v) : fallback;
}

TEST(Differential, EngineAgreesWithTheReferenceOnGeneratedRecords) {
  const int records = fromEnvironment("DAVUZ_DIFF_RECORDS", 2000);
  const unsigned seed = static_cast<unsigned>(fromEnvironment("DAVUZ_DIFF_SEED", 1));
  Side<ScoringEngine> fast;
  Side<reference::ScoringEngine> slow;
  const auto fastSteps = steps<ScoringEngine>();
  const auto slowSteps = steps<reference::ScoringEngine>();
  int failedPasses = 0;
  for (int n = 0; n < records; ++n) {
    Generator g(seed + static_cast<unsigned>(n));
    // The key lines are the model, and the typed lines go to load first.
    const auto [key, typed] = g.record();
    const ScoringOptions o = options(g);
    SCOPED_TRACE(QStringLiteral("record %1 (seed %2)\n%3").arg(n).arg(seed + n).arg(dump(key, typed)).toStdString());
    fast.engine->setOptions(o);
    slow.engine->setOptions(o);
    // The start is fixed at 100 and the end falls between 100 and 999, so the duration ranges from
    // 0 to 899.
    const float end = 100 + static_cast<float>(g.pick(900));
    fast.engine->setTestTimes(100, end);
    slow.engine->setTestTimes(100, end);
    fast.log.clear();
    slow.log.clear();
    const LoadReport a = fast.engine->load(typed, key);
    const LoadReport b = slow.engine->load(typed, key);
    // The first disagreement in loading stops the test, since the passes would start from
    // different tables.
    ASSERT_EQ(a.ok, b.ok);
    ASSERT_EQ(a.errorLine, b.errorLine);
    // Now and then a link no pass would write, so the passes meet their run-time errors. (A
    // length item beyond its text is left out: the reference passes read past the text.)
    if (g.chance(8)) {
      // The line and column are 1-based and limited to the lines loaded and kMaxColumns. Both
      // engines get the same poke.
      const int line = 1 + g.pick(std::max(fast.engine->keyLineCount(), fast.engine->typedLineCount()));
      const int column = 1 + g.pick(kMaxColumns);
      const int value = std::array{61, 62, 161, 200, 255}[static_cast<size_t>(g.pick(5))];
      const int what = g.pick(4);
      auto poke = [&](auto& e) {
        if (what == 0) e.typedCellRef(line, column, LayerLinkColumn) = value;
        else if (what == 1) e.typedCellRef(line, column, LayerLinkLine) = value;
        else if (what == 2) e.typedCellRef(line, 0, LayerLinkColumn) = value;
        else e.keyCellRef(line, column, LayerLinkColumn) = value;
      };
      poke(*fast.engine);
      poke(*slow.engine);
    }
    // One row past the loaded lines, so the per-step checks skip rows neither engine uses.
    const int rows = std::max(fast.engine->keyLineCount(), fast.engine->typedLineCount()) + 1;
    // Even records run the passes one at a time and compare after each. Odd records run them all
    // through ComparePasses.
    if (n % 2 == 0) {
      // Pass by pass, so a difference names the pass that made it.
      for (size_t s = 0; s < fastSteps.size(); ++s) {
        fast.run([&] { fastSteps[s](*fast.engine); });
        slow.run([&] { slowSteps[s](*slow.engine); });
        const QString d = differences(*fast.engine, *slow.engine, rows);
        ASSERT_TRUE(d.isEmpty()) << "after step " << s << ":\n" << d.toStdString();
        ASSERT_EQ(fast.log, slow.log) << "after step " << s;
      }
    } else {
      fast.run([&] { fast.engine->ComparePasses(); });
      slow.run([&] { slow.engine->ComparePasses(); });
    }
    // The final comparison covers every table row, whichever way the passes ran.
    const QString d = differences(*fast.engine, *slow.engine, 0);
    ASSERT_TRUE(d.isEmpty()) << d.toStdString();
    ASSERT_EQ(fast.log, slow.log);
    // Counts the records whose reference log contains this text.
    if (slow.log.join(u'\n').contains(QStringLiteral("內部錯誤"))) ++failedPasses;
  }
  // The generator has to reach the passes' error traps, or their agreement goes untested.
  if (records >= 500) {
    // Only checked from 500 records up, since a short run may not reach any trap.
    EXPECT_GT(failedPasses, 0);
  }
}

}  // namespace
