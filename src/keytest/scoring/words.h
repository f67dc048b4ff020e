#pragma once
// Word and character routines of the English scoring: word lists of a line, the map from
// typed words to model words, and the character masks under a typed word. Positions in
// the comments count from 1 as the report columns do.
#include <QString>
#include <QStringList>

#include <vector>

namespace KeyScoring {

// A word slot: the empty text past either end of the list, so lookups one or two words
// beyond the last (or before the first) read as empty rather than failing.
const QString& wordAt(const QStringList& words, qsizetype index);

// True when the shorter text equals the start of the longer one (an empty text always does).
bool cmpword(const QString& tstwd, const QString& answd);
// The text without its trailing spaces (only the space character counts).
QString DelEmp(const QString& text);
// The 1-based position of the last character that is not a space; 0 when there is none.
int LastEmpNum(const QString& text);
// The character at 1-based `star` is one of ! # % ) * + , - . / : ; ? (false outside the text).
bool jdgIsDot(int star, const QString& text);
bool onlySpaces(const QString& text);

// Tokens of the word-share test: words with their following spaces, a leading run of
// spaces as a token of its own, and (typed lines only) a leading TAB joined to its spaces.
QStringList shareTokens(const QString& line, bool tabRule);
// Word lists of the line comparison: typed words split before a punctuation character
// that follows a space; model words with the count of trailing spaces cut from the last.
QStringList typedWords(const QString& typedLine);
QStringList modelWords(const QString& modelLine, int* trailingSpaces);

// Word codes of a typed line against its model line, positions 1..n (index 0 unused).
enum WordCode { kNoMatch = -1, kSwapped = -2, kSplit = -3, kTaken = -5 };
struct WordMap {
  std::vector<int> forward, backward;  // index 0 .. n+2
  int forwardCost = 0;
  int backwardCost = 0;
  bool backwardChosen = false;
  const std::vector<int>& chosen() const { return backwardChosen ? backward : forward; }
};
WordMap mapWords(const QStringList& typed, const QStringList& model, bool lastLine);
int mapCost(const std::vector<int>& codes, int n);

// Character masks: " " right, "x" wrong, missing or extra, "X" wrong without a wrong character.
QString Judg_X_Pos(const QString& tst, const QString& ans);
QString Judg_X_Pos2(const QString& tst, const QString& ans);
QString Judg_X_Pos3(const QString& tst, const QString& ans);
QString Judg_X_Pos4(const QString& tst);

// "X" and one "-" for every further character; nothing for an empty word.
QString wholeWordMark(const QString& word);

}  // namespace KeyScoring
