// Word lists, word maps and character masks of the line comparison.
#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

#include "keytest/scoring/words.h"

using namespace KeyScoring;

namespace {

// 44 characters and nine words.
const QString kFox = QStringLiteral("The quick brown fox jumps over the lazy dog.");

// Word maps are 1-based. This skips element 0 and returns the codes of typed words 1 to n.
std::vector<int> codesOf(const std::vector<int>& map, int n) { return {map.begin() + 1, map.begin() + 1 + n}; }

}  // namespace

// Each word keeps its following spaces. After a space, a punctuation mark starts a word of its
// own. A punctuation mark alone at the end adds an empty word after it. The last word loses its
// trailing spaces.
TEST(KeytestWords, TypedWordsSplitBeforePunctuationAfterASpace) {
  struct Case {
    const char* name;
    QString line;
    QStringList words;
  } cases[] = {
      {"comma with a space after it", QStringLiteral("Dear Sir , thank you."),
       {QStringLiteral("Dear "), QStringLiteral("Sir "), QStringLiteral(", "), QStringLiteral("thank "), QStringLiteral("you.")}},
      {"comma joined to the next word", QStringLiteral("Dear Sir ,thank you."),
       {QStringLiteral("Dear "), QStringLiteral("Sir "), QStringLiteral(","), QStringLiteral("thank "), QStringLiteral("you.")}},
      {"indent is a word", QStringLiteral("  Indented text"),
       {QStringLiteral("  "), QStringLiteral("Indented "), QStringLiteral("text")}},
      {"lone final punctuation leaves an empty word", QStringLiteral("He said ."),
       {QStringLiteral("He "), QStringLiteral("said "), QStringLiteral("."), QString()}},
      {"trailing spaces leave the last word", QStringLiteral("ab cd  "), {QStringLiteral("ab "), QStringLiteral("cd")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(typedWords(c.line), c.words);
  }
  // The model splitter keeps "Sir," as one word and reports the dropped trailing spaces (2)
  // through the pointer.
  int trailing = -1;
  EXPECT_EQ(modelWords(QStringLiteral("Dear Sir, thank you.  "), &trailing),
            (QStringList{QStringLiteral("Dear "), QStringLiteral("Sir, "), QStringLiteral("thank "), QStringLiteral("you.")}));
  EXPECT_EQ(trailing, 2);
}

TEST(KeytestWords, ShareTokensKeepALeadingTabWithItsSpaces) {
  // A leading tab with spaces after it is one token. A tab directly before a word is dropped. A
  // line of spaces gives one empty token. With false, the last token loses its trailing space.
  EXPECT_EQ(shareTokens(QStringLiteral("\t  ab cd"), true),
            (QStringList{QStringLiteral("\t  "), QStringLiteral("ab "), QStringLiteral("cd")}));
  EXPECT_EQ(shareTokens(QStringLiteral("\tab cd"), true), (QStringList{QStringLiteral("ab "), QStringLiteral("cd")}));
  EXPECT_EQ(shareTokens(QStringLiteral("   "), true), QStringList{QString()});
  EXPECT_EQ(shareTokens(QStringLiteral("  ab "), false), (QStringList{QStringLiteral("  "), QStringLiteral("ab")}));
}

// Positive codes are the 1-based numbers of the matched model words, for example the skipped
// "jumps" leaves 4 followed by 6. Each kind of miss gets its own negative code in these rows: -1
// for a misspelt word, -5 for a repeated word, -3 for a word in two pieces, and -2 for the swapped
// pair and for lone punctuation on the last line.
TEST(KeytestWords, ForwardAndBackwardMapsWithTheirCosts) {
  struct Case {
    const char* name;
    QString model, typed;
    bool lastLine;
    std::vector<int> codes;
    int forwardCost, backwardCost;
    bool backwardChosen;
  } cases[] = {
      {"skipped word", kFox, QStringLiteral("The quick brown fox over the lazy dog."), false, {1, 2, 3, 4, 6, 7, 8, 9}, 2, 2, false},
      {"misspelt word", kFox, QStringLiteral("The quick brwn fox jumps over the lazy dog."), false,
       {1, 2, -1, 4, 5, 6, 7, 8, 9}, 1, 1, false},
      {"word typed twice", kFox, QStringLiteral("The quick quick brown fox jumps over the lazy dog."), false,
       {1, 2, -5, 3, 4, 5, 6, 7, 8, 9}, 1, 1, false},
      {"word in two pieces", QStringLiteral("together with us"), QStringLiteral("to gether with us"), false, {-3, -3, 2, 3}, 2, 2,
       false},
      {"equal costs keep the forward map", QStringLiteral("a b c d e f g h"), QStringLiteral("a e f g h"), false,
       {1, -1, -1, -1, -1}, 4, 4, false},
      {"unfinished last word", kFox, QStringLiteral("The quick brown fox jumps ov"), true, {1, 2, 3, 4, 5, 6}, 0, 0, false},
      {"swapped words", QStringLiteral("The quick brown fox"), QStringLiteral("The brown quick fox"), false, {1, 3, -2, 4}, 3, 3, false},
      {"lone punctuation, not the last line", QStringLiteral("He said ."), QStringLiteral("He said ."), false, {1, 2, 3, -1}, 1, 1,
       false},
      {"lone punctuation, last line", QStringLiteral("He said ."), QStringLiteral("He said ."), true, {1, 2, 3, -2}, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList typed = typedWords(c.typed);
    WordMap m = mapWords(typed, modelWords(c.model, nullptr), c.lastLine);
    int n = static_cast<int>(typed.size());
    // chosen() returns the forward map in every row, since none of them has backwardChosen set.
    EXPECT_EQ(codesOf(m.chosen(), n), c.codes);
    EXPECT_EQ(m.forwardCost, c.forwardCost);
    EXPECT_EQ(m.backwardCost, c.backwardCost);
    EXPECT_EQ(m.backwardChosen, c.backwardChosen);
  }
  // The tie case's backward map is the cheaper-looking one that must not win.
  QStringList typed = typedWords(QStringLiteral("a e f g h"));
  WordMap tie = mapWords(typed, modelWords(QStringLiteral("a b c d e f g h"), nullptr), false);
  // Matching backward from the end pairs "e f g h" with model words 5 to 8.
  EXPECT_EQ(codesOf(tie.backward, 5), (std::vector<int>{1, 5, 6, 7, 8}));
}

TEST(KeytestWords, BackwardSwapMarksTheLastTwoOfThreeDescending) {
  QStringList model{QStringLiteral("a "), QStringLiteral("b "), QStringLiteral("c")};
  QStringList typed{QStringLiteral("c"), QStringLiteral("b "), QStringLiteral("a ")};
  // Typed in reverse order, the backward map matches "c" to model word 3 and gives both later
  // words -2.
  WordMap m = mapWords(typed, model, false);
  EXPECT_EQ(codesOf(m.backward, 3), (std::vector<int>{3, -2, -2}));
}

// Lowercase x marks a wrong or extra character. An uppercase X appears in these rows only when a
// shorter word has no wrong letter, and then it marks the word's last column. Skipping one
// character is chosen over a straight positional comparison when it gives fewer marks, and on a
// tie the positional result wins.
TEST(KeytestWords, CharacterMasks) {
  struct Case {
    const char* name;
    QString mask, expected;
  } cases[] = {
      {"positional, wrong letters", Judg_X_Pos(QStringLiteral("teh"), QStringLiteral("the")), QStringLiteral(" xx")},
      {"positional, extra letter", Judg_X_Pos(QStringLiteral("thee "), QStringLiteral("the ")), QStringLiteral("   xx")},
      {"shorter, skipping beats positional", Judg_X_Pos2(QStringLiteral("hllo "), QStringLiteral("hello ")), QStringLiteral(" x   ")},
      {"shorter, no wrong letter gets X", Judg_X_Pos2(QStringLiteral("hell"), QStringLiteral("hello")), QStringLiteral("   X")},
      {"shorter by a trailing space", Judg_X_Pos2(QStringLiteral("cat"), QStringLiteral("cat ")), QStringLiteral("   x")},
      {"longer, skipping beats positional", Judg_X_Pos3(QStringLiteral("helllo"), QStringLiteral("hello")), QStringLiteral("    x ")},
      {"longer, tie gives positional", Judg_X_Pos3(QStringLiteral("abc"), QStringLiteral("abd")), QStringLiteral("  x")},
      {"split word marks its first space run", Judg_X_Pos4(QStringLiteral("to day ")), QStringLiteral("  x    ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.mask, c.expected);
  }
}

// A 1-based position, with 0 when the text has no character other than a space. A tab counts as a
// character, not a space.
TEST(KeytestWords, LastEmpNumIsThePositionOfTheLastNonSpace) {
  struct Case {
    const char* name;
    QString text;
    int position;
  } cases[] = {
      {"empty", QString(), 0},
      {"spaces only", QStringLiteral("   "), 0},
      {"no trailing space", QStringLiteral("ab"), 2},
      {"trailing spaces", QStringLiteral(" ab  "), 3},
      {"a TAB is not a space", QStringLiteral("a\t "), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LastEmpNum(c.text), c.position);
  }
}
