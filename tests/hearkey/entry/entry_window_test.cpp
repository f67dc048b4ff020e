// The entry window as a user meets it: the four kinds of command line, the registration
// record in launcher mode, Start's refusals and its hand-over to the test window, and the
// host test of the score-destination dialog against a listener and a closed port.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "hearkey/entry/about.h"
#include "shared/windows/contact.h"
#include "hearkey/entry/davuzdest.h"
#include "hearkey/entry/download.h"
#include "hearkey/entry/volumetest.h"
#include "hearkey/entry/entrywindow.h"
#include "hearkey/testwindow/testrun.h"
#include "hearkey/testwindow/savingwindow.h"
#include "hearkey/testwindow/testwindow.h"
#include "platform/fs/paths.h"
#include "platform/sys/filepicker.h"
#include "platform/sys/process.h"
#include "platform/text/codepage.h"
#include "platform/sys/usersettings.h"
#include "platform/ui/screen.h"
#include "platform/ui/twips.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"
#include "shared/windows/backdrop.h"
#include "shared/windows/closing.h"
#include "shared/windows/credits.h"
#include "testsupport/fakeclock.h"
#include "testsupport/media/fakeplayer.h"
#include "testsupport/netpeers.h"
#include "testsupport/screenshots.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tempfolder.h"

#include <unistd.h>

using platform::sys::Msg::AnsOk;
using platform::sys::Msg::AnsYes;
using platform::ui::formInstance;

namespace {

// Reads a key's text from the loaded settings, so expectations follow the shipped settings file
// instead of fixed strings.
QString uiText(int key) { return SystemIni::text(static_cast<std::int16_t>(key)); }

// Runs the entry window over a temporary program folder that holds the shipped settings. Process
// starts, opened links, beeps and the program's end are caught in the fields below instead of
// taking place.
class EntryWindow : public ::testing::Test {
 protected:
  testsupport::FakeClock clock;
  testsupport::ScriptedPrompter prompter;
  testsupport::TempFolder dir;
  platform::sys::ProcessHooks hooks;
  // Each start is recorded as the program path, a blank, and its arguments joined by blanks. A
  // start with no arguments therefore ends in a blank.
  QStringList started;
  QStringList opened;
  int beeps = 0;
  // Counts calls to the end-program hook; the test process itself never exits.
  int ended = 0;

  // The shipped settings file, with `extra` lines after it (a later line wins).
  void SetUp() override {
    // The backdrop test expects its width to equal the 19200 set here, in the same units as window
    // widths.
    platform::ui::setScreenSizeForTests(19200, 14400);
    platform::fs::setAppPath(dir.path());
    // The shipped settings are read once, and prepare rewrites them for each open, so a test can
    // append lines.
    QFile ini(QStringLiteral(HK_DIST_DIR "/hearkey.Ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    shipped_ = ini.readAll();
    QDir().mkpath(dir.file(QStringLiteral("Data")));
    QDir().mkpath(dir.file(QStringLiteral("NOTE")));
    QFile::copy(QStringLiteral(HK_DIST_DIR "/Key.Ini"), dir.file(QStringLiteral("Key.Ini")));
    // As the program does at start: names without a folder are the program folder's.
    cwd_ = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Written in CP950. Text3 ends up naming this file when nothing else picks a question.
    dir.writeCp950(QStringLiteral("Data/T001.txt"), QStringLiteral("　第一段\r\n今天天氣很好\r\n"));
    freshProgram();
    // Each start and open reports success, so the calling code carries on as if the program or
    // link had opened.
    hooks.start = [this](const QString& p, const QStringList& a) { return started << p + u' ' + a.join(u' '), true; };
    hooks.open = [this](const QString& a) { return opened << a, true; };
    hooks.beep = [this] { ++beeps; };
    platform::sys::setProcessHooks(&hooks);
    platform::ui::setEndProgramHook([this](int) { ++ended; });
  }

  // A program run that has read nothing yet: no settings, options or registration record.
  static void freshProgram() {
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::OptReturnProgram(QString());
    Module2::Reset();
    // The user-settings group removed here is where the launch-word tests save the registration
    // record.
    platform::sys::deleteUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"));
  }

  void TearDown() override {
    platform::ui::resetForms();
    platform::ui::setEndProgramHook({});
    // Hooks and the app path are cleared so later tests do not see this test's catchers.
    platform::sys::setProcessHooks(nullptr);
    platform::fs::setAppPath(QString());
    platform::ui::setScreenSizeForTests(0, 0);
    QDir::setCurrent(cwd_);
    // Every queued answer must have been used, so a test that expected a box that never came fails
    // here.
    EXPECT_EQ(0, prompter.unanswered());
  }

  // Arguments and settings must be in place before formInstance builds and loads the window.
  // processEvents lets work queued by the load run before the test looks.
  輸入資料表面& open(const QStringList& args, const QString& extra = {}) {
    prepare(args, extra);
    auto& w = formInstance<輸入資料表面>();
    QApplication::processEvents();
    return w;
  }
  // As open, with `design` changing the window after it is made and before it loads, as
  // another design of it would.
  輸入資料表面& openDesigned(const std::function<void(輸入資料表面&)>& design, const QStringList& args,
                         const QString& extra = {}) {
    prepare(args, extra);
    // Built and registered by hand so that formInstance returns this instance. design runs before
    // loadNow, so the load's own steps act on the changed controls.
    auto* w = new 輸入資料表面;
    design(*w);
    platform::ui::detail::registerForm(typeid(輸入資料表面), w);
    w->loadNow();
    QApplication::processEvents();
    return *w;
  }
  void prepare(const QStringList& args, const QString& extra) {
    // No exam server here: the question file is chosen locally.
    dir.write(QStringLiteral("hearkey.Ini"),
              shipped_ + platform::text::toCp950(QStringLiteral("\r\n989,local=4310000001010\r\n") + extra));
    // Set on the window class before any instance exists.
    輸入資料表面::setArguments(args);
  }

  QByteArray shipped_;
  QString cwd_;
};

// With 199 at 1, an empty command line asks a Yes/No question. Yes opens the link from text 198,
// beeps once and ends the program, leaving the window hidden.
TEST_F(EntryWindow, EmptyCommandLineIsRefusedWhenTheRoomSaysSo) {
  prompter.answer(AnsYes);
  auto& w = open({}, QStringLiteral("199,x=1\r\n"));
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_EQ(uiText(10177) + QStringLiteral("\r\n") + uiText(10178), prompter.prompts()[0].text);
  EXPECT_EQ(uiText(10179), prompter.prompts()[0].title);
  EXPECT_EQ(platform::sys::Msg::YesNo | platform::sys::Msg::Exclamation, prompter.prompts()[0].style);
  EXPECT_EQ(QStringList{uiText(198)}, opened);  // through the opener, never a shell
  EXPECT_EQ(1, beeps);
  EXPECT_EQ(1, ended);
  EXPECT_FALSE(w.visible());
}

// With 199 at 0 and 204 at 1, the empty line is let through, and the old ~T file in the temp
// folder is deleted. The window then shows with no name and with the question from Data.
TEST_F(EntryWindow, EmptyCommandLineAllowedClearsOldTypingFiles) {
  const QString tmp = platform::fs::tmpFolder().value();
  QFile(tmp + QStringLiteral("/~T000001.txt")).open(QIODevice::WriteOnly);
  auto& w = open({}, QStringLiteral("199,x=0\r\n204,x=1\r\n"));
  EXPECT_EQ(0, ended);
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(platform::fs::exists(tmp + QStringLiteral("/~T000001.txt")));
  EXPECT_EQ(QString(), w.Text1.text());
  EXPECT_TRUE(w.Text3.text().endsWith(QStringLiteral("Data/T001.txt"))) << w.Text3.text().toStdString();
  EXPECT_EQ(QStringLiteral("T001.txt"), w.Text7.text());
}

TEST_F(EntryWindow, ExamineeFieldsFillTheBoxes) {
  // The eighth field sets overflow, but the first three still fill the boxes. With 197 at 1 the
  // filled boxes come out disabled, and the test number starts at 1.
  auto& w = open({QStringLiteral("王小明,A123456789,1985/3/12,x,y,z,w,EIGHTH")}, QStringLiteral("197,x=1\r\n"));
  EXPECT_EQ(QStringLiteral("王小明"), w.Text1.text());
  EXPECT_EQ(QStringLiteral("A123456789"), w.Text2.text());
  EXPECT_EQ(QStringLiteral("1985"), w.Text6A.text());
  EXPECT_EQ(QStringLiteral("03"), w.Text6B.text());
  EXPECT_EQ(QStringLiteral("12"), w.Text6C.text());
  EXPECT_FALSE(w.Text1.enabled());
  EXPECT_FALSE(w.Text6C.enabled());
  EXPECT_TRUE(w.commandLine().overflow);
  EXPECT_EQ(1, Module3::OptTestNumber());
}

// L1 to L4 fill the name, birthday, ID and Text6. ShareSave and IPSave give the destinations, and
// Subject lists question files by test number, separated by commas.
TEST_F(EntryWindow, LaunchWordTakesTheRegistrationRecord) {
  const auto save = [](const char* n, const QString& v) {
    platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QString::fromLatin1(n), v);
  };
  save("L1", QStringLiteral("林小華"));
  save("L2", QStringLiteral("1991/7/8"));
  save("L3", QStringLiteral("B223456789"));
  save("L4", QStringLiteral("301-12"));
  save("ShareSave", dir.path());
  save("IPSave", QStringLiteral("127.0.0.1"));
  save("Subject", QStringLiteral("t001.txt,../../etc/passwd"));
  // The file is upper-case on disk while Subject names it in lower case, so the lookup must ignore
  // letter case.
  dir.writeCp950(QStringLiteral("T001.TXT"), QStringLiteral("題目\r\n"));
  auto& w = open({QStringLiteral("xogUnhqa")});
  // Reading the record sets key 4494 to 1 and ticks both check boxes, and the browse button
  // Command3 ends up disabled.
  EXPECT_EQ(1, SystemIni::number(4494));
  EXPECT_EQ(QStringLiteral("林小華"), w.Text1.text());
  EXPECT_EQ(QStringLiteral("1991"), w.Text6A.text());
  EXPECT_EQ(QStringLiteral("07"), w.Text6B.text());
  EXPECT_EQ(QStringLiteral("B223456789"), w.Text2.text());
  EXPECT_EQ(QStringLiteral("301-12"), w.Text6.text());
  EXPECT_EQ(1, w.Check1.value());
  EXPECT_EQ(1, w.Check2.value());
  EXPECT_TRUE(w.Option3.value());
  EXPECT_EQ(QStringLiteral("127.0.0.1"), Module3::OptServerHost());
  // Test 1 takes the first name, found in the program folder whatever its letter case.
  EXPECT_EQ(dir.file(QStringLiteral("T001.TXT")), w.Text3.text());
  EXPECT_FALSE(w.Command3.enabled());
}

// A Subject entry that climbs out of the program folder gets box 10191 and is not used.
TEST_F(EntryWindow, SubjectOutsideTheProgramFolderIsRefused) {
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("IPSave"),
                                 QStringLiteral("127.0.0.1"));
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("Subject"),
                                 QStringLiteral("../hearkey.Ini"));
  prompter.answer(AnsOk);
  auto& w = open({QStringLiteral("xogUnhqa")});
  EXPECT_EQ(QStringList{uiText(10191)}, prompter.texts());
  EXPECT_TRUE(w.Text3.text().endsWith(QStringLiteral("Data/T001.txt")));  // the file picked at load stays
}

TEST_F(EntryWindow, ReturnLineReadsTheRecordAndResetsTheTestNumber) {
  const QString record = platform::fs::tmpFolder().value() + QStringLiteral("/~T045296.txt");
  QFile f(record);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The record's bracketed header lines are written as CP950.
  f.write(platform::text::toCp950(QStringLiteral("[USERNAME]=陳大文\r\n[IDENTITY]=C123456789\r\n[BIRTHDAY]=1990/5/3\r\n"
                                                 "[TESTNUMB]=2\r\n[TESTTIME]=1\r\n[SYST_VER]=x\r\n")));
  f.close();
  // A third field on the return line resets the test number to 1, whatever TESTNUMB the record
  // holds.
  auto& w = open({record + QStringLiteral(",/s/A.R01,123")});
  EXPECT_EQ(QStringLiteral("陳大文"), w.Text1.text());
  EXPECT_EQ(QStringLiteral("C123456789"), w.Text2.text());
  EXPECT_EQ(QStringLiteral("/s/A.R01"), Module2::OptDavuzName());
  EXPECT_EQ(1, Module3::OptTestNumber());
  EXPECT_EQ(QStringLiteral("1"), w.Text5.text());

  platform::ui::resetForms();
  Module2::Reset();
  Module3::ResetOptions();
  // Without the reset, the next test number is the record's 2 plus one, which is 3.
  auto& again = open({record + QStringLiteral(",/s/A.R01")});
  EXPECT_EQ(3, Module3::OptTestNumber());
  EXPECT_EQ(QStringLiteral("03"), again.Text5.text());  // its up-down writes two digits
}

// An unreadable record shows one box naming its path, and then the window opens empty instead of
// ending the program.
TEST_F(EntryWindow, MissingRecordStartsWithoutData) {
  prompter.answer(AnsOk);
  auto& w = open({QStringLiteral("/nowhere/~T000001.txt")});
  ASSERT_EQ(1, prompter.prompts().size());
  EXPECT_TRUE(prompter.prompts()[0].text.contains(QStringLiteral("/nowhere/~T000001.txt")));
  EXPECT_EQ(0, ended);
  EXPECT_TRUE(w.visible());
  EXPECT_EQ(QString(), w.Text1.text());
}

// A refused Start leaves the window up with no test window. Once the year is fixed, Start hides
// the entry window and shows 正式測驗.
TEST_F(EntryWindow, StartRefusesThenOpensTheTest) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  w.Text6A.setText(QStringLiteral("0"));
  prompter.answer(AnsOk);
  w.Command1.click();
  EXPECT_EQ(QStringList{uiText(10152)}, prompter.texts());
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(platform::ui::isFormLoaded<正式測驗>());

  w.Text6A.setText(QStringLiteral("1990"));
  w.Text4.setText(QStringLiteral("1"));
  w.Command1.click();
  QApplication::processEvents();
  EXPECT_FALSE(w.visible());
  ASSERT_TRUE(platform::ui::isFormLoaded<正式測驗>());
  EXPECT_TRUE(formInstance<正式測驗>().visible());
  // In front of the background window, which itself never shows.
  EXPECT_EQ(&formInstance<背景>(), formInstance<正式測驗>().owner());
  EXPECT_FALSE(formInstance<背景>().visible());
  EXPECT_EQ(&formInstance<正式測驗>(), platform::ui::Form::activeForm());
  // 處理下 receives the record path, made in the temp folder with the ~T prefix, and the report named
  // after the ID with an .S0 suffix.
  const QString record = formInstance<處理下>().Text1.text();
  EXPECT_TRUE(record.startsWith(platform::fs::tmpFolder().value() + QStringLiteral("/~T")));
  EXPECT_TRUE(record.endsWith(QStringLiteral(".ttt")));  // the shipped record is encoded
  EXPECT_TRUE(formInstance<處理下>().Text2.text().contains(QStringLiteral("A123456789.S0")));
  // The test window reads the examinee out of the hidden entry window.
  EXPECT_EQ(QStringLiteral("王小明"), hearkey::entryFields().text(hearkey::EntryBox::Text1));
}

TEST_F(EntryWindow, StartWithoutAPrivateFolderSaysSoAndStartsNoTest) {
  // TMP unset and the per-user folder's name taken by a planted link.
  testsupport::TempFolder other;
  const QByteArray savedTmp = qgetenv("TMP"), savedRuntime = qgetenv("XDG_RUNTIME_DIR");
  qunsetenv("TMP");
  qputenv("XDG_RUNTIME_DIR", other.path().toLocal8Bit());
  ASSERT_TRUE(QFile::link(other.path(), other.file(QStringLiteral("typing-exam-%1").arg(::geteuid()))));
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  w.Text4.setText(QStringLiteral("1"));
  prompter.answer(AnsOk);
  w.Command1.click();
  QApplication::processEvents();
  // Restored before any assertion, so an early return cannot leave the environment changed.
  qputenv("TMP", savedTmp);
  qputenv("XDG_RUNTIME_DIR", savedRuntime);
  ASSERT_EQ(1, prompter.texts().size());
  EXPECT_TRUE(prompter.texts()[0].contains(QStringLiteral("暫存資料夾"))) << prompter.texts()[0].toStdString();
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(platform::ui::isFormLoaded<正式測驗>());
  // Either 處理下 was never loaded or it holds no record path.
  EXPECT_FALSE(platform::ui::isFormLoaded<處理下>() && !formInstance<處理下>().Text1.text().isEmpty());
}

// Values from the record are cleaned. Each CR or LF becomes one blank and a leading bracket is
// dropped, so every value stays on one line.
TEST_F(EntryWindow, ExamineeDataFromOutsideIsCleanedAndCutToItsBox) {
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L1"),
                                 QStringLiteral("林小華\r\n[DTATNAME]=/tmp/x.S01"));
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L3"),
                                 QStringLiteral("[B2234\n56789"));
  auto& fromRecord = open({QStringLiteral("xogUnhqa")});
  EXPECT_EQ(QStringLiteral("林小華  [DTATNAME]=/tmp/x.S01"), fromRecord.Text1.text());
  EXPECT_EQ(QStringLiteral("B2234 56789"), fromRecord.Text2.text());

  platform::ui::resetForms();
  platform::sys::deleteUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"));
  SystemIni::ResetStore();
  Module3::ResetOptions();
  // A 300-character ID on the command line is cut to the box's 40 characters.
  const QString id = QStringLiteral("A") + QString(299, u'9');
  auto& w = open({QStringLiteral("王小明\r[USERNAME]=x,") + id + QStringLiteral(",1990/1/1")});
  EXPECT_EQ(QStringLiteral("王小明 [USERNAME]=x"), w.Text1.text());
  EXPECT_EQ(id.left(40), w.Text2.text());
  EXPECT_EQ(40, w.Text2.maxLength());
  // The cut ID names the answer report, and the test starts.
  w.Text4.setText(QStringLiteral("1"));
  w.Command1.click();
  QApplication::processEvents();
  ASSERT_TRUE(platform::ui::isFormLoaded<正式測驗>());
  EXPECT_TRUE(formInstance<正式測驗>().visible());
  const QString report = formInstance<處理下>().Text2.text();
  EXPECT_TRUE(report.endsWith(id.left(40) + QStringLiteral(".S01"))) << report.toStdString();
}

TEST_F(EntryWindow, TypedNameNamesTheFilesAsTheRecordCarriesIt) {
  // Files named after the name (key 905 = 1): the record can hold no leading "[", so the
  // files take the name as the record has it, and the next test, started from the record,
  // goes on with the same base. A plain record (key 181 = 0), as the test writes it plainly.
  auto& w = open({}, QStringLiteral("199,x=0\r\n905,x=1\r\n181,x=0\r\n"));
  w.Text1.setText(QStringLiteral("[A]B"));
  w.Text4.setText(QStringLiteral("1"));
  w.Command1.click();
  QApplication::processEvents();
  ASSERT_TRUE(platform::ui::isFormLoaded<正式測驗>());
  const QString recordPath = formInstance<處理下>().Text1.text();
  const QString report = formInstance<處理下>().Text2.text();
  EXPECT_EQ(dir.file(QStringLiteral("A]B.S01")), report);
  // The record is written the way the test writes it at its end, and the next open reads it back
  // through the return line.
  ASSERT_TRUE(Module2::WriteHandoffRecord(recordPath, {recordPath, report}).ok);

  platform::ui::resetForms();
  Module2::Reset();
  Module3::ResetOptions();
  // The base A]B carries over from the record, and the report number moves from S01 to S02.
  auto& next = open({recordPath + u',' + dir.file(QStringLiteral("A]B.R01"))}, QStringLiteral("905,x=1\r\n181,x=0\r\n"));
  EXPECT_EQ(QStringLiteral("A]B"), next.Text1.text());
  next.Text4.setText(QStringLiteral("1"));
  next.Command1.click();
  QApplication::processEvents();
  EXPECT_EQ(dir.file(QStringLiteral("A]B.S02")), formInstance<處理下>().Text2.text());
}

TEST_F(EntryWindow, BinaryQuestionFileIsRefusedBeforeTheTest) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  // Sixteen bytes that are not text, saved under a .txt name.
  w.Text3.setText(dir.write(QStringLiteral("Data/T002.txt"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16)));
  w.Text4.setText(QStringLiteral("1"));
  prompter.answer(AnsOk);
  w.Command1.click();
  QApplication::processEvents();
  ASSERT_EQ(1, prompter.prompts().size());
  // The refusal names the file after text 10171 and CRLF, under the title from key 14001.
  EXPECT_EQ(uiText(10171) + QStringLiteral("\r\n") + QStringLiteral("T002.txt"), prompter.prompts()[0].text);
  EXPECT_EQ(uiText(14001), prompter.prompts()[0].title);
  EXPECT_TRUE(w.visible());
  EXPECT_FALSE(platform::ui::isFormLoaded<正式測驗>() && formInstance<正式測驗>().visible());
}

// 全螢幕黑景 is loaded, shown and disabled at the full screen width, while the entry window stays
// active above it.
TEST_F(EntryWindow, BackdropComesFirstAndStaysBehindWithoutTakingClicks) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  ASSERT_TRUE(platform::ui::isFormLoaded<全螢幕黑景>());
  auto& backdrop = formInstance<全螢幕黑景>();
  EXPECT_TRUE(backdrop.visible());
  EXPECT_FALSE(backdrop.enabled());
  EXPECT_EQ(19200, backdrop.width());
  EXPECT_TRUE(w.visible());
  EXPECT_EQ(&w, platform::ui::Form::activeForm());
}

TEST_F(EntryWindow, TitleTakesTheFewestBlanksThatFillTheCaptionBar) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  const QFontMetrics metrics(w.font().toQFont());
  const QString title = Module3::GetAppTitle();
  const QString credit = Module3::GetTitleCredit();
  int n = 1;
  while (n < 600 && platform::ui::toTwips(metrics.horizontalAdvance(title + QString(n, u' ') + credit)) <= w.width() - 900) ++n;
  EXPECT_EQ(title + QString(n, u' ') + credit, w.caption());
  EXPECT_GT(n, 1);
}

TEST_F(EntryWindow, BirthdayUnitsStandAfterTheirBoxesWhateverBlanksPartThem) {
  // The shipped caption begins with the year unit and a full-width blank. Whatever blanks the
  // settings put between the units, the caption keeps the shipped spacing, and a different last
  // unit changes only its last character.
  const QString shipped = open({QStringLiteral("王小明,A123456789,1990/1/1")}).Label8A.caption();
  EXPECT_TRUE(shipped.startsWith(QStringLiteral("年　"))) << shipped.toStdString();
  const struct {
    const char* name;
    QString units;
  } cases[] = {
      {"ASCII blanks", QStringLiteral("年 月 日")},
      {"mixed runs", QStringLiteral("  年 　 月　　 日 ")},
      {"another last unit", QStringLiteral("年 月 號")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reloads from fresh settings, so the line for key 10108 is read anew.
    platform::ui::resetForms();
    SystemIni::ResetStore();
    Module3::ResetOptions();
    auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")},
                   QStringLiteral("10108,x=[請輸入您的生日：,") + c.units + QStringLiteral("]\r\n"));
    QString expected = shipped;
    if (c.units.endsWith(u'號')) expected.back() = u'號';
    EXPECT_EQ(expected, w.Label8A.caption());
  }
}

TEST_F(EntryWindow, CtrlF12InTheDataBoxesOpensTheCredits) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")});
  w.Text3.setVisible(true);  // the path box is hidden by design; its handler is the same
  struct Case {
    const char* name;
    platform::ui::TextBox* box;
    Qt::KeyboardModifiers mods;
    bool opens;
  } cases[] = {
      {"Ctrl+F12 in the name", &w.Text1, Qt::ControlModifier, true},
      {"Ctrl+F12 in the ID", &w.Text2, Qt::ControlModifier, true},
      {"Ctrl+F12 in the question path", &w.Text3, Qt::ControlModifier, true},
      {"F12 alone", &w.Text1, Qt::NoModifier, false},
      {"Ctrl+Shift+F12", &w.Text1, Qt::ControlModifier | Qt::ShiftModifier, false},
      {"Ctrl+F12 in the class box", &w.Text6, Qt::ControlModifier, false},
  };
  // Only Ctrl+F12 with no other modifier, in Text1, Text2 or Text3, opens 我是誰 modeless. Closing it
  // with Command1 lets the next case see whether it opens again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::keyClick(c.box->widget(), Qt::Key_F12, c.mods);
    const bool shown = platform::ui::isFormLoaded<我是誰>() && formInstance<我是誰>().visible();
    EXPECT_EQ(c.opens, shown);
    if (shown) {
      EXPECT_FALSE(formInstance<我是誰>().isModalShown());
      EXPECT_EQ(QStringLiteral("240"), formInstance<我是誰>().Text1.text());
      formInstance<我是誰>().Command1.click();
    }
  }
}

TEST_F(EntryWindow, ExitLeavesThroughTheClosingWindow) {
  // With 9901 and 149 at 0, FrmDownload3 is never loaded. Exit hides the entry window, and the
  // program ends only after the closing window's button is clicked.
  auto& w = open({QStringLiteral("王小明,A123456789,1990/1/1")}, QStringLiteral("9901,x=0\r\n149,x=0\r\n"));
  // A station that downloads nothing never builds the download window, not even to leave.
  EXPECT_FALSE(platform::ui::isFormLoaded<FrmDownload3>());
  w.Command2.click();
  EXPECT_FALSE(platform::ui::isFormLoaded<FrmDownload3>());
  EXPECT_FALSE(w.visible());
  ASSERT_TRUE(platform::ui::isFormLoaded<FrmEnd>());
  auto& closing = formInstance<FrmEnd>();
  EXPECT_TRUE(closing.visible());
  EXPECT_EQ(QStringLiteral("感謝您的參加。"), closing.Label1.caption());
  EXPECT_EQ(0, ended);  // the program waits for the examinee
  closing.Command1.click();
  EXPECT_EQ(1, ended);
}

TEST_F(EntryWindow, BirthdayBoxesTakeDigitsOnly) {
  auto& w = open({QStringLiteral("A,B,1990/1/1")});
  // Text6_KeyPress takes the key code by reference and sets it to 0 to swallow the key. Letters,
  // slash, blank and tilde are swallowed, while a digit, backspace 8, return 13 and a character
  // above ASCII pass unchanged.
  for (int key : {int('a'), int('/'), int(' '), int('~')}) {
    int k = key;
    w.Text6_KeyPress(k);
    EXPECT_EQ(0, k) << key;
  }
  for (int key : {int('5'), 8, 13, 0x4e00}) {
    int k = key;
    w.Text6_KeyPress(k);
    EXPECT_EQ(key, k);
  }
}

class HostTest : public EntryWindow {
 protected:
  // Opens digPath with the port from key 5902. chkPathOrServer 2 tests a host and 1 tests a
  // folder, and chkSure starts false so that only a passing test can set it.
  digPath& dialog(const QString& host, const QString& port) {
    open({QStringLiteral("A,B,1990/1/1")}, QStringLiteral("5902,port=") + port + QStringLiteral("\r\n"));
    auto& d = formInstance<digPath>();
    d.chkPathOrServer = 2;
    d.chkSure = false;
    d.Text1.setText(host);
    return d;
  }
};

// A listening peer confirms the host, giving LinkStatus 1, a shown Dialog and OptPathDialogDone 2.
TEST_F(HostTest, ListenerIsConfirmed) {
  testsupport::TcpPeer peer;
  auto& d = dialog(peer.host(), QString::number(peer.port()));
  d.OKButton_Click();
  EXPECT_TRUE(d.chkSure);
  EXPECT_EQ(1, d.LinkStatus);
  EXPECT_TRUE(formInstance<Dialog>().visible());
  EXPECT_EQ(2, Module3::OptPathDialogDone());
}

TEST_F(HostTest, ClosedPortGivesUpAndConfirmsNothing) {
  auto& d = dialog(QStringLiteral("127.0.0.1"), QString::number(testsupport::unusedPort()));
  // Shown modeless so that staying open can be checked. A refused connection gives LinkStatus 3,
  // re-enables OK, and shows text 10504 followed by >.
  d.show(platform::ui::ShowMode::Modeless);
  d.OKButton_Click();
  EXPECT_FALSE(d.chkSure);
  EXPECT_EQ(3, d.LinkStatus);
  EXPECT_TRUE(d.visible());
  EXPECT_TRUE(d.OKButton.enabled());
  EXPECT_EQ(uiText(10504) + u'>', d.lblMessage.caption());
  EXPECT_FALSE(platform::ui::isFormLoaded<Dialog>());
}

// A host of blanks only counts as empty and gets box 10503.
TEST_F(HostTest, BlankHostIsRefused) {
  auto& d = dialog(QStringLiteral("   "), QStringLiteral("5568"));
  prompter.answer(AnsOk);
  d.OKButton_Click();
  EXPECT_EQ(QStringList{uiText(10503)}, prompter.texts());
  EXPECT_FALSE(d.chkSure);
}

// A port that is not a number shows one box, and the dialog stays open and unconfirmed.
TEST_F(HostTest, BadPortKeepsTheDialogOpen) {
  auto& d = dialog(QStringLiteral("127.0.0.1"), QStringLiteral("none"));
  d.show(platform::ui::ShowMode::Modeless);
  prompter.answer(AnsOk);
  d.OKButton_Click();
  EXPECT_EQ(1, prompter.prompts().size());
  EXPECT_FALSE(d.chkSure);
  EXPECT_TRUE(d.visible());
}

// A missing folder gets texts 10501 and 10502 in one box. An existing folder is confirmed and
// rewritten with a trailing backslash.
TEST_F(HostTest, FolderMustExist) {
  auto& d = dialog(QString(), QStringLiteral("5568"));
  d.chkPathOrServer = 1;
  d.Text1.setText(dir.file(QStringLiteral("missing")));
  prompter.answer(AnsOk);
  d.OKButton_Click();
  EXPECT_EQ(QStringList{uiText(10501) + QStringLiteral("\r\n") + uiText(10502)}, prompter.texts());
  EXPECT_FALSE(d.chkSure);
  d.Text1.setText(dir.file(QStringLiteral("Data")));
  d.OKButton_Click();
  EXPECT_TRUE(d.chkSure);
  EXPECT_EQ(dir.file(QStringLiteral("Data\\")), d.Text1.text());
}

TEST_F(EntryWindow, VolumeTestFindsTheSamplesBesideTheQuestion) {
  // Records the commands and file each player is given. Setting Text3 to a question makes 音量測試
  // look for TEST-F.wav and TEST-M.wav in that question's folder.
  testsupport::FakePlayerFactory players;
  players.setup = [](testsupport::FakePlayer& p) { p.setDefaultLength(3000); };
  dir.write(QStringLiteral("Data/TEST-F.wav"), "RIFF");
  dir.write(QStringLiteral("Data/TEST-M.wav"), "RIFF");
  auto& w = open({QStringLiteral("A,B,1990/1/1")});
  w.Text3.setText(dir.file(QStringLiteral("Data/T001.txt")));
  auto& v = formInstance<音量測試>();
  EXPECT_EQ(dir.file(QStringLiteral("Data/TEST-F.wav")), v.FemalePath);
  EXPECT_EQ(dir.file(QStringLiteral("Data/TEST-M.wav")), v.MalePath);
  auto* p = players.last();
  ASSERT_NE(nullptr, p);
  p->clearCommands();
  v.Option1[0].setValue(true);  // the male voice
  // Switching the voice closes the player and then opens the male sample.
  EXPECT_EQ(QStringList({QStringLiteral("CLOSE"), QStringLiteral("OPEN")}), p->commands());
  EXPECT_EQ(v.MalePath, p->fileName());
  p->clearCommands();
  bool cancel = false;
  v.MMControl1_StopClick(cancel);  // Stop plays the sample again from its start
  EXPECT_TRUE(cancel);
  EXPECT_EQ(QStringList{QStringLiteral("play")}, p->commands());
}

TEST_F(EntryWindow, BrowseOpensAtTheQuestionFolderAndCancelKeepsTheBox) {
  struct Asked {
    QString fileName, title, filter;
  };
  QList<Asked> asked;
  std::optional<QString> answer;
  // Records each call and returns answer; an empty answer means the picker was cancelled.
  platform::sys::setFilePicker([&](const QString& fileName, const QString& title, const QString& filter) {
    asked.append({fileName, title, filter});
    return answer;
  });
  auto& w = open({QStringLiteral("A,B,1990/1/1")});
  // A folder written as settings write it: backslashes, any letter case, a trailing separator.
  const QString typed = dir.path() + QStringLiteral("DATA\\");
  w.Text3.setText(typed);
  w.Command3_Click();
  ASSERT_EQ(1, asked.size());
  // The typed folder is matched to the Data folder on disk whatever its case, without the trailing
  // separator. The filter starts with text 10172 and the question pattern in brackets.
  EXPECT_EQ(dir.path() + QStringLiteral("Data"), asked[0].fileName);
  EXPECT_TRUE(asked[0].filter.startsWith(uiText(10172) + u'(' + Module3::GetQuestionPattern() + u')'))
      << asked[0].filter.toStdString();
  // Cancel leaves the typed text as it was.
  EXPECT_EQ(typed, w.Text3.text());

  answer = dir.file(QStringLiteral("Data/T001.txt"));
  w.Command3_Click();
  // A chosen file fills Text3 with its path and Text7 with its name.
  EXPECT_EQ(dir.file(QStringLiteral("Data/T001.txt")), w.Text3.text());
  EXPECT_EQ(QStringLiteral("T001.txt"), w.Text7.text());
  platform::sys::setFilePicker({});
}

TEST_F(EntryWindow, ContactLinksOpenThroughTheOpener) {
  open({QStringLiteral("A,B,1990/1/1")});
  // The mail link's subject carries the title and the version, percent-encoded. Label3 opens the
  // web contact with an http: prefix and Label2 opens a mailto: link, each with a beep and neither
  // as a started process.
  EXPECT_EQ(QStringLiteral("mailto:a@b.org?subject=%E8%81%BD%E6%89%93%E6%B8%AC%E9%A9%97%5B2.81.271%5D"),
            frmLiaison::mailAddressLink(QStringLiteral("a@b.org"), QStringLiteral("聽打 測驗"), QStringLiteral("2.81.271")));
  auto& c = formInstance<frmLiaison>();
  c.Label3_Click();
  c.Label2_Click();
  ASSERT_EQ(2, opened.size());
  EXPECT_EQ(QStringLiteral("http:") + Module3::GetContactInfo(2).toText(), opened[0]);
  EXPECT_TRUE(opened[1].startsWith(QStringLiteral("mailto:") + Module3::GetContactInfo(1).toText()));
  EXPECT_EQ(2, beeps);
  EXPECT_TRUE(started.isEmpty());
}

TEST_F(EntryWindow, SystemInformationRunsOnlyAConfiguredProgram) {
  open({QStringLiteral("A,B,1990/1/1")});
  auto& a = formInstance<frmAbout>();
  prompter.answer(AnsOk);
  // With no SysInfo PATH in user settings, StartSysInfo shows a box and starts nothing. Once the
  // path is set, it starts that program with no arguments.
  a.StartSysInfo();
  EXPECT_EQ(QStringList{QStringLiteral("無法取得系統資訊!")}, prompter.texts());
  const QString program = dir.write(QStringLiteral("sysinfo"), "#!/bin/sh\n");
  platform::sys::saveUserSetting(QStringLiteral("SharedTools"), QStringLiteral("SysInfo"), QStringLiteral("PATH"), program);
  a.StartSysInfo();
  EXPECT_EQ(QStringList{program + u' '}, started);
  platform::sys::deleteUserSetting(QStringLiteral("SharedTools"), QStringLiteral("SysInfo"));
}

}  // namespace

TEST_F(EntryWindow, ShippedTextsFitTheirControls) {
  auto& w = open({QStringLiteral("王小明,A123456789,1990/5/3")});
  QApplication::processEvents();
  testsupport::saveScreenshot(w, QStringLiteral("h13-entry.png"));
  // Every caption on show fits its control: no word of the settings file is cut off.
  int checked = 0;
  // Every visible label or button with text is measured. A push button needs its text width plus 6
  // pixels, other controls need their size hint, and each may exceed its width by 2. More than 15
  // must be checked, so a window with no matching controls cannot pass.
  for (QWidget* c : w.findChildren<QWidget*>()) {
    if (!c->isVisibleTo(&w)) continue;
    QString text;
    if (auto* l = qobject_cast<QLabel*>(c)) text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(c)) text = b->text();
    if (text.trimmed().isEmpty()) continue;
    ++checked;
    // A push button's size hint has a style minimum; its text needs only its own width.
    const int needed = qobject_cast<QPushButton*>(c) ? c->fontMetrics().horizontalAdvance(text) + 6 : c->sizeHint().width();
    EXPECT_LE(needed, c->width() + 2) << c->objectName().toStdString() << " " << text.toStdString();
  }
  EXPECT_GT(checked, 15);
}

TEST_F(EntryWindow, ChoiceFramesAndButtonsComeToNinePointsOnlyOnAJapaneseSystem) {
  // The locale variables as they were, whatever the cases leave.
  struct SavedLocale {
    QByteArray value = qgetenv("LC_ALL");
    ~SavedLocale() {
      // A null value means LC_ALL was unset, so it is unset again rather than set to empty; this
      // runs on scope exit, even after a failed ASSERT.
      if (value.isNull()) qunsetenv("LC_ALL");
      else qputenv("LC_ALL", value);
    }
  } saved;
  // The design draws these at the size the step sets, so the cases design them at another
  // size to tell the two apart.
  constexpr double kDesigned = 12;
  // The controls that the Japanese-system step sets to 9 points. The controls in others keep their
  // designed size in every case.
  const auto sized = [](輸入資料表面& w) {
    return std::vector<platform::ui::Control*>{&w.Frame1,  &w.Frame2,  &w.Frame3,  &w.Option1, &w.Option2,
                                               &w.Option3, &w.Option4, &w.Option5, &w.Option6, &w.Option7};
  };
  const auto others = [](輸入資料表面& w) {
    return std::vector<platform::ui::Control*>{&w.Frame4, &w.Check1, &w.Check2, &w.Label3};
  };
  // Key 105 is found by the first locale font unless the settings file fixed it at 9.
  struct Case {
    const char* locale;
    const char* settings;
    int key105;
  } cases[] = {
      {"ja_JP.UTF-8", "", 5},
      {"ja_JP.UTF-8", "105,x=9", 9},
      {"zh_TW.UTF-8", "", 0},
      {"zh_CN.UTF-8", "", 1},
      {"C", "", 2},
  };
  // Key 105 comes out as 5 on ja_JP unless the settings fix it at 9. Only 5 brings the sized
  // controls to 9 points; with 105 fixed at 9 they stay at 12.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.settings);
    qputenv("LC_ALL", c.locale);
    auto& w = openDesigned(
        [&](輸入資料表面& d) {
          for (auto* control : sized(d)) control->font().setSize(kDesigned);
          for (auto* control : others(d)) control->font().setSize(kDesigned);
        },
        {QStringLiteral("王小明,A123456789,1990/5/3")}, QString::fromLatin1(c.settings));
    ASSERT_EQ(c.key105, SystemIni::number(105));
    const double expected = c.key105 == 5 ? 9 : kDesigned;
    for (auto* control : sized(w)) EXPECT_EQ(expected, control->font().size()) << control->name().toStdString();
    for (auto* control : others(w)) EXPECT_EQ(kDesigned, control->font().size()) << control->name().toStdString();
    // Forms and settings are reset so that the next case reads key 105 and LC_ALL afresh.
    platform::ui::resetForms();
    freshProgram();
  }

  // As designed, on a Japanese system.
  qputenv("LC_ALL", "ja_JP.UTF-8");
  // Opened with no design step, so the shipped sizes are checked as they are on a Japanese system.
  auto& w = open({QStringLiteral("王小明,A123456789,1990/5/3")});
  ASSERT_EQ(5, SystemIni::number(105));
  for (auto* control : sized(w)) EXPECT_EQ(9, control->font().size()) << control->name().toStdString();
  testsupport::saveScreenshot(w, QStringLiteral("h13-entry-japanese.png"));
}
