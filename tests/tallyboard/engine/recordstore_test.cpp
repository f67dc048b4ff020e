/*
 * Tests loading of score files into the two record stores, the report-card captions and stepping,
 * printing of answer reports, and the sample score file. Most cases go through the fixture's load,
 * which writes the bytes, points the store at them and expects a successful load. Store slot 0
 * holds the totals and tests start at slot 1, so display[3] is the third test. Message boxes come
 * from the scripted prompter, so a test that expects none checks that its list stays empty.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "platform/print/printer.h"
#include "totalsfixture.h"

namespace tallytest {
namespace {

// Every record built here has the same duration, so only sequence and name vary between cases.
DavuzRecord named(int seq, const char* name) { return testRecord(seq, QString::fromUtf8(name), QStringLiteral("10:00")); }

TEST_F(TotalsTest, ScoreFilesLoadOnlyTheirTests) {
  QByteArray many;
  // 150 whole records, more than the store takes.
  for (int i = 1; i <= 150; ++i) many += named(i, "n").toBytes();
  const QByteArray two = records({named(1, "a"), named(2, "b")});
  const QByteArray third = named(3, "c").toBytes();
  // Sequence 0 with the default test title; unlike totalsRecord it still loads as a test, so
  // sequence 0 alone does not mark a record to skip.
  DavuzRecord otherZero = named(0, "z");
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList expected;
  };
  // For the two truncated cases to split as named, a record must be longer than 200 bytes and
  // shorter than 400: 200 bytes is then more than half a record, and 100 is less.
  const Case cases[] = {
      {"empty file", QByteArray(), {}},
      {"totals records at the end and in the middle are skipped",
       records({named(1, "a"), totalsRecord(), named(2, "b"), totalsRecord()}), {"a", "b"}},
      {"sequence 0 with another title is a test", records({named(1, "a"), otherZero}), {"a", "z"}},
      {"150 records read as 100", many, QStringList(100, QStringLiteral("n"))},
      // The count is rounded, as the scorer places its next record: a last record with
      // more than half its bytes is read, its missing bytes blank; less is left out.
      {"truncated last record, mostly there", two + third.left(200), {"a", "b", "c"}},
      {"truncated last record, mostly missing", two + third.left(100), {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    load(c.bytes);
    // Right after a load, the display and working stores list the same names in file order.
    EXPECT_EQ(c.expected, names(false));
    EXPECT_EQ(c.expected, names(true));
  }
  load(two + third.left(200));
  // Slot 3 is the truncated third record.
  const DavuzRecord& cut = Module1::Store().display[3];
  EXPECT_EQ(QStringLiteral("10:00"), cut.duration.trimmed());
  EXPECT_EQ(QString(DavuzRecord::kAnswerPathWidth, u' '), cut.answerPath) << "missing bytes read as blanks";
  // A short last record loads without any message box.
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(TotalsTest, FourCharacterTotalsTitleLoadsTotalsRecordsAsTests) {
  // With the totals title set to four characters, a record bearing exactly that title still counts
  // as a test, giving two.
  writeSettings({{"12701", QStringLiteral("總成績表")}});
  DavuzRecord t = totalsRecord();
  t.test = DavuzRecord::fixedText(QStringLiteral("總成績表"), DavuzRecord::kTestWidth);
  load(records({named(1, "a"), t}));
  EXPECT_EQ(2, Module1::Store().count);
}

TEST_F(TotalsTest, MissingScoreFileShowsItsBoxAndLeavesTheStore) {
  load(records({named(1, "a")}));
  const QString missing = dir.file(QStringLiteral("none.R01"));
  // Pointing the store at a missing file must not clear what the previous load put there.
  Module1::OptDavuzName(missing);
  // One OK answer is scripted for the single box the missing file raises.
  prompter.answer(Msg::AnsOk);
  EXPECT_EQ(Module1::LoadResult::Missing, Module1::LoadDavuzFile());
  ASSERT_EQ(1, prompter.prompts().size());
  // The text puts the settings 14006 and 14007 around the full path, each joined by a blank.
  EXPECT_EQ(QStringLiteral("找不到 ") + missing + QStringLiteral(" 檔案"), prompter.prompts()[0].text);
  EXPECT_EQ(Msg::Ok | Msg::Exclamation, prompter.prompts()[0].style);
  EXPECT_EQ(QStringLiteral("訊息"), prompter.prompts()[0].title);
  EXPECT_EQ(1, Module1::Store().count);
}

TEST_F(TotalsTest, LeadingBlanksGoOnlyFromTheDisplayedTexts) {
  load(records({named(1, "  王小明")}));
  // The display copy has its leading blanks removed, while the working copy keeps the name as
  // read.
  const QString shown = Module1::Store().display[1].name;
  const QString kept = Module1::Store().working[1].name;
  EXPECT_TRUE(shown.startsWith(QStringLiteral("王小明"))) << shown.toStdString();
  EXPECT_TRUE(kept.startsWith(QStringLiteral("  王小明"))) << kept.toStdString();
  EXPECT_EQ(kept.size(), shown.size()) << "still padded on the right";
}

TEST_F(TotalsTest, ReportCardStepsStopAtTheEnds) {
  load(records({named(1, "a"), named(2, "b")}));
  // Stepping is tried after the totals are computed.
  Module1::ComputeTotals();
  // GoRecord(0) returns false here, and afterwards the index is on the first test.
  EXPECT_FALSE(Module1::GoRecord(0));
  EXPECT_EQ(1, Module1::Store().index);
  EXPECT_FALSE(Module1::GoRecord(1)) << "previous on the first test";
  EXPECT_TRUE(Module1::GoRecord(2));
  EXPECT_FALSE(Module1::GoRecord(2)) << "next on the last test";
  EXPECT_EQ(2, Module1::Store().index);

  // With no tests loaded, stepping forward lands on slot 0, the totals.
  load(QByteArray());
  Module1::ComputeTotals();
  EXPECT_TRUE(Module1::GoRecord(2)) << "no tests: next shows the totals slot";
  EXPECT_EQ(0, Module1::Store().index);
}

TEST_F(TotalsTest, ReportCardTexts) {
  writeSettings({{"12706", QStringLiteral("第")}, {"12707", QStringLiteral("次")}, {"12708", QStringLiteral("共")},
                 {"12709", QStringLiteral("筆")}});
  // The leading blank in the time checks that the caption trims it. The results give a net score
  // of 280 and an accuracy of 93.75.
  DavuzRecord r = testRecord(2, QStringLiteral("王小明"), QStringLiteral(" 12:05"), {300, 20, 280, 93.75f, 6.25f, 28});
  load(records({named(1, "a"), r}));
  const auto t = Module1::ShowReportCard(Module1::Store().display[2]);
  // The unit 分 is appended to the trimmed time.
  EXPECT_EQ(QStringLiteral("12:05分"), t.text5A.value_or(QString()));
  EXPECT_EQ(QStringLiteral("280"), t.text8);
  EXPECT_EQ(QStringLiteral("93.75"), t.text9);
  // Captions join the 12706/12707 and 12708/12709 texts, with blanks, around the record's sequence
  // and the count of loaded tests.
  EXPECT_EQ(QStringLiteral("第 2 次"), t.text14);
  EXPECT_EQ(QStringLiteral("共 2 筆"), t.label15);
  r.duration = DavuzRecord::fixedText(QStringLiteral(":30"), DavuzRecord::kDurationWidth);
  // A time that starts with a colon comes back without the unit.
  EXPECT_EQ(QStringLiteral(":30"), Module1::ShowReportCard(r).text5A.value_or(QString()));
  r.duration = DavuzRecord::fixedText(QString(), DavuzRecord::kDurationWidth);
  EXPECT_FALSE(Module1::ShowReportCard(r).text5A.has_value()) << "an empty time keeps the old caption";
}

// Every entry below `root` but outside `skip`: its content, or where a link points.
QMap<QString, QByteArray> entriesOutside(const QString& root, const QString& skip) {
  // Hidden and system entries are listed too, so nothing written outside the skipped folder
  // escapes the comparison.
  QMap<QString, QByteArray> out;
  QDirIterator it(root, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    // The scores folder itself stays as a "folder" entry. Only what lies inside it is skipped,
    // because `skip` ends in a slash.
    if (path.startsWith(skip)) continue;
    const QFileInfo info(path);
    QFile f(path);
    out[path] = info.isSymLink() ? ("-> " + info.symLinkTarget().toUtf8())
                : info.isDir()   ? QByteArray("folder")
                : f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("unreadable");
  }
  return out;
}

// Without a printer an answer report becomes a PDF in the score folder. Only a report in
// the folder of the score file is printed: a record naming one outside it ("../", a path
// elsewhere) prints nothing, and a link planted at the PDF's name is replaced, not followed.
TEST_F(TotalsTest, PrintedAnswerReportsStayInTheScoreFolder) {
  // Switched back at the end of the test so that later tests can print.
  platform::print::setSystemPrinterAllowed(false);
  testsupport::TempFolder outside;
  const QString scores = outside.file(QStringLiteral("scores"));
  ASSERT_TRUE(QDir().mkpath(scores));
  // Setting 202 names the score folder, and the current folder moves there so that relative report
  // paths resolve inside it.
  writeSettings({{"202", scores}});
  const QString before = platform::fs::currentFolder();
  ASSERT_TRUE(platform::fs::setCurrentFolder(scores));
  // The loaded score file sits in the same folder.
  Module1::OptDavuzName(outside.write(QStringLiteral("scores/A123456789.R01"), named(1, "a").toBytes()));
  outside.writeCp950(QStringLiteral("x"), QStringLiteral("上一層的答案報告\r\n"));
  ASSERT_TRUE(QDir().mkpath(outside.file(QStringLiteral("far"))));
  outside.writeCp950(QStringLiteral("far/y.S03"), QStringLiteral("別處的答案報告\r\n"));
  outside.writeCp950(QStringLiteral("scores/r.S02"), QStringLiteral("本資料夾的答案報告\r\n"));
  outside.write(QStringLiteral("target.pdf"), "not to be overwritten");
  // The planted link points outside the score folder, at a file whose content must survive the
  // print.
  ASSERT_TRUE(QFile::link(outside.file(QStringLiteral("target.pdf")), outside.file(QStringLiteral("scores/r.S02.pdf"))));
  // This is a snapshot of everything outside the score folder, compared again after all three
  // prints.
  const auto untouched = entriesOutside(outside.path(), scores + u'/');

  struct Case {
    const char* name;
    QString answerPath;
    const char* pdf;
    bool printed;
  };
  const Case cases[] = {
      {"parent folder", QStringLiteral("..\\x"), "x.pdf", false},
      {"absolute path elsewhere", outside.file(QStringLiteral("far/y.S03")), "y.S03.pdf", false},
      {"planted link at the PDF's name", QStringLiteral("r.S02"), "r.S02.pdf", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DavuzRecord r = named(1, "a");
    // Only the record's report path changes between cases, and fixedText pads it to the field
    // width.
    r.answerPath = DavuzRecord::fixedText(c.answerPath, DavuzRecord::kAnswerPathWidth);
    // ShowReportCard sets the record whose report PrintAnswerReport then prints.
    Module1::ShowReportCard(r);
    Module1::PrintAnswerReport();
    const QFileInfo pdf(scores + u'/' + QString::fromLatin1(c.pdf));
    // A printed report must be a regular, non-empty file, so a link left at the name fails the
    // check.
    EXPECT_EQ(c.printed, pdf.isFile() && !pdf.isSymLink() && pdf.size() > 0);
    if (!c.printed) {
      EXPECT_FALSE(pdf.exists());
    }
  }
  // Nothing outside the score folder was created, changed or removed.
  EXPECT_EQ(untouched, entriesOutside(outside.path(), scores + u'/'));
  EXPECT_EQ(QByteArray("not to be overwritten"), outside.read(QStringLiteral("target.pdf")));
  // Restores the shared current folder and printer switch for the tests that follow.
  platform::fs::setCurrentFolder(before);
  platform::print::setSystemPrinterAllowed(true);
}

// The sample score file goes where the drive map puts drive C, here the test's own folder.
TEST_F(TotalsTest, SampleScoreFileHoldsTheFirstThreeMadeUpTests) {
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("c/aaa"))));
  // Drive C maps to a folder under the test folder and is unmapped right after the call.
  platform::fs::setDriveFolder(u'C', dir.file(QStringLiteral("c")));
  const QByteArray after = QByteArray(DavuzRecord::kSize, 'k');
  // Three records of 'o' are followed by a fourth of 'k', and the sample must overwrite only the
  // first three.
  dir.write(QStringLiteral("c/aaa/Davuz.R00"), QByteArray(3 * DavuzRecord::kSize, 'o') + after);

  const auto made = Module1::MakeSampleDavuzFile();
  platform::fs::setDriveFolder(u'C', QString());
  ASSERT_TRUE(made.ok) << made.message.toStdString();
  const auto& d = Module1::Store().display;
  QStringList ids;
  // Display slots 0 to 6 must each hold a named test with at least one correct character and a
  // report path on the sample drive.
  for (int i = 0; i <= 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(d[static_cast<size_t>(i)].name.trimmed().isEmpty());
    EXPECT_GT(d[static_cast<size_t>(i)].totalCorrect, 0);
    EXPECT_TRUE(d[static_cast<size_t>(i)].answerPath.startsWith(QStringLiteral("c:\\aaa\\")));
    ids << d[static_cast<size_t>(i)].idNumber.trimmed();
  }
  EXPECT_TRUE(d[0].dateTime.startsWith(QStringLiteral("2001/03/13")));
  // With duplicates removed, the seven ID numbers reduce to two.
  ids.removeDuplicates();
  EXPECT_EQ(2, ids.size()) << "two examinees";

  const QByteArray file = dir.read(QStringLiteral("c/aaa/Davuz.R00"));
  // The file keeps its length of four records.
  ASSERT_EQ(4 * DavuzRecord::kSize, file.size());
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(d[static_cast<size_t>(r)].toBytes(), file.mid(r * DavuzRecord::kSize, DavuzRecord::kSize)) << r;
  EXPECT_EQ(after, file.right(DavuzRecord::kSize)) << "a fourth record stays as it was";
  // The file reads back as the three tests.
  load(file.left(3 * DavuzRecord::kSize));
  // Loaded back, none of the three written records is skipped as a totals record.
  EXPECT_EQ(3, Module1::Store().count);
}

}  // namespace
}  // namespace tallytest
