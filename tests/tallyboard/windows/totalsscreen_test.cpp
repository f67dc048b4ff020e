// The totals screen: start-up from the hand-off record or the latest score file, the one
// round of saving and deliveries, the grade comment, the identity rows and the exit.
#include <QDir>

#include "platform/net/tcpsocket.h"
#include "shared/windows/closing.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/windows/formtexts.h"
#include "tallyboard/windows/reportbrowser.h"
#include "tallyboard/windows/totalsscreen.h"
#include "tallyboard/windows/unshownwindows.h"
#include "tallyboard/windows/uploadwindow.h"
#include "testsupport/screenshots.h"
#include "windowsfixture.h"

namespace tallyboard_windows_test {
namespace {

using platform::ui::formInstance;
using tallyboard::Display;
using Module7::DavuzRecord;

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class TotalsScreen : public WindowsFixture {
 public:
  testsupport::TempFolder share;
  QString scoreFile;

  // Two scored tests and the scorer's hand-off record naming them and the destinations.
  QString handoff(const QString& pathfile = QStringLiteral("0,"), const QString& network = QStringLiteral("0,")) {
    scoreFile = writeScoreFile(dir, {scoredTest(1, 300, 20, QStringLiteral("10:00"), 30),
                                     scoredTest(2, 200, 30, QStringLiteral("05:30"), 36.36f)});
    // The hand-off record is CR-LF-separated [KEY]=value lines, with the score file's path under
    // SCORNAME and the caller's delivery and network strings passed through; it is written in
    // CP950 and its path is returned for the command line.
    QString lines = QStringLiteral("[TESTNAME]=Data\\T001.txt\r\n[SCORNAME]=") + scoreFile +
                    QStringLiteral("\r\n[PATHFILE]=") + pathfile + QStringLiteral("\r\n[NET_WORK]=") + network +
                    QStringLiteral("\r\n[SYST_ATT]=0,0,0,0,0,0,0,0,\r\n[SYST_VER]=1.0\r\n");
    return dir.writeCp950(QStringLiteral("~T0001.txt"), lines);
  }
  // Sets the command line before the form is first fetched, because the Display reads it as it
  // loads; when the report browser stands in, the Display is left hidden.
  Display& start(const QString& commandLine) {
    tallyboard::setCommandLine(commandLine);
    Display& d = formInstance<Display>();
    if (!d.browserInstead()) d.show();
    return d;
  }
  // Counts bytes, so each test divides by DavuzRecord::kSize to tell two records (nothing saved)
  // from three (totals appended).
  qint64 scoreFileSize() const { return QFileInfo(scoreFile).size(); }
  QStringList scoFiles() const { return QDir(dir.path()).entryList({QStringLiteral("*.Sco")}); }
};

TEST_F(TotalsScreen, HandoffRecordGivesTheTotalsSavedAndDeliveredOnce) {
  settings({{QStringLiteral("804"), QStringLiteral("1")}, {QStringLiteral("7902"), QStringLiteral("1")}});
  const QString record = handoff(QStringLiteral("1,") + share.path(), QStringLiteral("0,"));
  // The command line is the record's path, a comma, then the program folder followed by "hearkey".
  Display& d = start(record + QStringLiteral(",") + dir.path() + QStringLiteral("hearkey"));
  EXPECT_TRUE(d.visible());
  // The name, test count and totals come from the score file: two tests, 500 correct, 450 net.
  EXPECT_EQ(QStringLiteral("王小明"), d.TEXT01.caption().trimmed());
  EXPECT_EQ(QStringLiteral("2"), d.TEXT04.caption().trimmed());
  EXPECT_TRUE(d.TEXT07.caption().startsWith(QStringLiteral("500"))) << d.TEXT07.caption().toStdString();
  EXPECT_TRUE(d.TEXT09.caption().startsWith(QStringLiteral("450"))) << d.TEXT09.caption().toStdString();
  // The title takes the fewest blanks that make it wider than the room beside the buttons.
  const QFontMetrics metrics(d.font().toQFont());
  const QString credit = tallyboard::Module2::GetTitleCredit();
  int blanks = 1;
  // Starts at one blank and adds blanks until the scaled title width first exceeds the room, with
  // 500 as a cap so a wide window cannot loop without end.
  while (blanks < 500 && metrics.horizontalAdvance(t(12400) + QString(blanks, u' ') + credit) * 15 <= d.width() - 1400)
    ++blanks;
  EXPECT_GT(blanks, 1);
  EXPECT_EQ(t(12400) + QString(blanks, u' ') + credit, d.caption());

  // The first activation appended the totals record and wrote the Sco file and the copies.
  ASSERT_TRUE(d.delivered());
  // Two scored records plus the appended totals record.
  EXPECT_EQ(3 * DavuzRecord::kSize, scoreFileSize());
  QByteArray bytes;
  ASSERT_TRUE(platform::fs::readFile(scoreFile, bytes).ok);
  // The totals record is the third one, at offset 2 * kSize; it carries sequence 0 and the net 450
  // (500 - 50).
  const DavuzRecord totals = DavuzRecord::fromBytes(bytes.mid(2 * DavuzRecord::kSize));
  EXPECT_EQ(0, totals.sequence);
  EXPECT_EQ(450.0f, totals.netScore);
  ASSERT_EQ(1, scoFiles().size());
  // The Sco line names this computer without the upload window, which no setting shows here.
  EXPECT_TRUE(dir.readCp950(scoFiles()[0]).contains(platform::net::TcpSocket::computerIp()));
  EXPECT_FALSE(platform::ui::isFormLoaded<tallyboard::frmClient>());
  const QStringList copies = QDir(share.path()).entryList(QDir::Files);
  // Two copies land in the share: the Sco file and the score file itself, which must match the
  // local bytes.
  EXPECT_EQ(2, copies.size()) << copies.join(u' ').toStdString();
  EXPECT_TRUE(copies.contains(scoFiles()[0]));
  for (const QString& c : copies) {
    if (c.startsWith(QStringLiteral("A123456789.R"))) {
      EXPECT_EQ(bytes, share.read(c));
    }
  }

  // Later activations only redraw the comment.
  formInstance<tallyboard::成績單>().show();
  d.show();
  EXPECT_EQ(3 * DavuzRecord::kSize, scoreFileSize());
  EXPECT_TRUE(d.Label1.visible());
  testsupport::saveScreenshot(d, QStringLiteral("tallyboard-totals.png"));
}

TEST_F(TotalsScreen, UnreadableDeliveryFolderIsAskedAboutThreeTimesThenLeft) {
  settings({{QStringLiteral("804"), QStringLiteral("1")}});
  // Three OK answers are queued; TearDown fails on any left unanswered, so exactly three prompts
  // must come.
  for (int i = 0; i < 3; ++i) prompter.answer(platform::sys::Msg::AnsOk);
  Display& d = start(handoff(QStringLiteral("1,") + dir.path() + QStringLiteral("missing/folder")));
  EXPECT_TRUE(d.delivered());
  EXPECT_EQ((QStringList{t(10401), t(10401), t(10401)}), prompter.texts());
  EXPECT_EQ(3 * DavuzRecord::kSize, scoreFileSize());
  QByteArray log;
  platform::fs::readFile(dir.file(QStringLiteral("JexError.Txt")), log);
  // The log must not claim a remote save when the folder could not be written.
  EXPECT_FALSE(platform::text::fromCp950(log).contains(QStringLiteral("成功存到遠方的檔案是>")));
}

TEST_F(TotalsScreen, AnEmptyDeliveryFolderTakesNoCopy) {
  settings({{QStringLiteral("804"), QStringLiteral("1")}});
  // Delivery is switched on with an empty folder after the comma.
  Display& d = start(handoff(QStringLiteral("1,")));
  EXPECT_TRUE(d.delivered());
  const QString inRoot = QStringLiteral("/") + QFileInfo(scoreFile).fileName();
  const bool landedInRoot = QFileInfo::exists(inRoot);
  // The stray copy is removed before the check so a failing run does not leave a file in the
  // filesystem root.
  if (landedInRoot) QFile::remove(inRoot);
  EXPECT_FALSE(landedInRoot);
  EXPECT_TRUE(prompter.texts().isEmpty());
  QByteArray log;
  platform::fs::readFile(dir.file(QStringLiteral("JexError.Txt")), log);
  EXPECT_FALSE(platform::text::fromCp950(log).contains(QStringLiteral("成功存到遠方的檔案是>")));
}

TEST_F(TotalsScreen, SavingAtExitWaitsForTheExitButton) {
  settings({{QStringLiteral("804"), QStringLiteral("2")}, {QStringLiteral("9901"), QStringLiteral("1")}});
  // Both destination strings default to "0,", so only the exit path can save here.
  Display& d = start(handoff());
  EXPECT_FALSE(d.delivered());
  EXPECT_EQ(2 * DavuzRecord::kSize, scoreFileSize());
  EXPECT_TRUE(scoFiles().isEmpty());
  // The exit button appends the totals, writes the Sco file, hides the Display and brings up
  // FrmEnd; the page opens once through the fixture's hook and the program is not ended.
  d.Command1.click();
  EXPECT_EQ(3 * DavuzRecord::kSize, scoreFileSize());
  EXPECT_EQ(1, scoFiles().size());
  EXPECT_FALSE(d.visible());
  EXPECT_TRUE(formInstance<FrmEnd>().visible());
  EXPECT_EQ(QStringList{QStringLiteral("https://www.example.org/")}, opened);
  EXPECT_EQ(0, ended);
}

TEST_F(TotalsScreen, TheCloseBoxLeavesAsTheExitButtonDoes) {
  settings({{QStringLiteral("804"), QStringLiteral("2")}});
  Display& d = start(handoff());
  d.close();
  // Closing the window keeps the form loaded but hidden, with the same saving as the exit button.
  EXPECT_TRUE(platform::ui::isFormLoaded<Display>());
  EXPECT_FALSE(d.visible());
  EXPECT_EQ(3 * DavuzRecord::kSize, scoreFileSize());
  EXPECT_EQ(1, scoFiles().size());
  EXPECT_TRUE(formInstance<FrmEnd>().visible());
}

TEST_F(TotalsScreen, NothingIsSavedWhenTheSettingSaysNever) {
  settings({{QStringLiteral("804"), QStringLiteral("0")}});
  Display& d = start(handoff());
  d.Command1.click();
  EXPECT_EQ(2 * DavuzRecord::kSize, scoreFileSize());
  EXPECT_TRUE(scoFiles().isEmpty());
}

TEST_F(TotalsScreen, WithoutACommandLineTheHighestNumberedScoreFileIsTaken) {
  settings({{QStringLiteral("804"), QStringLiteral("0")}});
  // Two score files are written; the one with the higher number, R07, holds two tests, so TEXT04
  // reads "2" only if R07 is taken.
  writeScoreFile(dir, {scoredTest(1, 100, 0, QStringLiteral("01:00"), 10)}, QStringLiteral("B1.R03"));
  writeScoreFile(dir, {scoredTest(1, 300, 0, QStringLiteral("01:00"), 10), scoredTest(2, 300, 0, QStringLiteral("01:00"), 10)},
                 QStringLiteral("B1.R07"));
  // Tried with an empty command line and with one that carries only ",<folder>hearkey".
  for (const QString& line : {QString(), QStringLiteral(",") + dir.path() + QStringLiteral("hearkey")}) {
    SCOPED_TRACE(line.toStdString());
    Display& d = start(line);
    EXPECT_TRUE(d.visible());
    EXPECT_EQ(QStringLiteral("2"), d.TEXT04.caption().trimmed());
    EXPECT_TRUE(tallyboard::Module1::OptDavuzName().endsWith(QStringLiteral("B1.R07")));
    // Forms are reset and the settings reloaded so the next pass loads a fresh Display.
    platform::ui::resetForms();
    settings({{QStringLiteral("804"), QStringLiteral("0")}});
  }
}

TEST_F(TotalsScreen, WithoutAnyScoreFileTheBrowserStandsIn) {
  // No score file exists in the folder, so there is nothing for the totals to show.
  settings();
  Display& d = start(QString());
  EXPECT_TRUE(d.browserInstead());
  EXPECT_FALSE(d.visible());
  EXPECT_TRUE(formInstance<tallyboard::成績單>().visible());
}

TEST_F(TotalsScreen, GradeCommentFollowsTheSpeed) {
  struct Case {
    const char* name;
    const char* listening;
    QString speed;
    int grade;
  };
  // Each pair sits on either side of a boundary: 90 versus 89.9 for listening totals, and 150, 12
  // and 11.99 for typing totals.
  const Case cases[] = {
      {"listening total at the top threshold", "1", QStringLiteral("90 W/m"), 12404},
      {"listening total just under it", "1", QStringLiteral("89.9 W/m"), 12405},
      {"typing total at 150", "0", QStringLiteral("150 W/m"), 12404},
      {"typing total at 12", "0", QStringLiteral("12 W/m"), 12409},
      {"typing total under every threshold", "0", QStringLiteral("11.99 W/m"), 12410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings({{QStringLiteral("804"), QStringLiteral("0")}, {QStringLiteral("7902"), QStringLiteral("1")},
              {QStringLiteral("701"), QString::fromLatin1(c.listening)}});
    // The speed is put into TEXT12 before show, so the activation grades from it rather than from
    // a score file.
    Display& d = formInstance<Display>();
    d.TEXT12.setCaption(c.speed);
    d.show();
    EXPECT_TRUE(d.Label1.visible());
    // Below every threshold the comment is the red warning text alone, with the contact rows
    // hidden.
    if (c.grade == 12410) {
      EXPECT_EQ(t(12410), d.Label1.caption());
      EXPECT_EQ(kRed, d.Label1.foreColor());
      EXPECT_FALSE(d.Label2.visible());
      EXPECT_FALSE(d.Label4.visible());
    } else {
      // Any other grade is three texts joined, in blue, with the contact mail shown.
      EXPECT_EQ(t(12411) + t(c.grade) + t(12412), d.Label1.caption());
      EXPECT_EQ(kBlue, d.Label1.foreColor());
      EXPECT_TRUE(d.Label2.visible());
      EXPECT_EQ(t(12414), d.Label3.caption());
      EXPECT_EQ(tallyboard::kContactMail, d.Label4.caption());
    }
    platform::ui::resetForms();
  }
}

TEST_F(TotalsScreen, WithoutTheCommentSettingTheWarningShows) {
  // With setting 7902 at "0" the fixed warning text takes the place of the graded comment.
  settings({{QStringLiteral("804"), QStringLiteral("0")}, {QStringLiteral("7902"), QStringLiteral("0")}});
  Display& d = formInstance<Display>();
  d.TEXT12.setCaption(QStringLiteral("200 W/m"));
  d.show();
  EXPECT_TRUE(d.Label1.visible());
  EXPECT_EQ(t(12401), d.Label1.caption());
  EXPECT_FALSE(d.Label2.visible());
}

TEST_F(TotalsScreen, IdentityRowsFollowTheFieldLayout) {
  // The eight-digit layout yields rows 250 apart (150, 400, 650) and hides Label14 at 900,
  // shrinking Frame1 from 1000 to 900.
  settings({{QStringLiteral("915"), QStringLiteral("12341110")}, {QStringLiteral("918"), QStringLiteral("[x|准考證號：]")}});
  Display& d = formInstance<Display>();
  EXPECT_EQ(150, d.Label01.top());
  EXPECT_EQ(400, d.TEXT03.top());
  EXPECT_EQ(650, d.Label02.top());
  EXPECT_EQ(900, d.Label14.top());
  EXPECT_FALSE(d.Label14.visible());
  EXPECT_EQ(900, d.Frame1.height());
  // Frame2 keeps 1000 below Frame1's top even with the shorter frame; Frame3 follows 100 below
  // Frame2.
  EXPECT_EQ(d.Frame1.top() + 1000, d.Frame2.top());
  EXPECT_EQ(d.Frame2.top() + d.Frame2.height() + 100, d.Frame3.top());
  // The text after "|" in setting 918 becomes the caption of Label02.
  EXPECT_EQ(QStringLiteral("准考證號："), d.Label02.caption());
  platform::ui::resetForms();

  // The seven-digit layout keeps the designed height and Label14.
  settings({{QStringLiteral("915"), QStringLiteral("1234111")}});
  Display& designed = formInstance<Display>();
  EXPECT_EQ(1000, designed.Frame1.height());
  EXPECT_TRUE(designed.Label14.visible());
}

TEST_F(TotalsScreen, LinksOpenOnlyWebPages) {
  // Only the https address reaches the opener; file and mailto addresses are dropped.
  for (const auto& [address, opens] : {std::pair{QStringLiteral("https://www.example.org/"), true},
                                       std::pair{QStringLiteral("file:///etc/passwd"), false},
                                       std::pair{QStringLiteral("mailto:a@example.org"), false}}) {
    SCOPED_TRACE(address.toStdString());
    opened.clear();
    settings({{QStringLiteral("9902"), address}});
    tallyboard::EnterWWW();
    EXPECT_EQ(opens ? QStringList{address} : QStringList{}, opened);
  }
}

TEST_F(TotalsScreen, FormTextsComeOnlyFromTheSettingsFile) {
  // A settings file with a single line, loaded without the fixture's settings(), so no shipped
  // texts exist.
  dir.writeCp950(QStringLiteral("hearkey.Ini"), QStringLiteral("12400,x=總成績\r\n"));
  tallyboard::Module2::ResetSettings();
  tallyboard::Module2::InitSettings();
  Display& d = formInstance<Display>();
  d.TEXT01.setCaption(QStringLiteral("王小明"));
  // Labels with no line get empty captions, while TEXT01, a data field, keeps the name.
  tallyboard::C::ApplyFormTexts(tallyboard::C::CodeTotals);
  EXPECT_EQ(QStringLiteral("總成績"), d.caption());
  EXPECT_TRUE(d.Label01.caption().isEmpty());
  EXPECT_TRUE(d.Command1.caption().isEmpty());
  EXPECT_EQ(QStringLiteral("王小明"), d.TEXT01.caption());
  // Code 0 leaves the window caption as it was.
  tallyboard::C::ApplyFormTexts(0);
  EXPECT_EQ(QStringLiteral("總成績"), d.caption());
}

// No window passes codes 11, 23 and 24; called with them, the routine still sets their texts.
TEST_F(TotalsScreen, FormTextsOfWindowsThatNoCodeShows) {
  settings();
  // These codes are applied directly, since no window passes them.
  tallyboard::C::ApplyFormTexts(tallyboard::C::CodeCredits);
  tallyboard::C::ApplyFormTexts(tallyboard::C::CodeManualEntry);
  tallyboard::C::ApplyFormTexts(tallyboard::C::CodeReportCard);
  EXPECT_EQ(t(11100), formInstance<tallyboard::我是誰>().caption());
  EXPECT_EQ(t(11104), formInstance<tallyboard::我是誰>().Label4.caption());
  EXPECT_EQ(t(12305), formInstance<tallyboard::輸入資料>().Command8.caption());
  EXPECT_EQ(t(11514), formInstance<tallyboard::成績單>().Label12.caption());
  EXPECT_EQ(t(12604), formInstance<tallyboard::成績單>().Command10.caption());
  // The credits box empties its boxes whenever it comes up; its button only hides it.
  tallyboard::我是誰& w = formInstance<tallyboard::我是誰>();
  w.show();
  // Text1 is empty right after show, even on a box never filled.
  EXPECT_TRUE(w.Text1.text().isEmpty());
  w.Command1.click();
  EXPECT_FALSE(w.visible());
}

// The data-entry window, loaded, writes the sample score file to the fixed path on drive C
// behind its backdrop.
TEST_F(TotalsScreen, DataEntryWindowWritesTheSampleScoreFileAtLoad) {
  settings();
  // SetUp maps drive C to dir/drive-c, so the sample file lands under this folder once aaa exists.
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("drive-c/aaa"))));
  tallyboard::setCommandLine(QString());
  tallyboard::輸入資料& w = formInstance<tallyboard::輸入資料>();
  // Loading the data-entry window also brings up the full-screen backdrop behind it.
  EXPECT_TRUE(formInstance<tallyboard::全螢幕黑景>().visible());
  EXPECT_TRUE(w.enabled());
  const QByteArray file = dir.read(QStringLiteral("drive-c/aaa/Davuz.R00"));
  // Exactly three records are written, byte for byte the first three sample entries in order.
  ASSERT_EQ(3 * DavuzRecord::kSize, file.size());
  const auto& samples = tallyboard::Module1::Store().display;
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(samples[static_cast<size_t>(r)].toBytes(), file.mid(r * DavuzRecord::kSize, DavuzRecord::kSize)) << r;
  // The store holds further named samples, at least up to index 6, yet only three reach the file.
  EXPECT_FALSE(samples[6].name.trimmed().isEmpty());
}

}  // namespace
}  // namespace tallyboard_windows_test
