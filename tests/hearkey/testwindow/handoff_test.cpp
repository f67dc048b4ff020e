// The hand-off record without windows: what the writer puts in, what the reader takes out,
// the destinations, the second copy and the command lines.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "hearkey/testwindow/entrylink.h"
#include "hearkey/testwindow/handoffrecord.h"
#include "hearkey/testwindow/imecounter.h"
#include "hearkey/testwindow/testrun.h"
#include "platform/fs/paths.h"
#include "platform/sys/process.h"
#include "platform/sys/usersettings.h"
#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/systemini.h"
#include "testsupport/fakeclock.h"
#include "testsupport/tempfolder.h"

using hearkey::EntryBox;
using hearkey::EntryChoice;

namespace {

// Each test starts with the program's folder in a temporary folder, the settings and the record
// state reset, the examinee name 林美華, test number 1 and a record named after the clock's second of
// the day.
class Handoff : public ::testing::Test {
 protected:
  // 12:34:56 is second 45296 of the day (43200 + 2040 + 56), the number in the record's name
  // below; the date is what empty birthday boxes take.
  testsupport::FakeClock clock{QDateTime(QDate(2024, 3, 7), QTime(12, 34, 56))};
  testsupport::TempFolder dir;
  hearkey::EntryFieldStore& e = hearkey::entryFieldStore();
  Module2::HandoffNames names;

  void SetUp() override {
    platform::fs::setAppPath(dir.path());
    SystemIni::ResetStore();
    Module3::ResetOptions();
    Module3::SetOptionDefaults();
    Module2::Reset();
    hearkey::imeCounter().reset();
    // e refers to the program's shared store, so assigning a fresh store empties the program's own
    // entry fields.
    e = hearkey::EntryFieldStore();
    // No input method is registered when a test starts.
    platform::sys::deleteUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"));
    e.setText(EntryBox::Text1, QStringLiteral("林美華"));
    e.setText(EntryBox::Text5, QStringLiteral("1"));
    // The score name the writer derives from the data name swaps S for R: A123.S00 gives A123.R00.
    names = {dir.file(QStringLiteral("~T045296.txt")), QStringLiteral("D:\\S\\A123.S00")};
  }
  void TearDown() override { platform::fs::setAppPath(QString()); }

  // Reads a record back through the program's own parser; encoded asks for the line-encoded form.
  hearkey::ParsedRecord written(const QString& path, bool encoded = false) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return hearkey::parseHandoffRecord(f.readAll(), encoded);
  }
};

}  // namespace

TEST_F(Handoff, FirstTestNamesTheScoreFileAfterTheAnswerReport) {
  // Test numbers 1, 0 and empty all count as a first test; Reset in each pass drops any score name
  // an earlier pass stored.
  for (const char* number : {"1", "0", ""}) {
    SCOPED_TRACE(number);
    Module2::Reset();
    e.setText(EntryBox::Text5, QString::fromLatin1(number));
    ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
    EXPECT_EQ(QStringLiteral("D:\\S\\A123.R00"), written(names.recordPath).value("SCORNAME"));
  }
  e.setText(EntryBox::Text5, QStringLiteral("2"));  // a later test keeps the name it was given
  Module2::OptDavuzName(QStringLiteral("D:\\S\\first.R00"));
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  EXPECT_EQ(QStringLiteral("D:\\S\\first.R00"), written(names.recordPath).value("SCORNAME"));
}

TEST_F(Handoff, EmptyBirthdayBoxesTakeTodayAndClassLineOnlyWhenGiven) {
  // Start and end are stored as fractional seconds and written rounded as six digits: 45296.4
  // gives 045296 and 45896.6 gives 045897.
  Module2::StoreTestTimes(45296.4, 45896.6);
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  auto rec = written(names.recordPath);
  EXPECT_EQ(QStringLiteral("2024/3/7"), rec.value("BIRTHDAY"));
  EXPECT_EQ(QStringLiteral("2024"), e.text(EntryBox::Text6A));
  EXPECT_EQ(QStringLiteral("03"), e.text(EntryBox::Text6B));
  EXPECT_EQ(QStringLiteral("07"), e.text(EntryBox::Text6C));
  EXPECT_EQ(QStringLiteral("045296"), rec.value("STARTIME"));
  EXPECT_EQ(QStringLiteral("045897"), rec.value("END_TIME"));
  // Sixteen headers without a class line; once the class box has text, CLASSDAT is written as the
  // eighth header, making seventeen.
  EXPECT_EQ(16, rec.headers.size());
  EXPECT_TRUE(rec.typedLines.isEmpty());

  e.setText(EntryBox::Text6, QStringLiteral("三年二班 12號"));
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  rec = written(names.recordPath);
  EXPECT_EQ(17, rec.headers.size());
  EXPECT_EQ(QStringLiteral("CLASSDAT"), rec.headers[7].first);
}

TEST_F(Handoff, TypedLinesLeaveOutEmptyOnesAndKeepTheirBlanks) {
  // Slots 0, 3 and 240 are filled and the rest stay empty, so three typed lines are expected, the
  // first with its full-width blanks kept.
  Module2::Book().setAnswerLine(0, QStringLiteral("　　第一段"));
  Module2::Book().setAnswerLine(3, QStringLiteral("[USERNAME]=not a header"));
  Module2::Book().setAnswerLine(240, QStringLiteral("last slot"));
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  const auto rec = written(names.recordPath);
  EXPECT_EQ(QStringList({"　　第一段", "[USERNAME]=not a header", "last slot"}), rec.typedLines);
  // The typed line that looks like a header does not replace the examinee's name.
  EXPECT_EQ(QStringLiteral("林美華"), rec.value("USERNAME"));
}

TEST_F(Handoff, ExamineeTextNeverAddsOrStartsAHeaderLine) {
  // Line breaks and other control characters in these boxes become blanks, and the leading
  // brackets of the ID are dropped: "[[A123\n..." is read back as "A123 ...".
  e.setText(EntryBox::Text1, QStringLiteral("王小明\r\n[DTATNAME]=/evil/x.S01"));
  e.setText(EntryBox::Text2, QStringLiteral("[[A123\n[SCORNAME]=/evil/x.R01"));
  e.setText(EntryBox::Text6, QStringLiteral("3\x01" "01\r[X]=y\t\x7f"));
  e.setText(EntryBox::Text4, QStringLiteral("\r10"));
  Module2::Book().setAnswerLine(0, QStringLiteral("typed\r\n[USERNAME]=x"));
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  QFile f(names.recordPath);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QStringList lines = platform::text::fromCp950(f.readAll()).split(QStringLiteral("\r\n"));
  // 17 headers, one typed line, and the empty text after the last line end.
  ASSERT_EQ(19, lines.size()) << lines.join(u'|').toStdString();
  // No header line may be split by a control character or have a value that starts a new header.
  for (const QString& l : lines.mid(0, 17)) {
    EXPECT_TRUE(l.startsWith(u'[')) << l.toStdString();
    EXPECT_FALSE(l.mid(l.indexOf(QStringLiteral("]=")) + 2).startsWith(u'[')) << l.toStdString();
    for (QChar c : l) EXPECT_GE(c.unicode(), 0x20) << l.toStdString();
  }
  EXPECT_EQ(QStringLiteral("typed  [USERNAME]=x"), lines[17]);
  const auto rec = written(names.recordPath);
  // The injected names leave the real data and score names in place.
  EXPECT_EQ(QStringLiteral("D:\\S\\A123.S00"), rec.value("DTATNAME"));
  EXPECT_EQ(QStringLiteral("D:\\S\\A123.R00"), rec.value("SCORNAME"));
  EXPECT_EQ(QStringLiteral("王小明  [DTATNAME]=/evil/x.S01"), rec.value("USERNAME"));
  EXPECT_EQ(QStringLiteral("A123 [SCORNAME]=/evil/x.R01"), rec.value("IDENTITY"));
  EXPECT_EQ(QStringLiteral("3 01 [X]=y"), rec.value("CLASSDAT"));  // trailing blanks fall away on reading
  EXPECT_EQ(QStringLiteral(" 10"), rec.value("TESTTIME"));
}

TEST_F(Handoff, InputMethodDifferingFromTheRegisteredOneIsMarked) {
  hearkey::imeCounter().count(QStringLiteral("新注音"));
  // Two counts are needed before 新注音 is the most used method. With none registered it differs, so
  // it is marked (Err), and the marked name is also saved as the registered one.
  hearkey::imeCounter().count(QStringLiteral("新注音"));  // most used follows one check behind
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  EXPECT_EQ(QStringLiteral("新注音(Err)"), written(names.recordPath).value("IME_MODE"));
  EXPECT_EQ(QStringLiteral("新注音(Err)"),
            platform::sys::getUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L10")));

  // The registered name is compared without its surrounding blanks, so " 新注音 " matches and no mark
  // is added.
  platform::sys::saveUserSetting(QStringLiteral("Zelto"), QStringLiteral("Tovk"), QStringLiteral("L10"), QStringLiteral(" 新注音 "));
  ASSERT_TRUE(Module2::WriteHandoffRecord(names.recordPath, names).ok);
  EXPECT_EQ(QStringLiteral("新注音"), written(names.recordPath).value("IME_MODE"));
}

TEST_F(Handoff, ReaderTakesTheExamineeBackFromPlainAndEncodedRecords) {
  // The last header is SYST_VER, so the [USERNAME] line after it is a typed line and does not
  // replace the name from [檢定姓名].
  const QStringList lines = {
      "[TESTNAME]=C:\\Q\\Data\\T001.txt", "[檢定姓名]=陳大文", "[BIRTHDAY]=1990/5/3", "[IDENTITY]=B223456789",
      "[CLASSDAT]=301", "[STARTIME]=045296", "[測驗次數]=3", "[TESTTIME]=12", "[IME_MODE]=倉頡", "[PATHFILE]=1,\\\\srv\\s",
      "[NET_WORK]=11,10.0.0.9", "[SYST_ATT]=3,2,1,4,2,0,1,600", "[SCORNAME]=D:\\S\\A.R00", "[SYST_VER]=t[1.0.0]",
      "[USERNAME]=typed text, not a header", "typed"};
  QString plain;
  QByteArray encoded;
  for (const QString& l : lines) {
    plain += l + QStringLiteral("\r\n");
    encoded += Module3::EncodeLine6(l).toLatin1() + "\r\n";
  }
  // The same lines are read once as a cp950 .txt record and once as a .ttt record with every line
  // passed through EncodeLine6; both must give the same fields.
  for (const QString& name : {QStringLiteral("~T1.txt"), QStringLiteral("~T1.ttt")}) {
    SCOPED_TRACE(name.toStdString());
    // Resets the store and options again so the second pass cannot pass on what the first one
    // read.
    SetUp();
    const QString path = name.endsWith(QLatin1String("ttt")) ? dir.write(name, encoded) : dir.writeCp950(name, plain);
    ASSERT_TRUE(Module2::ReadHandoffRecord(path).ok);
    EXPECT_EQ(path, Module2::RecordPath());
    EXPECT_EQ(QStringLiteral("C:\\Q\\Data\\T001.txt"), e.text(EntryBox::Text3));
    EXPECT_EQ(QStringLiteral("陳大文"), e.text(EntryBox::Text1));
    EXPECT_EQ(QStringLiteral("1990"), e.text(EntryBox::Text6A));
    EXPECT_EQ(QStringLiteral("05"), e.text(EntryBox::Text6B));
    EXPECT_EQ(QStringLiteral("03"), e.text(EntryBox::Text6C));
    EXPECT_EQ(QStringLiteral("B223456789"), e.text(EntryBox::Text2));
    EXPECT_EQ(QStringLiteral("301"), e.text(EntryBox::Text6));
    EXPECT_EQ(45296, Module2::TestStartTime());
    // The record says 3 tests were taken, so the test now starting is number 4.
    EXPECT_EQ(4, Module3::OptTestNumber());
    EXPECT_EQ(QStringLiteral("12"), e.text(EntryBox::Text4));
    EXPECT_EQ(QStringLiteral("倉頡"), SystemIni::text(4445));
    EXPECT_EQ(QStringLiteral("1,\\\\srv\\s"), SystemIni::text(292));
    EXPECT_EQ(QStringLiteral("11,10.0.0.9"), SystemIni::text(293));
    EXPECT_EQ(QStringLiteral("D:\\S\\A.R00"), Module2::OptDavuzName());
    // SYST_ATT is read by position: 3 goes to key 291, then text display 2, voice speed 1, layout
    // 4, audio 2, clock 0, waiting for the player 1 and paragraph delay 600.
    EXPECT_EQ(QStringLiteral("3"), SystemIni::text(291));
    EXPECT_EQ(2, Module3::OptTextDisplay());
    EXPECT_EQ(1, Module3::OptVoiceSpeed());
    EXPECT_EQ(4, Module3::OptLayoutMode());
    EXPECT_EQ(2, Module3::OptAudioMode());
    EXPECT_EQ(0, Module3::OptClockMode());
    EXPECT_EQ(1, Module3::OptWaitForPlay());
    EXPECT_EQ(600, Module3::OptParagraphDelay());  // wider than a byte, read at its width
  }
}

TEST_F(Handoff, ShortAttributesLeaveTheRestAndTypedLinesStopAt240) {
  Module3::OptLayoutMode(5);
  // Only three attributes are given, so the layout mode set just before keeps its 5.
  Module2::ApplySystemAttributes(QStringLiteral("1,2,3"));
  EXPECT_EQ(QStringLiteral("1"), SystemIni::text(291));
  EXPECT_EQ(2, Module3::OptTextDisplay());
  EXPECT_EQ(3, Module3::OptVoiceSpeed());
  EXPECT_EQ(5, Module3::OptLayoutMode());

  QString text = QStringLiteral("[USERNAME]=A\r\n[SYST_VER]=v\r\n");
  for (int i = 0; i < 250; ++i) text += QStringLiteral("line %1\r\n").arg(i);
  const auto rec = hearkey::parseHandoffRecord(platform::text::toCp950(text), false);
  EXPECT_EQ(240, rec.typedLines.size());
  EXPECT_EQ(QStringLiteral("line 239"), rec.typedLines.last());
}

TEST_F(Handoff, DestinationsAreNormalised) {
  struct Case {
    const char* name;
    const char* k291;
    const char* k293;
    bool option4, check2, launcher;
    const char* want291;
    const char* want293;
  } cases[] = {
      {"chosen disk mode dropped", "5", "0,", false, false, false, "4", "0,host"},
      {"empty disk mode chosen", "", "0,", true, false, false, "1", "0,host"},
      {"launcher mode adds ten", "0", "2,old", false, true, true, "0", "13,host"},
      {"launcher hidden mode", "0", "14,old", false, false, true, "0", "14,host"},
  };
  // The host part of 293 is always replaced by this server host, whatever the old value held.
  Module3::OptServerHost(QStringLiteral("host"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty mode in the table is stored as 0; the writer then chooses 1 when Option4 is set.
    SystemIni::AutoSetTing(291, QString::fromLatin1(c.k291).isEmpty() ? QStringLiteral("0") : QString::fromLatin1(c.k291));
    SystemIni::AutoSetTing(293, QString::fromLatin1(c.k293));
    SystemIni::AutoSetTing(4494, c.launcher ? QStringLiteral("1") : QStringLiteral("0"));
    e.choose(EntryChoice::Option4, c.option4);
    e.choose(EntryChoice::Check2, c.check2);
    // Each row sets keys 291, 293 and 4494 and the two choices, then checks the normalised 291 and
    // 293. For example, with the launcher on and Check2, "2,old" becomes "13,host".
    Module2::NormalizeSaveTargets();
    EXPECT_EQ(QString::fromLatin1(c.want291), SystemIni::text(291));
    EXPECT_EQ(QString::fromLatin1(c.want293), SystemIni::text(293));
  }
}

TEST_F(Handoff, AFractionalModeIsNormalisedAsTheWholeModeItRoundsTo) {
  // The entry window showed the rounded mode; the record must carry that mode's class, or
  // the next test would offer a choice the station had fixed or hidden.
  Module3::OptRemoteFolder(QStringLiteral("D:\\Share"));
  Module3::OptServerHost(QStringLiteral("host"));
  SystemIni::AutoSetTing(291, QStringLiteral("1.6"));
  SystemIni::AutoSetTing(292, QStringLiteral("3.6,old"));
  SystemIni::AutoSetTing(293, QStringLiteral("1.5,old"));
  SystemIni::AutoSetTing(4494, QStringLiteral("0"));
  e.choose(EntryChoice::Option4, false);
  e.choose(EntryChoice::Check1, true);
  e.choose(EntryChoice::Check2, true);
  // Modes 1.6, 3.6 and 1.5 must be treated as 2, 4 and 2, and the folder and host parts are
  // replaced by the remote folder and the server host.
  Module2::NormalizeSaveTargets();
  EXPECT_EQ(QStringLiteral("2"), SystemIni::text(291));
  EXPECT_EQ(QStringLiteral("5,D:\\Share"), SystemIni::text(292));
  EXPECT_EQ(QStringLiteral("3,host"), SystemIni::text(293));
}

TEST_F(Handoff, SecondCopyGoesToTheScoreFolderAndItsFailureIsIgnored) {
  SystemIni::AutoSetTing(181, QStringLiteral("0"));
  SystemIni::AutoSetTing(205, QStringLiteral("1"));
  Module3::OptSkipImeDetect(1);
  Module3::OptDavuzFolder(dir.file(QStringLiteral("scores")));
  // The copy in the score folder keeps the record's name and names the first record as USERFILE.
  ASSERT_TRUE(Module2::SaveHandoffRecord(names, {}).ok);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("scores/~T045296.txt"))));
  EXPECT_EQ(names.recordPath, written(dir.file(QStringLiteral("scores/~T045296.txt"))).value("USERFILE"));

  // The score folder lies under a plain file, so it cannot be made, yet the save still reports
  // success.
  Module3::OptDavuzFolder(dir.write(QStringLiteral("blocked"), "a file") + QStringLiteral("/sub"));
  EXPECT_TRUE(Module2::SaveHandoffRecord(names, {}).ok);
}

TEST_F(Handoff, ReturnAndTotalsCommandLines) {
  QList<QStringList> calls;
  platform::sys::ProcessHooks hooks;
  // The hook records each start instead of launching a program and reports every start as having
  // worked.
  hooks.start = [&](const QString& program, const QStringList& args) {
    calls << (QStringList{program} + args);
    return true;
  };
  platform::sys::setProcessHooks(&hooks);
  dir.write(QStringLiteral("hearkey"), "#");
  dir.write(QStringLiteral("tallyboard"), "#");
  dir.writeCp950(QStringLiteral("~T045296.txt"), QStringLiteral("[USERNAME]=x\r\n"));
  ASSERT_TRUE(Module2::ReadHandoffRecord(dir.file(QStringLiteral("~T045296.txt"))).ok);
  Module2::OptDavuzName(QStringLiteral("D:\\S\\A123.R00"));
  Module3::OptReturnProgram(dir.file(QStringLiteral("hearkey")));
  const QString record = dir.file(QStringLiteral("~T045296.txt"));

  // Mode 1 starts hearkey with "record,score"; mode 2 adds ",123"; mode 0 starts tallyboard with
  // the record and the return program's path.
  Module2::StartNextProgram(1);
  Module2::StartNextProgram(2);
  Module2::StartNextProgram(0);
  ASSERT_EQ(3, calls.size());
  EXPECT_EQ(QStringList({dir.file("hearkey"), record + ",D:\\S\\A123.R00"}), calls[0]);
  EXPECT_EQ(QStringList({dir.file("hearkey"), record + ",D:\\S\\A123.R00,123"}), calls[1]);
  EXPECT_EQ(QStringList({dir.file("tallyboard"), record + "," + dir.file("hearkey")}), calls[2]);

  QFile::remove(dir.file(QStringLiteral("tallyboard")));  // missing: nothing starts
  Module2::StartNextProgram(0);
  EXPECT_EQ(3, calls.size());

  // No davuz file was written, yet the scorer is started: unlike the totals program, its file is
  // not checked for.
  EXPECT_TRUE(Module2::StartScorer(record));
  EXPECT_EQ(QStringList({dir.file("davuz"), record + "," + dir.path() + Module2::ProgramName()}), calls.last());
  platform::sys::setProcessHooks(nullptr);
}
