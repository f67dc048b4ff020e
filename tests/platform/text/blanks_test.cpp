/*
 * Checks which characters the trimming functions remove. Only the ASCII space counts as a blank,
 * so tabs, line ends and the full-width space U+3000 stay as text, and a blank inside the text or
 * before a line end is kept. The QByteArray form is checked for trailing blanks only.
 */
#include <gtest/gtest.h>

#include "platform/text/blanks.h"

using namespace platform::text;

TEST(Blanks, OnlyHalfWidthBlanksAtTheEndsGo) {
  struct Case {
    const char* name;
    const char* text;
    const char* both;
    const char* leading;
    const char* trailing;
  } cases[] = {
      {"padded field", "  A123 B  ", "A123 B", "A123 B  ", "  A123 B"},
      {"blanks only", "   ", "", "", ""},
      {"empty", "", "", "", ""},
      {"full-width blank is text", "\u3000王\u3000 ", "\u3000王\u3000", "\u3000王\u3000 ", "\u3000王\u3000"},
      {"tab and line end are text", "\t x \r\n", "\t x \r\n", "\t x \r\n", "\t x \r\n"},
      {"blank before a line end stays", " x \r", "x \r", "x \r", " x \r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(QString::fromUtf8(c.both), trimBlanks(text));
    EXPECT_EQ(QString::fromUtf8(c.leading), trimLeadingBlanks(text));
    EXPECT_EQ(QString::fromUtf8(c.trailing), trimTrailingBlanks(text));
  }
}

TEST(Blanks, CodePageBytesLoseOnlyTrailingBlanks) {
  // 0xA4 0x40 is a two-byte character; only the 0x20 bytes after it go.
  EXPECT_EQ(QByteArray(" \xA4\x40"), trimTrailingBlanks(QByteArray(" \xA4\x40  ")));
  // A tab before the space stays, as in the QString cases.
  EXPECT_EQ(QByteArray("\t"), trimTrailingBlanks(QByteArray("\t ")));
  EXPECT_EQ(QByteArray(), trimTrailingBlanks(QByteArray("  ")));
}
