// The report-card browser: stepping through the tests, the printing notice's ticks, the
// latest and the chosen score file, and the answer report in an editor.
#include <QDir>
#include <QDirIterator>
#include <QMap>

#include "platform/sys/filepicker.h"
#include "platform/text/codepage.h"
#include "shared/windows/printingnotice.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"
#include "testsupport/screenshots.h"
#include "windowsfixture.h"

namespace tallyboard_windows_test {
namespace {

using platform::ui::formInstance;
using tallyboard::成績單;

// Shows the report card on a score file loaded the way the totals screen starts up, using the
// window instance formInstance gives.
class ReportBrowser : public WindowsFixture {
 public:
  // Three tests in "A123456789.R01", loaded as the totals screen's start-up loads them.
  成績單& loaded() {
    settings({{QStringLiteral("804"), QStringLiteral("0")}});
    writeScoreFile(dir, {scoredTest(1, 300, 20, QStringLiteral("10:00"), 30),
                         scoredTest(2, 200, 30, QStringLiteral("05:30"), 36.36f),
                         scoredTest(3, 250, 10, QStringLiteral("05:00"), 50)});
    // The empty command line and showing Display first load the score file before the report card
    // appears.
    tallyboard::setCommandLine(QString());
    formInstance<tallyboard::Display>().show();
    成績單& b = formInstance<成績單>();
    b.show();
    return b;
  }
  // Compared trimmed, so padding around the title does not matter.
  static QString shownTitle(成績單& b) { return b.TEXT4.caption().trimmed(); }
};

TEST_F(ReportBrowser, StepsStopAtTheFirstAndLastTestAndEnableTheReportButtons) {
  成績單& b = loaded();
  EXPECT_EQ(QStringLiteral("第1回"), shownTitle(b));
  // TEXT14 is expected to show the current test and Label15 the count of three; the checks only
  // ask that each caption contains the digit.
  EXPECT_TRUE(b.TEXT14.caption().contains(u'1')) << b.TEXT14.caption().toStdString();
  EXPECT_TRUE(b.Label15.caption().contains(u'3')) << b.Label15.caption().toStdString();
  // Command2 is disabled by hand to show that stepping, even a step that cannot move, enables it
  // again.
  b.Command2.setEnabled(false);
  b.Command9.click();
  EXPECT_EQ(QStringLiteral("第1回"), shownTitle(b));
  EXPECT_TRUE(b.Command2.enabled());
  // Three steps forward from the first test stop at the third.
  b.Command8.click();
  b.Command8.click();
  b.Command8.click();
  EXPECT_EQ(QStringLiteral("第3回"), shownTitle(b));
  b.Command9.click();
  EXPECT_EQ(QStringLiteral("第2回"), shownTitle(b));
  // The caption is 成績單 followed by 22 ideographic spaces.
  EXPECT_TRUE(b.caption().startsWith(QStringLiteral("成績單") + QString(22, QChar(0x3000))));
  testsupport::saveScreenshot(b, QStringLiteral("tallyboard-reportcard.png"));
}

TEST_F(ReportBrowser, PrintingTheAnswerReportHoldsTheWindowUntilTheSixthTick) {
  成績單& b = loaded();
  dir.writeCp950(QStringLiteral("A123456789.S01"), QStringLiteral("第一回 答案報告\r\n"));
  // Printing the answer report disables the window and its own button, then shows the printing
  // notice.
  b.Command2.click();
  EXPECT_FALSE(b.enabled());
  EXPECT_FALSE(b.Command2.enabled());
  ASSERT_TRUE(platform::ui::isFormLoaded<處理列印中>());
  EXPECT_TRUE(formInstance<處理列印中>().visible());
  // The notice ticks once a second: after five seconds the window is still held, and the sixth
  // tick frees it and unloads the notice.
  clock.advance(5000);
  EXPECT_FALSE(b.enabled());
  clock.advance(1000);
  EXPECT_TRUE(b.enabled());
  EXPECT_FALSE(platform::ui::isFormLoaded<處理列印中>());
  // The print button stays off after printing until the browser steps to another test.
  EXPECT_FALSE(b.Command2.enabled());
  b.Command8.click();
  EXPECT_TRUE(b.Command2.enabled());
}

TEST_F(ReportBrowser, PrintingTheWindowBringsBackEveryButtonTheSaveButtonToo) {
  成績單& b = loaded();
  EXPECT_FALSE(b.Command5.visible());
  // Printing the window brings Command5 back and writes a PDF named after the score file with .pdf
  // appended.
  b.Command1.click();
  EXPECT_TRUE(b.Command5.visible());
  EXPECT_TRUE(b.Command1.visible());
  EXPECT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("A123456789.R01.pdf"))));
}

TEST_F(ReportBrowser, LatestButtonTakesTheHighestNumberAndTheChooserKeepsItOnCancel) {
  成績單& b = loaded();
  // Two more score files in the same folder; the latest button must pick R07 over R03 and over the
  // R01 loaded first.
  writeScoreFile(dir, {scoredTest(1, 100, 0, QStringLiteral("01:00"), 10)}, QStringLiteral("B1.R03"));
  writeScoreFile(dir, {scoredTest(5, 100, 0, QStringLiteral("01:00"), 10)}, QStringLiteral("B1.R07"));
  b.Command7.click();
  EXPECT_TRUE(b.chosenFile().endsWith(QStringLiteral("B1.R07"))) << b.chosenFile().toStdString();
  EXPECT_EQ(QStringLiteral("第5回"), shownTitle(b));

  // A picker that returns no path is a cancel: the chosen file and the count stay.
  platform::sys::setFilePicker([](const QString&, const QString&, const QString&) { return std::nullopt; });
  b.Command10.click();
  EXPECT_EQ(QStringLiteral("第5回"), shownTitle(b));
  EXPECT_EQ(1, tallyboard::Module1::Store().count);

  platform::sys::setFilePicker(
      [this](const QString&, const QString&, const QString&) { return std::optional(dir.file(QStringLiteral("none.R01"))); });
  b.Command10.click();
  EXPECT_EQ(0, tallyboard::Module1::Store().count);
  EXPECT_EQ(QStringLiteral("第5回"), shownTitle(b));
  // The picker is reset so later tests get the default one.
  platform::sys::setFilePicker({});
}

TEST_F(ReportBrowser, LatestButtonWithoutScoreFilesWarns) {
  // No score file is written, so the latest button finds none and warns once.
  settings();
  prompter.answer(platform::sys::Msg::AnsOk);
  成績單& b = formInstance<成績單>();
  b.Command7.click();
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(QStringLiteral("找不到檔案,請手動輸入正確檔名"), prompter.prompts()[0].text);
  EXPECT_EQ(QStringLiteral("警告"), prompter.prompts()[0].title);
}

TEST_F(ReportBrowser, AnswerReportOpensInTheEditorAsAPrivateTextCopy) {
  成績單& b = loaded();
  const QByteArray report = platform::text::toCp950(QStringLiteral("第一回\r\n"));
  dir.write(QStringLiteral("A123456789.S01"), report);
  // The copy goes into the viewer copies folder under the report's name with .txt appended.
  const QString copy = tallyboard::ViewerCopiesFolder().value_or(QString()) + QStringLiteral("/A123456789.S01.txt");
  // With VISUAL empty, the whole EDITOR value, blank included, is started as one program with the
  // copy's path.
  qputenv("VISUAL", "");
  qputenv("EDITOR", "my editor");
  b.Command4.click();
  ASSERT_EQ(1, started.size());
  EXPECT_EQ((QStringList{QStringLiteral("my editor"), copy}), started[0]);
  QFile copied(copy);
  ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
  EXPECT_EQ(report, copied.readAll());
  qunsetenv("EDITOR");
  // Without an editor, the desktop's opener on the PATH, on the copy too.
  const QByteArray path = qgetenv("PATH");
  // A script named xdg-open, executable by its owner, is the only program on PATH.
  const QString opener = dir.write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\n");
  QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner);
  qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("bin"))));
  b.Command4.click();
  ASSERT_EQ(2, started.size());
  EXPECT_EQ((QStringList{opener, copy}), started[1]);
  // Without either, nothing starts and the error report file says which report.
  qputenv("PATH", QFile::encodeName(dir.file(QStringLiteral("none"))));
  b.Command4.click();
  qputenv("PATH", path);
  qunsetenv("VISUAL");
  EXPECT_EQ(2, started.size());
  // The error file names the button's label so the failed report can be told apart.
  EXPECT_TRUE(dir.readCp950(QStringLiteral("JexError.Txt")).contains(QStringLiteral("看打字稿>")))
      << dir.readCp950(QStringLiteral("JexError.Txt")).toStdString();
}

// The viewer's copies in a private TMP folder of the test's own, where hand-off records wait
// for their scorer.
class ViewerCopies : public ReportBrowser {
 public:
  // Stands as TMP for each test, so copies and pending records stay in a folder the test owns.
  testsupport::TempFolder tmp;
  // TMP as it was before SetUp, put back in TearDown.
  QByteArray savedTmp;

  void SetUp() override {
    ReportBrowser::SetUp();
    savedTmp = qgetenv("TMP");
    qputenv("TMP", QFile::encodeName(tmp.path()));
  }
  void TearDown() override {
    qputenv("TMP", savedTmp);
    ReportBrowser::TearDown();
  }
  // Every file below the TMP folder but the copies' folder, with its bytes.
  QMap<QString, QByteArray> outsideTheCopies() const {
    QMap<QString, QByteArray> files;
    // Hidden and System are included so dot files and dangling links are listed too.
    QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      // The copies' folder is skipped by name, so only what removal must leave alone is compared.
      if (path.contains(tallyboard::kViewerCopiesFolder)) continue;
      QFile f(path);
      // Files that cannot be opened are still recorded, with a marker, so they count and compare.
      files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
    }
    return files;
  }
};

TEST_F(ViewerCopies, AReportNamedLikeAPendingRecordLeavesTheRecordAlone) {
  settings({{QStringLiteral("804"), QStringLiteral("0")}});
  const QByteArray pending = platform::text::toCp950(
      QStringLiteral("[TESTNAME]=Data\\T1.TXT\r\n[USERNAME]=林小華\r\n[SYST_VER]=1.0\r\n第一段的文字\r\n"));
  // A pending hand-off record in TMP with the very name the report's copy would get if written
  // beside it.
  tmp.write(QStringLiteral("~T045124.txt"), pending);
  const QByteArray report = platform::text::toCp950(QStringLiteral("第一回 答案報告\r\n"));
  dir.write(QStringLiteral("~T045124"), report);
  Module7::DavuzRecord r = scoredTest(1, 100, 0, QStringLiteral("01:00"), 10);
  // The answer path is padded to the record's fixed width.
  r.answerPath = Module7::DavuzRecord::fixedText(QStringLiteral("~T045124"), Module7::DavuzRecord::kAnswerPathWidth);
  writeScoreFile(dir, {r});
  tallyboard::setCommandLine(QString());
  formInstance<tallyboard::Display>().show();
  成績單& b = formInstance<成績單>();
  b.show();
  qputenv("VISUAL", "");
  qputenv("EDITOR", "viewer");
  b.Command4.click();  // 看打字稿
  qunsetenv("EDITOR");
  qunsetenv("VISUAL");

  // The pending record keeps its bytes, because the copy is written inside the copies folder
  // instead.
  EXPECT_EQ(pending, tmp.read(QStringLiteral("~T045124.txt")));
  const QString copies = tmp.file(tallyboard::kViewerCopiesFolder);
  ASSERT_EQ(1, started.size());
  EXPECT_EQ((QStringList{QStringLiteral("viewer"), copies + QStringLiteral("/~T045124.txt")}), started[0]);
  QFile copy(started[0].value(1));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(report, copy.readAll());
  // As private as the TMP folder itself.
  EXPECT_EQ(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser,
            QFileInfo(copies).permissions());
}

TEST_F(ViewerCopies, RemovalEmptiesTheCopiesFolderAndNothingElse) {
  // Files outside the copies folder: a pending record, two work files and a file in another
  // folder, four in all.
  tmp.write(QStringLiteral("~T045124.txt"), "[TESTNAME]=Data\\T1.TXT\r\n[SYST_VER]=1.0\r\ntyped\r\n");
  tmp.write(QStringLiteral("~T0009.tmp"), "work file\r\n");
  tmp.write(QStringLiteral("CopyFil.tmp"), "copy\r\n");
  tmp.write(QStringLiteral("other/A.S01.txt"), "a folder of something else\r\n");
  // A file outside TMP that a link inside the copies folder points at.
  const QString outside = dir.write(QStringLiteral("elsewhere.txt"), "the target of a link\r\n");
  // ViewerCopiesFolder gives the folder's path under TMP, which the checks below rely on.
  const std::optional<QString> copies = tallyboard::ViewerCopiesFolder();
  ASSERT_TRUE(copies);
  ASSERT_EQ(tmp.file(tallyboard::kViewerCopiesFolder), *copies);
  tmp.write(tallyboard::kViewerCopiesFolder + QStringLiteral("/A123456789.S01.txt"), "typed text\r\n");
  tmp.write(tallyboard::kViewerCopiesFolder + QStringLiteral("/~T045124.txt"), "typed text\r\n");
  tmp.write(tallyboard::kViewerCopiesFolder + QStringLiteral("/inner/x.txt"), "typed text\r\n");
  // The link must be removed, not followed: its target's text is checked after removal.
  ASSERT_TRUE(QFile::link(outside, *copies + QStringLiteral("/link.txt")));
  const QMap<QString, QByteArray> before = outsideTheCopies();
  // Only the four files written outside the copies are counted.
  ASSERT_EQ(4, before.size());

  tallyboard::RemoveViewerCopies();

  // The folder itself stays, emptied of files, subfolders and links.
  EXPECT_TRUE(QFileInfo(*copies).isDir());
  EXPECT_EQ(QStringList(), QDir(*copies).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  EXPECT_EQ(before, outsideTheCopies());
  EXPECT_EQ(QByteArray("the target of a link\r\n"), dir.read(QStringLiteral("elsewhere.txt")));
  tallyboard::RemoveViewerCopies();  // nothing left to remove
  EXPECT_EQ(before, outsideTheCopies());
}

// A score file in a shared folder may name any file of the station as a test's answer
// report. The viewer and the printout read only a regular file in the folder of the score
// file browsed, and the viewer never gets content a desktop would run.
TEST_F(ReportBrowser, AnswerReportIsTakenOnlyFromTheScoreFolderAndOnlyAsText) {
  settings({{QStringLiteral("804"), QStringLiteral("0")}});
  // Drive C is dir/drive-c (fixture), so the score folder is also "C:\Scores".
  const QString scores = dir.file(QStringLiteral("drive-c/Scores"));
  ASSERT_TRUE(QDir().mkpath(scores));
  ASSERT_TRUE(platform::fs::setCurrentFolder(scores));
  const QByteArray report = platform::text::toCp950(QStringLiteral("第一回 答案報告\r\n"));
  dir.write(QStringLiteral("drive-c/Scores/A123456789.S01"), report);
  dir.write(QStringLiteral("drive-c/x.S01"), "beside the score folder\r\n");
  const QString secret = dir.write(QStringLiteral("secret.txt"), "elsewhere on the station\r\n");
  // A link inside the score folder that leads to a file outside it.
  ASSERT_TRUE(QFile::link(secret, dir.file(QStringLiteral("drive-c/Scores/A123456789.S05"))));
  // A desktop launcher and a shell script sit in the score folder as answer reports; they may be
  // printed but never opened in a viewer.
  dir.write(QStringLiteral("drive-c/Scores/A123456789.S04"),
            "[Desktop Entry]\nType=Application\nName=report\nExec=touch ran\n");
  dir.write(QStringLiteral("drive-c/Scores/A123456789.S06"), "#!/bin/sh\ntouch ran\n");
  struct Case {
    const char* name;
    QString answer;  // as the record holds it
    bool viewed;
    bool printed;
  };
  // viewed and printed state what each answer path may lead to. The report by its own name, or by
  // a drive path in any letter case, is both viewed and printed. A path leaving the folder, or a
  // link out of it, gives nothing. The launcher and the script are printed only.
  const Case cases[] = {
      {"plain report", QStringLiteral("A123456789.S01"), true, true},
      {"drive path in another case", QStringLiteral("c:\\SCORES\\a123456789.s01"), true, true},
      {"climbing out", QStringLiteral("..\\x.S01"), false, false},
      {"absolute path elsewhere", secret, false, false},
      {"link leading out", QStringLiteral("A123456789.S05"), false, false},
      {"launcher in the score folder", QStringLiteral("A123456789.S04"), false, true},
      {"script in the score folder", QStringLiteral("A123456789.S06"), false, true},
  };
  QList<Module7::DavuzRecord> records;
  for (const Case& c : cases) {
    // Sequences run from 1 in case order, so the nth case is shown as 第n回.
    Module7::DavuzRecord r = scoredTest(static_cast<std::int16_t>(records.size() + 1), 100, 0, QStringLiteral("01:00"), 10);
    r.answerPath = Module7::DavuzRecord::fixedText(c.answer, Module7::DavuzRecord::kAnswerPathWidth);
    records << r;
  }
  // Written in the score folder and loaded through the chooser, which returns this path.
  const QString scoreFile = writeScoreFile(dir, records, QStringLiteral("drive-c/Scores/A123456789.R01"));
  platform::sys::setFilePicker([&](const QString&, const QString&, const QString&) { return std::optional(scoreFile); });
  qputenv("VISUAL", "");
  qputenv("EDITOR", "viewer");
  成績單& b = formInstance<成績單>();
  b.show();
  b.Command10.click();
  platform::sys::setFilePicker({});
  int shown = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(QStringLiteral("第%1回").arg(++shown), shownTitle(b));
    // Each case's launches are counted on their own.
    started.clear();
    b.Command4.click();
    if (c.viewed) {
      ASSERT_EQ(1, started.size());
      ASSERT_EQ(2, started[0].size());
      EXPECT_EQ(QStringLiteral("viewer"), started[0][0]);
      EXPECT_TRUE(started[0][1].endsWith(QStringLiteral(".txt"))) << started[0][1].toStdString();
      // The copy never lies under dir, where the score folder is.
      EXPECT_FALSE(started[0][1].startsWith(dir.path()));
      QFile copy(started[0][1]);
      ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
      EXPECT_EQ(report, copy.readAll());
    } else {
      EXPECT_TRUE(started.isEmpty());
    }
    // Nothing is handed to the desktop's opener in any case.
    EXPECT_TRUE(opened.isEmpty());

    // The PDF path is worked out before printing so its presence can be checked afterwards.
    const QString pdf = tallyboard::Module1::PdfPathInScoreFolder(c.answer);
    b.Command2.click();
    // Six seconds frees the window from the printing notice, as in the printing test.
    clock.advance(6000);
    EXPECT_EQ(c.printed, QFileInfo::exists(pdf)) << pdf.toStdString();
    // Removed so the next case starts without it.
    QFile::remove(pdf);
    // Stepping on shows the next case and enables the print button again, which printing left off.
    b.Command8.click();
  }
  qunsetenv("EDITOR");
  qunsetenv("VISUAL");
}

}  // namespace
}  // namespace tallyboard_windows_test
