// The disk-error box by error number, and the retries of a save or load that meets one.
#include <gtest/gtest.h>

#include "shared/settings/diskerrors.h"
#include "testsupport/scriptedprompter.h"

using namespace Module3;
namespace Msg = platform::sys::Msg;

namespace {

// Short, distinct texts let a test see which text a box chose; otherError is followed by the error
// number, by default after a space ("error: 77").
DiskErrorBox wording() {
  DiskErrorBox box;
  box.diskFull = QStringLiteral("full");
  box.deviceUnavailable = QStringLiteral("device");
  box.writeProtected = QStringLiteral("protected");
  box.notReady = QStringLiteral("not ready");
  box.otherDisk = QStringLiteral("disk");
  box.otherError = QStringLiteral("error:");
  box.title = QStringLiteral("T");
  return box;
}

// A failed FileResult with the given error number and the message "fault".
platform::fs::FileResult failed(int number) { return {false, number, QStringLiteral("fault")}; }

// 61, 68, 70 and 71 have their own texts. The other disk errors, tested at their ends 52 and 76,
// share otherDisk. Numbers outside that range, such as 77 and 5, get otherError with the number
// and an exclamation icon.
TEST(DiskErrorBox, RowsByErrorNumber) {
  struct Case {
    const char* name;
    int number;
    const char* text;
    int style;
  } cases[] = {
      {"disk full", 61, "full", Msg::Ok | Msg::Information},
      {"device unavailable", 68, "device", Msg::Ok | Msg::Question},
      {"write-protected", 70, "protected", Msg::Ok | Msg::Information},
      {"not ready", 71, "not ready", Msg::Ok | Msg::Question},
      {"lowest other disk error", 52, "disk", Msg::Ok | Msg::Information},
      {"highest other disk error", 76, "disk", Msg::Ok | Msg::Information},
      {"just above the disk errors", 77, "error: 77", Msg::Ok | Msg::Exclamation},
      {"not a disk error", 5, "error: 5", Msg::Ok | Msg::Exclamation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScriptedPrompter prompter;
    prompter.answer(Msg::AnsOk);
    // When only OK is shown, ShowDiskErrorBox returns true.
    EXPECT_TRUE(ShowDiskErrorBox(c.number, wording()));
    ASSERT_EQ(1, prompter.prompts().size());
    EXPECT_EQ(QString::fromUtf8(c.text), prompter.prompts()[0].text);
    EXPECT_EQ(c.style, prompter.prompts()[0].style);
    EXPECT_EQ(QStringLiteral("T"), prompter.prompts()[0].title);
  }
}

TEST(DiskErrorBox, AskingBoxesAndTheErrorLogKind) {
  testsupport::ScriptedPrompter prompter;
  DiskErrorBox asking = wording();
  // askOkCancel gives disk-error boxes OK and Cancel, with Cancel returning false; a non-disk
  // error still gets only OK.
  asking.askOkCancel = true;
  prompter.answer(Msg::AnsCancel);
  EXPECT_FALSE(ShowDiskErrorBox(71, asking));
  prompter.answer(Msg::AnsOk);
  EXPECT_TRUE(ShowDiskErrorBox(61, asking));
  prompter.answer(Msg::AnsOk);
  EXPECT_TRUE(ShowDiskErrorBox(5, asking));  // told only: nothing to choose
  ASSERT_EQ(3, prompter.prompts().size());
  EXPECT_EQ(Msg::OkCancel | Msg::Question, prompter.prompts()[0].style);
  EXPECT_EQ(Msg::OkCancel | Msg::Information, prompter.prompts()[1].style);
  EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts()[2].style);

  // Information icons, own rows and the number in the title, except on the last row.
  DiskErrorBox log = wording();
  // informationOnly gives every box the Information icon, ownRows adds a text for 482, and
  // numberInTitle appends the number to the title. With numberGap cleared, otherError gives
  // "error:5".
  log.informationOnly = true;
  log.numberInTitle = true;
  log.ownRows = {{482, QStringLiteral("printer")}};
  log.numberGap.clear();
  prompter.clear();
  for (int i = 0; i < 3; ++i) prompter.answer(Msg::AnsOk);
  for (int number : {68, 482, 5}) ShowDiskErrorBox(number, log);
  ASSERT_EQ(3, prompter.prompts().size());
  EXPECT_EQ(QStringList({"device", "printer", "error:5"}), prompter.texts());
  EXPECT_EQ(QStringLiteral("T 68"), prompter.prompts()[0].title);
  EXPECT_EQ(QStringLiteral("T 482"), prompter.prompts()[1].title);
  EXPECT_EQ(QStringLiteral("T"), prompter.prompts()[2].title);
  for (const testsupport::Prompt& p : prompter.prompts()) EXPECT_EQ(Msg::Ok | Msg::Information, p.style);
}

TEST(DiskErrorRetries, SaveRule) {
  // Disk errors run again twice per save, then their steps are skipped; other errors are
  // told once and skipped; Cancel stops.
  const RetryRule save{2, false, false};
  DiskErrorBox box = wording();
  box.askOkCancel = true;
  testsupport::ScriptedPrompter prompter;
  // used counts the retries spent across the steps of one save and is passed in by reference, so a
  // later step sees what earlier ones spent.
  int used = 0;
  int calls = 0;
  for (int i = 0; i < 3; ++i) prompter.answer(Msg::AnsOk);
  EXPECT_EQ(StepEnd::Skipped, RunStepWithRetries([&] { return ++calls, failed(61); }, box, save, used));
  EXPECT_EQ(3, calls);
  // Error 61 three times: the step ran once plus two reruns, each failure showed a box answered
  // OK, and used ended at 3 when the step was skipped.
  EXPECT_EQ(3, used);
  // The retries are spent: the next disk error still asks, and OK skips its step.
  calls = 0;
  prompter.answer(Msg::AnsOk);
  EXPECT_EQ(StepEnd::Skipped, RunStepWithRetries([&] { return ++calls, failed(70); }, box, save, used));
  EXPECT_EQ(1, calls);

  used = 0;
  calls = 0;
  prompter.answer(Msg::AnsOk);
  EXPECT_EQ(StepEnd::Skipped, RunStepWithRetries([&] { return ++calls, failed(5); }, box, save, used));
  EXPECT_EQ(1, calls);
  // Error 5 is not a disk error: one run, one box, and no retry spent.
  EXPECT_EQ(0, used);

  prompter.answer(Msg::AnsCancel);
  EXPECT_EQ(StepEnd::Stopped, RunStepWithRetries([] { return failed(71); }, box, save, used));

  prompter.answer(Msg::AnsOk);
  calls = 0;
  EXPECT_EQ(StepEnd::Done, RunStepWithRetries(
                               [&] { return ++calls == 1 ? failed(61) : platform::fs::FileResult{}; }, box, save, used));
  EXPECT_EQ(2, calls);
  // Every scripted answer was taken, so each failure above showed exactly one box.
  EXPECT_EQ(0, prompter.unanswered());
}

TEST(DiskErrorRetries, LoadRule) {
  // Every error runs again; the third error of the load ends it.
  const RetryRule load{2, true, true};
  testsupport::ScriptedPrompter prompter;
  int used = 0;
  int calls = 0;
  for (int i = 0; i < 3; ++i) prompter.answer(Msg::AnsOk);
  EXPECT_EQ(StepEnd::Done, RunStepWithRetries(
                               [&] { return ++calls <= 2 ? failed(6) : platform::fs::FileResult{}; }, wording(), load, used));
  // Error 6 twice and then success: Done after three runs, with used at 2.
  EXPECT_EQ(2, used);
  // This failure is the load's third error, so the step stops after one box; used carries over
  // from the step before.
  EXPECT_EQ(StepEnd::Stopped, RunStepWithRetries([] { return failed(57); }, wording(), load, used));
  EXPECT_EQ(3, prompter.prompts().size());
}

}  // namespace
