// The help page's date line and the news page's error markers.
#include <gtest/gtest.h>

#include "keytest/results/pages.h"

namespace {

using namespace keytest;

TEST(KeytestPages, DateLineGoesBeforeEachLowerCaseBodyEnd) {
  const QDate day(2026, 3, 9);
  const QString line = QStringLiteral("<div align=right style=\"font-size:12px\">最近更新版本下載日期:2026/3/9</DIV></body>");
  EXPECT_EQ(QStringLiteral("a") + line + QStringLiteral("b") + line,
            withDownloadDate(QStringLiteral("a</body>b</body>"), day));
  EXPECT_EQ(QStringLiteral("a</BODY>"), withDownloadDate(QStringLiteral("a</BODY>"), day));
}

TEST(KeytestPages, MarkersKeepErrorPagesOut) {
  struct Case {
    const char* page;
    const char* markers;
    bool held;
  } cases[] = {
      {"找不到伺服器", "無法顯示網頁,找不到伺服器", true},
      {"<p>公告</p>", "無法顯示網頁,找不到伺服器", false},
      {"<p>公告</p>", "無法顯示網頁,,找不到伺服器", true},  // an empty item matches every page
      {"<p>公告</p>", "無法顯示網頁,", true},
      {"<p>公告</p>", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.held, pageHasMarker(QString::fromUtf8(c.page), QString::fromUtf8(c.markers))) << c.markers;
}

TEST(KeytestPages, SqlStrQuotesAndDoublesEachQuote) {
  EXPECT_EQ(QStringLiteral("'O''Neil'"), SqlStr(QStringLiteral("O'Neil")));
  EXPECT_EQ(QStringLiteral("''''''"), SqlStr(QStringLiteral("''")));
  EXPECT_EQ(QStringLiteral("''"), SqlStr(QString()));
  EXPECT_EQ(QStringLiteral("'王小明\\'"), SqlStr(QStringLiteral("王小明\\")));  // a backslash stays as it is
}

}  // namespace
