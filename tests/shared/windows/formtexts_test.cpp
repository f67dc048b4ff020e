// Window texts by form code: the routine reaches a window only through the row its window
// registered, cuts two-part texts at the comma, and never keeps a design wording.
#include <gtest/gtest.h>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "shared/settings/systemini.h"
#include "shared/windows/formtexts.h"

using namespace platform::ui;

namespace {

class Sample : public Form {
 public:
  Label UI_CONTROL(Label4);
  Label UI_CONTROL(Label4A);
  CommandButton UI_CONTROL(Command1);
  Sample() {
    setCaption(QStringLiteral("design caption"));
    Label4.setCaption(QStringLiteral("請輸入測驗時間："));
    Label4A.setCaption(QStringLiteral("分鐘"));
    Command1.setToolTipText(QStringLiteral("design tip"));
  }
};

int rowRuns = 0;

// A row as a window's source file registers it (code 4 has no window in this program).
const A::FormTextsRow sampleRow{A::CodeDestinationWarning, [] {
                                  ++rowRuns;
                                  auto& f = formInstance<Sample>();
                                  A::LocaleFonts(f, {&f.Label4, &f.Command1});
                                  f.setCaption(A::UiText(10400));
                                  f.Label4.setCaption(A::UiField(10401, 0));
                                  f.Label4A.setCaption(A::UiField(10401, 1));
                                  f.Command1.setToolTipText(A::UiText(10402));
                                }};
// Codes outside 1..14 never run, registered or not.
const A::FormTextsRow outsideRow{15, [] { ++rowRuns; }};

class FormTextsTest : public ::testing::Test {
 protected:
  FormTextsTest() {
    SystemIni::ResetStore();
    rowRuns = 0;
  }
  ~FormTextsTest() override {
    resetForms();
    SystemIni::ResetStore();
  }
};

TEST_F(FormTextsTest, TwoPartTextsAreCutAtTheComma) {
  struct Case {
    const char* name;
    QString text, field0, field1;
  } cases[] = {
      {"two pieces", QStringLiteral("請輸入測驗時間：,分鐘"), QStringLiteral("請輸入測驗時間："), QStringLiteral("分鐘")},
      {"no comma", QStringLiteral("測驗時間"), QStringLiteral("測驗時間"), QString()},
      {"third piece shown nowhere", QStringLiteral("a,b,c"), QStringLiteral("a"), QStringLiteral("b")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemIni::AutoSetTing(10401, c.text);
    A::ApplyFormTexts(A::CodeDestinationWarning);
    EXPECT_EQ(c.field0, formInstance<Sample>().Label4.caption());
    EXPECT_EQ(c.field1, formInstance<Sample>().Label4A.caption());
  }
}

TEST_F(FormTextsTest, MissingTextsEmptyTheDesignWordingAndFontsAreStillSet) {
  auto& f = formInstance<Sample>();
  f.Command1.font().setCharset(0);
  A::ApplyFormTexts(A::CodeDestinationWarning);
  EXPECT_EQ(QString(), f.caption());
  EXPECT_EQ(QString(), f.Label4.caption());
  EXPECT_EQ(QString(), f.Label4A.caption());
  EXPECT_EQ(QString(), f.Command1.toolTipText());
  // The locale of the tests is C: the default set, and key 105 records "other".
  EXPECT_EQ(1, f.Command1.font().charset());
  EXPECT_EQ(2, SystemIni::number(105));
}

TEST_F(FormTextsTest, CodesWithoutAWindowOrOutsideTheTableDoNothing) {
  for (int code : {0, 15, -1, int(A::CodeVolume)}) A::ApplyFormTexts(static_cast<std::int16_t>(code));
  EXPECT_EQ(0, rowRuns);
  EXPECT_FALSE(isFormLoaded<Sample>());
}

}  // namespace
