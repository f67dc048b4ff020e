// The report card after a scoring run: the answer report on screen, printing, the saving
// to a removable disk, and the exit rules that start the next program.
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include "davuz/report/enddialogs.h"
#include "davuz/report/hiddenreport.h"
#include "davuz/report/reportcard.h"
#include "davuz/report/reportexit.h"
#include "shared/windows/closing.h"
#include "shared/windows/printingnotice.h"
#include "testsupport/screenshots.h"
#include "testsupport/smalldisk.h"
#include "windowfixture.h"

namespace davuz_run_test {
namespace {

namespace Msg = platform::sys::Msg;
using platform::ui::formInstance;
using platform::ui::isFormLoaded;

// The three typed lines scored by every test; the second is the line the report box must show
// numbered as 002.
const QStringList kTyped = {QStringLiteral("　第一段的文字"), QStringLiteral("ABXDEFGHIJ"), QStringLiteral("第三行文字")};

// Each test scores a fresh record through the start-up and run windows of WindowRunFixture and
// then works on the report card that remains.
class ReportCard : public WindowRunFixture {
 public:
  // Path of the record from the latest cardAfterScoring call; the exit tests expect it in the
  // started programs' arguments and check whether it still exists.
  QString record;

  // Scores a record (with `headers`) under the settings `extra` and waits for the card.
  SeeDavuz2& cardAfterScoring(const QList<QPair<QString, QString>>& extra, const QStringList& headers = {}) {
    // An earlier run's clean-up may have emptied the question folder.
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    // Model, settings and record are written before the start, since the start-up window reads
    // them as it loads.
    writeLines(modelPath, kModel);
    writeSettings(extra);
    record = writeRecord(QStringLiteral("~T0001.txt"), kTyped, headers);
    startWith(record);
    // Twelve 250 ms ticks move the test clock by 3000 ms, by which the run window has handed over
    // to the card.
    ticks(12);
    return formInstance<SeeDavuz2>();
  }

  // Stand-ins for the test program and the totals program that note how they were started.
  void installStandIns() {
    // Clearing the start hook makes process starts real, so the scripts written below actually
    // run.
    processHooks.start = {};  // real starts, through the platform's argument list
    // Each script appends one line "name|arguments" to started.txt beside itself; the scorer
    // passes a single comma-joined argument, so "$*" gives, for example, "hearkey|<record>,<score
    // file>".
    for (const char* name : {"hearkey", "tallyboard"}) {
      QFile s(dir.file(QString::fromLatin1(name)));
      ASSERT_TRUE(s.open(QIODevice::WriteOnly));
      s.write("#!/bin/sh\nprintf '%s|%s\\n' \"$(basename \"$0\")\" \"$*\" >> \"$(dirname \"$0\")/started.txt\"\n");
      s.close();
      // Without the owner execute bit the start of the script would fail and nothing would be
      // noted.
      QFile::setPermissions(s.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
  // What the stand-ins noted, once one of them has run (or after a short wait, nothing).
  QString started(int waitMs = 5000) {
    // Polls every 5 ms; with a 100 ms wait for cases that must start nothing, an empty string
    // after the wait is the expected result.
    QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired() && !has(QStringLiteral("started.txt"))) QThread::msleep(5);
    QThread::msleep(20);  // the line is written in one call; let it land
    // trimmed drops the newline printf writes; a second started program would add a second line
    // and fail the comparison.
    return has(QStringLiteral("started.txt")) ? text(QStringLiteral("started.txt")).trimmed() : QString();
  }
};

// A default scoring shows the card with text 11500 as its caption, a 9600 by 7200 size, and a
// report that begins with the version label.
TEST_F(ReportCard, ShowsTheAnswerReportAndItsShippedTexts) {
  SeeDavuz2& card = cardAfterScoring({});
  EXPECT_TRUE(card.visible());
  EXPECT_EQ(SystemIni::text(11500), card.caption());
  EXPECT_EQ(9600, card.width());
  EXPECT_EQ(7200, card.height());
  EXPECT_EQ(SystemIni::text(11516), card.Command2.caption());
  const QString box = card.RichTextBox1.text();
  EXPECT_TRUE(box.contains(QStringLiteral("第002行ABXDEFGHIJ"))) << box.toStdString();
  EXPECT_TRUE(box.startsWith(QStringLiteral("程式版本：")));
  testsupport::saveScreenshot(card, QStringLiteral("davuz_report_card.png"));
}

TEST_F(ReportCard, WithoutAnAnswerReportTheBoxStaysEmptyAndTheCardWorks) {
  // These settings leave no answer report, and the card must still print, time out and exit.
  SeeDavuz2& card = cardAfterScoring({{"7999", "0"}, {"306", "1"}, {"803", "0"}, {"149", "0"}});
  EXPECT_TRUE(card.visible());
  EXPECT_TRUE(card.RichTextBox1.text().isEmpty());
  EXPECT_TRUE(errorLog().contains(QStringLiteral("成績單>沒有打字稿可顯示")));
  // Printing has nothing to print: the missing-file box, and the card comes back.
  prompter.answer(Msg::AnsOk);
  card.Command2.click();
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(missingFileText(Module7::OptAnswerName()), prompter.prompts()[0].text);
  // After 6000 ms on the clock the card is enabled again, the same delay after which the printing
  // notice goes in the print test.
  clock.advance(6000);
  EXPECT_TRUE(card.enabled());
  // With one test allowed and totals at 0, the exit button ends the program exactly once.
  card.Command3.click();
  EXPECT_EQ(1, ended);
}

// Printing disables the card, shows the printing notice and writes the PDF without any prompt.
TEST_F(ReportCard, PrintGoesToAPdfInTheScoreFolderAndTheBoxIsRefilledNotAppended) {
  SeeDavuz2& card = cardAfterScoring({});
  const QString before = card.RichTextBox1.text();
  card.Command2.click();
  EXPECT_FALSE(card.enabled());
  ASSERT_TRUE(isFormLoaded<處理列印中>());
  EXPECT_TRUE(formInstance<處理列印中>().visible());
  EXPECT_TRUE(has(QStringLiteral("A123456789.pdf")));
  EXPECT_TRUE(prompter.prompts().isEmpty());
  // At 5000 ms the card is still disabled; only the sixth second unloads the notice.
  clock.advance(5000);
  EXPECT_FALSE(card.enabled());
  clock.advance(1000);
  EXPECT_FALSE(isFormLoaded<處理列印中>());
  EXPECT_TRUE(card.enabled());
  // An unchanged text shows the box is filled anew after printing rather than appended to.
  EXPECT_EQ(before, card.RichTextBox1.text());
}

// Each case scores a new record, then sets the test number and presses exit. For example "last
// test, totals mode 2 at test 2" starts nothing but ends, while the same mode at test 3 of 3
// starts tallyboard.
TEST_F(ReportCard, ExitRulesStartTheRightProgramWithTheRightArgument) {
  struct Case {
    const char* name;
    int testNumber;
    QList<QPair<QString, QString>> keys;  // 306 tests allowed, 307 retest, 803 totals, 7901 restart
    const char* program;                  // "" nothing started
    const char* argument;                 // %R record, %S score file, %P return program
    bool ends;
    const char* dialog;                   // "continue", "retest" or ""
  } cases[] = {
      {"more tests, direct restart", 1, {{"306", "2"}, {"7901", "1"}}, "hearkey", "%R,%S", true, ""},
      {"more tests, continue dialog", 1, {{"306", "2"}, {"7901", "0"}}, "", "", false, "continue"},
      {"last test, totals mode 1", 2, {{"306", "2"}, {"307", "0"}, {"803", "1"}}, "tallyboard", "%R,%P", true, ""},
      {"last test, totals mode 2 at test 2", 2, {{"306", "2"}, {"307", "0"}, {"803", "2"}}, "", "", true, ""},
      {"last test, totals mode 2 at test 3", 3, {{"306", "3"}, {"307", "0"}, {"803", "2"}}, "tallyboard", "%R,%P", true, ""},
      {"last test, no totals", 2, {{"306", "2"}, {"307", "0"}, {"803", "0"}}, "", "", true, ""},
      {"retest offer", 2, {{"306", "2"}, {"307", "1"}, {"803", "1"}}, "", "", false, "retest"},
      {"retest offer of 2 ends without totals", 2, {{"306", "2"}, {"307", "2"}, {"803", "1"}}, "", "", true, ""},
  };
  // Forms, run state, the end counter and started.txt are reset, so each case sees only its own
  // start and end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::resetForms();
    Module7::ResetRun();
    ended = 0;
    QFile::remove(dir.file(QStringLiteral("started.txt")));
    installStandIns();
    auto keys = c.keys;
    // Every case also sets key 149 to 1.
    keys << QPair<QString, QString>{QStringLiteral("149"), QStringLiteral("1")};
    SeeDavuz2& card = cardAfterScoring(keys);
    // The test number is set after scoring, so it replaces whatever number the scoring left.
    Module3::OptTestNumber(static_cast<std::uint8_t>(c.testNumber));
    card.Command3.click();

    QString expected;
    if (*c.program) {
      // A pattern such as "tallyboard|%R,%P" becomes "tallyboard|<record>,<folder>hearkey";
      // dir.path() is joined directly to the program name.
      expected = QString::fromLatin1(c.program) + u'|' + QString::fromLatin1(c.argument);
      expected.replace(QStringLiteral("%R"), record)
          .replace(QStringLiteral("%S"), Module7::State().davuzPath)
          .replace(QStringLiteral("%P"), dir.path() + QStringLiteral("hearkey"));
    }
    // A long wait only when a start is expected keeps the cases that start nothing short.
    EXPECT_EQ(expected, started(*c.program ? 5000 : 100));
    EXPECT_EQ(c.ends ? 1 : 0, ended);
    // A dialog must be visible exactly when the case names it; an open dialog also leaves the card
    // disabled.
    EXPECT_EQ(QString::fromLatin1(c.dialog) == QStringLiteral("continue"), isFormLoaded<直續測驗>() && formInstance<直續測驗>().visible());
    EXPECT_EQ(QString::fromLatin1(c.dialog) == QStringLiteral("retest"), isFormLoaded<是否結束>() && formInstance<是否結束>().visible());
    if (*c.dialog) {
      EXPECT_FALSE(card.enabled());
    }
    // The clean-up at the end never takes what the next program or a delivery reads; the
    // record goes with it once no program will read it.
    EXPECT_EQ(*c.program || *c.dialog, QFileInfo::exists(record));
    EXPECT_TRUE(QFileInfo::exists(Module7::State().davuzPath));
    EXPECT_TRUE(QFileInfo::exists(Module7::OptAnswerName()));
  }
}

// With three tests allowed and 7901 at 0, exit opens the continue dialog, and each of its buttons
// ends the program once.
TEST_F(ReportCard, ContinueDialogShowsTheNextTestAndItsButtonsHandOn) {
  struct Case {
    const char* name;
    int button;  // 1 test again, 2 end, 0 close box
    const char* totalsMode;
    int testNumber;
    const char* expected;
  } cases[] = {
      {"test again returns with the score file", 1, "0", 1, "hearkey|%R,%S"},
      {"end after test 1 of 3, totals mode 2: no totals", 2, "2", 1, ""},
      {"end after test 2 of 3, totals mode 2: totals", 2, "2", 2, "tallyboard|%R,%P"},
      {"close box: nothing, even with totals mode 1", 0, "1", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::resetForms();
    Module7::ResetRun();
    ended = 0;
    QFile::remove(dir.file(QStringLiteral("started.txt")));
    installStandIns();
    // Only the totals mode differs between cases, and it decides whether ending starts tallyboard.
    SeeDavuz2& card = cardAfterScoring({{"306", "3"}, {"7901", "0"}, {"803", c.totalsMode}});
    Module3::OptTestNumber(static_cast<std::uint8_t>(c.testNumber));
    card.Command3.click();
    auto& dialog = formInstance<直續測驗>();
    // The label names the next test; after test 1 it reads text 11903, " 2 ", then text 11904.
    EXPECT_EQ(SystemIni::text(11903) + u' ' + QString::number(c.testNumber + 1) + u' ' + SystemIni::text(11904),
              dialog.Label1.caption());
    EXPECT_EQ(SystemIni::text(10111), dialog.Command1.caption());
    if (c.button == 1) dialog.Command1.click();
    else if (c.button == 2) dialog.Command2.click();
    else dialog.unload();
    QString expected = QString::fromLatin1(c.expected);
    expected.replace(QStringLiteral("%R"), record)
        .replace(QStringLiteral("%S"), Module7::State().davuzPath)
        .replace(QStringLiteral("%P"), dir.path() + QStringLiteral("hearkey"));
    EXPECT_EQ(expected, started(*c.expected ? 5000 : 100));
    EXPECT_EQ(1, ended);
  }
}

// In the first half, the retest dialog's first button starts hearkey with the record, the score
// file and 123 as a third part, and ends the program.
TEST_F(ReportCard, RetestDialogStartsTheTestProgramWithTheResetMarkOrEndsThroughTheClosingWindow) {
  installStandIns();
  SeeDavuz2& card = cardAfterScoring({{"306", "1"}, {"307", "1"}, {"803", "1"}});
  card.Command3.click();
  auto& dialog = formInstance<是否結束>();
  EXPECT_EQ(SystemIni::text(12004), dialog.Label1.caption());
  dialog.Command1.click();
  EXPECT_EQ(QStringLiteral("hearkey|") + record + u',' + Module7::State().davuzPath + QStringLiteral(",123"), started());
  EXPECT_EQ(1, ended);

  platform::ui::resetForms();
  Module7::ResetRun();
  ended = 0;
  QFile::remove(dir.file(QStringLiteral("started.txt")));
  // In the second half, with totals at 0, the second button opens the closing window FrmEnd
  // instead of ending, and nothing is started.
  SeeDavuz2& again = cardAfterScoring({{"306", "1"}, {"307", "1"}, {"803", "0"}});
  again.Command3.click();
  formInstance<是否結束>().Command2.click();
  EXPECT_TRUE(formInstance<FrmEnd>().visible());
  EXPECT_FALSE(formInstance<是否結束>().visible());
  EXPECT_EQ(0, ended);
  EXPECT_EQ(QString(), started(100));
}

TEST_F(ReportCard, CloseBoxIsTheExitButton) {
  SeeDavuz2& card = cardAfterScoring({{"306", "2"}, {"7901", "0"}});
  // unload returns false, so the close is refused and acts as the exit button: the continue dialog
  // opens and the card is disabled.
  EXPECT_FALSE(card.unload());
  EXPECT_TRUE(formInstance<直續測驗>().visible());
  EXPECT_FALSE(card.enabled());
}

TEST_F(ReportCard, SavingNoticeTriesFourTimesOnAReadOnlyOrFullDiskThenGivesUp) {
  // The small disk needs its own mount namespace.
  RUN_IN_MOUNT_NAMESPACE();
  struct Case {
    const char* name;
    bool readOnly;
    int message;
  } cases[] = {{"read-only disk", true, 13967}, {"full disk", false, 13965}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::ui::resetForms();
    Module7::ResetRun();
    prompter.clear();
    // Each case gets a fresh small disk, then maps drive A to it after scoring, so the first save
    // attempt already meets the broken disk.
    testsupport::SmallDisk disk(tmp.file(QStringLiteral("floppy")), 256);
    REQUIRE_SMALL_DISK(disk);
    SeeDavuz2& card = cardAfterScoring({});
    platform::fs::setDriveFolder(u'A', disk.path());
    if (c.readOnly) ASSERT_TRUE(disk.setReadOnly(true));
    else ASSERT_TRUE(disk.fill());
    const int prompts = c.readOnly ? 8 : 5;  // a full disk may still take the small probe
    // Eight Ok answers are queued so that every retry's prompt returns; the count checked below is
    // a lower bound.
    for (int i = 0; i < 8; ++i) prompter.answer(Msg::AnsOk);
    card.Command5.click();
    auto& saving = formInstance<處理存檔>();
    EXPECT_TRUE(saving.visible());
    // The saving notice is still loaded at 3000 ms and gone at 4000 ms, after the fourth failed
    // try has been logged.
    clock.advance(3000);
    EXPECT_TRUE(isFormLoaded<處理存檔>());
    clock.advance(1000);
    EXPECT_FALSE(isFormLoaded<處理存檔>());
    EXPECT_GE(prompter.prompts().size(), prompts);
    // Every prompt carries the message for this kind of failure: 13967 for read-only, 13965 for
    // full.
    for (const auto& p : prompter.prompts()) EXPECT_EQ(SystemIni::text(c.message), p.text);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("處理存檔>存檔失敗第4次")));
    // Nothing already written is lost, and the card is still usable.
    EXPECT_TRUE(has(QStringLiteral("A123456789.S01")));
    EXPECT_TRUE(card.enabled());
    prompter.clear();
    // The disk is restored and drive A unmapped so the next case and later tests do not inherit
    // them.
    disk.unfill();
    if (c.readOnly) disk.setReadOnly(false);
    platform::fs::setDriveFolder(u'A', QString());
  }
}

TEST_F(ReportCard, FirstActivationSavesToTheDiskOnceAndTheCopyArrives) {
  testsupport::TempFolder floppy;
  platform::fs::setDriveFolder(u'A', floppy.path());
  // The saving notice is modal inside the card's activation: its ticks come from there.
  std::function<void()> whenSaving = [&] {
    if (isFormLoaded<處理存檔>() && formInstance<處理存檔>().visible()) clock.advance(1000);
    else QTimer::singleShot(0, whenSaving);
  };
  QTimer::singleShot(0, whenSaving);
  // The record header [SYST_ATT]=3 makes the first activation save both the .S01 and .R01 files to
  // drive A.
  SeeDavuz2& card = cardAfterScoring({}, {QStringLiteral("[SYST_ATT]=3")});
  EXPECT_TRUE(card.savingDone());
  EXPECT_FALSE(isFormLoaded<處理存檔>());
  EXPECT_TRUE(QFileInfo::exists(floppy.file(QStringLiteral("A123456789.S01"))));
  EXPECT_TRUE(QFileInfo::exists(floppy.file(QStringLiteral("A123456789.R01"))));
  // Later activations do not save again.
  card.hide();
  card.show();
  EXPECT_FALSE(isFormLoaded<處理存檔>());
}

TEST_F(ReportCard, DeliveriesRunOnceWhenSwitchedOnAndTheUploadGoesThroughTheSeam) {
  testsupport::TempFolder share;
  int uploads = 0;
  // The upload seam only counts calls, so no network is used.
  Module7::SetUploadDeliverer([&] { ++uploads; });
  // Key 5999 is set to 0 here; the share path ends in a backslash and the network destination
  // names the local host.
  SeeDavuz2& card = cardAfterScoring({{"5999", "0"}}, {QStringLiteral("[PATHFILE]=1,") + share.path() + u'\\',
                                                       QStringLiteral("[NET_WORK]=11,127.0.0.1"),
                                                       QStringLiteral("[SYST_ATT]=0")});
  EXPECT_TRUE(card.deliveryDone());
  // The copy on the share must match the score folder's .R01 byte for byte; the error log is
  // printed on failure.
  EXPECT_EQ(file(QStringLiteral("A123456789.R01")), share.read(QStringLiteral("A123456789.R01"))) << errorLog().toStdString();
  EXPECT_EQ(1, uploads);
  card.hide();
  card.show();
  // A second activation delivers nothing more, and the seam is cleared afterward so later tests
  // use the default.
  EXPECT_EQ(1, uploads);
  Module7::SetUploadDeliverer({});

  // Switched off (the default 10): nothing is delivered whatever the destinations say.
  platform::ui::resetForms();
  Module7::ResetRun();
  testsupport::TempFolder other;
  // Key 5999 keeps its default here, so neither the copy nor any upload log line appears.
  cardAfterScoring({}, {QStringLiteral("[PATHFILE]=1,") + other.path(), QStringLiteral("[NET_WORK]=1,127.0.0.1"),
                        QStringLiteral("[SYST_ATT]=0")});
  EXPECT_FALSE(QFileInfo::exists(other.file(QStringLiteral("A123456789.R01"))));
  EXPECT_FALSE(errorLog().contains(QStringLiteral("上傳成績>")));
}

TEST_F(ReportCard, HiddenFormButtonsFollowTheCardsRules) {
  cardAfterScoring({{"306", "2"}, {"7901", "0"}});
  auto& form = formInstance<成績單>();
  // The hidden report form's exit button behaves like the card's: the form is disabled and the
  // continue dialog opens.
  form.Command3.click();
  EXPECT_FALSE(form.enabled());
  EXPECT_TRUE(formInstance<直續測驗>().visible());

  // Its print buttons come back within five ticks of its timer.
  form.setEnabled(true);
  // Command1 is disabled and Timer1 started by hand, so only the timer can enable the button
  // again.
  form.Command1.setEnabled(false);
  form.Timer1.setEnabled(true);
  clock.advance(5000);
  EXPECT_FALSE(form.Command1.enabled());
  clock.advance(1000);
  // The button comes back at the sixth second, not the fifth, and the timer switches itself off.
  EXPECT_TRUE(form.Command1.enabled());
  EXPECT_FALSE(form.Timer1.enabled());

  // Closing it asks whether to test again.
  EXPECT_TRUE(form.unload());
  EXPECT_TRUE(formInstance<是否結束>().visible());
}

}  // namespace
}  // namespace davuz_run_test
