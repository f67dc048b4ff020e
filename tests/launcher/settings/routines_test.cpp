/*
 * Table tests for the launcher's string helpers PathPart, FillPlaceholders, ReplaceMark, DateOut
 * and SysVer, each checked purely as a function of its arguments. The last test uses the store
 * fixture to show that AppPath is fixed the first time it is read.
 */
#include "launcher_fixture.h"

using namespace PowerIni;

namespace {

TEST(LauncherRoutines, PathPart) {
  struct Case {
    int mode;
    const char* path;
    const char* expected;
  };
  // The modes are: 2, the folder with its separator; 1, the stem; 3, the file name; 4, the path
  // without its extension; 5, the extension with its dot; 0 and any other value, the extension
  // without its dot. A dot in a folder name is not an extension. Mode 1 gives empty both with no
  // folder and with no extension.
  const Case cases[] = {
      {2, R"(C:\prog\NOTE\readme.htm)", R"(C:\prog\NOTE\)"},
      {1, R"(C:\prog\NOTE\readme.htm)", "readme"},
      {3, R"(C:\prog\NOTE\readme.htm)", "readme.htm"},
      {4, R"(C:\prog\NOTE\readme.htm)", R"(C:\prog\NOTE\readme)"},
      {5, R"(C:\prog\NOTE\readme.htm)", ".htm"},
      {0, R"(C:\prog\NOTE\readme.htm)", "htm"},
      {9, R"(C:\prog\NOTE\readme.htm)", "htm"},
      {2, "/opt/exam/NOTE/help.htm", "/opt/exam/NOTE/"},
      {2, "readme.htm", ""},
      {3, "readme.htm", "readme.htm"},
      {5, R"(C:\prog\readme)", ""},
      {0, R"(C:\prog\readme)", ""},
      {1, "readme.htm", ""},
      {1, R"(C:\a.b\readme)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(QStringLiteral("mode %1 %2").arg(c.mode).arg(QLatin1String(c.path))));
    EXPECT_EQ(PathPart(static_cast<std::uint8_t>(c.mode), QLatin1String(c.path)), QLatin1String(c.expected));
  }
}

TEST(LauncherRoutines, FillPlaceholdersTakesTheValuesInOrderAndDropsExtraMarks) {
  // Each "[]" takes the next value. Values left over are dropped, and marks beyond the fifth value
  // vanish.
  EXPECT_EQ(FillPlaceholders(QStringLiteral("a[]b[]c"), "1", "2", "3", "4", "5"), QStringLiteral("a1b2c"));
  EXPECT_EQ(FillPlaceholders(QStringLiteral("[][][][][][][]"), "1", "2", "3", "4", "5"), QStringLiteral("12345"));
  // Only an exact "[]" counts as a mark, so stray brackets stay as they are.
  EXPECT_EQ(FillPlaceholders(QStringLiteral("[x] ] ["), "1"), QStringLiteral("[x] ] ["));
}

TEST(LauncherRoutines, ReplaceMarkNeedsTheMark) {
  // Only the first occurrence of the mark is replaced. No value comes back when the mark is
  // absent, when the text is empty, or when the text is nothing but the mark.
  EXPECT_EQ(ReplaceMark(QStringLiteral("找不到 x 檔案 x"), QStringLiteral("x"), QStringLiteral("a.ini")),
            QStringLiteral("找不到 a.ini 檔案 x"));
  EXPECT_FALSE(ReplaceMark(QStringLiteral("none"), QStringLiteral("x"), QStringLiteral("a")).has_value());
  EXPECT_FALSE(ReplaceMark(QString(), QStringLiteral("x"), QStringLiteral("a")).has_value());
  EXPECT_FALSE(ReplaceMark(QStringLiteral("xx"), QStringLiteral("xx"), QStringLiteral("a")).has_value());
}

TEST(LauncherRoutines, DateOutAndSysVer) {
  // The year is cut at "(". Mode 0 joins year, month and day with "/", and modes 1, 2 and 3 return
  // one part each, so empty input in mode 0 gives "//".
  EXPECT_EQ(DateOut(QStringLiteral("1990(79)"), "5", "7", 0), QStringLiteral("1990/5/7"));
  EXPECT_EQ(DateOut(QStringLiteral("1990(79)"), "5", "7", 1), QStringLiteral("1990"));
  EXPECT_EQ(DateOut(QStringLiteral("1990"), "5", "7", 2), QStringLiteral("5"));
  EXPECT_EQ(DateOut(QStringLiteral("1990"), "5", "7", 3), QStringLiteral("7"));
  EXPECT_EQ(DateOut({}, {}, {}, 0), QStringLiteral("//"));
  // The result is 1000000 plus the value rounded to the nearest whole number: 45296 seconds gives
  // 1045296, 5.4 gives 1000005 and 5.6 gives 1000006.
  EXPECT_EQ(SysVer(12 * 3600 + 34 * 60 + 56), QStringLiteral("1045296"));
  EXPECT_EQ(SysVer(5.4), QStringLiteral("1000005"));
  EXPECT_EQ(SysVer(5.6), QStringLiteral("1000006"));
}

TEST_F(LauncherStoreTest, ProgramFolderIsFixedOnFirstUse) {
  // ResetPaths forgets the cached folder; the next AppPath then takes the platform path and keeps
  // it even after setAppPath changes.
  ResetPaths();
  const QString first = AppPath();
  EXPECT_EQ(first, folder.path());
  platform::fs::setAppPath(QStringLiteral("/elsewhere/"));
  EXPECT_EQ(AppPath(), first);
}

}  // namespace
