// Marks, counts and report lines of compared, skipped and blank lines.
#include <gtest/gtest.h>

#include <QStringList>

#include "keytest/scoring/linereport.h"

using namespace KeyScoring;

namespace {

// 44 characters long, which is the tick count that several cases below expect on a line that is
// not the last.
const QString kFox = QStringLiteral("The quick brown fox jumps over the lazy dog.");

QString sp(int n) { return QString(n, u' '); }

// The settings object is static, so it lives for the whole test program. Each report starts with
// zero counters and no lines.
LineReport freshReport() {
  static MapScoringSettings none;
  return LineReport(ReportTexts::from(none));
}

}  // namespace

// In these rows, a line that is not the last gets ticks equal to its model length: 44 for kFox
// even when a word is skipped, and 17 for "over the lazy dog". On the last line the ticks are the
// typed length (28, or 3 for "one"), or 47 when the model's three trailing spaces are credited.
TEST(KeytestLineReport, MarksErrorWordsAndLineTicks) {
  struct Case {
    const char* name;
    QString model, typed;
    bool lastLine;
    QString mark;  // after the seven-column prefix
    int errorWords, lineTicks;
  } cases[] = {
      {"skipped word", kFox, QStringLiteral("The quick brown fox over the lazy dog."), false,
       sp(19) + QStringLiteral("1") + sp(18), 1, 44},
      {"swapped words", kFox, QStringLiteral("The brown quick fox jumps over the lazy dog."), false,
       sp(3) + QStringLiteral("1") + sp(6) + QStringLiteral("<<<<<<") + sp(28), 1, 44},
      {"word typed twice", kFox, QStringLiteral("The quick quick brown fox jumps over the lazy dog."), false,
       sp(10) + QStringLiteral("xxxxxx") + sp(34), 1, 44},
      {"unfinished last word on the last line", kFox, QStringLiteral("The quick brown fox jumps ov"), true, sp(31), 0, 28},
      {"model's trailing spaces credited on the last line", kFox + sp(3), kFox, true, sp(44), 0, 47},
      {"two model words run together, rest right", QStringLiteral("over the lazy dog"), QStringLiteral("overthe lazy dog"), false,
       QStringLiteral("   x") + sp(4) + sp(8), 1, 17},
      {"two model words run together, rest wrong", QStringLiteral("over the lazy dog"), QStringLiteral("overthy lazy dog"), false,
       QStringLiteral("   x") + QStringLiteral("  x ") + sp(8), 2, 17},
      {"word in two pieces", QStringLiteral("together with us"), QStringLiteral("to gether with us"), false,
       QStringLiteral("  x") + sp(7) + sp(7), 1, 16},
      {"words after the last match, not the last line", QStringLiteral("one two three"), QStringLiteral("one"), false,
       QStringLiteral("   x") + QStringLiteral("X---X----"), 3, 13},
      {"words after the last match, last line", QStringLiteral("one two three"), QStringLiteral("one"), true, sp(4), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineReport r = freshReport();
    r.cmpLines(c.typed, c.model, c.lastLine, 0, 0);
    // The seven leading columns of the mark hold the line-error prefix. They are blank when the
    // line has no line error.
    EXPECT_EQ(r.last.mark, sp(7) + c.mark);
    EXPECT_EQ(r.last.errorWords, c.errorWords);
    EXPECT_EQ(r.last.lineTicks, c.lineTicks);
    // The report starts from zero, so the running total equals this line's error words.
    EXPECT_EQ(r.counters.errWordNum, c.errorWords);
  }
}

// The model line and the typed line are filled to 85 columns and then get a space and the ticks.
// The mark line is filled to 86 columns and then gets the error count in brackets. For example, 7
// label columns + 44 + 34 spaces = 85, and 26 + 1 + 18 + 41 = 86.
TEST(KeytestLineReport, ReportLinesCloseInTheirColumns) {
  LineReport r = freshReport();
  r.cmpLines(QStringLiteral("The quick brown fox over the lazy dog."), kFox, false, 0, 0);
  ASSERT_EQ(r.lines.size(), 3);
  // The label's two wide characters take two columns more than their count.
  EXPECT_EQ(r.lines[0], QStringLiteral("答案==>") + kFox + sp(34) + QStringLiteral(" 44"));
  EXPECT_EQ(r.lines[1], QStringLiteral("======>The quick brown fox over the lazy dog.") + sp(40) + QStringLiteral(" 44"));
  EXPECT_EQ(r.lines[2], sp(26) + QStringLiteral("1") + sp(18) + sp(41) + QStringLiteral("(1)"));
  // Both counts are 44 even though the typed line has only 38 characters.
  EXPECT_EQ(r.counters.ansTick, 44);
  EXPECT_EQ(r.counters.tstTick, 44);

  // Swapped and repeated lines show the totals without raising them, with their own label
  // and one line error.
  r.cmpLines(kFox, kFox, false, 1, -3);
  EXPECT_EQ(r.lines[3], QStringLiteral("答案==>") + kFox + sp(34) + QStringLiteral(" 44"));
  EXPECT_EQ(r.lines[4], QStringLiteral("重行==>") + kFox + sp(34) + QStringLiteral(" 44"));
  // A five-character prefix with two wide characters takes 7 columns, so 7 + 44 + 35 = 86 columns
  // before "(1)".
  EXPECT_EQ(r.lines[5], QStringLiteral("行錯 1 ") + sp(44) + sp(35) + QStringLiteral("(1)"));
  EXPECT_EQ(r.counters.errLineNum, 1);
}

// Every row except two uses a 70-character model line. Typed lengths of 58, and of 66 ending in
// the split marker, give a line error, while 61 does not. A davuzMode of 1 adds a second line
// error to the one from the short line.
TEST(KeytestLineReport, LineLengthErrors) {
  const QString model70 = QString(69, u'a') + QStringLiteral(".");
  struct Case {
    const char* name;
    QString model, typed;
    bool lastLine;
    int davuzMode;
    QString prefix;
    int lineErrors;
  } cases[] = {
      {"short typed line", model70, QString(58, u'a'), false, 0, QStringLiteral("行錯 1 "), 1},
      {"typed line in range", model70, QString(61, u'a'), false, 0, sp(7), 0},
      {"split line ends with the marker", model70, QString(65, u'a') + QStringLiteral("*"), false, 0, QStringLiteral("行錯 1 "), 1},
      {"model line of 60 never counts", QString(60, u'a'), QString(10, u'a'), false, 0, sp(7), 0},
      {"model line of 77 never counts", QString(77, u'a'), QString(10, u'a'), false, 0, sp(7), 0},
      {"last typed line never counts", model70, QString(10, u'a'), true, 0, sp(7), 0},
      {"wide characters count one each", QString(35, QChar(0x4E2D)) + QString(35, u'a'), QString(35, QChar(0x4E2D)) + QString(35, u'a'),
       false, 0, sp(7), 0},
      {"line error and a swapped line", model70, QString(10, u'a'), false, 1, QStringLiteral("行錯 2 "), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineReport r = freshReport();
    r.cmpLines(c.typed, c.model, c.lastLine, c.davuzMode, 0);
    // Only the prefix columns are compared, so the word marks after them do not matter here.
    EXPECT_EQ(r.last.mark.left(c.prefix.size()), c.prefix);
    EXPECT_EQ(r.counters.errLineNum, c.lineErrors);
  }
}

TEST(KeytestLineReport, SplitMarkerMovesFromTheTypedLineToTheMarkLine) {
  LineReport r = freshReport();
  // The '*' at the end of the typed line shows as a space in the typed report line and appears at
  // the end of the mark instead.
  r.cmpLines(QStringLiteral("one two*"), QStringLiteral("one two"), false, 0, 0);
  EXPECT_TRUE(r.lines[1].startsWith(QStringLiteral("======>one two ")));
  EXPECT_TRUE(r.last.mark.endsWith(u'*'));
}

// The preset tstTick of 5 shows that after a blank typed line, tstTick ends equal to ansTick.
TEST(KeytestLineReport, BlankAndExtraTypedLines) {
  LineReport r = freshReport();
  r.counters.tstTick = 5;
  // A typed line of spaces only: each of the model's three words is marked X--- and counted, the
  // line gets one line error, and the report line is filled with the model's 12 ticks.
  r.cmpLines(QStringLiteral("   "), QStringLiteral("The cat sat."), false, 0, 0);
  EXPECT_EQ(r.lines[1], QStringLiteral("空行==>") + sp(78) + QStringLiteral(" 12"));
  EXPECT_EQ(r.last.mark, QStringLiteral("行錯 1 X---X---X---"));
  EXPECT_EQ(r.counters.errWordNum, 3);
  EXPECT_EQ(r.counters.errLineNum, 1);
  EXPECT_EQ(r.counters.tstTick, r.counters.ansTick);

  // An extra typed line against an empty model line marks each typed word with X. It adds 2 error
  // words (3 to 5) but no line error. Its report lines are indexes 3 to 5.
  r.cmpLines(QStringLiteral("ab cd"), QString(), false, 0, 0);
  EXPECT_EQ(r.lines[4].left(12), QStringLiteral("多行==>ab cd  "));
  EXPECT_EQ(r.last.mark, sp(7) + QStringLiteral("X--X-"));
  EXPECT_EQ(r.counters.errWordNum, 5);
  EXPECT_EQ(r.counters.errLineNum, 1);
}

TEST(KeytestLineReport, TabTakesFiveTicks) {
  LineReport r = freshReport();
  // The tab stands for a space. It gets the code -1, and both tick counts come out five below the
  // line's length: ansTick is 13 - 5 for the 13-character model.
  r.cmpLines(QStringLiteral("tab\ttest line"), QStringLiteral("tab test line"), true, 0, 0);
  EXPECT_EQ(r.last.tabs, 1);
  EXPECT_EQ(r.last.codes[1], -1);
  EXPECT_EQ(r.counters.ansTick, 13 - 5);
  EXPECT_EQ(r.counters.tstTick, r.last.lineTicks - 5);
}

// For a model line with no typed line, lostLine writes the model line, a blank typed line filled
// with the model's ticks, and X--- under each word. It also adds the model's ticks to tstTick.
TEST(KeytestLineReport, SkippedAndBlankLineReports) {
  LineReport r = freshReport();
  r.lostLine(QStringLiteral("The cat sat."));
  ASSERT_EQ(r.lines.size(), 3);
  EXPECT_EQ(r.lines[0], QStringLiteral("答案==>The cat sat.") + sp(66) + QStringLiteral(" 12"));
  EXPECT_EQ(r.lines[1], QStringLiteral("漏行==>") + sp(78) + QStringLiteral(" 12"));
  EXPECT_EQ(r.lines[2], sp(7) + QStringLiteral("X---X---X---") + sp(67) + QStringLiteral("(3)"));
  EXPECT_EQ(r.counters.tstTick, 12);

  // The indent counts as a word here: "  ab cd" adds three error words (3 to 6).
  r.lostLine(QStringLiteral("  ab cd"));
  EXPECT_EQ(r.counters.errWordNum, 6);
  // A line of spaces adds its 4 ticks to ansTick but no error words.
  r.lostLine(QStringLiteral("    "));
  EXPECT_EQ(r.counters.errWordNum, 6);
  EXPECT_EQ(r.counters.ansTick, 12 + 7 + 4);
  r.lostLine(QString());
  // Nine report lines after four calls, so not every call adds three.
  EXPECT_EQ(r.lines.size(), 9);

  r.NullLine();
  // NullLine writes two lines with no fill and no numbers, and adds one line error.
  EXPECT_EQ(r.lines.mid(9), (QStringList{QStringLiteral("空行==>"), QStringLiteral("行錯 1 ")}));
  EXPECT_EQ(r.counters.errLineNum, 1);
  // 23 is 12 + 7 + 4, the ticks of the lost model lines.
  EXPECT_EQ(r.counters.tstTick, 23);
}

// A line already past the fill column gets its number appended with no padding. An 84-column line
// is still padded to 86 before "(4)".
TEST(KeytestLineReport, LongLinesGetNoFill) {
  LineReport r = freshReport();
  int ticks = 0;
  EXPECT_EQ(r.calLineTicket2(QStringLiteral("答案==>") + QString(79, u'a'), ticks), QStringLiteral("答案==>") + QString(79, u'a') + QStringLiteral(" 0"));
  EXPECT_EQ(r.calLineTicket2(QString(90, u'a'), ticks), QString(90, u'a') + QStringLiteral(" 0"));
  EXPECT_EQ(r.lstErrWordNum(QStringLiteral("行錯 1 ") + QString(79, u'x'), 4), QStringLiteral("行錯 1 ") + QString(79, u'x') + QStringLiteral("(4)"));
  EXPECT_EQ(r.lstErrWordNum(QString(84, u' '), 4), QString(86, u' ') + QStringLiteral("(4)"));
}

// A model line of spaces only has no last character to test; it counts as a line that
// does not end in "-", so the typed line takes its spaces and the comparison goes on.
TEST(KeytestLineReport, ModelLineOfSpacesOnly) {
  LineReport r = freshReport();
  // "abc" against 70 spaces.
  r.cmpLines(QStringLiteral("abc"), QString(70, u' '), false, 0, 0);
  EXPECT_EQ(r.counters.errLineNum, 0);  // typed line padded to 73 characters
  // One error word, for the typed "abc".
  EXPECT_EQ(r.counters.errWordNum, 1);
  EXPECT_EQ(r.lines.size(), 3);
}

// Words past the end of the word lists read as empty: this line walks the model pointer
// beyond the last model word.
TEST(KeytestLineReport, WalkPastTheLastModelWord) {
  for (bool lastLine : {false, true}) {
    SCOPED_TRACE(lastLine ? "last line" : "not the last line");
    LineReport r = freshReport();
    r.cmpLines(QStringLiteral("on big redon mat"), QStringLiteral("big red on mat"), lastLine, 0, 0);
    // The first typed word "on " matches model word 3.
    EXPECT_EQ(r.last.codes[1], 3);
    EXPECT_EQ(r.last.mark, sp(6) + QStringLiteral("2") + sp(3) + sp(3) + QStringLiteral("X-----"));
    EXPECT_EQ(r.counters.errWordNum, 3);
    // Both the last line and a line that is not the last give the same marks, counts and three
    // report lines.
    EXPECT_EQ(r.lines.size(), 3);
  }
}
