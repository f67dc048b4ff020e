/*
 * Checks the numeric text helpers. numberOfText reads a number from the start of a text, skipping
 * blanks and accepting &H and &O prefixes. roundHalfEven and toWhole turn a double into an
 * integer, rounding ties to even and checking a range. format rounds half away from zero onto a
 * digit pattern, generalText prints the shortest form, and the CP950 functions convert Big5 text,
 * measure it and fit it into fixed fields.
 */
#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "platform/text/number.h"

using namespace platform::text;

TEST(NumberOfText, ReadsTheWayTheSettingsRulesSay) {
  struct Case {
    const char* name;
    const char* text;
    double want;
  } cases[] = {
      {"plain", "15", 15},
      {"leading blank", " 12", 12},
      {"blanks inside", "1 2\t3", 123},
      {"decimal", "2.5", 2.5},
      {"second point stops", "1.2.3", 1.2},
      {"sign", "-5", -5},
      {"exponent", "1.5E2", 150},
      {"exponent without digits", "3E", 3},
      {"hex", "&H10", 16},
      {"octal", "&O17", 15},
      {"stops at letter", "12abc", 12},
      {"no number", "abc", 0},
      {"empty", "", 0},
      {"lone sign", "-", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Blanks and tabs between digits are skipped, so "1 2\t3" reads as 123. The first character
    // that cannot continue the number ends it, and a text with no number reads as 0.
    EXPECT_DOUBLE_EQ(c.want, numberOfText(QString::fromUtf8(c.text)));
  }
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(2, roundHalfEven(2.5));
  EXPECT_EQ(4, roundHalfEven(3.5));
  EXPECT_EQ(-2, roundHalfEven(-2.5));
  EXPECT_EQ(3, roundHalfEven(2.6));
  // 255.7 rounds to 256, past the upper bound 255, so there is no value; 255.4 rounds to 255 and
  // fits.
  EXPECT_FALSE(toWhole(255.7, 0, 255).has_value());
  EXPECT_EQ(255, toWhole(255.4, 0, 255).value());
  EXPECT_FALSE(toWhole(-1, 0, 255).has_value());
}

TEST(Format, RoundsHalfAwayFromZeroOnTheDecimalForm) {
  struct Case {
    double value;
    const char* pattern;
    const char* want;
  } cases[] = {
      {6.25, "##0.0", "6.3"},   {2.675, "0.00", "2.68"}, {0.125, "0.00", "0.13"},
      {5, "00", "05"},          {123.456, "##0.00", "123.46"}, {0.05, "#0.00", "0.05"},
      {99.95, "##0.0", "100.0"}, {0, "0.0", "0.0"},      {-1.25, "0.0", "-1.3"},
      {7, "0", "7"},            {1234.5, "##0.0", "1234.5"}, {0.5, "##0.0", "0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
    // 2.675 is stored as a double just below its decimal value, yet "0.00" must still give 2.68.
    // 99.95 carries into a new digit as 100.0, and 1234.5 outgrows the pattern's three integer
    // places without being cut.
    EXPECT_EQ(QString::fromUtf8(c.want), format(c.value, QString::fromUtf8(c.pattern)));
  }
}

TEST(GeneralText, NoPaddingNoTrailingZeros) {
  EXPECT_EQ(QStringLiteral("85"), generalText(85));
  EXPECT_EQ(QStringLiteral("2.5"), generalText(2.5));
  EXPECT_EQ(QStringLiteral("0"), generalText(0));
  // 100/3 is cut to seven significant digits.
  EXPECT_EQ(QStringLiteral("33.33333"), generalText(100.0 / 3));
  EXPECT_EQ(QStringLiteral("-3"), generalText(-3));
}

TEST(CodePage950, RoundTripsAndReplacesWhatItCannotCarry) {
  EXPECT_EQ(QByteArray("\xA4\xA4\xA4\xE5"), toCp950(QStringLiteral("中文")));
  EXPECT_EQ(QStringLiteral("中文A"), fromCp950(QByteArray("\xA4\xA4\xA4\xE5" "A")));
  // A lone lead byte at the end and a character Big5 lacks.
  EXPECT_EQ(QStringLiteral("A?"), fromCp950(QByteArray("A\xA4")));
  EXPECT_EQ(QByteArray("?"), toCp950(QString::fromUtf8("😀")));
  // Length is counted in bytes, two for each of these characters.
  EXPECT_EQ(4, cp950Length(QStringLiteral("中文")));
}

TEST(CodePage950, FixedFieldsNeverSplitACharacter) {
  // Three bytes leave no room for the second two-byte character, so it is left out and the field
  // is padded with a space. ASCII text is padded or cut byte by byte.
  EXPECT_EQ(QByteArray("\xA4\xA4 "), fixedField(QStringLiteral("中文"), 3));
  EXPECT_EQ(QByteArray("ab   "), fixedField(QStringLiteral("ab"), 5));
  EXPECT_EQ(QByteArray("abc"), fixedField(QStringLiteral("abcdef"), 3));
}
