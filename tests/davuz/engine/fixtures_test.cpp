// Whole tests scored from model text and typed lines, checked to the last digit.
#include <gtest/gtest.h>

#include "enginefixture.h"

using davuztest::EngineRun;

namespace {

// One small test: model lines, typed lines and the six results expected after a full run, each
// compared as an exact float, so every figure must equal the engine's rounded value.
struct Fixture {
  const char* name;
  QStringList key;
  QStringList typed;
  std::array<float, 6> results;  // total correct, deduction, net, accuracy, error rate, speed
};

TEST(ScoredFixtures, ResultsOfSmallTests) {
  const QString indentKey = QStringLiteral("　　天地玄黃宇宙洪荒");
  const Fixture cases[] = {
      {"perfect test", {"abcdefghij", "klmnopqrst"}, {"abcdefghij", "klmnopqrst"},
       {20, 0, 20, 100, 0, 2}},
      {"one wrong character", {"abcdefghij"}, {"abcdeXghij"}, {9, 0.5f, 8.5f, 90, 10, 0.9f}},
      {"missing line", {"abcdefghij", "klmnopqrst", "uvwxyzABCD"}, {"abcdefghij", "uvwxyzABCD"},
       {20, 5, 20, 66.67f, 33.33f, 2}},
      {"extra line", {"abcdefghij"}, {"abcdefghij", "zzzz"}, {10, 2, 10, 71.43f, 28.57f, 1}},
      {"swapped lines", {"abcdefghij", "klmnopqrst"}, {"klmnopqrst", "abcdefghij"},
       {20, 0, 20, 100, 0, 2}},
      {"moved block", {"abcdefghijklmnopqrst"}, {"klmnopqrstabcdefghij"},
       {20, 0.5f, 19.5f, 95.24f, 4.76f, 2}},
      // Indent blanks do not count as typed characters; 6.5 / 10 minutes is 0.65, shown
      // as 0.7 (a half goes up).
      {"full-width indentation", {indentKey}, {QStringLiteral("　　天地玄黃宇宙洪水")},
       {7, 0.5f, 6.5f, 87.5f, 12.5f, 0.7f}},
      {"empty answer", {"abcdefghij"}, {}, {0, 0, 0, 0, 0, 0}},
  };
  // Each case gets a fresh EngineRun, so logs, listing and tables from one case never reach the
  // next; a failed ASSERT ends the remaining cases too.
  for (const Fixture& f : cases) {
    SCOPED_TRACE(f.name);
    EngineRun run;
    ASSERT_TRUE(run.load(f.typed, f.key).ok);
    run.engine->ComparePasses();
    const auto r = run.engine->record().results();
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r[i], f.results[i]) << "result " << i;
    // An error-log entry with the lead passFailed looks for means a pass stopped on a run error;
    // the whole log is printed to show which.
    EXPECT_FALSE(run.passFailed()) << run.errorLog.join(u'\n').toStdString();
  }
}

// Column 6 holds the wrong character: after the five-character lead "KEY :", five blanks put the
// star under column 6, and the missed model character f is collected as error text 1.
TEST(ScoredFixtures, WrongCharacterIsMarkedAndCollected) {
  EngineRun run;
  run.load({"abcdeXghij"}, {"abcdefghij"});
  run.engine->ComparePasses();
  const auto pos = run.positions();
  ASSERT_EQ(pos.size(), 1);
  EXPECT_EQ(pos[0].caseNumber, 10);
  EXPECT_EQ(pos[0].keyMarks, QStringLiteral("KEY :     *    "));
  EXPECT_EQ(pos[0].typedMarks, QStringLiteral("TYP :     *    "));
  EXPECT_EQ(run.engine->errorTexts()[1], QStringLiteral("f"));
  EXPECT_EQ(pos[0].summary, QStringLiteral("ok 9/9 err 1/1 net 8.5/8.5  0/0  10/10"));
}

// The typed line starts with the model's second half, so all 20 characters are linked yet marked
// moved, counting one moved run and one order break.
TEST(ScoredFixtures, MovedBlockShowsMovedMarksAndOneBreak) {
  EngineRun run;
  run.load({"klmnopqrstabcdefghij"}, {"abcdefghijklmnopqrst"});
  run.engine->ComparePasses();
  const auto pos = run.positions();
  ASSERT_EQ(pos.size(), 1);
  EXPECT_EQ(run.engine->typedStatus(1), Module7::StatusComplete);
  EXPECT_EQ(pos[0].typedMarks, QStringLiteral("TYP :") + QString(20, u'>'));
  EXPECT_EQ(pos[0].counters.value(7), QStringLiteral("1"));   // E, moved runs
  EXPECT_EQ(pos[0].counters.value(10), QStringLiteral("1"));  // F, order breaks
}

// The first position is a whole-line match with no mark lines, taking listing rows 0 to 3; the
// second starts at row 4, so row 6 is its typed-line row, numbered 000 with no text.
TEST(ScoredFixtures, MissingLineIsListedWithoutTypedText) {
  EngineRun run;
  run.load({"abcdefghij", "uvwxyzABCD"}, {"abcdefghij", "klmnopqrst", "uvwxyzABCD"});
  run.engine->ComparePasses();
  const auto pos = run.positions();
  ASSERT_EQ(pos.size(), 3);
  EXPECT_EQ(pos[1].keyLine, 2);
  EXPECT_EQ(pos[1].typedLine, 0);
  EXPECT_EQ(pos[1].typedMarks, QStringLiteral("TYP :(none) "));
  EXPECT_EQ(pos[1].caseNumber, 99);
  EXPECT_EQ(run.engine->listing().at(6), QStringLiteral("L000:"));
  // The whole missed model line is collected as error text 2.
  EXPECT_EQ(run.engine->errorTexts()[2], QStringLiteral("klmnopqrst"));
}

// The unmatched last typed line is logged under pass J's entry, gets no link at column 1, and is
// listed with case 98.
TEST(ScoredFixtures, ExtraLastLineIsLeftAloneWithoutAnError) {
  EngineRun run;
  run.load({"abcdefghij", "zzzz"}, {"abcdefghij"});
  run.engine->ComparePasses();
  EXPECT_TRUE(run.errorLog.contains(QStringLiteral("第十區xJex_J_PartCompare")));
  EXPECT_FALSE(run.passFailed());
  EXPECT_EQ(run.engine->typedCell(2, 1, Module7::LayerLinkColumn), 0);
  EXPECT_EQ(run.positions().value(1).caseNumber, 98);
}

TEST(ScoredFixtures, DriverReportsProgressAndEveryPass) {
  EngineRun run;
  run.load({"abcdeXghij"}, {"abcdefghij"});
  run.engine->ComparePasses();
  // One value after each stage of the driver, ending at 80 before scoring.
  EXPECT_EQ(run.progress, (QList<int>{5, 15, 30, 45, 50, 55, 60, 65, 70, 73, 77, 79, 80}));
  // Pass B runs four times and pass C three times in a full run, each run logging its own entry.
  EXPECT_EQ(run.errorLog.count(QStringLiteral("第二區xJex_B_PartCompare")), 4);
  EXPECT_EQ(run.errorLog.count(QStringLiteral("第三區xJex_C_PartCompare")), 3);
  EXPECT_EQ(run.errorLog.last(), QStringLiteral("9處理計算成績出來..."));
}

TEST(ScoredFixtures, NoTypedLineRunsNothing) {
  EngineRun run;
  run.load({}, {"abc"});
  run.engine->ComparePasses();
  EXPECT_TRUE(run.errorLog.isEmpty());
  EXPECT_TRUE(run.engine->listing().isEmpty());
}

// Every status a full run leaves is one of the six the passes know.
TEST(ScoredFixtures, StatusesStayInTheirSet) {
  EngineRun run;
  QStringList key, typed;
  for (int i = 0; i < 40; ++i) {
    QString line;
    for (int c = 0; c < 30 + i % 25; ++c) line += QChar(u'a' + (i * 7 + c * 3) % 26);
    key << line;
    QString t = line;
    if (i % 3 == 0) t[i % t.size()] = u'#';
    if (i % 5 == 1) t = t.mid(10) + t.left(10);
    if (i % 11 != 4) typed << t;
  }
  run.load(typed, key);
  run.engine->ComparePasses();
  // Row 0 and the rows past the last line are checked as well and must hold 0.
  for (int line = 0; line < Module7::kLineRows; ++line) {
    for (int s : {run.engine->keyStatus(line), run.engine->typedStatus(line)})
      EXPECT_TRUE(s == 0 || s == 11 || s == 22 || s == 33 || s == 55 || s == 77) << line << " " << s;
  }
  EXPECT_FALSE(run.passFailed());
}

TEST(BadInput, HugeAndManyLinesNeverCrash) {
  {
    SCOPED_TRACE("typed line of 10,000 characters");
    EngineRun run;
    // The typed line is cut at load and counted once in cutTypedLines.
    const auto rep = run.load({QString(10000, u'x')}, {QString(60, u'x')});
    EXPECT_EQ(rep.cutTypedLines, 1);
    run.engine->ComparePasses();
    EXPECT_EQ(run.engine->record().totalCorrect, 60);
  }
  {
    SCOPED_TRACE("model line of 10,000 characters is compared on its first 60");
    EngineRun run;
    // Model lines are not cut: the length item keeps 10000 while comparison stops at 60 columns.
    const auto rep = run.load({QString(60, u'x')}, {QString(10000, u'x')});
    ASSERT_TRUE(rep.ok) << rep.errorLine.toStdString();
    EXPECT_EQ(10000, run.engine->lineItem(1, Module7::KeySide, Module7::ItemLength));
    run.engine->ComparePasses();
    EXPECT_EQ(run.engine->record().totalCorrect, 60);
    EXPECT_FALSE(run.passFailed());
  }
  {
    SCOPED_TRACE("1,000 lines a side");
    EngineRun run;
    QStringList lines;
    // 1,000 lines pass the line limit on both sides; 160 typed lines are kept and each gives one
    // listed position.
    for (int i = 0; i < 1000; ++i) lines << QStringLiteral("line %1 of the test text").arg(i);
    const auto rep = run.load(lines, lines);
    EXPECT_TRUE(rep.typedLimitReached);
    EXPECT_TRUE(rep.keyLimitReached);
    EXPECT_EQ(run.engine->typedLineCount(), 160);
    run.engine->ComparePasses();
    EXPECT_EQ(run.positions().size(), 160);
    EXPECT_FALSE(run.passFailed());
  }
  {
    SCOPED_TRACE("1,000 garbage lines");
    EngineRun run;
    QStringList key, typed;
    // Model lines are capitals and typed lines small letters of 1 to 60 characters, so no
    // character can match and every typed character is an error.
    for (int i = 0; i < 1000; ++i) {
      key << QString(60, QChar(u'A' + i % 26));
      typed << QString(60 - i % 60, QChar(u'a' + i % 26));
    }
    run.load(typed, key);
    run.engine->ComparePasses();
    EXPECT_EQ(run.engine->record().totalCorrect, 0);
    EXPECT_EQ(run.engine->record().errorRate, 100);
  }
}

}  // namespace
