// The report form that holds one test's values: its identity rows, buttons and texts.
#include "platform/print/printer.h"
#include "reportfixture.h"

namespace davuz_report_test {
namespace {

using platform::ui::formInstance;

class HiddenReport : public ReportFixture {};

// One layout case: key 915's value, and the expected top and visibility for each identity row in
// the order name, birthday, ID, class-seat.
struct Layout {
  const char* name;
  const char* layout;
  std::array<int, 4> tops;        // name, birthday, ID, class-seat
  std::array<bool, 4> visible;
};

TEST_F(HiddenReport, MagicLaysOutTheIdentityRows) {
  // The first four characters place the rows and the last four show or hide them; in "default",
  // 1234 gives tops 150, 550, 950, 1350, 400 apart, and 1110 hides only class-seat. A
  // seven-character value keeps the design tops with all four rows shown.
  const Layout cases[] = {
      {"default", "12341110", {150, 550, 950, 1350}, {true, true, true, false}},
      {"all hidden, birthday first", "21340000", {650, 250, 1050, 1450}, {false, false, false, false}},
      {"ID and class-seat only", "12340011", {250, 750, 1250, 1750}, {false, false, true, true}},
      {"all four", "43211111", {1100, 750, 400, 50}, {true, true, true, true}},
      {"seven characters keep the design", "1234111", {150, 550, 950, 1350}, {true, true, true, true}},
  };
  for (const Layout& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::resetForms();
    settings({{"915", c.layout}});
    auto& f = formInstance<成績單>();
    // Values and captions are paired by index, so each row's label and caption must move and hide
    // together.
    platform::ui::Label* values[] = {&f.TEXT1, &f.Text12, &f.Text2, &f.Text15};
    platform::ui::Label* captions[] = {&f.Label1, &f.Label12, &f.Label2, &f.Label15};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(c.tops[k], values[k]->top()) << k;
      EXPECT_EQ(c.tops[k], captions[k]->top()) << k;
      EXPECT_EQ(c.visible[k], values[k]->visible()) << k;
      EXPECT_EQ(c.visible[k], captions[k]->visible()) << k;
    }
  }
}

TEST_F(HiddenReport, CaptionsOfTheIdentityRowsComeFromTheirKeys) {
  // With "x|學號：" under 918, Label2 shows the text after the bar; Label15 stays empty even though
  // 11514 has a text.
  settings({{"918", "x|學號："}, {"916", "無直線"}, {"11502", "受測者身分證號："}, {"11514", "班級座號："}});
  auto& f = formInstance<成績單>();
  EXPECT_EQ(QStringLiteral("學號："), f.Label2.caption());
  EXPECT_EQ(QString(), f.Label15.caption());
}

TEST_F(HiddenReport, ButtonChoiceAndPracticeButton) {
  struct Case {
    const char* choice;
    const char* practice;
    std::array<bool, 6> visible;  // Command1..Command6
  };
  // The expected buttons are not a one-to-one reading of the six characters; the cases pin down
  // the rule for key 7910 with practice key 913, including a five-character and a malformed value.
  const Case cases[] = {
      {"100010", "0", {true, false, true, false, false, false}},
      {"111111", "1", {true, true, true, true, true, true}},
      {"11111", "0", {true, true, true, true, true, false}},
      {"1x1111", "1", {true, true, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    platform::ui::resetForms();
    settings({{"7910", c.choice}, {"913", c.practice}});
    auto& f = formInstance<成績單>();
    platform::ui::CommandButton* b[] = {&f.Command1, &f.Command2, &f.Command3, &f.Command4, &f.Command5, &f.Command6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(c.visible[i], b[i]->visible()) << "Command" << i + 1;
  }
}

TEST_F(HiddenReport, BirthdayRuleNineHidesTheRowAfterTheLayout) {
  // Layout 915 shows all four rows, then 932 at "9" hides the birthday row and puts TEXT4B in
  // TEXT4's place at left 2295, top 1800.
  settings({{"915", "12341111"}, {"932", "9"}});
  auto& f = formInstance<成績單>();
  EXPECT_FALSE(f.Text12.visible());
  EXPECT_FALSE(f.Label12.visible());
  EXPECT_FALSE(f.TEXT4.visible());
  EXPECT_TRUE(f.TEXT4B.visible());
  EXPECT_EQ(2295, f.TEXT4B.left());
  EXPECT_EQ(1800, f.TEXT4B.top());
}

// Printed short on white, the window comes back at its full height whatever it had before.
TEST_F(HiddenReport, PrintingTheWindowLeavesItAtItsFullHeight) {
  // With the system printer off, printing writes a PDF into the folder set on the next line
  // instead.
  platform::print::setSystemPrinterAllowed(false);
  settings({});
  Module3::OptDavuzFolder(dir.path() + u'/');
  auto& f = formInstance<成績單>();
  // Starting from the form's own height, a shorter one and a shorter one still, printing must end
  // at 5805 each time.
  for (int before : {f.height(), 4800, 3000}) {
    SCOPED_TRACE(before);
    f.setHeight(before);
    f.Command1_Click();
    EXPECT_EQ(5805, f.height());
    EXPECT_EQ(QColor(0xE0, 0xE0, 0xE0), f.backColor());
  }
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("成績單_card.pdf"))));
  // Printing to the file must not prompt.
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

// Without the desktop's opener on the PATH the answer report is not shown, and the error
// report file says what was missing.
TEST_F(HiddenReport, AnswerReportWithoutAnOpenerIsLogged) {
  settings({});
  const QByteArray path = qgetenv("PATH");
  // A PATH of one folder that does not exist leaves xdg-open unfound; PATH is put back before any
  // check so a failure cannot leave it changed.
  qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("none"))));
  formInstance<成績單>().Command4_Click();
  qputenv("PATH", path);
  EXPECT_TRUE(dir.readCp950(QStringLiteral("JexError.Txt")).contains(QStringLiteral("看打字稿>xdg-open?")))
      << dir.readCp950(QStringLiteral("JexError.Txt")).toStdString();
}

TEST_F(HiddenReport, TakesTheRunValuesAndMarksMismatches) {
  settings({{"11521", "成績單"}, {"11522", "成績單表單載入"}});
  // Installed as the report holder so PublishReport fills this form.
  成績單::InstallAsReportHolder();
  Module7::ReportValues v;
  v.name = QStringLiteral("王小明");
  v.testName = QStringLiteral("T1");
  v.minutes = QStringLiteral("09");
  v.seconds = QStringLiteral("07");
  v.results = {QStringLiteral("85"), QStringLiteral("2.5"), QStringLiteral("82.5"), QStringLiteral("97"),
               QStringLiteral("3"), QStringLiteral("40")};
  // Marks the third result, which Text8 shows; Text7, the second result, must stay unmarked.
  v.mismatch[2] = true;
  Module7::State().report = v;
  Module7::PublishReport();
  auto& f = formInstance<成績單>();
  EXPECT_EQ(QStringLiteral("王小明"), f.TEXT1.caption());
  EXPECT_EQ(QStringLiteral("T1"), f.TEXT4B.caption());
  EXPECT_EQ(QStringLiteral("09"), f.Text5A.caption());
  EXPECT_EQ(QStringLiteral("82.5"), f.Text8.caption());
  EXPECT_EQ(QColor(255, 0, 0), f.Text8.backColor());
  EXPECT_NE(QColor(255, 0, 0), f.Text7.backColor());
  // The caption starts with key 11521's text followed by a space.
  EXPECT_TRUE(f.caption().startsWith(QStringLiteral("成績單 ")));
  // The next test starts unmarked.
  Module7::State().report.mismatch = {};
  // Publishing again with no marks must clear the red, so a mark never carries into the next test.
  Module7::PublishReport();
  EXPECT_NE(QColor(255, 0, 0), f.Text8.backColor());
}

}  // namespace
}  // namespace davuz_report_test
