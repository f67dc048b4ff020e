// The registration window: the rows of the three builds, the test entry, the field marks,
// the destination test at opening, and the launch with its refusals, against a receiver on
// 127.0.0.1.
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include "platform/fs/drives.h"

#include <cstring>
#include <map>

#include "launcher/settings/launcherchecks.h"
#include "platform/sys/clock.h"
#include "regdesk/registration.h"
#include "regdesk/requestclient.h"
#include "regdeskfixture.h"
#include "receiver.h"
#include "testsupport/screenshots.h"
#include "testsupport/systemtemp.h"

namespace regdesk_test {
namespace {

using platform::ui::formInstance;
using regdesk::Build;
using regdesk::frmInput;

class Registration : public RegdeskFixture {
 public:
  // Returns the window's single instance after showing it. A remembered destination is tested one
  // second of fake clock after this call, as RememberedReceiverIsTestedASecondAfterOpening checks,
  // so nothing is sent to a receiver until a test advances the clock.
  frmInput& open() {
    frmInput& w = formInstance<frmInput>();
    w.show();
    return w;
  }
  // The examinee's data, in the boxes the build shows.
  static void fill(frmInput& w) {
    // The birthday year is found by scanning the list for an entry that starts with 1990, not by
    // index, because the year list starts at the fake clock's year: list(0) is 2026 and list(99)
    // is 1927. With month index 4 and day index 6 the launch record holds 1990/5/7.
    w.T[1].setText(QStringLiteral("王小明"));
    for (int i = 0; i < w.T2C1.listCount(); ++i)
      if (w.T2C1.list(i).startsWith(QLatin1String("1990"))) w.T2C1.setListIndex(i);
    w.T2C2.setListIndex(4);
    w.T2C3.setListIndex(6);
    w.T[3].setText(QStringLiteral("b123456780"));
    w.T[4].setText(QStringLiteral("市立第一中學"));
    w.T4C1.setListIndex(1);
    w.T4C2.setListIndex(0);
    w.T4C3.setListIndex(11);
    w.T[5].setText(QStringLiteral("12"));
    w.T[6].setText(QStringLiteral("Wang@Example.com.tw"));
    // Rows that a build hides are left alone, so the same fill serves all three builds.
    if (w.T4C4.visible()) w.T4C4.setListIndex(0);
    if (w.T10C.visible()) w.T10C.setText(QStringLiteral("新酷音"));
  }
  // A station with one test entry whose receiver is remembered from the last examinee.
  void station(quint16 port) {
    frmInput::setReceiverPort(port);
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    remember("IPSave", QStringLiteral("127.0.0.1"));
    dir.write(QStringLiteral("hearkey"), "#!/bin/sh\n");
  }
  // Opens the window and lets the receiver test of the remembered destination pass.
  frmInput& openPassed() {
    frmInput& w = open();
    // The destination box is ticked because an address is remembered.
    EXPECT_EQ(1, w.chkSave[2].value());
    // One second of fake clock starts the receiver test. The socket then needs real time, so
    // settle polls until IPSave is set.
    clock.advance(1000);
    EXPECT_TRUE(settle([&] { return w.IPSave; }));
    return w;
  }
  // The controls that Tab visits, in order.
  static QStringList tabStops(QWidget& w) {
    // Follows the focus chain from the window until it returns to the window, so each widget is
    // visited once. Unnamed widgets are dropped so the lists can be compared by name.
    QStringList names;
    for (QWidget* x = w.nextInFocusChain(); x != &w; x = x->nextInFocusChain())
      if ((x->focusPolicy() & Qt::TabFocus) && !x->objectName().isEmpty()) names << x->objectName();
    return names;
  }
  void TearDown() override {
    // Stopped first so that no later tick moves the clock or presses Cancel while the port and the
    // forms are being reset.
    ticker.stop();
    frmInput::setReceiverPort(regdesk::kReceiverPort);
    RegdeskFixture::TearDown();
  }
};

// Regdesk shows the gender and input-method rows, Regdesk2 shows only the input-method row, and
// Regdesk3 shows neither. Each hidden row lifts everything below it: the school box moves from
// 2100 to 1700 without the gender row (400), and Combo1 moves from 4000 to 3400 without the
// input-method row (600). The height moves from 8100 to 7500 in the same way.
TEST_F(Registration, EachBuildPlacesItsRows) {
  struct Case {
    Build build;
    bool gender, ime;
    int school, email, combo1, command1, height;
    const char* picture;
  } cases[] = {
      {Build::Regdesk, true, true, 2100, 3300, 4000, 5300, 8100, "regdesk.png"},
      {Build::Regdesk2, false, true, 1700, 2900, 4000, 5300, 8100, "regdesk2.png"},
      {Build::Regdesk3, false, false, 1700, 2900, 3400, 4700, 7500, "regdesk3.png"},
  };
  // Copied once before the loop, because resetForms between cases leaves the program folder as it
  // is.
  testsupport::copyTree(QStringLiteral(HK_DIST_DIR "/NOTE"), dir.path() + QStringLiteral("NOTE"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Set before open(), so the window is built for this build; the fixture's TearDown sets
    // Regdesk back.
    regdesk::setBuild(c.build);
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    frmInput& w = open();
    EXPECT_EQ(c.gender, w.T4C4.visible());
    EXPECT_EQ(c.ime, w.T10C.visible());
    EXPECT_EQ(c.ime, w.LA[10].visible());
    EXPECT_EQ(c.school, w.T[4].top());
    EXPECT_EQ(c.email, w.T[6].top());
    EXPECT_EQ(c.combo1, w.Combo1.top());
    EXPECT_EQ(c.command1, w.Command1.top());
    EXPECT_EQ(c.height, w.height());
    EXPECT_EQ(c.build == Build::Regdesk ? 2820 : 2800, w.T4C1.left());
    // The input methods are listed even where the row is hidden.
    EXPECT_EQ(3, w.T10C.listCount());
    fill(w);
    // Leaving the ID box runs its check, so the mark appears in the screenshot.
    w.T_LostFocus(3);
    testsupport::saveScreenshot(w, QString::fromLatin1(c.picture));
    // Drops the window, so the next case's open() builds a new one for the next build.
    platform::ui::resetForms();
  }
}

// The alternative layout: each character of key 900 names a row, one row of 360 twips per
// value 1 to 10 (row 9 has no label and stays empty), and the lower part follows the last row.
TEST_F(Registration, AlternativeLayoutPlacesTheRowsInTheOrderOfKey900) {
  // Where Magic leaves one control: its top and whether it is visible.
  struct Place {
    const char* control;
    int top;  // -1: not placed
    bool shown;
  };
  // order is the value of key 900; key129 is the text that the box shown by Magic must carry. In
  // the shipped order, row n sits at 530 + 360·(n−1): LA2 at 890 and LA10 at 3770, with row 9's
  // 3410 left empty. Combo1 follows at 3770 + 330 = 4100. In A21B3z4000, the characters B and z
  // and the zeros place nothing. The four placed rows take 530, 860, 1250/1610 and 1940, and
  // Combo1 follows at 2300.
  struct Case {
    const char* name;
    const char* order;
    const char* key990;
    const char* key129;
    std::vector<Place> places;
    int combo1, command1, command2, news, label2, height;
    bool frames, combo1Shown;
    const char* picture;
  } cases[] = {
      {"shipped order",
       "123456789A",
       "1",
       "99",
       {{"LA1", 530, true},   {"LA2", 890, true},    {"T2C1", 860, true},  {"L2a", 910, true},
        {"L2b", 910, true},   {"LA3", 1250, true},   {"mark", 1310, false}, {"LA4", 1610, true},
        {"T4C1", 1580, false}, {"T4C2", 1580, false}, {"LA5", 1970, true},  {"LA6", 2330, true},
        {"LA7", 2690, true},  {"LA8", 3050, true},   {"LA10", 3770, true},  {"T10C", 3740, true}},
       4100, 5400, 4950, 5850, 8500, 8200, true, true, "regdesk-alternative.png"},
      {"rows skipped and reordered",
       "A21B3z4000",
       "0",
       "12",
       {{"LA10", 530, true}, {"T10C", 500, true},    {"T2C1", 860, true},   {"L2b", 910, true},
        {"LA1", 1250, true}, {"LA3", 1610, true},    {"mark", 1670, false}, {"T4C1", 1940, false},
        {"T4C2", 1940, false}},
       2300, 2800, 2800, 3400, 5500, 6200, false, false, nullptr},
      {"not ten characters",
       "321",
       "1",
       "99",
       {{"LA1", 530, true}, {"T2C1", 900, true}, {"L2b", 945, true}, {"mark", 1345, false},
        {"T4C2", 2500, true}, {"T10C", 3700, true}},
       500, 1800, 1350, 2250, 4900, 4600, true, true, nullptr},
  };
  testsupport::copyTree(QStringLiteral(HK_DIST_DIR "/NOTE"), dir.path() + QStringLiteral("NOTE"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the defaults, so keys that an earlier case set do not carry over.
    PowerIni::SetDefaultSettings();
    set(900, QString::fromLatin1(c.order));
    set(990, QString::fromLatin1(c.key990));
    set(129, QString::fromLatin1(c.key129));
    frmInput& w = open();
    // Taken before Magic, so the later check sees only what Magic changed in the tab order.
    const QStringList tabsBefore = tabStops(w);
    const int listed = inputMethods.listCalls();
    // Exactly one OK is scripted, for the single box Magic must show; TearDown fails on any answer
    // left unused.
    prompter.clear();
    prompter.answer(platform::sys::Msg::AnsOk);
    w.Magic();
    ASSERT_EQ(1, prompter.prompts().size());
    EXPECT_EQ(QString::fromLatin1(c.key129), prompter.prompts()[0].text);
    EXPECT_EQ(platform::sys::Msg::Ok, prompter.prompts()[0].style);

    // The label LA3 is the ID mark, kept under the name mark. The row label LA[3] is a different
    // control.
    const std::map<std::string, platform::ui::Control*> controls{
        {"LA1", &w.LA[1]},   {"LA2", &w.LA[2]},   {"LA3", &w.LA[3]}, {"LA4", &w.LA[4]}, {"LA5", &w.LA[5]},
        {"LA6", &w.LA[6]},   {"LA7", &w.LA[7]},   {"LA8", &w.LA[8]}, {"LA10", &w.LA[10]}, {"T2C1", &w.T2C1},
        {"L2a", &w.L2a},     {"L2b", &w.L2b},     {"mark", &w.LA3},  {"T4C1", &w.T4C1}, {"T4C2", &w.T4C2},
        {"T10C", &w.T10C}};
    for (const Place& p : c.places) {
      SCOPED_TRACE(p.control);
      EXPECT_EQ(p.top, controls.at(p.control)->top());
      EXPECT_EQ(p.shown, controls.at(p.control)->visible());
    }
    // Only a ten-character order is applied as rows, so the re-listing and tab checks below depend
    // on this.
    const bool ten = std::strlen(c.order) == 10;
    EXPECT_EQ(c.combo1, w.Combo1.top());
    EXPECT_EQ(c.combo1, w.Label8.top());
    EXPECT_EQ(c.command1, w.Command1.top());
    EXPECT_EQ(c.command2, w.Command2.top());
    EXPECT_EQ(c.news, w.WebBrowser1.top());
    EXPECT_EQ(c.label2, w.Label2.top());
    EXPECT_EQ(c.height, w.height());
    EXPECT_EQ(c.frames, w.Frame1.visible());
    EXPECT_EQ(c.combo1Shown, w.Combo1.visible());
    EXPECT_EQ(!c.combo1Shown, w.Label1.visible());
    // With the frames shown, Frame1 sits 300 below Combo1 and Command1 moves to left 5300.
    if (c.frames) {
      EXPECT_EQ(c.combo1 + 300, w.Frame1.top());
      EXPECT_EQ(5300, w.Command1.left());
    }
    // The input-method row lists the methods anew.
    const bool imeRow = ten && std::strchr(c.order, 'A') != nullptr;
    EXPECT_EQ(imeRow ? listed + 1 : listed, inputMethods.listCalls());
    EXPECT_EQ(3, w.T10C.listCount());
    // The birthday comes first in the tab order; the other controls keep theirs.
    QStringList expectedTabs = tabsBefore;
    // The three birthday lists move to the front only when a ten-character order names row 2;
    // other cases expect the tab order unchanged.
    if (ten && std::strchr(c.order, '2')) {
      expectedTabs.removeAll(QStringLiteral("T2C1"));
      expectedTabs.removeAll(QStringLiteral("T2C2"));
      expectedTabs.removeAll(QStringLiteral("T2C3"));
      expectedTabs = QStringList{"T2C1", "T2C2", "T2C3"} + expectedTabs;
    }
    EXPECT_EQ(expectedTabs, tabStops(w));
    // Only the shipped order is filled and saved as a picture.
    if (c.picture) {
      fill(w);
      testsupport::saveScreenshot(w, QString::fromLatin1(c.picture));
    }
    platform::ui::resetForms();
  }
}

// Key 924 decides which controls the group row shows.
TEST_F(Registration, AlternativeLayoutShowsTheGroupRowByKey924) {
  // Each value of key 924 gives whether the group list T4C1 and the grade list T4C2 show, and
  // where the grade list and the school box end up.
  struct Case {
    const char* key924;
    bool group, grade;
    int gradeLeft, schoolLeft;
  } cases[] = {
      {"1", true, false, 4400, 1000}, {"2", false, true, 2800, 1000}, {"3", false, false, 4400, 2800},
      {"4", true, true, 4400, 1000},  {"5", true, false, 4400, 3850}, {"6", false, true, 2800, 4050},
      {"7", true, true, 4400, 1000},  {"0", false, false, 4400, 2800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key924);
    PowerIni::SetDefaultSettings();
    set(924, QString::fromLatin1(c.key924));
    set(900, QStringLiteral("4000000000"));
    frmInput& w = open();
    // Cases that expect a school left of 1000 show that the style left the box alone. The other
    // styles move it to 2800, 3850 or 4050.
    w.T[4].setLeft(1000);  // where the style leaves the school box, it stays
    prompter.answer(platform::sys::Msg::AnsOk);
    w.Magic();
    EXPECT_EQ(500, w.T4C1.top());
    EXPECT_EQ(500, w.T4C2.top());
    EXPECT_EQ(c.group, w.T4C1.visible());
    EXPECT_EQ(c.grade, w.T4C2.visible());
    EXPECT_EQ(c.gradeLeft, w.T4C2.left());
    EXPECT_EQ(c.schoolLeft, w.T[4].left());
    EXPECT_EQ(2100, w.T[4].top());
    platform::ui::resetForms();
  }
}

TEST_F(Registration, EntryNumberSelectsAnEntryOfTheList) {
  // Entries go in from key 130, numbered from 0. With key 129 at 12 and four entries, the window
  // shows entry 2's code Q2 and caption 測驗2 instead of the list. With 1, it takes Q1 and keeps the
  // list. With 15, or with 2 when only entries 0 and 1 exist, the defaults Text2 and Label1 stay.
  struct Case {
    const char* name;
    const char* key129;
    int entries;
    QString code, label1;
    bool combo1Shown, label1Shown;
  } cases[] = {
      {"none by default", "99", 4, QStringLiteral("Text2"), QStringLiteral("Label1"), true, false},
      {"caption instead of list", "12", 4, QStringLiteral("Q2"), QStringLiteral("測驗2"), false, true},
      {"list kept", "1", 4, QStringLiteral("Q1"), QStringLiteral("測驗1"), true, false},
      {"missing entry", "15", 2, QStringLiteral("Text2"), QStringLiteral("Label1"), false, true},
      {"one past the last entry", "2", 2, QStringLiteral("Text2"), QStringLiteral("Label1"), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the entries of the previous case; otherwise a two-entry case would still see keys 132
    // and 133.
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    set(129, QString::fromLatin1(c.key129));
    for (int n = 0; n < c.entries; ++n) set(130 + n, QStringLiteral("測驗%1,Q%1,prog%1").arg(n));
    frmInput& w = open();
    EXPECT_EQ(c.code, w.Text2.text());
    EXPECT_EQ(c.label1, w.Label1.caption());
    EXPECT_EQ(c.combo1Shown, w.Combo1.visible());
    EXPECT_EQ(c.label1Shown, w.Label1.visible());
    platform::ui::resetForms();
  }
}

TEST_F(Registration, IdMarkAndGradesFollowTheirBoxes) {
  frmInput& w = open();
  // A valid ID before the mark has ever been shown leaves it hidden. After an invalid ID has shown
  // it in red, a valid ID turns it into 符合 instead of hiding it.
  w.T[3].setText(QStringLiteral("B123456780"));
  w.T_LostFocus(3);
  EXPECT_FALSE(w.LA3.visible());  // a mark never shown stays hidden
  w.T[3].setText(QStringLiteral("a123456789"));
  w.T_LostFocus(3);
  EXPECT_TRUE(w.LA3.visible());
  EXPECT_EQ(QStringLiteral("不符合"), w.LA3.caption());
  EXPECT_EQ(QColor(255, 0, 0), w.LA3.foreColor());
  w.T[3].setText(QStringLiteral("B123456780"));
  w.T_LostFocus(3);
  EXPECT_EQ(QStringLiteral("符合"), w.LA3.caption());

  // The grade list follows the group list: group index 2 gives 3 grades, and index 0 gives 6.
  w.T4C1.setListIndex(2);
  EXPECT_EQ(3, w.T4C2.listCount());
  w.T4C1.setListIndex(0);
  EXPECT_EQ(6, w.T4C2.listCount());
  // The years run for 100 entries from the fake clock's 2026 down to 1927.
  EXPECT_EQ(QStringLiteral("2026(115)"), w.T2C1.list(0));
  EXPECT_EQ(QStringLiteral("1927(16)"), w.T2C1.list(99));
}

TEST_F(Registration, RememberedReceiverIsTestedASecondAfterOpening) {
  Receiver receiver("QUSSET T001.txt");
  station(receiver.port());
  frmInput& w = open();
  // Opening copies the remembered address into key 593.
  EXPECT_EQ(QStringLiteral("127.0.0.1"), PowerIni::GetText(593));
  EXPECT_FALSE(w.lblok[2].visible());
  // At 999 ms nothing has gone out; drain gives real time for any socket write to arrive. The next
  // millisecond sends Test.
  clock.advance(999);
  drain();
  EXPECT_TRUE(receiver.requests.isEmpty());
  clock.advance(1);
  ASSERT_TRUE(settle([&] { return w.IPSave; }));
  EXPECT_EQ(QList<QByteArray>{"Test"}, receiver.requests);
  EXPECT_TRUE(w.lblok[2].visible());
  EXPECT_EQ(QStringLiteral("TCP/IP正常連線"), w.txtMsg.caption());
}

TEST_F(Registration, FloppyAndFolderAreTestedAtTheTickAfterTheirBoxIsTicked) {
  // Box 0 tests floppy drive A, and box 1 tests the shared folder in key 592.
  struct Case {
    const char* name;
    int box;
    QString drive, folder;
    QString status;
    bool passed;
  } cases[] = {
      {"floppy in A", 0, dir.path() + QStringLiteral("floppy"), QString(), QStringLiteral("A磁碟正常"), true},
      {"no floppy", 0, QString(), QString(), QStringLiteral("軟碟機無法使用"), false},
      {"shared folder found", 1, QString(), dir.path(), QStringLiteral("指定路徑連線正常"), true},
      {"no shared folder set", 1, QString(), QString(), QStringLiteral("指定路徑無法使用"), false},
  };
  QDir().mkpath(dir.path() + QStringLiteral("floppy"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerIni::ResetStore();
    PowerIni::SetDefaultSettings();
    // Drive A maps to a real folder only in the floppy-in case. B is cleared, so no other drive
    // can pass the test.
    platform::fs::setDriveFolder(u'A', c.drive);
    platform::fs::setDriveFolder(u'B', QString());
    if (!c.folder.isEmpty()) set(592, c.folder);
    frmInput& w = open();
    // Ticking the box does not test yet; the next one-second tick does.
    w.chkSave[c.box].setValue(1);
    clock.advance(1000);
    EXPECT_EQ(c.status, w.txtMsg.caption());
    EXPECT_EQ(c.passed, w.lblok[c.box].visible());
    EXPECT_EQ(c.passed ? QColor(0, 0, 255) : QColor(0, 0, 0), w.chkSave[c.box].foreColor());
    if (c.box == 0) {
      EXPECT_EQ(c.passed ? QStringLiteral("A:\\") : QString(), PowerIni::GetText(591));
    }
    platform::ui::resetForms();
  }
  // Unmaps A, so later tests see no floppy.
  platform::fs::setDriveFolder(u'A', QString());
}

TEST_F(Registration, LaunchWritesTheRecordAndStartsTheTestProgram) {
  struct Case {
    Build build;
    QString gender, inputMethod;
  } cases[] = {
      {Build::Regdesk, QStringLiteral("男"), QStringLiteral("新酷音")},
      {Build::Regdesk2, QString(), QStringLiteral("新酷音")},
      {Build::Regdesk3, QString(), QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.build));
    regdesk::setBuild(c.build);
    PowerIni::SetDefaultSettings();
    Receiver receiver("QUSSET T001.txt,T002.txt");
    station(receiver.port());
    // Hidden rows are never checked, even when their keys ask for it.
    set(907, QStringLiteral("1"));
    set(910, QStringLiteral("1"));
    started.clear();
    frmInput& w = openPassed();
    fill(w);
    // The click opens the request window in a modal show that only clock ticks move on, so the
    // ticker has to run before the click.
    tickWhileAsking();
    w.Command2.click();
    EXPECT_EQ(QStringList(), prompter.texts());
    ASSERT_EQ(1, started.size());
    // The program is the entry's file in the program folder, started with one fixed argument.
    EXPECT_EQ((QStringList{dir.path() + QStringLiteral("hearkey"), QStringLiteral("xogUnhqa")}), started[0]);
    // Index 1, because request 0 is the Test sent by the opening probe.
    EXPECT_EQ(QByteArray("GETQUS Qabrut__"), receiver.requests.value(1));
    // L1 to L11 in order. The input method and the gender are empty for the builds that hide those
    // rows, even though keys 907 and 910 are set.
    const QStringList expected{QStringLiteral("王小明"), QStringLiteral("1990/5/7"), QStringLiteral("B123456780"),
                               QStringLiteral("12"), QStringLiteral("市立第一中學"), QStringLiteral("wang@example.com.tw"),
                               QStringLiteral("國中"), QStringLiteral("一年級"), QStringLiteral("12"), c.inputMethod,
                               c.gender};
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(expected[i - 1], record(qPrintable(QStringLiteral("L%1").arg(i)))) << i;
    EXPECT_EQ(QStringLiteral("127.0.0.1"), record("IPSave"));
    EXPECT_EQ(QStringLiteral("T001.txt,T002.txt"), record("Subject"));
    EXPECT_EQ(QString(), record("ShareSave"));
    // SysVer is derived from the fake clock's time of day, so the expectation is derived the same
    // way.
    EXPECT_EQ(PowerIni::SysVer(platform::sys::clockService().secondsAfterMidnight()), record("SysVer"));
    // The request window has closed after the exchange. ended stays 0 because key 899 is not set
    // here.
    EXPECT_FALSE(formInstance<regdesk::frmClient>().visible());
    EXPECT_EQ(0, ended);
    ticker.stop();
    platform::ui::resetForms();
  }
}

TEST_F(Registration, RefusedLaunchWritesAndStartsNothing) {
  // Each case is refused either before the exchange (ID, e-mail) or by its reply (the last two
  // cases).
  struct Case {
    const char* name;
    QString id, email;
    QByteArray reply;
    QString message;
  } cases[] = {
      {"empty ID", QString(), QStringLiteral("wang@example.com.tw"), "QUSSET T001.txt",
       QStringLiteral("身分證號資料不完整,請重新輸入!")},
      {"bad checksum", QStringLiteral("A123456788"), QStringLiteral("wang@example.com.tw"), "QUSSET T001.txt",
       PowerIni::CheckIdNumber(QStringLiteral("A123456788"))},
      {"e-mail without domain", QStringLiteral("B123456780"), QStringLiteral("abc"), "QUSSET T001.txt", QString()},
      {"question set not found", QStringLiteral("B123456780"), QStringLiteral("wang@example.com.tw"), "Not Found",
       QStringLiteral("收到資料但空白\r\n請告知監考老師，並確認檢查代碼\r\nNot Found")},
      {"reply without question files", QStringLiteral("B123456780"), QStringLiteral("wang@example.com.tw"), "QUSSET",
       QStringLiteral("收到資料但空白\r\n請告知監考老師，並確認檢查代碼\r\nQUSSET")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerIni::SetDefaultSettings();
    Receiver receiver(c.reply);
    station(receiver.port());
    // Earlier values are planted, so the checks below show that a refused launch overwrites none
    // of them.
    remember("L1", QStringLiteral("上一位"));
    remember("Subject", QStringLiteral("T009.txt"));
    remember("SysVer", QStringLiteral("1000001"));
    frmInput& w = openPassed();
    fill(w);
    w.T[3].setText(c.id);
    w.T[6].setText(c.email);
    QString abc = QStringLiteral("abc");
    // The e-mail case takes its expected text from PowerIni::CheckEmail on the same input instead
    // of restating it.
    const QString message = c.message.isEmpty() ? PowerIni::CheckEmail(abc) : c.message;
    ASSERT_FALSE(message.isEmpty());
    prompter.clear();
    prompter.answer(platform::sys::Msg::AnsOk);
    tickWhileAsking();
    // A reply that does not list question files gives the blank-data box, which ends with the raw
    // reply.
    w.Command2.click();
    ticker.stop();
    // Exactly one box, holding the refusal; any further box would show a second check firing.
    EXPECT_EQ(QStringList{message}, prompter.texts());
    EXPECT_TRUE(started.isEmpty());
    EXPECT_EQ(QStringLiteral("上一位"), record("L1"));
    EXPECT_EQ(QStringLiteral("T009.txt"), record("Subject"));
    EXPECT_EQ(QStringLiteral("1000001"), record("SysVer"));
    platform::ui::resetForms();
  }
}

// A start that fails is tried again until the third failure of the launch; each failure
// has its box, and only a started program lets key 899 end the launcher.
TEST_F(Registration, FailedStartIsTriedThreeTimes) {
  // otherFailure is the box for a start that fails; notFound is the box for a missing program.
  const QString otherFailure = QStringLiteral("請檢查其他原因，錯誤代碼:75");
  const QString notFound = QStringLiteral("磁碟週邊設備無法使用，請重新檢查磁碟機是否正確？");
  struct Case {
    const char* name;
    bool present;
    int failures;  // starts that fail before one succeeds
    int attempts;
    QStringList boxes;
    bool started;
  } cases[] = {
      {"first start", true, 0, 1, {}, true},
      {"third start", true, 2, 3, {otherFailure, otherFailure}, true},
      {"no start at all", true, 99, 3, {otherFailure, otherFailure, otherFailure}, false},
      {"program missing", false, 0, 0, {notFound, notFound, notFound}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerIni::SetDefaultSettings();
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    set(899, QStringLiteral("1"));
    // Removed each case and written back only when the case needs the program present.
    QFile::remove(dir.file(QStringLiteral("hearkey")));
    if (c.present) dir.write(QStringLiteral("hearkey"), "#!/bin/sh\n");
    int attempts = 0;
    // Replaces the fixture's hook for this case: the first c.failures starts return false. With
    // failures 2, attempts reach 3 after two boxes. With 99, the launch stops at 3 attempts and
    // three boxes. With the program missing, the hook is never called, yet three notFound boxes
    // appear.
    hooks.start = [&](const QString& program, const QStringList& args) {
      if (++attempts <= c.failures) return false;
      started << (QStringList{program} + args);
      return true;
    };
    started.clear();
    ended = 0;
    prompter.clear();
    // One OK for each expected box, so TearDown's unanswered check passes only if each one was
    // shown.
    for (int i = 0; i < c.boxes.size(); ++i) prompter.answer(platform::sys::Msg::AnsOk);
    frmInput& w = open();
    fill(w);
    w.Command2.click();
    EXPECT_EQ(c.boxes, prompter.texts());
    EXPECT_EQ(c.attempts, attempts);
    EXPECT_EQ(c.started ? 1 : 0, started.size());
    // Key 899 ends the launcher only when a start succeeded.
    EXPECT_EQ(c.started ? 1 : 0, ended);
    // The record is in before the first start, whatever follows.
    EXPECT_EQ(QStringLiteral("王小明"), record("L1"));
    platform::ui::resetForms();
  }
}

// A store file damaged before the launch is no failed write: the record goes in whole and
// the test program starts.
TEST_F(Registration, DamagedOrLinkedStoreFileTakesTheRecordAndTheTestStarts) {
  // 4000 bytes from a fixed seed, so every run damages the file with the same bytes.
  QByteArray noise(4000, '\0');
  QRandomGenerator seeded(27);
  for (char& c : noise) c = static_cast<char>(seeded.bounded(256));
  // The store file under the config folder that the fixture sets as the user settings folder.
  const QString file = dir.file(QStringLiteral("config/TypingExamSuite/Zelto.ini"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "link to random bytes" : "random bytes");
    // In the linked case the noise goes to another file, and the store path becomes a symbolic
    // link to it.
    const QString damaged = linked ? dir.write(QStringLiteral("elsewhere.ini"), noise) : file;
    QFile::remove(file);
    if (linked) {
      ASSERT_TRUE(QFile::link(damaged, file));
    } else {
      dir.write(QStringLiteral("config/TypingExamSuite/Zelto.ini"), noise);
    }
    PowerIni::SetDefaultSettings();
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    dir.write(QStringLiteral("hearkey"), "#!/bin/sh\n");
    started.clear();
    frmInput& w = open();
    fill(w);
    w.Command2.click();
    EXPECT_EQ(QStringList(), prompter.texts());
    ASSERT_EQ(1, started.size());
    EXPECT_EQ((QStringList{dir.path() + QStringLiteral("hearkey"), QStringLiteral("xogUnhqa")}), started[0]);
    EXPECT_EQ(QStringLiteral("王小明"), record("L1"));
    EXPECT_EQ(QStringLiteral("B123456780"), record("L3"));
    // Empty because no receiver was remembered in this test.
    EXPECT_EQ(QString(), record("IPSave"));
    // With the fake clock at 12:34:56, which is 45296 seconds after midnight, the record holds
    // 1045296.
    EXPECT_EQ(QStringLiteral("1045296"), record("SysVer"));
    // The record is written through the link into its target, and the check after it shows that
    // the link itself stays.
    EXPECT_TRUE(dir.read(linked ? QStringLiteral("elsewhere.ini") : QStringLiteral("config/TypingExamSuite/Zelto.ini"))
                    .contains(QStringLiteral("L1=王小明").toUtf8()));
    EXPECT_EQ(linked, QFileInfo(file).isSymLink());
    platform::ui::resetForms();
  }
}

// The record counts as written by the store's file alone: whatever TMPDIR names, the record
// goes in, the test program starts and that place stays as it was.
TEST_F(Registration, RecordIsWrittenAndTheTestStartsWhateverTheSystemTempFolder) {
  dir.write(QStringLiteral("hearkey"), "#!/bin/sh\n");
  // Runs the same launch under each kind of TMPDIR set-up, each one kept for a single iteration.
  for (const auto kind : testsupport::SystemTempFolder::kAllKinds) {
    SCOPED_TRACE(testsupport::SystemTempFolder::name(kind));
    PowerIni::SetDefaultSettings();
    set(129, QStringLiteral("10"));
    set(130, QStringLiteral("中文看打測驗,Qabrut__,hearkey"));
    started.clear();
    // Planted, so the check that L1 became 王小明 shows a fresh write.
    remember("L1", QStringLiteral("上一位"));
    const testsupport::SystemTempFolder tmp(kind);
    frmInput& w = open();
    fill(w);
    w.Command2.click();
    EXPECT_EQ(QStringList(), prompter.texts());
    EXPECT_EQ(1, started.size());
    EXPECT_EQ((QStringList{dir.path() + QStringLiteral("hearkey"), QStringLiteral("xogUnhqa")}), started.value(0));
    EXPECT_EQ(QStringLiteral("王小明"), record("L1"));
    EXPECT_EQ(QStringLiteral("B123456780"), record("L3"));
    EXPECT_TRUE(tmp.untouched());
    // Cleared, so the next kind starts with no recorded boxes.
    prompter.clear();
    platform::ui::resetForms();
  }
}

}  // namespace
}  // namespace regdesk_test
