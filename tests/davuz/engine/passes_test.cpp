// The linking passes one at a time, on small tables.
#include <gtest/gtest.h>

#include "enginefixture.h"

using davuztest::EngineRun;
using namespace Module7;

namespace {

// Link-column layer of typed columns 1 to n; columns count from 1 and 0 means unlinked.
QList<int> typedLinks(const ScoringEngine& e, int line, int n) {
  QList<int> out;
  for (int c = 1; c <= n; ++c) out << e.typedCell(line, c, LayerLinkColumn);
  return out;
}

// Sets the current lines and fetches both texts into KeyLineText and TypedLineText, the state the
// block-linking methods read.
void takeLines(ScoringEngine& e, int key, int typed) {
  e.CurKeyLine = key;
  e.CurTypedLine = typed;
  e.GetKeyLine(key);
  e.GetTypedLine(typed);
}

TEST(PassA, EqualLinesGetInOrderAndOutOfOrderStatuses) {
  EngineRun run;
  const QString longLine(61, u'x');
  run.load({"three", "one", "five", "one", longLine.left(60)}, {"one", "two", "three", "four", "five", longLine});
  run.engine->xJex_A_PartCompare();
  const auto& e = *run.engine;
  // Typed 1 takes model 3 and typed 3 takes model 5, both forward, status 11; typed 2 takes model
  // 1, behind model 3, and gets 22.
  EXPECT_EQ(e.typedStatus(1), 11);
  EXPECT_EQ(e.typedStatus(2), 22);
  EXPECT_EQ(e.typedStatus(3), 11);
  EXPECT_EQ(e.keyLineLink(3), 1);
  EXPECT_EQ(e.typedLineLink(2), 1);
  // A second typed "one" finds its model line taken; a cut line never equals a long one.
  EXPECT_EQ(e.typedStatus(4), 0);
  EXPECT_EQ(e.typedStatus(5), 0);
  EXPECT_EQ(e.typedCell(1, 2, LayerTag), 3);  // the partner line, not a block tag
}

// The common run covers columns 5 to 42, but a part of one character grows by at most 30, to
// columns 5..35: p comes back 31 long and column 36 stays free.
TEST(LinkEqualBlock, GrowsThirtyCharactersBeyondThePart) {
  EngineRun run;
  const QString common = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzAB");  // columns 5..42
  run.load({QStringLiteral("wxyz") + common + "!!"}, {QStringLiteral("WXYZ") + common + "??"});
  takeLines(*run.engine, 1, 1);
  // midText counts from 1, so these are the single characters at column 5.
  QStringView p = midText(run.engine->KeyLineText, 5, 1), q = midText(run.engine->TypedLineText, 5, 1);
  EXPECT_EQ(run.engine->LinkEqualBlock(11, p, q, 5, 5), 1);
  EXPECT_EQ(p.size(), 31);
  EXPECT_EQ(run.engine->typedCell(1, 35, LayerLinkColumn), 35);
  EXPECT_EQ(run.engine->typedCell(1, 36, LayerLinkColumn), 0);
  EXPECT_EQ(run.engine->keyCell(1, 5, LayerTag), 11);
  EXPECT_EQ(run.engine->typedStatus(1), 33);
  EXPECT_EQ(run.engine->typedLineLink(1), 1);
}

// Column 6 is already linked, so the part at column 2 grows to columns 2..8 and covers it; no link
// is written, yet p comes back grown.
TEST(LinkEqualBlock, RefusesALinkedBlockButHandsBackTheGrownParts) {
  EngineRun run;
  run.load({"abcdefgh"}, {"abcdefgh"});
  run.link(1, 6, 1, 6);
  takeLines(*run.engine, 1, 1);
  QStringView p = midText(run.engine->KeyLineText, 2, 2), q = midText(run.engine->TypedLineText, 2, 2);
  EXPECT_EQ(run.engine->LinkEqualBlock(44, p, q, 2, 2), 0);
  EXPECT_EQ(p.toString(), QStringLiteral("bcdefgh"));
  EXPECT_EQ(run.engine->typedCell(1, 2, LayerLinkColumn), 0);

  QStringView p2 = midText(run.engine->KeyLineText, 1, 2), q2 = midText(run.engine->TypedLineText, 1, 2);
  // Clearing both sides of the column 6 link lets the block at column 1 link.
  run.engine->keyCellRef(1, 6, LayerLinkColumn) = 0;
  run.engine->typedCellRef(1, 6, LayerLinkColumn) = 0;
  EXPECT_EQ(run.engine->LinkEqualBlock(44, p2, q2, 1, 1), 1);
  EXPECT_EQ(run.engine->keyCell(1, 1, LayerTag), 0);  // tag 44 writes no tag
}

TEST(LinkEqualBlockShort, NeedsATypedRangeThatIsAlreadyLinked) {
  EngineRun run;
  run.load({"abcd", "abcd"}, {"abcd", "zzzz"});
  takeLines(*run.engine, 1, 2);
  QStringView p = midText(run.engine->KeyLineText, 1, 1), q = midText(run.engine->TypedLineText, 1, 1);
  EXPECT_EQ(run.engine->LinkEqualBlockShort(0, p, q, 1, 1), 0);
  // Typed line 2 linked to model line 2 moves to the free equal characters of model line 1,
  // and its old partners lose their links.
  for (int c = 1; c <= 4; ++c) run.link(2, c, 2, c);
  // The parts are taken again at length 1, as a call hands them back grown.
  p = midText(run.engine->KeyLineText, 1, 1), q = midText(run.engine->TypedLineText, 1, 1);
  EXPECT_EQ(run.engine->LinkEqualBlockShort(0, p, q, 1, 1), 1);
  EXPECT_EQ(p.size(), 3);  // never grows into the last column
  EXPECT_EQ(run.engine->typedCell(2, 1, LayerLinkLine), 1);
  EXPECT_EQ(run.engine->keyCell(2, 1, LayerLinkColumn), 0);
  // Column 4 lies outside the three-column block, so its old link stays.
  EXPECT_EQ(run.engine->keyCell(2, 4, LayerLinkColumn), 4);
}

// Columns 4..10 are linked; pass C adds the equal a..c before and k..n after, and stops at X,
// which differs from o.
TEST(PassC, ExtendsABlockToTheEqualCharactersAroundIt) {
  EngineRun run;
  run.load({"abcdefghijklmnXY"}, {"abcdefghijklmnop"});
  for (int c = 4; c <= 10; ++c) run.link(1, c, 1, c);
  run.status(1, 1, 33);
  run.engine->xJex_C_PartCompare();
  EXPECT_EQ(typedLinks(*run.engine, 1, 16),
            (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 0}));
}

TEST(PassD, RelinksByPositionWhenMostPositionsAgree) {
  {
    // a, b and d stand at the same columns in both lines, three of five: the cross link of model 3
    // to typed 5 is dropped and typed d gets column 4.
    SCOPED_TRACE("3 of 5 agree, one free");
    EngineRun run;
    run.load({"abXdY"}, {"abcde"});
    run.link(1, 1, 1, 1);
    run.link(1, 2, 1, 2);
    run.link(1, 3, 1, 5);
    run.lineLink(1, 1);
    run.status(1, 1, 33);
    run.engine->xJex_D_PartCompare();
    EXPECT_EQ(typedLinks(*run.engine, 1, 5), (QList<int>{1, 2, 0, 4, 0}));
    EXPECT_EQ(run.engine->keyCell(1, 3, LayerLinkColumn), 0);
  }
  {
    // Only a and b agree, so the cross link stays and no column is linked by position.
    SCOPED_TRACE("2 of 5 agree");
    EngineRun run;
    run.load({"abXYZ"}, {"abcde"});
    run.link(1, 3, 1, 5);
    run.lineLink(1, 1);
    run.status(1, 1, 33);
    run.engine->xJex_D_PartCompare();
    EXPECT_EQ(typedLinks(*run.engine, 1, 5), (QList<int>{0, 0, 0, 0, 3}));
  }
}

TEST(PassE, LeavesAFreePairFlankedByLinks) {
  EngineRun run;
  run.load({"abcde"}, {"abcde"});
  // Column 3 holds equal characters on both sides, yet stays free.
  for (int c : {1, 2, 4, 5}) run.link(1, c, 1, c);
  run.lineLink(1, 1);
  run.status(1, 1, 33);
  run.engine->xJex_E_PartCompare();
  EXPECT_EQ(run.engine->typedCell(1, 3, LayerLinkColumn), 0);
}

TEST(PassE, ACharacterLinkedToColumn60DoesNotEndThePass) {
  EngineRun run;
  const QString longKey = QString(59, u'x') + QStringLiteral("QQ");  // 61 characters
  run.load({"QZ", "abXdef"}, {longKey, "abcdef"});
  run.link(1, 60, 1, 1);
  run.lineLink(1, 1);
  run.status(1, 1, 33);
  run.link(2, 1, 2, 1);
  run.link(2, 2, 2, 2);
  run.lineLink(2, 2);
  run.status(2, 2, 33);
  run.engine->xJex_E_PartCompare();
  EXPECT_FALSE(run.passFailed());
  EXPECT_EQ(run.errorLog.value(0), QStringLiteral("第五區xJex_E_PartCompare"));
  EXPECT_EQ(typedLinks(*run.engine, 2, 6), (QList<int>{1, 2, 0, 4, 5, 6}));
  EXPECT_EQ(run.engine->keyStatus(1), 33);
}

TEST(PassH, MovesOnlyUntaggedCharacters) {
  EngineRun run;
  // Two equal model lines, so each typed character fits either.
  run.load({"abcd"}, {"abcd", "abcd"});
  // Typed line 1 belongs to model line 1 but its characters were linked to model line 2.
  for (int c = 1; c <= 4; ++c) run.link(2, c, 1, c);
  run.lineLink(1, 1);
  run.status(1, 1, 33);
  run.engine->typedCellRef(1, 4, LayerTag) = 11;
  run.engine->xJex_H_PartCompare();
  EXPECT_EQ(run.engine->typedCell(1, 1, LayerLinkLine), 1);
  EXPECT_EQ(run.engine->typedCell(1, 3, LayerLinkLine), 1);
  EXPECT_EQ(run.engine->typedCell(1, 4, LayerLinkLine), 2);  // tagged 11: stays
}

TEST(PassJ, LinksTheStartOfAnUnmatchedLastLine) {
  EngineRun run;
  run.load({"zzzzz", "ab"}, {"hello", "abcdef"});
  run.engine->xJex_J_PartCompare();
  EXPECT_EQ(typedLinks(*run.engine, 2, 2), (QList<int>{1, 2}));
  EXPECT_EQ(run.engine->typedLineLink(2), 2);
  EXPECT_EQ(run.engine->keyLineLink(2), 2);
  EXPECT_EQ(run.engine->typedStatus(2), 0);
}

TEST(PassJ, HandlesTheLast160thLine) {
  EngineRun run;
  QStringList key, typed;
  for (int i = 1; i <= 160; ++i) key << QStringLiteral("k%1").arg(i), typed << QStringLiteral("t%1").arg(i);
  typed.last() = QStringLiteral("k1");
  run.load(typed, key);
  run.engine->xJex_J_PartCompare();
  EXPECT_FALSE(run.passFailed());
  EXPECT_EQ(run.engine->typedCell(160, 1, LayerLinkColumn), 1);
  EXPECT_EQ(run.engine->typedLineLink(160), 160);
}

TEST(PassK, ShortensTheModelLineOfTheLastTypedLine) {
  struct Row {
    const char* name;
    bool linked;
    int typedLength;
    int length, nonBlank;
  };
  // The key has blanks at columns 6 and 12, both within the first 20, so a typed line of 20 leaves
  // 18 non-blanks.
  const Row rows[] = {
      {"typed to column 20 of 30 with 2 blanks", true, 20, 20, 18},
      {"lengths already equal", true, 30, 30, 28},
      {"no line link", false, 20, 30, 28},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EngineRun run;
    const QString key = QStringLiteral("abcde fghij klmnopqrstuvwxyzAB");
    run.load({key.left(r.typedLength)}, {key});
    // Only a linked line is shortened; the third row keeps 30 and 28.
    if (r.linked) {
      run.lineLink(1, 1);
      for (int c = 1; c <= r.typedLength; ++c) run.link(1, c, 1, c);
    }
    run.engine->xJex_K_PartCompare();
    EXPECT_EQ(run.engine->lineItem(1, KeySide, ItemLength), r.length);
    EXPECT_EQ(run.engine->lineItem(1, KeySide, ItemNonBlank), r.nonBlank);
  }
}

TEST(Passes, AnErrorEndsOnlyThePassThatMeetsIt) {
  EngineRun run;
  run.load({"abc"}, {"abc"});
  // A typed character pointing past its model line makes pass C take an impossible column.
  run.engine->typedCellRef(1, 1, LayerLinkColumn) = 1;
  run.engine->typedCellRef(1, 1, LayerLinkLine) = 5;
  run.status(1, 1, 33);
  run.engine->xJex_C_PartCompare();
  ASSERT_EQ(run.errorLog.size(), 1);
  EXPECT_TRUE(run.errorLog[0].startsWith(QStringLiteral("內部錯誤發生於檔案 xJex_C_PartCompare 的 >")));
  // Pass D still runs after pass C's error and logs its own entry.
  run.engine->xJex_D_PartCompare();
  EXPECT_EQ(run.errorLog.last(), QStringLiteral("第四區xJex_D_PartCompare"));
}

}  // namespace
