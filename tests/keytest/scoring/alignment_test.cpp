// Trailing cut, line scan with the merged-line split, word share and the line map.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "keytest/scoring/scoringrun.h"

using namespace KeyScoring;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Runs the whole mapping on a typed box: cut, scan, align, then orderCodes, which may lower n; the
// map's first and last entries lie outside the typed lines and are left off.
std::vector<int> mapOf(const QString& box, const QStringList& model) {
  LineScan scan = scanLines(trailingCut(box), model);
  std::vector<int> map = alignLines(scan, model);
  int n = scan.tstLineNum;
  orderCodes(map, n);
  return {map.begin() + 1, map.begin() + 1 + n};
}

// Runs orderCodes alone on a list, padded with the zero entry the map carries at each end.
std::vector<int> ordered(std::vector<int> lines) {
  std::vector<int> map{0};
  map.insert(map.end(), lines.begin(), lines.end());
  map.push_back(0);
  int n = static_cast<int>(lines.size());
  orderCodes(map, n);
  return {map.begin() + 1, map.begin() + 1 + n};
}

}  // namespace

// Everything after the last printable ASCII character goes, white space and CJK alike; leading and
// inner spaces and line ends stay.
TEST(KeytestAlignment, TrailingCutKeepsUpToTheLastPrintableAsciiCharacter) {
  struct Case {
    const char* name;
    QString box, cut;
  } cases[] = {
      {"spaces and line ends", QStringLiteral("abc  \r\n\r\n \t"), QStringLiteral("abc")},
      {"Chinese characters after the text", QStringLiteral("abc.中文\r\n"), QStringLiteral("abc.")},
      {"nothing printable", QStringLiteral("  \r\n 中"), QString()},
      {"inside and start untouched", QStringLiteral(" a \r\n b"), QStringLiteral(" a \r\n b")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trailingCut(c.box), c.cut);
  }
}

// A typed line holding the first model line and the next is split by inserting an asterisk and two
// spaces after the first line's last word.
TEST(KeytestAlignment, MergedLineIsSplitAfterTheLastWordOfTheFirstModelLine) {
  const QStringList model{QStringLiteral("one two"), QStringLiteral("three four"), QStringLiteral("end")};
  struct Case {
    const char* name;
    QStringList model;
    QString box, text;
  } cases[] = {
      {"exact", model, QStringLiteral("one two three four\r\nend"), QStringLiteral("one two*  three four\r\nend")},
      {"longest line that splits (lenA + lenB + 5)", model, QStringLiteral("one two three fourxxxx\r\nend"),
       QStringLiteral("one two*  three fourxxxx\r\nend")},
      {"one character longer stays", model, QStringLiteral("one two three fourxxxxx\r\nend"),
       QStringLiteral("one two three fourxxxxx\r\nend")},
      {"second model line of five characters never splits",
       {QStringLiteral("one two"), QStringLiteral("three"), QStringLiteral("end")}, QStringLiteral("one two three\r\nend"),
       QStringLiteral("one two three\r\nend")},
      {"extra letter moves the split to the end of the word", model, QStringLiteral("onne two three four\r\nend"),
       QStringLiteral("onne two*  three four\r\nend")},
      {"model line ending in a space moves right by the fragment",
       {QStringLiteral("one two "), QStringLiteral("three four"), QStringLiteral("end")},
       QStringLiteral("one two three four\r\nend"), QStringLiteral("one two th*  ree four\r\nend")},
      {"last typed line is never split", model, QStringLiteral("one two three four"), QStringLiteral("one two three four")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanLines(c.box, c.model).text, c.text);
  }
  LineScan scan = scanLines(QStringLiteral("one two three four\r\nend"), model);
  EXPECT_EQ(scan.tstLineNum, 3);
  EXPECT_EQ(scan.typedLine(1), QStringLiteral("one two*"));
  EXPECT_EQ(scan.typedLine(2), QStringLiteral("three four"));
  EXPECT_EQ(scan.typedLine(3), QStringLiteral("end"));
  // Starts count from 1 after an unused 0: each is the previous plus the line's length plus 2 for
  // its line end, so 1+8+2 = 11, 11+10+2 = 23 and 23+3+2 = 28.
  EXPECT_EQ(scan.lineStart, (std::vector<int>{0, 1, 11, 23, 28}));
}

// The characters of a typed line that count as ticks: its line end and every "-" left out.
TEST(KeytestAlignment, GetlineTickCountsATypedLineWithoutLineEndsAndHyphens) {
  const QStringList model{QStringLiteral("one two"), QStringLiteral("three four"), QStringLiteral("end")};
  const LineScan scan = scanLines(QStringLiteral("one-two three four\r\n\r\nwell-known - end"), model);
  ASSERT_EQ(scan.tstLineNum, 4);
  // getlineTick counts lines from 0, unlike typedLine; "one-two*" is 8 characters less its hyphen.
  EXPECT_EQ(scan.getlineTick(0), 7);   // "one-two*": the split marker's spaces are the line end
  EXPECT_EQ(scan.getlineTick(1), 10);  // "three four"
  EXPECT_EQ(scan.getlineTick(2), 0);   // blank line
  EXPECT_EQ(scan.getlineTick(3), 14);  // "well-known - end", the last line, which has no line end
  EXPECT_EQ(scan.getlineTick(4), 0);   // past the last line
}

// Each walk of the split stays inside the line that ended and inside the first model line.
TEST(KeytestAlignment, SplitWalksStayInsideTheLine) {
  // Four spaces already pass the three characters of "abc", so the split follows them. With no
  // space before the split point it falls after "abcdefg". A split past the line's end is capped,
  // leaving an empty second part. An empty first model line puts the marker at the start.
  struct Case {
    const char* name;
    QStringList model;
    QString box, text;
  } cases[] = {
      {"leading spaces longer than the first model line", {QStringLiteral("abc"), QStringLiteral("defghi"), QStringLiteral("end")},
       QStringLiteral("    defghi\r\nend"), QStringLiteral("    *  defghi\r\nend")},
      {"no space before the split point, line above has text",
       {QStringLiteral("xyz"), QStringLiteral("abcdefg"), QStringLiteral("hijklm"), QStringLiteral("end")},
       QStringLiteral("xyz\r\nabcdefghijklm\r\nend"), QStringLiteral("xyz\r\nabcdefg*  hijklm\r\nend")},
      {"one letter of a long model word: split capped at the line's end",
       {QStringLiteral("x extraordinary"), QStringLiteral("abcdef"), QStringLiteral("end")},
       QStringLiteral("aaaaaaaaaaaaa e f\r\nend"), QStringLiteral("aaaaaaaaaaaaa e f*  \r\nend")},
      {"empty first model line: the first part is the marker alone", {QString(), QStringLiteral("abcdef ghi"), QStringLiteral("end")},
       QStringLiteral("abcdef ghi\r\nend"), QStringLiteral("*  abcdef ghi\r\nend")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scanLines(c.box, c.model).text, c.text);
  }
}

// rate is set to the share of model words found. The return is 1 for shares of one half and one,
// -1 for one third, and -2, -3 or 0 when the typed line, the model line or both are empty; then
// rate is left untouched.
TEST(KeytestAlignment, WordShareCodesAndRates) {
  struct Case {
    const char* name;
    QString typed, model;
    bool lastLine;
    int result;
    float rate;
  } cases[] = {
      {"two of four found", QStringLiteral("aa bb xx yy"), QStringLiteral("aa bb cc dd"), false, 1, 0.5f},
      {"one of three found", QStringLiteral("aa xx yy"), QStringLiteral("aa bb cc"), false, -1, 1.0f / 3},
      {"two spaces between words", QStringLiteral("the  cat"), QStringLiteral("the cat"), false, 1, 0.5f},
      {"last line: unfinished final word found", QStringLiteral("we celeb"), QStringLiteral("we celebrate"), true, 1, 1.0f},
      {"other line: unfinished final word not found", QStringLiteral("we celeb"), QStringLiteral("we celebrate"), false, 1, 0.5f},
      {"typed line empty", QString(), QStringLiteral("abc"), false, -2, -9},
      {"model line empty", QStringLiteral("   "), QString(), false, -3, -9},
      {"both empty", QString(), QString(), false, 0, -9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // rate starts at -9 so an untouched rate shows as -9.
    float rate = -9;
    EXPECT_EQ(LRightRate(c.typed, c.model, c.lastLine, rate), c.result);
    EXPECT_FLOAT_EQ(rate, c.rate);
  }
}

TEST(KeytestAlignment, WindowOfNineLinesAndTies) {
  QStringList model;
  for (int i = 1; i <= 10; ++i) model << QStringLiteral("alpha%1 beta%1 gamma%1 delta%1").arg(i);
  model[2] = model[0];
  // Equal shares: the lower model line wins.
  EXPECT_EQ(mapOf(model[0] + kCrLf + QStringLiteral("x"), model).front(), 1);
  // Four lines away is inside the window, five is not.
  EXPECT_EQ(mapOf(model[4], model).front(), 5);
  EXPECT_EQ(mapOf(model[5], model).front(), kUnmatchedLine);
}

// A line lower than the one before becomes swapped, and an equal one repeated. A line between two
// matches takes their mean when the sum is even, neither is a code and no other line holds it.
// Trailing blank lines shorten the list.
TEST(KeytestAlignment, LineCodes) {
  struct Case {
    const char* name;
    std::vector<int> in, out;
  } cases[] = {
      {"swapped", {5, 4}, {5, kSwappedLine}},
      {"repeated", {3, 3}, {3, kRepeatedLine}},
      {"two unmatched", {-1, -1}, {-1, kRepeatedLine}},
      {"blank lines stay", {-4000, -4000, 1}, {-4000, -4000, 1}},
      {"gap filled from unmatched", {5, -1, 7, 9}, {5, 6, 7, 9}},
      {"gap filled over a wrong line", {5, 9, 7, 10}, {5, 6, 7, 10}},
      {"odd sum stays", {5, -1, 8, 10}, {5, -1, 8, 10}},
      {"next to a line code stays", {-4000, 1, 2, 3}, {-4000, 1, 2, 3}},
      {"mean held by another line", {5, -1, 7, 6}, {5, -1, 7, kSwappedLine}},
      {"trailing blank lines dropped", {3, -4000, -4000}, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ordered(c.in), c.out);
  }
}

TEST(KeytestAlignment, BlankTypedLines) {
  QStringList model;
  for (int i = 1; i <= 6; ++i) model << QStringLiteral("model line %1 here").arg(i);
  auto typed = [&](std::vector<int> lines) {
    QStringList t;
    for (int l : lines) t << (l == 0 ? QString() : model[l - 1]);
    return t.join(kCrLf);
  };
  EXPECT_EQ(mapOf(typed({0, 1, 2}), model), (std::vector<int>{kExtraBlankLine, 1, 2}));
  EXPECT_EQ(mapOf(typed({1, 2, 3, 0, 4, 5}), model), (std::vector<int>{1, 2, 3, kExtraBlankLine, 4, 5}));
  EXPECT_EQ(mapOf(typed({1, 2, 3, 0, 5, 6}), model), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  // Beyond the end of the question the blank line's own model line is empty: unmatched
  // (the second of two in a row is then a repeated line).
  EXPECT_EQ(mapOf(typed({1}) + kCrLf + kCrLf + kCrLf + model[0], {model[0]}),
            (std::vector<int>{1, kUnmatchedLine, kRepeatedLine, 1}));
  // An empty box is one blank line: dropped when the question has text, unmatched when not.
  EXPECT_TRUE(mapOf(QStringLiteral(" \r\n "), model).empty());
  EXPECT_EQ(mapOf(QString(), {}), std::vector<int>{kUnmatchedLine});
}
