// The computation on tables whose links are set by hand: listing order, cases, sums, results.
#include <gtest/gtest.h>

#include "platform/text/number.h"

#include "enginefixture.h"

using davuztest::EngineRun;
using Module7::DavuzRecord;

namespace {

// Model lines named "model001" up to "modelNNN", each zero-padded to three digits; n = 12 gives
// model001 to model012.
QStringList keyLines(int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << QStringLiteral("model%1").arg(i, 3, 10, QLatin1Char('0'));
  return out;
}

// Flattens the positions into (model line, typed line) pairs; a typed line of 0 marks a model line
// listed as missing.
QList<QPair<int, int>> order(const EngineRun& run) {
  QList<QPair<int, int>> out;
  for (const auto& p : run.positions()) out << qMakePair(p.keyLine, p.typedLine);
  return out;
}

TEST(ListingOrder, MissingLinesAreInsertedBeforeTheFirstHigherLine) {
  struct Case {
    const char* name;
    QList<int> lineLinks;  // per typed line
    QList<QPair<int, int>> expected;
  };
  const Case cases[] = {
      {"links 1, 0, 5: line 2 taken, 3 and 4 missing", {1, 0, 5},
       {{1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 3}}},
      {"links 1, 3: line 2 missing", {1, 3}, {{1, 1}, {2, 0}, {3, 2}}},
      {"links 0, 2: typed line 1 takes model line 1", {0, 2}, {{1, 1}, {2, 2}}},
      {"unlinked line after m - 1 takes m", {1, 0, 3}, {{1, 1}, {2, 2}, {3, 3}}},
      {"lines above the highest link are never listed", {1, 2}, {{1, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineRun run;
    QStringList typed;
    for (int i = 0; i < c.lineLinks.size(); ++i) typed << QStringLiteral("typed");
    run.load(typed, keyLines(6));
    // The links go straight into each typed line's cell 0 and no comparison runs, so ComputeScores
    // alone decides the order.
    for (int t = 1; t <= c.lineLinks.size(); ++t)
      run.engine->typedCellRef(t, 0, Module7::LayerLinkColumn) =
          static_cast<std::uint8_t>(c.lineLinks[t - 1]);
    run.engine->ComputeScores();
    EXPECT_EQ(order(run), c.expected);
  }
}

TEST(ListingOrder, TypedPlusMissingLinesAreCappedAt160Positions) {
  EngineRun run;
  QStringList typed(150, QStringLiteral("typed")), key = keyLines(160);
  run.load(typed, key);
  // Typed lines cover model lines 1..140 and 160; 141..159 are missing.
  for (int t = 1; t <= 140; ++t) run.engine->typedCellRef(t, 0, 1) = static_cast<std::uint8_t>(t);
  for (int t = 141; t <= 150; ++t) run.engine->typedCellRef(t, 0, 1) = 160;
  run.engine->ComputeScores();
  const auto o = order(run);
  ASSERT_EQ(o.size(), 160);
  EXPECT_EQ(o[140], qMakePair(141, 0));
  EXPECT_EQ(o[158], qMakePair(159, 0));
  EXPECT_EQ(o[159], qMakePair(160, 141));
}

// One position built from a model line, a typed line and the links between them.
struct CaseRow {
  const char* name;
  QString key;
  QString typed;
  QList<QPair<int, int>> links;  // (model column, typed column)
  int caseNumber;
  QString counts;  // "t u"
};

TEST(PositionCases, CaseTableDecidesCorrectAndErrorCounts) {
  const CaseRow rows[] = {
      {"10 equal lengths, all linked alike", "abcde", "abcdX", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 10, "4 1"},
      {"20 longer typed line", "abcd", "abcdXY", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 20, "4 2"},
      {"30 shorter typed line", "abcdef", "abcd", {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 30, "4 2"},
      {"60 typed longer, more typed links", "abc", "abcab", {{1, 1}, {2, 2}, {3, 3}, {1, 4}, {2, 5}}, 60, "3 1"},
      // Case 70 sets nothing: t keeps the typed line's non-blank count.
      {"70 typed longer, more model links", "abcd", "abcde", {{1, 1}, {2, 1}, {3, 1}}, 70, "5 0"},
      {"40 equal lengths, more typed links", "abc", "abc", {{1, 1}, {1, 2}, {1, 3}}, 40, "1 2"},
      {"80 shorter typed line, more model links", "abcd", "ab", {{1, 1}, {2, 1}, {3, 2}}, 80, "3 0"},
      {"90 shorter typed line, more typed links", "abcd", "abc", {{1, 1}, {1, 2}, {1, 3}}, 90, "1 0"},
      {"98 nothing linked on either side", "", "xyz", {}, 98, "0 3"},
      {"99 model line with nothing linked", "abc", "xyz", {}, 99, "0 3"},
  };
  for (const CaseRow& r : rows) {
    SCOPED_TRACE(r.name);
    EngineRun run;
    // An empty model text is replaced by "q" and left without a line link, which gives the
    // nothing-linked case 98.
    run.load({r.typed}, {r.key.isEmpty() ? QStringLiteral("q") : r.key});
    if (!r.key.isEmpty()) run.lineLink(1, 1);
    for (const auto& [c, d] : r.links) run.link(1, c, 1, d);
    run.status(1, 1, 33);
    run.engine->ComputeScores();
    const auto pos = run.positions();
    ASSERT_EQ(pos.size(), 1);
    EXPECT_EQ(pos[0].caseNumber, r.caseNumber);
    const QString s = pos[0].summary;
    // Summaries look like "ok 4/4 err 0/0 net ...". t is the text from position 3 up to the first
    // '/', and u is the text after " err " up to the next '/'. That summary gives t "4" and u "0".
    const QString t = s.mid(3, s.indexOf(u'/') - 3);
    const QString u = s.mid(s.indexOf(QStringLiteral(" err ")) + 5).section(u'/', 0, 0);
    EXPECT_EQ(t + u' ' + u, r.counts) << s.toStdString();
  }
}

TEST(PositionCases, MovedRunsAndOrderBreaks) {
  struct Row {
    const char* name;
    QList<int> partners;  // partner column of typed columns 1..n; 0 = none
    int moved, breaks, caseNumber;
  };
  const Row rows[] = {
      {"1 2 3 7 8 4 5 6: one break", {1, 2, 3, 7, 8, 4, 5, 6}, 1, 1, 10},
      {"5 4 3 2 1: one break", {5, 4, 3, 2, 1}, 2, 1, 10},
      // Equal lengths, model has 10 links, typed only 8 of them: case 50, u = E + F.
      {"two moved runs", {2, 1, 3, 4, 5, 6, 0, 9, 8, 0}, 2, 2, 50},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EngineRun run;
    const int n = static_cast<int>(r.partners.size());
    // Both lines are n copies of 'a', so only the character links, not the characters themselves,
    // shape the moved runs and breaks.
    run.load({QString(n, u'a')}, {QString(n, u'a')});
    run.lineLink(1, 1);
    for (int d = 1; d <= n; ++d)
      if (r.partners[d - 1]) run.link(1, r.partners[d - 1], 1, d);
    // Every model column is marked as linked, so the model side counts n links whatever the
    // partners are. In the last row this gives 10 model links against 8 typed ones, and so case
    // 50.
    for (int c = 1; c <= n; ++c) run.engine->keyCellRef(1, c, Module7::LayerLinkColumn) = 1;
    run.status(1, 1, 33);
    run.engine->ComputeScores();
    const auto pos = run.positions();
    // Counter 7 holds the moved runs and counter 10 the order breaks.
    EXPECT_EQ(pos[0].counters.value(7).toInt(), r.moved);
    EXPECT_EQ(pos[0].counters.value(10).toInt(), r.breaks);
    EXPECT_EQ(pos[0].caseNumber, r.caseNumber);
  }
}

TEST(PositionCases, WholeLineMatchesListFourLinesAndScoreTheirCharacters) {
  EngineRun run;
  run.load({"ab cd", "efgh"}, {"ab cd", "efgh"});
  // The whole-line compare links both identical line pairs, so no links are set by hand here.
  run.engine->xJex_A_PartCompare();
  run.engine->ComputeScores();
  // Each position takes four listing rows, so two positions give 8. Row 0 is a 68-dash rule with
  // counts, row 1 the "L001:" model line, and row 3 the summary.
  EXPECT_EQ(run.engine->listing().size(), 8);
  EXPECT_EQ(run.engine->listing().at(3), QStringLiteral("ok 4/4 err 0/0 net 4.0/4.0  0/0  4/4"));
  EXPECT_EQ(run.engine->listing().at(0), QString(68, u'-') + QStringLiteral("4/4"));
  EXPECT_EQ(run.engine->listing().at(1), QStringLiteral("L001:ab cd"));
  // 8 is the non-blank characters of both lines: 4 in "ab cd" and 4 in "efgh".
  EXPECT_EQ(run.engine->record().totalCorrect, 8);
}

TEST(PositionCases, EmptyTypedLineWithoutModelLineCostsKey303Errors) {
  for (float errors : {1.0f, 0.5f}) {
    SCOPED_TRACE(errors);
    EngineRun run;
    auto o = run.engine->options();
    o.emptyLineErrors = errors;
    run.engine->setOptions(o);
    run.load({""}, {"abc"});
    run.engine->ComputeScores();
    // The deduction is 0.5 when the option is 1 and 0 when it is 0.5.
    EXPECT_EQ(run.engine->record().deduction, errors >= 1 ? 0.5f : 0.0f);
  }
}

TEST(PositionCases, IndentCorrectionAndMarksOfAnInsertedLine) {
  EngineRun run;
  // Model line 2 is typed by nobody but two of its characters are linked to typed line 1.
  run.load({QStringLiteral("　　天地x"), QStringLiteral("丙丁")},
           {QStringLiteral("　　天地玄"), QStringLiteral("甲乙丙丁"), QStringLiteral("戊")});
  run.lineLink(1, 1);
  for (int c = 1; c <= 4; ++c) run.link(1, c, 1, c);
  run.lineLink(3, 2);
  run.engine->typedCellRef(2, 0, 1) = 3;
  run.link(2, 3, 2, 1);
  run.link(2, 4, 2, 2);
  run.status(1, 1, 33);
  run.engine->ComputeScores();
  const auto pos = run.positions();
  ASSERT_EQ(pos.size(), 3);
  // Two blanks in the model line: 4 linked - 2 = 2 correct.
  EXPECT_EQ(pos[0].summary.left(6), QStringLiteral("ok 2/2"));
  EXPECT_EQ(pos[1].keyLine, 2);
  EXPECT_EQ(pos[1].caseNumber, 80);
  EXPECT_EQ(pos[1].keyMarks, QStringLiteral("KEY :╳╳▽▽"));
}

TEST(Results, WorkedExamples) {
  struct Row {
    const char* name;
    float sumT, sumU, sumN, start, end;
    std::array<float, 6> expected;
    const char* minutes;
  };
  const Row rows[] = {
      {"90 correct, 10 errors", 90, 10, 85, 0, 600, {90, 5, 85, 90, 10, 8.5f}, "10.00"},
      {"2 correct, 1 error", 2, 1, 1.5f, 0, 600, {2, 0.5f, 1.5f, 66.67f, 33.33f, 0.2f}, "10.00"},
      {"nothing correct", 0, 4, 0, 0, 600, {0, 2, 0, 0, 100, 0}, "10.00"},
      {"no test time", 10, 0, 10, 300, 300, {10, 0, 10, 100, 0, 0}, "0.00"},
      {"over midnight", 10, 0, 10, 86100, 300, {10, 0, 10, 100, 0, 1}, "10.00"},
      // Halves that single precision would take below the tie: each goes up.
      {"speed 6.5 / 10", 7, 1, 6.5f, 0, 600, {7, 0.5f, 6.5f, 87.5f, 12.5f, 0.7f}, "10.00"},
      {"accuracy 4.375", 7, 153, 0, 0, 600, {7, 76.5f, 0, 4.38f, 95.63f, 0}, "10.00"},
      {"error rate 61.875", 61, 99, 11.5f, 0, 600, {61, 49.5f, 11.5f, 38.13f, 61.88f, 1.2f}, "10.00"},
      {"speed over seven minutes", 30, 0, 30, 0, 420, {30, 0, 30, 100, 0, 4.3f}, "7.00"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    DavuzRecord rec;
    // 0.5 is the deduction per error that the rows' second value is built on; one error costs 0.5.
    const auto shown = Module7::computeResults(rec, r.sumT, r.sumU, r.sumN, 0.5f, r.start, r.end).values();
    const auto got = rec.results();
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(got[i], r.expected[i]) << "result " << i;
      // The texts shown come from the doubles and carry the same digits.
      EXPECT_EQ(platform::text::generalText(shown[i], 15), platform::text::generalText(r.expected[i])) << "result " << i;
    }
    // The duration is the minutes with two decimals, so 420 seconds gives "7.00".
    EXPECT_EQ(rec.duration.trimmed(), QString::fromUtf8(r.minutes));
  }
}

}  // namespace
