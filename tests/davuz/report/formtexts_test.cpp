// The scorer's window texts by form code.
#include "reportfixture.h"
#include "shared/windows/localefonts.h"

namespace davuz_report_test {
namespace {

using platform::ui::formInstance;

// Adds nothing to ReportFixture; each test gets its settings and forms from there.
class FormTexts : public ReportFixture {};

TEST_F(FormTexts, SettingsWithoutTheKeysLeaveEmptyCaptions) {
  // With no keys at all, captions come out empty rather than taking any text of their own.
  settings({});
  auto& f = formInstance<成績單>();
  EXPECT_EQ(QString(), f.Label1.caption());
  EXPECT_EQ(QString(), f.Command1.caption());
  EXPECT_EQ(QString(), f.Label16.caption());
}

TEST_F(FormTexts, ReportFormTextsAndAlwaysEmptyToolTips) {
  settings({{"11501", "姓名："}, {"11514", "座號："}, {"11533", "分"}, {"11534", "％"}, {"11535", "W/m"},
            {"11515", "列印成績單"}, {"11527", "提示"}});
  auto& f = formInstance<成績單>();
  EXPECT_EQ(QStringLiteral("姓名："), f.Label1.caption());
  EXPECT_EQ(QStringLiteral("座號："), f.Label15.caption());
  EXPECT_EQ(QStringLiteral("分"), f.Label18.caption());
  EXPECT_EQ(QStringLiteral("％"), f.Label20.caption());
  EXPECT_EQ(QStringLiteral("W/m"), f.Label21.caption());
  EXPECT_EQ(QStringLiteral("列印成績單"), f.Command1.caption());
  EXPECT_EQ(QString(), f.Command1.toolTipText());
  platform::ui::Font locale;
  // The label's font is checked against the one SetLocaleFont fills in, by charset and name.
  SystemIni::SetLocaleFont(locale);
  EXPECT_EQ(locale.charset(), f.Label1.font().charset());
  EXPECT_EQ(locale.name(), f.Label1.font().name());
}

TEST_F(FormTexts, CodesWithoutAWindowChangeNothing) {
  settings({{"11501", "姓名："}});
  auto& f = formInstance<成績單>();
  f.Label1.setCaption(QStringLiteral("unchanged"));
  // For each code, ApplyFormTexts takes it by reference and must hand it back unchanged; Label1
  // must also keep its hand-set caption.
  for (std::int16_t code : {1, 7, 9, 10, 12, 14, 24}) {
    std::int16_t c = code;
    B::ApplyFormTexts(c);
    EXPECT_EQ(code, c);
  }
  EXPECT_EQ(QStringLiteral("unchanged"), f.Label1.caption());
}

}  // namespace
}  // namespace davuz_report_test
