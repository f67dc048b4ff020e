// Printing the answer report and copying the result files to the removable disk.
#include "davuz/engine/printandcopy.h"
#include "davuz_run_fixture.h"

namespace davuz_run_test {
namespace {

namespace Msg = platform::sys::Msg;

// scored() runs one full scoring, so the print and copy calls below find the result files a
// finished run leaves.
class Delivery : public RunFixture {
 public:
  // A scored test's result files, as the run leaves them.
  void scored() {
    // The second typed line has X where the model has C, so the scoring has at least one error to
    // report; the assertion stops the test unless the run ends with status 99.
    score(writeRecord(QStringLiteral("~T0001.txt"), {QStringLiteral("　第一段的文字"), QStringLiteral("ABXDEFGHIJ")}));
    ASSERT_EQ(99, Module7::RunStatus());
    // The .Sco file is written by hand and its path put in the run state, so the copy has a fourth
    // file to take.
    Module7::State().scoPath = dir.write(QStringLiteral("A123456789_12120101.Sco"), "Qabrul__|\r\n");
  }
};

TEST_F(Delivery, PrintsTheAnswerReportToAPdfWhenNoPrinterIsSetUp) {
  scored();
  // SetUp turned the system printer off, so the report goes to a PDF named after the record's
  // identity.
  Module7::Test_Print();
  EXPECT_TRUE(prompter.texts().isEmpty());
  EXPECT_GT(QFileInfo(dir.file(QStringLiteral("A123456789.pdf"))).size(), 0);
}

TEST_F(Delivery, PrintingWithoutAnswerReportShowsOnlyTheMissingFileBox) {
  // A later line wins, so this 7999=0 overrides the fixture's 7999=1.
  writeSettings({{"7999", "0"}});
  scored();
  // Exactly one OK answer is queued; TearDown fails the test if any answer is left unused.
  prompter.answer(Msg::AnsOk);
  Module7::Test_Print();
  EXPECT_EQ(QStringList{missingFileText(Module7::OptAnswerName())}, prompter.texts());
  EXPECT_FALSE(has(QStringLiteral("A123456789.pdf")));
}

TEST_F(Delivery, CopiesTheFourResultFilesToTheDiskRoot) {
  scored();
  testsupport::TempFolder disk;
  platform::fs::setDriveFolder(u'A', disk.path());
  EXPECT_EQ(1, Module7::CopyResultsToRemovable());
  for (const char* name : {"A123456789.S01", "A123456789.E01", "A123456789.R01", "A123456789_12120101.Sco"})
    EXPECT_EQ(file(QString::fromLatin1(name)), disk.read(QString::fromLatin1(name))) << name;
  EXPECT_FALSE(QFileInfo::exists(disk.file(QStringLiteral("Err"))));
}

// TearDown unmaps drive A, so no disk is set here: Retry asks again, Cancel ends with 0 and two
// prompts in all.
TEST_F(Delivery, WithoutADiskAsksUntilCancelled) {
  scored();
  prompter.answer(Msg::AnsRetry);
  prompter.answer(Msg::AnsCancel);
  EXPECT_EQ(0, Module7::CopyResultsToRemovable());
  ASSERT_EQ(2, prompter.prompts().size());
  EXPECT_EQ(Msg::RetryCancel | Msg::Critical, prompter.prompts()[0].style);
  EXPECT_EQ(SystemIni::text(14001), prompter.prompts()[0].title);
}

}  // namespace
}  // namespace davuz_run_test
