// The comparison tables as loading fills them, the line getters, and the record reader.
#include <gtest/gtest.h>

#include "davuz/engine/handoffrecord.h"
#include "enginefixture.h"

using davuztest::EngineRun;
using namespace Module7;

namespace {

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
  EXPECT_EQ(e.keyCell(1, 0, LayerLinkLine), 75);
}

TEST(Tables, RepeatCountsCountEqualCharactersExactly) {
  EngineRun run;
  run.load({"aba", QStringLiteral("　　xy"), QStringLiteral("aA　 ")}, {"x"});
  run.engine->xJex_A_PartCompare();
  EXPECT_EQ(repeats(*run.engine, false, 1, 3), (QList<int>{2, 1, 2}));
  EXPECT_EQ(repeats(*run.engine, false, 2, 4), (QList<int>{2, 2, 1, 1}));
  // Case and width both tell characters apart.
  EXPECT_EQ(repeats(*run.engine, false, 3, 4), (QList<int>{1, 1, 1, 1}));
}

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
  EXPECT_EQ(paragraphs, (QList<int>{0, 1, 1, 2}));
  EXPECT_EQ(e.typedCell(4, 0, LayerTag), 2);
  EXPECT_EQ(e.lineItem(5, TypedSide, ItemLength), 60);
  EXPECT_EQ(e.lineItem(6, TypedSide, ItemLength), 5);
  EXPECT_EQ(e.lineItem(6, TypedSide, ItemNonBlank), 3);
  EXPECT_EQ(e.typedCell(6, 0, LayerRepeats), 3);
}

TEST(Reader, HeaderLinesEndAtTheVersionLine) {
  const QStringList lines = {
      "[TESTNAME]=C:\\Data\\Q1.txt",
      QStringLiteral("[檢定姓名]=王小明   "),
      QStringLiteral("[檢定編號]=A123456789"),
      "[STARTIME]=045296",
      "[END_TIME]=045896",
      "[TESTNUMB]=3",
      "[TESTTIME]=10",
      "[PATHFILE]=1,D:\\Share",
      "[SYST_ATT]=1,2,3",
      "[ERR_DATA]=1,2.5,3,4",
      "[USERFILE]=x",
      "[SYST_VER]=hearkey[2.81.271]",
      "[USERNAME]=not a header any more",
      "typed line",
  };
  const HandoffRecord r = parseHandoffRecord(lines);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.header.keyFilePath, QStringLiteral("C:\\Data\\Q1.txt"));
  EXPECT_EQ(r.header.name, QStringLiteral("王小明"));
  EXPECT_EQ(r.header.idNumber, QStringLiteral("A123456789"));
  EXPECT_EQ(r.header.startSeconds, 45296);
  EXPECT_EQ(r.header.endSeconds, 45896);
  EXPECT_EQ(r.header.testNumber, 3);
  EXPECT_EQ(r.header.selfCheckMark, 99);
  EXPECT_EQ(r.header.expectedResults, (std::array<float, 6>{1, 2.5f, 3, 4, 0, 0}));
  ASSERT_EQ(r.header.settingLines.size(), 2);
  EXPECT_EQ(r.header.settingLines[0].key, HandoffHeader::SettingKey::PathFile);
  EXPECT_EQ(systemAttributesDiskMode(r.header.settingLines[1].value), QStringLiteral("1"));
  EXPECT_EQ(r.typedLines, (QStringList{"[USERNAME]=not a header any more", "typed line"}));
}

TEST(Reader, FirstLineThatIsNoHeaderStartsTheTypedText) {
  struct Case {
    const char* name;
    QStringList lines;
    QStringList typed;
  };
  const Case cases[] = {
      {"bracket line after a typed line", {"[TESTNAME]=a", "first", "[DTATNAME]=b"}, {"first", "[DTATNAME]=b"}},
      {"empty line ends the header", {"[TESTNAME]=a", "", "[DTATNAME]=b"}, {"", "[DTATNAME]=b"}},
      {"bracket line without \"]=\"", {"[TESTNAME]=a", "[not a header"}, {"[not a header"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandoffRecord r = parseHandoffRecord(c.lines);
    EXPECT_EQ(r.typedLines, c.typed);
    EXPECT_TRUE(r.header.answerPath.isEmpty());
  }
}

TEST(Reader, DecodesAfterTrimmingAndRefusesATestNumberBeyondAByte) {
  const auto upper = [](const QString& s) { return s.toUpper() + u' '; };
  const HandoffRecord r = parseHandoffRecord({"[testname]=x   ", "abc  "}, upper);
  EXPECT_EQ(r.header.keyFilePath, QStringLiteral("X "));
  EXPECT_EQ(r.typedLines, QStringList{"ABC "});

  const HandoffRecord bad = parseHandoffRecord({"[TESTNUMB]=300", "abc"});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.errorLine, QStringLiteral("內部錯誤發生於檔案 xJex_LoadData 的 >6 Overflow 6  0 davuz"));
}

TEST(Reader, SecondsSinceTheEndStayWithinADay) {
  EXPECT_EQ(secondsSinceEnd(45000, 45045), 45);
  EXPECT_EQ(secondsSinceEnd(86000, 45), 445);    // scored after midnight
  EXPECT_EQ(secondsSinceEnd(1000, 999), 86399);  // clock a second behind
}

}  // namespace
