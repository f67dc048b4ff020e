// The comparison tables as loading fills them, and the line getters.
#include <gtest/gtest.h>

#include "enginefixture.h"

using davuztest::EngineRun;
using namespace Module7;

namespace {

// Reads the repeat layer of columns 1..n of one line, from the model table or the typed table.
QList<int> repeats(const ScoringEngine& e, bool key, int line, int n) {
  QList<int> out;
  for (int c = 1; c <= n; ++c)
    out << (key ? e.keyCell(line, c, LayerRepeats) : e.typedCell(line, c, LayerRepeats));
  return out;
}

TEST(Tables, GettersTakeOneLineOutOfTheJoinedText) {
  EngineRun run;
  const QString longLine = QString(75, u'k');
  run.load({"typed one", ""}, {longLine, ""});
  auto& e = *run.engine;
  e.GetKeyLine(1);
  EXPECT_EQ(e.KeyLineText, longLine);
  EXPECT_EQ(e.KeyLineLen, 60);
  e.GetKeyLine(0);  // line 0 changes nothing
  EXPECT_EQ(e.KeyLineText, longLine);
  e.GetKeyLine(2);
  EXPECT_EQ(e.KeyLineText, QString());
  EXPECT_EQ(e.KeyLineLen, 0);
  e.GetTypedLine(1);
  EXPECT_EQ(e.TypedLineText, QStringLiteral("typed one"));
  EXPECT_EQ(e.typedJoinedText(), QStringLiteral("typed one<<>><<>><<<<"));
  EXPECT_EQ(e.lineItem(3, TypedSide, ItemStart), 18);
  // The model line's column-0 link-line cell keeps the uncut length, 75, while KeyLineLen is
  // capped at 60.
  EXPECT_EQ(e.keyCell(1, 0, LayerLinkLine), 75);
}

TEST(Tables, RepeatCountsCountEqualCharactersExactly) {
  EngineRun run;
  run.load({"aba", QStringLiteral("　　xy"), QStringLiteral("aA　 ")}, {"x"});
  run.engine->xJex_A_PartCompare();
  // "aba": a occurs twice and b once, giving 2,1,2. Each column holds how often its own character
  // occurs in the line.
  EXPECT_EQ(repeats(*run.engine, false, 1, 3), (QList<int>{2, 1, 2}));
  EXPECT_EQ(repeats(*run.engine, false, 2, 4), (QList<int>{2, 2, 1, 1}));
  // Case and width both tell characters apart.
  EXPECT_EQ(repeats(*run.engine, false, 3, 4), (QList<int>{1, 1, 1, 1}));
}

// Exactly 160 lines already reports the typed limit as reached. Every line is still read and
// scored.
TEST(Tables, A160LineTestIsTakenToItsLastLine) {
  EngineRun run;
  QStringList lines;
  for (int i = 1; i <= 160; ++i) lines << QStringLiteral("line %1").arg(i);
  const auto rep = run.load(lines, lines);
  EXPECT_TRUE(rep.typedLimitReached);
  run.engine->GetKeyLine(160);
  run.engine->GetTypedLine(160);
  EXPECT_EQ(run.engine->KeyLineText, QStringLiteral("line 160"));
  EXPECT_EQ(run.engine->TypedLineText, QStringLiteral("line 160"));
  run.engine->ComparePasses();
  // The character counts of all lines are 5 for "line " plus digits (9 one-digit, 90 two-digit and
  // 61 three-digit numbers), less 160.
  EXPECT_EQ(run.engine->record().totalCorrect, 160 * 5 + 9 * 1 + 90 * 2 + 61 * 3 - 160);
  EXPECT_FALSE(run.passFailed());
}

TEST(Tables, LoadCutsTypedLinesAndCountsParagraphsAndBlanks) {
  EngineRun run;
  const auto rep = run.load({"before", QStringLiteral("　para one"), "same para", " para two",
                             QString(75, u't'), QStringLiteral("　　abc")},
                            {"k"});
  EXPECT_EQ(rep.cutTypedLines, 1);
  const auto& e = *run.engine;
  QList<int> paragraphs;
  for (int t = 1; t <= 4; ++t) paragraphs << e.lineItem(t, TypedSide, ItemParagraph);
  // A line opening with a full-width space starts paragraph 1, and the line after it stays in that
  // paragraph. A line opening with an ASCII space starts paragraph 2.
  EXPECT_EQ(paragraphs, (QList<int>{0, 1, 1, 2}));
  EXPECT_EQ(e.typedCell(4, 0, LayerTag), 2);
  EXPECT_EQ(e.lineItem(5, TypedSide, ItemLength), 60);
  EXPECT_EQ(e.lineItem(6, TypedSide, ItemLength), 5);
  EXPECT_EQ(e.lineItem(6, TypedSide, ItemNonBlank), 3);
  EXPECT_EQ(e.typedCell(6, 0, LayerRepeats), 3);
}

}  // namespace
