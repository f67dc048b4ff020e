// The help page's date line and the SQL text literal.
#include <gtest/gtest.h>

#include "keytest/results/pages.h"

namespace {

using namespace keytest;

// Each lower-case "</body>" gets the date block put in front of it, and the date is written
// without leading zeros; an upper-case "</BODY>" is left alone, so the second check gets its input
// back unchanged.
TEST(KeytestPages, DateLineGoesBeforeEachLowerCaseBodyEnd) {
  const QDate day(2026, 3, 9);
  const QString line = QStringLiteral("<div align=right style=\"font-size:12px\">最近更新版本下載日期:2026/3/9</DIV></body>");
  EXPECT_EQ(QStringLiteral("a") + line + QStringLiteral("b") + line,
            withDownloadDate(QStringLiteral("a</body>b</body>"), day));
  EXPECT_EQ(QStringLiteral("a</BODY>"), withDownloadDate(QStringLiteral("a</BODY>"), day));
}

TEST(KeytestPages, SqlStrQuotesAndDoublesEachQuote) {
  // The value is wrapped in single quotes and every quote inside is doubled, so two quotes become
  // six characters and an empty string gives only the outer pair.
  EXPECT_EQ(QStringLiteral("'O''Neil'"), SqlStr(QStringLiteral("O'Neil")));
  EXPECT_EQ(QStringLiteral("''''''"), SqlStr(QStringLiteral("''")));
  EXPECT_EQ(QStringLiteral("''"), SqlStr(QString()));
  EXPECT_EQ(QStringLiteral("'王小明\\'"), SqlStr(QStringLiteral("王小明\\")));  // a backslash stays as it is
}

}  // namespace
