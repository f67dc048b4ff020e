// The entry fields' rules and the ID check, apart from the window.
#include <gtest/gtest.h>

#include "keytest/entry/entryrules.h"

namespace {

// Each case pairs a text with the digit expected in stand-alone mode (false) and in launcher mode
// (true). With a comma, the part before it serves stand-alone and the part after it serves the
// launcher. A part that is not a digit gives 0, so "x,3" gives 0 and 3, and "4," gives 4 and 0.
// Without a comma both modes take the first character: "25" gives 2 for each, and an empty text
// gives 0.
TEST(BoxDigit, OneDigitServesBothModesADigitPairSplitsThem) {
  const struct {
    const char* text;
    int standAlone;
    int launcher;
  } cases[] = {{"2,5", 2, 5}, {"25", 2, 2}, {"1", 1, 1}, {"", 0, 0}, {"x,3", 0, 3}, {"4,", 4, 0}, {"9,x", 9, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.standAlone, keytest::boxDigit(QString::fromLatin1(c.text), false));
    EXPECT_EQ(c.launcher, keytest::boxDigit(QString::fromLatin1(c.text), true));
  }
}

// The typed character replaces the selection (selStart, selLength), and the check judges the text
// that would result. "6" plus '5' makes 65, which is refused against 60. Selecting the first digit
// of "15" and typing '0' makes "05", which is refused for its leading zero. A lone "0" is refused,
// and so is any character that is not a digit.
TEST(RangedDigit, TheValueTheFieldWouldHoldMustLieInItsRange) {
  const struct {
    const char* name;
    const char* text;
    int selStart, selLength;
    char c;
    int max;
    bool takes;
  } cases[] = {
      {"empty minutes, 6", "", 0, 0, '6', 60, true},
      {"6 then 5 is 65", "6", 1, 0, '5', 60, false},
      {"all of 10 selected, 7", "10", 0, 2, '7', 60, true},
      {"all of 10 selected, 0", "10", 0, 2, '0', 60, false},
      {"first of 45 selected, 7 gives 75", "45", 0, 1, '7', 60, false},
      {"second of 45 selected, 0 gives 40", "45", 1, 1, '0', 60, true},
      {"first selected, 0 refused", "15", 0, 1, '0', 60, false},
      {"day 4 then 5 is 45", "4", 1, 0, '5', 31, false},
      {"month 1 then 2", "1", 1, 0, '2', 12, true},
      {"a letter", "", 0, 0, 'a', 60, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.takes, keytest::rangedDigitTakes(QString::fromLatin1(c.text), c.selStart, c.selLength,
                                                 QLatin1Char(c.c), c.max));
  }
}

// On leaving, the year drops its leading zeros and a bare "0" becomes empty. rangedOnLeave turns
// empty into 1, lowers 40 to the maximum 12, and turns "05" into "5". minutesOnLeave falls back to
// its second argument when the text is empty or above an hour (75), but keeps "0".
TEST(FieldsOnLeave, NumbersAreBroughtIntoShape) {
  EXPECT_EQ(QStringLiteral("199"), keytest::yearOnLeave(QStringLiteral("0199")));
  EXPECT_EQ(QString(), keytest::yearOnLeave(QStringLiteral("0")));
  EXPECT_EQ(QStringLiteral("1"), keytest::rangedOnLeave(QString(), 12));
  EXPECT_EQ(QStringLiteral("12"), keytest::rangedOnLeave(QStringLiteral("40"), 12));
  EXPECT_EQ(QStringLiteral("5"), keytest::rangedOnLeave(QStringLiteral("05"), 31));
  EXPECT_EQ(QStringLiteral("10"), keytest::minutesOnLeave(QString(), QStringLiteral("10")));
  EXPECT_EQ(QStringLiteral("10"), keytest::minutesOnLeave(QStringLiteral("75"), QStringLiteral("10")));
  EXPECT_EQ(QStringLiteral("0"), keytest::minutesOnLeave(QStringLiteral("0"), QStringLiteral("10")));
}

// Upper and lower case letters both pass. A changed last digit, a leading digit, a missing or
// extra digit, a final letter, a symbol and an empty text all fail.
TEST(IdVerify, TheNationalCheckDigitScheme) {
  const struct {
    const char* id;
    bool ok;
  } cases[] = {
      {"A123456789", true},   {"a123456789", true},  {"A123456788", false}, {"1234567890", false},
      {"A12345678", false},   {"A1234567890", false}, {"A323456789", false}, {"F131104093", true},
      {"I100000003", true},  {"A12345678X", false}, {"*123456789", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.ok, keytest::idVerify(QString::fromLatin1(c.id))) << c.id;
}

// The bar, CR and LF split a record. withoutRecordBreaks drops each of them wherever it stands and
// keeps every other character, including non-Latin text.
TEST(RecordBreaks, BarAndLineBreaksNeverReachARecord) {
  EXPECT_TRUE(keytest::isRecordBreaking('|'));
  EXPECT_TRUE(keytest::isRecordBreaking('\r'));
  EXPECT_TRUE(keytest::isRecordBreaking('\n'));
  EXPECT_FALSE(keytest::isRecordBreaking('a'));
  EXPECT_EQ(QStringLiteral("王小明A"), keytest::withoutRecordBreaks(QStringLiteral("王|小明\r\nA")));
}

}  // namespace
