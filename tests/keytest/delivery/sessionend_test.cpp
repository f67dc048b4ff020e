// The end of a session: the exit button settles once (also after Cancel on a disk box),
// writes the settlement files, copies and remembered destinations, and ends with the
// closing dialog; the total-score screen's layout and its contact and credits boxes; the
// help window and the news pane's page.
#include <QFileInfo>
#include <QFontInfo>
#include <QTimer>

#include <functional>

#include "keytest/delivery/contactboxes.h"
#include "keytest/delivery/exitflow.h"
#include "keytest/delivery/helpwindow.h"
#include "keytest/delivery/totalscreen.h"
#include "keytest/entry/entrywindow.h"
#include "keytest/typing/typingscreen.h"
#include "platform/fs/drives.h"
#include "platform/print/printer.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "testsupport/screenshots.h"
#include "testsupport/systemtemp.h"
#include "typingfixture.h"

namespace {

using namespace keytest;
using platform::ui::formInstance;
namespace Msg = platform::sys::Msg;

class SessionEnd : public keytest_test::KeytestFixture {
 protected:
  testsupport::TempFolder store;
  testsupport::TempFolder disk;
  QStringList opened;
  QTimer closer;
  int screensShown = 0;
  int closingsShown = 0;
  bool busy = false;  // a box opened over the screen is being handled
  std::function<void()> onScreen;  // runs while the total-score screen is up

  void SetUp() override {
    KeytestFixture::SetUp();
    platform::sys::setUserSettingsFolder(store.path());
    platform::print::setSystemPrinterAllowed(false);
    platform::fs::setDriveFolder(u'A', disk.path().chopped(1));
    hooks.open = [this](const QString& a) {
      opened << a;
      return true;
    };
    resetSession();
    clock.setWallClock(QDateTime(QDate(2026, 3, 9), QTime(10, 20, 30)));
    // Presses the exit button of whichever closing window is up.
    closer.setInterval(1);
    QObject::connect(&closer, &QTimer::timeout, [this] {
      if (busy) return;
      if (platform::ui::isFormLoaded<keytest::Display>() && formInstance<keytest::Display>().visible()) {
        ++screensShown;
        busy = true;
        if (onScreen) onScreen();
        busy = false;
        formInstance<keytest::Display>().Command1.click();
      } else if (platform::ui::isFormLoaded<FrmEnd>() && formInstance<FrmEnd>().visible()) {
        ++closingsShown;
        testsupport::saveScreenshot(formInstance<FrmEnd>(), QStringLiteral("keytest-closing.png"));
        formInstance<FrmEnd>().Command1.click();
      }
    });
    closer.start();
  }
  void TearDown() override {
    closer.stop();
    resetSession();
    platform::fs::setDriveFolder(u'A', QString());
    platform::print::setSystemPrinterAllowed(true);
    platform::sys::setUserSettingsFolder(QString());
    KeytestFixture::TearDown();
  }

  // Two scored runs summed as the scoring keeps them for the average.
  frmInput& twoRunsScored() {
    auto& m = formInstance<frmMain>();
    m.nowdir = dir.path();
    m.YourName = QStringLiteral("王小明");
    m.YourNo = QStringLiteral("A123456789");
    m.YourBirth = QStringLiteral("1990/5/3");
    m.TestTime = 3;
    m.isAvgSunMax = 1;
    m.runTotals.avgCDavuz = 150.5F;
    m.runTotals.avgRightRate = 1.9F;
    m.runTotals.avgTotTick = 1001;
    m.runTotals.avgTotErr = 7;
    m.runTotals.avgTotErrW = 5;
    m.runTotals.avgTestTime = 10;
    m.runTotals.totTestTime = 10;
    m.runTotals.avgUsedTime = QStringLiteral("9:100");
    m.SetSavePath1 = dir.path() + QStringLiteral("extra/");
    m.SetSaveServer1 = QStringLiteral("192.168.1.10");
    auto& in = formInstance<frmInput>();
    in.Check3.setValue(1);
    in.Check4.setValue(1);
    in.Check5.setValue(1);
    in.Check6.setValue(0);
    in.Check7.setValue(0);
    return in;
  }

  QString read(const QString& path) {
    QByteArray b;
    platform::fs::readFile(path, b);
    return platform::text::fromCp950(b);
  }
  static QString stored(const char* name) {
    return platform::sys::getUserSetting(QStringLiteral("TovkTest"), QStringLiteral("setting"), QString::fromLatin1(name));
  }
};

TEST_F(SessionEnd, CancelOnADiskBoxKeepsTheSessionAndTheNextExitDoesNotSettleAgain) {
  twoRunsScored();
  // The extra folder is missing: the report's copy fails and the examinee cancels.
  prompter.answer(Msg::AnsYes);
  prompter.answer(Msg::AnsCancel);
  exitTest();
  EXPECT_EQ(0, ended);
  EXPECT_EQ(1, screensShown);
  EXPECT_EQ(QStringLiteral("75.25(字/分)"), formInstance<keytest::Display>().T43.caption());
  EXPECT_EQ(QStringLiteral("500"), formInstance<keytest::Display>().T31.caption());
  EXPECT_TRUE(stored("SetSavePath").isEmpty()) << "nothing after the cancelled step is written";
  EXPECT_TRUE(QFile::exists(disk.file(QStringLiteral("E王小明'成績結算.SFN"))));

  // The folder is made and the exit pressed again: same settled values, no second screen.
  QDir().mkpath(dir.file(QStringLiteral("extra")));
  prompter.answer(Msg::AnsYes);
  exitTest();
  EXPECT_EQ(1, ended);
  EXPECT_EQ(1, screensShown);
  const QString report = read(dir.file(QStringLiteral("E王小明'成績結算.SFN")));
  EXPECT_TRUE(report.contains(QStringLiteral("成　　績:75.25(字/分)\r\n使用時間:4分50秒\r\n總打擊數:500\r\n")))
      << report.toStdString();
  EXPECT_TRUE(report.endsWith(QStringLiteral("成績結算.txt\r\n\r\n")));
  const QString record = read(dir.file(QStringLiteral("E王小明'成績結算.sco")));
  const QStringList f = record.trimmed().split(u'|');
  ASSERT_EQ(19, f.size()) << record.toStdString();
  EXPECT_EQ(QStringLiteral("測驗平均"), f[2]);
  EXPECT_EQ(QStringLiteral("75.25"), f[7]);
  EXPECT_EQ(QStringLiteral("04:50"), f[8]);
  EXPECT_EQ(QStringLiteral("2"), f[11]);
  EXPECT_EQ(QStringLiteral("500"), f[12]);
  EXPECT_EQ(read(dir.file(QStringLiteral("E王小明'成績結算.sco"))),
            read(dir.file(QStringLiteral("extra/E12王小明'成績結算.sco"))));
  EXPECT_TRUE(QFile::exists(disk.file(QStringLiteral("E12王小明'成績結算.sco"))));
  EXPECT_EQ(dir.path() + QStringLiteral("extra/"), stored("SetSavePath"));
  EXPECT_EQ(QStringLiteral("192.168.1.10"), stored("SetSaveServer"));
  EXPECT_TRUE(stored("SetSaveWWW").isEmpty());
  EXPECT_EQ(QStringLiteral("測驗平均"), formInstance<frmMain>().tstFileName);
  EXPECT_EQ(QStringList({QStringLiteral(" 你確定要結束測驗嗎?"),
                         QStringLiteral("磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片，確定儲存請按下「確定」鈕？"),
                         QStringLiteral(" 你確定要結束測驗嗎?")}),
            prompter.texts());
}

// The destinations count as remembered by the store's file alone: whatever TMPDIR names,
// the exit shows no disk box, ends with the closing dialog and leaves that place as it was.
TEST_F(SessionEnd, DestinationsAreRememberedWhateverTheSystemTempFolder) {
  for (const auto kind : testsupport::SystemTempFolder::kAllKinds) {
    SCOPED_TRACE(testsupport::SystemTempFolder::name(kind));
    auto& in = twoRunsScored();
    in.Check3.setValue(0);
    formInstance<frmMain>().SetSaveWWW = QStringLiteral("http://score.example/typing");
    const testsupport::SystemTempFolder tmp(kind);
    prompter.answer(Msg::AnsYes);
    exitTest();
    EXPECT_EQ(QStringList({QStringLiteral(" 你確定要結束測驗嗎?")}), prompter.texts());
    EXPECT_EQ(1, closingsShown);
    EXPECT_EQ(1, ended);
    EXPECT_EQ(dir.path() + QStringLiteral("extra/"), stored("SetSavePath"));
    EXPECT_EQ(QStringLiteral("192.168.1.10"), stored("SetSaveServer"));
    EXPECT_EQ(QStringLiteral("http://score.example/typing"), stored("SetSaveWWW"));
    EXPECT_TRUE(tmp.untouched());
    prompter.clear();
    closingsShown = 0;
    ended = 0;
    platform::ui::resetForms();
  }
}

// A store that cannot be written: the retries are one allowance for the whole exit, shared
// with the settlement's files; once spent, each failing write has one box and is skipped
// and the exit still ends. Cancel on any box keeps the examinee at the entry window.
TEST_F(SessionEnd, UnwritableStoreSharesTheExitsRetriesAndCancelKeepsTheEntryWindow) {
  const QString diskBox =
      QStringLiteral("磁碟錯誤，可能是磁碟損毀或尚未格式化，請重新放入另一塊新的磁片，確定儲存請按下「確定」鈕？");
  // A folder where the store's file belongs refuses every write, also for root.
  const QString storeFile = store.file(QStringLiteral("TypingExamSuite/TovkTest.ini"));
  ASSERT_TRUE(QDir().mkpath(storeFile));
  struct Case {
    const char* name;
    bool settles;  // with a copy into a missing save folder before the store's writes
    int cancelAt;  // the box answered with Cancel, 0 for OK on every box
    int boxes;
  } cases[] = {
      // The first write three times, the second and third once each.
      {"OK on every box", false, 0, 5},
      // The report's copy three times, the record's copy and the three writes once each.
      {"OK on every box after a failed copy", true, 0, 7},
      {"Cancel on the first box", false, 1, 1},
      {"Cancel once the retries are spent", false, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& in = twoRunsScored();
    in.Check3.setValue(c.settles ? 1 : 0);
    in.show();
    formInstance<frmMain>().SetSaveWWW = QStringLiteral("http://score.example/typing");
    prompter.answer(Msg::AnsYes);
    for (int box = 1; box <= c.boxes; ++box) prompter.answer(box == c.cancelAt ? Msg::AnsCancel : Msg::AnsOk);
    exitTest();
    EXPECT_EQ(QStringList{QStringLiteral(" 你確定要結束測驗嗎?")} + QStringList(c.boxes, diskBox), prompter.texts());
    EXPECT_EQ(c.cancelAt == 0 ? 1 : 0, closingsShown);
    EXPECT_EQ(c.cancelAt == 0 ? 1 : 0, ended);
    EXPECT_EQ(c.settles ? 1 : 0, screensShown);
    EXPECT_TRUE(in.visible());
    EXPECT_TRUE(QFileInfo(storeFile).isDir());
    prompter.clear();
    closingsShown = 0;
    screensShown = 0;
    ended = 0;
    resetSession();
    platform::ui::resetForms();
  }
}

// A registered name longer than a file name may be: the settlement files and their copies
// are written under the cut name, and the report and record keep the whole name.
TEST_F(SessionEnd, LongNameSettlesIntoFilesUnderACutName) {
  twoRunsScored();
  QDir().mkpath(dir.file(QStringLiteral("extra")));
  QString name;
  while (name.size() < 90) name += QStringLiteral("王小明陳大文李美玲張志豪林");
  name.truncate(90);
  formInstance<frmMain>().YourName = name;
  prompter.answer(Msg::AnsYes);
  exitTest();
  EXPECT_EQ(QStringList({QStringLiteral(" 你確定要結束測驗嗎?")}), prompter.texts());
  EXPECT_EQ(1, ended);
  const QStringList reports = QDir(dir.path()).entryList({QStringLiteral("E*'成績結算.SFN")}, QDir::Files);
  ASSERT_EQ(1, reports.size());
  const QString cut = reports[0].mid(1).chopped(9);
  EXPECT_TRUE(name.startsWith(cut));
  const QString report = read(dir.file(reports[0]));
  EXPECT_TRUE(report.startsWith(QStringLiteral("姓　　名:") + name + QStringLiteral("\r\n")));
  const QString record = read(dir.file(u'E' + cut + QStringLiteral("'成績結算.sco")));
  EXPECT_EQ(name, record.split(u'|').value(3));
  EXPECT_EQ(report, read(disk.file(reports[0])));
  EXPECT_EQ(report, read(dir.file(QStringLiteral("extra/") + reports[0])));
  EXPECT_EQ(record, read(disk.file(QStringLiteral("E12") + cut + QStringLiteral("'成績結算.sco"))));
  EXPECT_EQ(record, read(dir.file(QStringLiteral("extra/E12") + cut + QStringLiteral("'成績結算.sco"))));
}

TEST_F(SessionEnd, ExitWithoutSettlementRemembersDestinationsAndCloses) {
  struct Case {
    int nextRun;
    int settle;
  } cases[] = {{1, 1}, {3, 0}};
  for (const Case& c : cases) {
    auto& in = twoRunsScored();
    formInstance<frmMain>().TestTime = c.nextRun;
    in.Check3.setValue(c.settle);
    prompter.answer(Msg::AnsYes);
    exitTest();
    EXPECT_EQ(0, screensShown);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("E王小明'成績結算.SFN"))));
    EXPECT_EQ(QStringLiteral("192.168.1.10"), stored("SetSaveServer"));
    ended = 0;
    platform::ui::resetForms();
  }
}

TEST_F(SessionEnd, NoAnswerLeavesEverythingAndARunLimitSkipsTheQuestion) {
  twoRunsScored();
  prompter.answer(Msg::AnsNo);
  exitTest();
  EXPECT_EQ(0, screensShown);
  EXPECT_FALSE(sessionSettlement().settled());
  EXPECT_EQ(0, ended);

  set(306, QStringLiteral("2"));
  QDir().mkpath(dir.file(QStringLiteral("extra")));
  exitTest();
  EXPECT_EQ(1, screensShown);
  EXPECT_EQ(1, ended);
  EXPECT_EQ(QStringList({QStringLiteral(" 你確定要結束測驗嗎?")}), prompter.texts());
}

// The print box sends the report to the printer, here a PDF in the program folder, in the
// typing box's font as a run's result is printed.
TEST_F(SessionEnd, TickedPrintBoxPrintsTheReport) {
  auto& in = twoRunsScored();
  in.Check1.setValue(1);
  in.Check4.setValue(0);
  in.Check5.setValue(0);
  prompter.answer(Msg::AnsYes);
  exitTest();
  EXPECT_EQ(1, ended);
  QFile pdf(dir.file(QStringLiteral("E王小明'成績結算.pdf")));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QString face = QFontInfo(QFont(formInstance<frmMain>().RichTextBox1.font().name())).family();
  EXPECT_TRUE(pdf.readAll().contains("/BaseFont /" + face.toLatin1().replace(" ", ""))) << face.toStdString();
}

// A printer that fails is told with the printer's message only for the general printer
// error, never with a disk box, and the exit goes on to the files and the end.
TEST_F(SessionEnd, PrinterErrorOfTheReportIsToldAsSuchAndTheExitGoesOn) {
  auto& in = twoRunsScored();
  in.Check1.setValue(1);
  in.Check4.setValue(0);
  in.Check5.setValue(0);
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("E王小明'成績結算.pdf"))));  // the pages cannot go there
  prompter.answer(Msg::AnsYes);
  prompter.answer(Msg::AnsOk);
  exitTest();
  EXPECT_EQ(QStringList({QStringLiteral(" 你確定要結束測驗嗎?"), QStringLiteral("印表機錯誤 482")}), prompter.texts());
  EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts().last().style);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("E王小明'成績結算.SFN"))));
  EXPECT_EQ(1, ended);
}

// The contact box only closes: the exit goes on to write the files and end.
TEST_F(SessionEnd, ContactBoxFromTheScreenOnlyClosesAndCreditsNeedCtrlF12Alone) {
  auto& in = twoRunsScored();
  in.Check4.setValue(0);
  in.Check5.setValue(0);
  onScreen = [this] {
    onScreen = nullptr;
    auto& screen = formInstance<keytest::Display>();
    testsupport::saveScreenshot(screen, QStringLiteral("keytest-totalscore.png"));
    QTimer::singleShot(0, [this] {
      auto& about = formInstance<frmAbout>();
      EXPECT_TRUE(about.visible());
      testsupport::saveScreenshot(about, QStringLiteral("keytest-contact.png"));
      about.Label2_Click();
      about.Label1_Click();
      int f12 = 123;
      about.previewKeyUp(f12, 3);
      EXPECT_FALSE(platform::ui::isFormLoaded<frmCopyright>());
      QTimer::singleShot(0, [] {
        auto& credits = formInstance<frmCopyright>();
        testsupport::saveScreenshot(credits, QStringLiteral("keytest-credits.png"));
        credits.Command1.click();
      });
      about.previewKeyUp(f12, 2);
      about.Command1.click();
    });
    screen.Command3.click();
    EXPECT_EQ(0, ended);
    EXPECT_EQ(QStringLiteral("王小明"), screen.T11.caption());
  };
  prompter.answer(Msg::AnsYes);
  exitTest();
  EXPECT_EQ(1, ended);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("E王小明'成績結算.sco"))));
  EXPECT_EQ(QStringLiteral("192.168.1.10"), stored("SetSaveServer"));
  ASSERT_EQ(2, opened.size());
  EXPECT_EQ(QStringLiteral("https://www.example.org/"), opened[0]);
  EXPECT_TRUE(opened[1].startsWith(QStringLiteral("mailto:service@example.org?subject=")));
  EXPECT_EQ(2, beeps);
}

// The second contact box shows the stored texts alone; its links open the stored mail
// address with the program title as subject, and the stored web address.
TEST_F(SessionEnd, SecondContactBoxShowsTheStoredTextsAndOpensItsLinks) {
  {
    auto& bare = formInstance<keytest::frmLiaison>();
    EXPECT_EQ(QString(), bare.caption());
    EXPECT_EQ(QString(), bare.Label1.caption());
    EXPECT_EQ(QString(), bare.Command1.caption());
    platform::ui::resetForms();
  }
  loadShippedSettings();
  set(10702, QStringLiteral("help@school.example"));
  set(10704, QStringLiteral("www.school.example/typing"));
  set(10200, QStringLiteral("英文 打字 測驗"));
  QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
  auto& box = formInstance<keytest::frmLiaison>();
  box.show();
  testsupport::saveScreenshot(box, QStringLiteral("keytest-liaison.png"));
  EXPECT_EQ(QStringLiteral("最新消息..."), box.caption());
  EXPECT_EQ(QStringList({QStringLiteral("感謝您對本軟體的愛用，使用本軟體如有任何問題或建議，請與我們聯絡："),
                         QStringLiteral("help@school.example"), QStringLiteral("歡迎到我們的網站查看最新的版本與說明："),
                         QStringLiteral("www.school.example/typing"), QStringLiteral("未經授權，請勿複製或散布本軟體。")}),
            QStringList({box.Label1.caption(), box.Label2.caption(), box.Label3.caption(), box.Label4.caption(),
                         box.Label5.caption()}));
  EXPECT_EQ(QStringLiteral("結束[&E]"), box.Command1.caption());
  box.Label2_Click();
  box.Label4_Click();
  EXPECT_EQ(QStringList({QStringLiteral("mailto:help@school.example?subject=英文打字測驗%5B1.0.0%5D"),
                         QStringLiteral("http://www.school.example/typing")}),
            opened);
  EXPECT_EQ(2, beeps);
  box.Command1.click();
  EXPECT_FALSE(box.visible());
}

TEST_F(SessionEnd, WebLinkOpensOnlyWebAddresses) {
  EXPECT_EQ(QStringLiteral("http://www.example.org"), frmAbout::webAddress(QStringLiteral(" www.example.org ")));
  EXPECT_EQ(QStringLiteral("https://a.example/"), frmAbout::webAddress(QStringLiteral("https://a.example/")));
  EXPECT_TRUE(frmAbout::webAddress(QStringLiteral("file:///etc/passwd")).isEmpty());
  EXPECT_TRUE(frmAbout::webAddress(QStringLiteral("ftp://a.example/")).isEmpty());
}

// Rows of the first frame by the field layout; the hidden seat row takes no height.
TEST_F(SessionEnd, TotalScreenLayoutHidesTheSeatRowAndStacksTheFrames) {
  auto& screen = formInstance<keytest::Display>();
  EXPECT_EQ(150, screen.T11.top());
  EXPECT_EQ(400, screen.L12.top());
  EXPECT_EQ(650, screen.T13.top());
  EXPECT_FALSE(screen.L14.visible());
  EXPECT_FALSE(screen.T14.visible());
  EXPECT_TRUE(screen.T13.visible());
  EXPECT_EQ(900, screen.Frame1.height());
  EXPECT_EQ(1000, screen.Frame2.top());
  EXPECT_EQ(2000, screen.Frame3.top());
  EXPECT_EQ(3000, screen.Frame4.top());
  // Another order, the birthday hidden; a layout of the wrong length changes nothing.
  screen.Magic(QStringLiteral("21431101"));
  EXPECT_EQ(150, screen.T12.top());
  EXPECT_EQ(400, screen.T11.top());
  EXPECT_EQ(650, screen.T14.top());
  EXPECT_FALSE(screen.T14.visible());
  EXPECT_EQ(650, screen.T13.top());
  EXPECT_EQ(900, screen.Frame1.height());
  screen.Magic(QStringLiteral("1234111"));
  EXPECT_EQ(900, screen.Frame1.height());
}

TEST_F(SessionEnd, ShippedTextsOnTheClosingWindows) {
  loadShippedSettings();
  auto& screen = formInstance<keytest::Display>();
  EXPECT_EQ(QStringLiteral("總成績～"), screen.caption());
  EXPECT_EQ(QStringLiteral("連絡我們[&H]"), screen.Command3.caption());
  auto& end = formInstance<FrmEnd>();
  EXPECT_EQ(QStringLiteral("測驗完成"), end.caption());
  EXPECT_EQ(QStringLiteral("感謝您的參加。"), end.Label1.caption());
  // Texts that start with a blank or an apostrophe are read as written.
  EXPECT_EQ(QStringLiteral(" 你確定要結束測驗嗎?"), PowerIni::GetText(10242));
  EXPECT_EQ(QStringLiteral("'成績結算.sco"), PowerIni::GetText(10252));
}

// --- help and news pages ----------------------------------------------------------------

class HelpPages : public keytest_test::KeytestFixture {
 protected:
  QString served = QStringLiteral("<html><body>新的說明</body></html>");
  int fetches = 0;
  PageFetcher fetch = [this](const QString& url) {
    ++fetches;
    return url == QStringLiteral("http://127.0.0.1:9/help/readme.htm") ? served : QString();
  };

  void SetUp() override {
    KeytestFixture::SetUp();
    loadShippedSettings();
    set(976, QStringLiteral("http://127.0.0.1:9/help/readme.htm"));
    formInstance<frmMain>().nowdir = dir.path();
    QFile::copy(QStringLiteral(HK_DIST_DIR "/NOTE/readme.htm"), dir.file(QStringLiteral("readme.htm")));
    dir.write(QStringLiteral("readme.htx"), platform::text::toCp950(QStringLiteral("<html><body>舊的\r\n")));
    clock.setWallClock(QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
  }
  void closeHelpSoon(bool picture = false) {
    QTimer::singleShot(0, [picture] {
      auto& help = formInstance<frmVuredHelp>();
      if (picture) testsupport::saveScreenshot(help, QStringLiteral("keytest-help.png"));
      help.Command1.click();
    });
  }
  QString read(const char* name) {
    QByteArray b;
    platform::fs::readFile(dir.file(QString::fromUtf8(name)), b);
    return platform::text::fromCp950(b);
  }
};

TEST_F(HelpPages, NewerPageIsOfferedAndSavedOnlyOnOk) {
  const QString shipped = read("readme.htm");
  prompter.answer(Msg::AnsCancel);
  closeHelpSoon(true);
  showHelpPage(fetch);
  EXPECT_EQ(QStringList({QStringLiteral("有比較新的資訊，是否要查閱!!")}), prompter.texts());
  EXPECT_EQ(shipped, read("readme.htm"));
  EXPECT_TRUE(formInstance<frmVuredHelp>().WebBrowser1.LocationURL().endsWith(QStringLiteral("readme.htm")));

  prompter.answer(Msg::AnsOk);
  closeHelpSoon();
  showHelpPage(fetch);
  EXPECT_EQ(QStringLiteral("<html><body>新的說明<div align=right style=\"font-size:12px\">最近更新版本下載日期:2026/3/9"
                           "</DIV></body></html>\r\n"),
            read("readme.htm"));
  EXPECT_EQ(served.left(80) + QStringLiteral("\r\n"), read("readme.htx"));

  // The same page again: no question.
  prompter.clear();
  closeHelpSoon();
  showHelpPage(fetch);
  EXPECT_TRUE(prompter.texts().isEmpty());
}

// A second fetch that brings nothing keeps the saved page and its stamp.
TEST_F(HelpPages, FailedSecondFetchKeepsTheSavedPage) {
  const QString shipped = read("readme.htm");
  PageFetcher once = [&](const QString& url) { return ++fetches == 1 ? fetch(url) : QString(); };
  prompter.answer(Msg::AnsOk);
  closeHelpSoon();
  showHelpPage(once);
  EXPECT_EQ(shipped, read("readme.htm"));
  EXPECT_EQ(QStringLiteral("<html><body>舊的\r\n"), read("readme.htx"));
}

TEST_F(HelpPages, NewsPaneShowsAFetchedPageUnlessItHoldsAMarker) {
  QDir().mkpath(dir.file(QStringLiteral("NOTE")));
  set(974, QStringLiteral("http://127.0.0.1:9/news.htm"));
  struct Case {
    QString page;
    const char* shown;
  } cases[] = {
      {QStringLiteral("<p>考場公告</p>"), "NOTE/TEMP.HTM"},
      {QStringLiteral("無法顯示網頁"), "NOTE/AD.HTM"},
      {QString(), "NOTE/AD.HTM"},
  };
  for (const Case& c : cases) {
    const QString shown = newsPageToShow([&](const QString&) { return c.page; });
    EXPECT_EQ(dir.path() + QString::fromLatin1(c.shown), shown) << c.page.toStdString();
  }
  EXPECT_EQ(QStringLiteral("<p>考場公告</p>\r\n"), read("NOTE/TEMP.HTM"));
}

}  // namespace
