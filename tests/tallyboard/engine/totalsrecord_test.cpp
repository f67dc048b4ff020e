/*
 * Checks how the totals of a loaded score file are saved. A totals record is appended at most once
 * to the score file. A bar-separated Sco line is written beside it, under a name that never takes
 * another file's place. The Saving fixture writes the score bytes, clears the records, points the
 * module at the file, loads it and computes the totals, so each save runs on freshly shown totals;
 * score() rereads the file so its size and last record can be checked. Later tests cover Sco
 * naming, a missing score file, a full or read-only disk, the hand-off record that names the score
 * file, and the upload fields of both layouts.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "shared/settings/encoding6.h"
#include "tallyboard/engine/davuzfolder.h"
#include "tallyboard/engine/totalsrecord.h"
#include "testsupport/smalldisk.h"
#include "totalsfixture.h"

namespace tallytest {
namespace {

// Local address and station name passed to every save; the Sco line test expects them back in
// fields 20 and 21.
const Module1::LocalAddress kLocal{QStringLiteral("192.0.2.7"), QStringLiteral("station7")};

// A test must go through prepare or save before calling SaveTotals on its own, since those set
// path, which score() rereads.
class Saving : public TotalsTest {
 protected:
  // Loads `bytes` as `name` in `folder` (the program folder when empty), computes the sum
  // and saves.
  void prepare(const QByteArray& bytes, const QString& folder = {},
               const QString& name = QStringLiteral("A12345678.R03")) {
    // dir.path() is joined to the name as it stands, while a given folder gets a '/' added after
    // it.
    path = (folder.isEmpty() ? dir.path() : folder + u'/') + name;
    ASSERT_TRUE(platform::fs::writeFileAtomic(path, bytes).ok);
    // Records are cleared before loading so rows left from an earlier case in the same test do not
    // add to the count.
    Module1::ClearRecords();
    Module1::OptDavuzName(path);
    ASSERT_EQ(Module1::LoadResult::Loaded, Module1::LoadDavuzFile());
    // Totals are computed before any save, so ShownTotals has values to hand SaveTotals.
    Module1::ComputeTotals();
  }
  Module1::SaveResult save(const QByteArray& bytes) {
    prepare(bytes);
    return Module1::SaveTotals(Module1::ShownTotals(), kLocal);
  }
  // Empty when the score file cannot be opened, so the size checks then fail rather than reading
  // nothing silently.
  QByteArray score() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString path;
};

// Every sample has the same name, time and six numbers, and only the sequence differs; two of them
// therefore give a totals record holding 280 and 28, not 560 and 56.
DavuzRecord sample(int seq) {
  return testRecord(seq, QStringLiteral("王小明"), QStringLiteral("10:00"), {300, 20, 280, 90, 10, 28});
}

TEST_F(Saving, TotalsRecordIsAppendedOnce) {
  using Module1::SaveOutcome;
  // A sequence-0 record that is not the totals record, showing that sequence 0 alone does not
  // count as totals already there.
  DavuzRecord otherZero = sample(0);
  struct Case {
    const char* name;
    QByteArray bytes;
    SaveOutcome outcome;
    qsizetype records;  // after saving
    const char* sco;
  };
  // The expected Sco names trace the rule: month 03, day 05, the record count before saving (3, 2,
  // 2 and 0), then the number 03 taken from R03.
  const Case cases[] = {
      {"three tests", records({sample(1), sample(2), sample(3)}), SaveOutcome::Appended, 4, "A12345678_03050303.Sco"},
      {"already ends with a totals record", records({sample(1), totalsRecord()}), SaveOutcome::AlreadyThere, 2,
       "A12345678_03050203.Sco"},
      {"sequence 0 with another title", records({sample(1), otherZero}), SaveOutcome::Appended, 3,
       "A12345678_03050203.Sco"},
      {"empty file gets record 1", QByteArray(), SaveOutcome::Appended, 1, "A12345678_03050003.Sco"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Module1::ResetStore();  // each case a run of its own
    const auto first = save(c.bytes);
    EXPECT_EQ(c.outcome, first.outcome);
    // Three tests plus the appended totals make 4 records; a file already ending in totals stays
    // at 2.
    EXPECT_EQ(c.records * DavuzRecord::kSize, score().size());
    // The last kSize bytes must be recognised as totals in every case, whether just appended or
    // already there.
    const DavuzRecord last = DavuzRecord::fromBytes(score().right(DavuzRecord::kSize));
    EXPECT_TRUE(Module1::IsTotalsRecord(last));
    EXPECT_EQ(dir.file(QString::fromLatin1(c.sco)), Module1::OptScoName());
    EXPECT_TRUE(QFileInfo::exists(Module1::OptScoName()));
    // Saving again appends nothing more and rewrites the same Sco file.
    EXPECT_EQ(SaveOutcome::AlreadyThere, Module1::SaveTotals(Module1::ShownTotals(), kLocal).outcome);
    EXPECT_EQ(c.records * DavuzRecord::kSize, score().size());
    EXPECT_EQ(dir.file(QString::fromLatin1(c.sco)), Module1::OptScoName());
    // Removed so the next case, after ResetStore, finds its name free; a leftover file would be
    // passed over and shift the expected name.
    QFile::remove(Module1::OptScoName());
  }
}

TEST_F(Saving, TotalsRecordAndScoLineHoldTheShownValues) {
  writeSettings({{"301", QStringLiteral("1")}, {"302", QStringLiteral("1")}, {"800", QStringLiteral("2")},
                 {"701", QStringLiteral("0")}});
  ASSERT_EQ(Module1::SaveOutcome::Appended, save(records({sample(1), sample(2)})).outcome);
  const DavuzRecord t = DavuzRecord::fromBytes(score().right(DavuzRecord::kSize));
  // The totals record carries sequence 0, the fixed title, the save time and a duration of 0, with
  // the two samples' equal net score and speed.
  EXPECT_EQ(0, t.sequence);
  EXPECT_EQ(QStringLiteral("總成績"), t.test.trimmed());
  EXPECT_EQ(QStringLiteral("2026/3/5 10:30:00"), t.dateTime.trimmed());
  EXPECT_EQ(QStringLiteral("0"), t.duration.trimmed());
  EXPECT_FLOAT_EQ(280, t.netScore);
  EXPECT_FLOAT_EQ(28, t.speed);

  // Read as code page 950; the name ends in 0203 because two records preceded the totals.
  const QString line = dir.readCp950(QStringLiteral("A12345678_03050203.Sco"));
  ASSERT_TRUE(line.endsWith(QStringLiteral("\r\n")));
  const QStringList f = line.chopped(2).split(u'|');
  // Every field, the last included, is followed by a bar, so splitting gives 23 fields and one
  // empty tail.
  ASSERT_EQ(24, f.size()) << "23 fields, each followed by a bar";
  EXPECT_EQ(QStringLiteral("Qabrut__"), f[0]);
  EXPECT_EQ(QStringLiteral("期末考"), f[1]);
  EXPECT_EQ(QStringLiteral("平均"), f[2]);
  EXPECT_EQ(Module1::Store().display[1].name, f[3]) << "captions as shown, blanks and all";
  EXPECT_TRUE(f[3].startsWith(QStringLiteral("王小明 ")));
  EXPECT_EQ(QStringLiteral("28"), f[7]);
  // Only the first four characters of the time 10:00 are expected once padding is trimmed.
  EXPECT_EQ(QStringLiteral("10:0"), f[8].trimmed());
  EXPECT_EQ(QStringLiteral("90"), f[15]);
  EXPECT_EQ(QStringLiteral("280"), f[17]);
  EXPECT_EQ(QStringLiteral("192.0.2.7"), f[20]);
  EXPECT_EQ(QStringLiteral("station7"), f[21]);
  EXPECT_EQ(QStringLiteral("2026/3/5 10:30:00"), f[22]);
}

// The scorer names a test's Sco file with the test number and the answer report's number,
// the totals theirs with the record count and the score file's number: three tests in
// "R03" give both "03" and "03". A name held by a file this run did not write is passed
// over, in the score folder and in the delivery folder alike.
TEST_F(Saving, TotalsNeverReplaceAnotherScoFile) {
  // A second temporary folder serves as the delivery folder once OptRemoteFolder points at it.
  testsupport::TempFolder share;
  const QByteArray scorers = "Qabrut__|test 3|\r\n";
  // Count 03 is taken in the score folder, 04 in the delivery folder and 05 by a dangling link, so
  // the totals must land on 06.
  dir.write(QStringLiteral("A12345678_03050303.Sco"), scorers);
  share.write(QStringLiteral("A12345678_03050403.Sco"), scorers);
  // The link's target is never created; the checks below show the save neither writes through the
  // link nor removes it.
  ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("elsewhere")), dir.file(QStringLiteral("A12345678_03050503.Sco"))));
  Module2::OptRemoteFolder(share.path());

  ASSERT_EQ(Module1::SaveOutcome::Appended, save(records({sample(1), sample(2), sample(3)})).outcome);
  const QString totalsSco = dir.file(QStringLiteral("A12345678_03050603.Sco"));
  EXPECT_EQ(totalsSco, Module1::OptScoName());
  EXPECT_TRUE(dir.readCp950(QStringLiteral("A12345678_03050603.Sco")).startsWith(QStringLiteral("Qabrut__|期末考|")));
  // The scorer's files keep their bytes: a taken name is skipped, not overwritten.
  EXPECT_EQ(scorers, dir.read(QStringLiteral("A12345678_03050303.Sco")));
  EXPECT_EQ(scorers, share.read(QStringLiteral("A12345678_03050403.Sco")));
  EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("A12345678_03050503.Sco"))).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("elsewhere"))));

  // Written again in the same run, the totals keep their file.
  EXPECT_EQ(Module1::SaveOutcome::AlreadyThere, Module1::SaveTotals(Module1::ShownTotals(), kLocal).outcome);
  EXPECT_EQ(totalsSco, Module1::OptScoName());
  // QDir::System is needed for the dangling link to be listed; the three names are 03, the link 05
  // and the totals 06.
  EXPECT_EQ(3, QDir(dir.path()).entryList({QStringLiteral("*.Sco")}, QDir::Files | QDir::System).size());
}

// Long-running rooms reach four- and five-digit record counts; the count goes into the Sco
// name with all its digits, and a taken name is passed over to the next count however many
// digits that one has.
TEST_F(Saving, ScoNameCarriesARecordCountOfAnyLength) {
  struct Case {
    const char* name;
    int records;
    const char* taken;  // a Sco file already in the score folder, or nothing
    const char* sco;
  };
  // Names join month 03, day 05, the record count with all its digits and 01 from R01: 999 gives
  // 030599901 and 1000 gives 0305100001.
  const Case cases[] = {
      {"three digits", 999, nullptr, "A123456789_030599901.Sco"},
      {"four digits", 1000, nullptr, "A123456789_0305100001.Sco"},
      {"five digits", 10000, nullptr, "A123456789_03051000001.Sco"},
      {"taken three-digit name", 999, "A123456789_030599901.Sco", "A123456789_0305100001.Sco"},
  };
  // One sample's bytes are repeated to build a file of exactly c.records records.
  const QByteArray one = sample(1).toBytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty store and a folder of its own, so no name taken in one case
    // shifts another.
    Module1::ResetStore();
    testsupport::TempFolder folder;
    const QByteArray scorers = "Qabrut__|test|\r\n";
    if (c.taken) folder.write(QString::fromLatin1(c.taken), scorers);
    // prepare adds its own '/' after a given folder, so the last character of the folder's path is
    // dropped first.
    prepare(one.repeated(c.records), folder.path().chopped(1), QStringLiteral("A123456789.R01"));
    EXPECT_EQ(Module1::SaveOutcome::Appended, Module1::SaveTotals(Module1::ShownTotals(), kLocal).outcome);
    EXPECT_EQ(folder.file(QString::fromLatin1(c.sco)), Module1::OptScoName());
    if (c.taken) {
      EXPECT_EQ(scorers, folder.read(QString::fromLatin1(c.taken)));
    }
    EXPECT_TRUE(folder.readCp950(QString::fromLatin1(c.sco)).startsWith(QStringLiteral("Qabrut__|期末考|")));
    // One record more than the input, whatever the count: the totals record is appended once.
    EXPECT_EQ((c.records + 1) * DavuzRecord::kSize, score().size());
    // Passing over a taken name asks the user nothing.
    EXPECT_TRUE(prompter.prompts().isEmpty());
  }
}

TEST_F(Saving, MissingScoreFileWritesNothing) {
  // Nothing is loaded; the module only holds the name of a file that does not exist.
  Module1::OptDavuzName(dir.file(QStringLiteral("gone.R01")));
  EXPECT_EQ(Module1::SaveOutcome::NoScoreFile, Module1::SaveTotals(Module1::ShownTotals(), kLocal).outcome);
  // No Sco name is chosen when there is no score file.
  EXPECT_EQ(QString(), Module1::OptScoName());
  EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(Saving, FullOrReadOnlyDiskIsReportedAndTheFileKept) {
  RUN_IN_MOUNT_NAMESPACE();
  testsupport::SmallDisk disk(dir.file(QStringLiteral("disk")), 64);
  REQUIRE_SMALL_DISK(disk);
  // 16 records end just short of a memory page, so the totals record needs a new one.
  QByteArray before;
  for (int i = 1; i <= 16; ++i) before += sample(i).toBytes();
  // The score file is put on the small disk so the append meets its limits.
  prepare(before, disk.path());
  // Once filled, the disk has no room for the new page the totals record needs.
  ASSERT_TRUE(disk.fill());
  // The OK answer is queued for the error message the failed save shows.
  prompter.answer(Msg::AnsOk);
  auto full = Module1::SaveTotals(Module1::ShownTotals(), kLocal);
  EXPECT_EQ(Module1::SaveOutcome::Failed, full.outcome);
  // The test expects error number 61 here for a full disk, and 70 below for a read-only one, each
  // with its own message text.
  EXPECT_EQ(61, full.file.errorNumber);
  EXPECT_EQ(QStringList{QStringLiteral("磁碟已滿")}, prompter.texts());
  // The score file keeps exactly its 16 records: a failed append leaves no partial record behind.
  EXPECT_EQ(before, score());

  // The disk is emptied before it is made read-only, so the second failure comes from write
  // protection and not from space.
  disk.unfill();
  ASSERT_TRUE(disk.setReadOnly(true));
  // Earlier prompts are cleared so texts() holds only this save's message.
  prompter.clear();
  prompter.answer(Msg::AnsOk);
  auto readOnly = Module1::SaveTotals(Module1::ShownTotals(), kLocal);
  EXPECT_EQ(Module1::SaveOutcome::Failed, readOnly.outcome);
  EXPECT_EQ(70, readOnly.file.errorNumber);
  EXPECT_EQ(QStringList{QStringLiteral("防寫")}, prompter.texts());
  EXPECT_EQ(before, score());
  ASSERT_TRUE(disk.setReadOnly(false));
}

TEST(ScoName, MonthDayCountAndNumber) {
  // Month 03, day 05, count 3 as two digits and the number 03 of R03; the folder and base name of
  // the score path are kept.
  EXPECT_EQ(QStringLiteral("C:\\S\\A12345678_03050303.Sco"),
            Module1::ScoFileName(QStringLiteral("C:\\S\\A12345678.R03"), 3, QDate(2026, 3, 5)));
  // December 31 and a count of 12 give 1231 and 12, followed by the number 07 from R07.
  EXPECT_EQ(QStringLiteral("A_12311207.Sco"), Module1::ScoFileName(QStringLiteral("A.R07"), 12, QDate(2026, 12, 31)));
}

TEST_F(TotalsTest, HandoffRecordNamesTheScoreFileAndDestinations) {
  struct Case {
    const char* name;
    QString text;
    QString davuzPath;
  };
  const QString before = QStringLiteral("/old/A.R01");
  // Trailing blanks are trimmed from the value, and lines after the headers are ignored. [成績檔案] is
  // read as the score name, and a blank value changes nothing. A header after a typed line is not
  // read, so the path stays as before.
  const Case cases[] = {
      {"key", QStringLiteral("[TESTNAME]=T1.TXT\r\n[SCORNAME]=/s/B.R02  \r\n[SYST_VER]=1\r\ntyped"), QStringLiteral("/s/B.R02")},
      {"alias", QStringLiteral("[成績檔案]=/s/C.R03\r\n"), QStringLiteral("/s/C.R03")},
      {"blank value", QStringLiteral("[SCORNAME]=   \r\n"), before},
      {"header-like typed line", QStringLiteral("[TESTNAME]=T1.TXT\r\ntyped\r\n[SCORNAME]=/etc/passwd\r\n"), before},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // davuzPath is reset for each case, so a case that sets nothing shows the old path.
    Module1::Store().davuzPath = before;
    Module1::ReadHandoffFile(dir.writeCp950(QStringLiteral("rec.txt"), c.text));
    EXPECT_EQ(c.davuzPath, Module1::OptDavuzName());
  }

  // The test program's encoded record ("T" before the name's last character), each line
  // in the 6-bit encoding, as the scorer reads it.
  QStringList encoded;
  for (const QString& line : {QStringLiteral("[TESTNAME]=T1.TXT"), QStringLiteral("[SCORNAME]=/s/E.R01"),
                              QStringLiteral("[PATHFILE]=1,/share/encoded"), QStringLiteral("[SYST_ATT]=1,0,0"),
                              QStringLiteral("[SYST_VER]=1"), QStringLiteral("清晨的公園")})
    encoded << Module3::EncodeLine6(line);
  // Read from an encoded file, the lines act as plain ones would: they set the score name and
  // setting 292, and the part after the comma becomes the delivery folder.
  Module1::ReadHandoffFile(dir.writeCp950(QStringLiteral("~T0001.ttt"), encoded.join(QStringLiteral("\r\n"))));
  EXPECT_EQ(QStringLiteral("/s/E.R01"), Module1::OptDavuzName());
  EXPECT_EQ(QStringLiteral("1,/share/encoded"), SystemIni::text(292));
  EXPECT_EQ(QStringLiteral("/share/encoded"), Module2::OptRemoteFolder());

  // In a plain record, the first field of [SYST_ATT] goes to setting 291, [PATHFILE] to 292 with
  // its folder as delivery folder, and the part of [NET_WORK] after the comma to the server host.
  Module1::ReadHandoffFile(dir.writeCp950(
      QStringLiteral("rec.txt"), QStringLiteral("[PATHFILE]=1,/share/scores\r\n[NET_WORK]=11,10.0.0.9\r\n"
                                                "[SYST_ATT]=3,0,1,0,0,1,0,2,\r\n[SYST_VER]=2\r\n")));
  EXPECT_EQ(QStringLiteral("3"), SystemIni::text(291));
  EXPECT_EQ(QStringLiteral("1,/share/scores"), SystemIni::text(292));
  EXPECT_EQ(QStringLiteral("/share/scores"), Module2::OptRemoteFolder());
  EXPECT_EQ(QStringLiteral("10.0.0.9"), Module2::OptServerHost());
}

TEST_F(TotalsTest, UploadFieldsOfBothLayouts) {
  // Captions as the totals screen shows them, with a bar inside the name and padding or units
  // around the numbers.
  Module1::TotalsCaptions c;
  c.text01 = QStringLiteral("王|小明");
  c.text04 = QStringLiteral("2");
  c.text07 = QStringLiteral("500 分");
  c.text12 = QStringLiteral("30.00 字/分");
  c.text13 = QStringLiteral(" 15 ");
  Module1::TotalsUploadInputs in;
  in.listening = true;
  in.kindText = QStringLiteral("加總");
  in.registration = {QStringLiteral(" L1 ")};
  in.local = kLocal;
  // The plain layout has 23 fields; numbers are taken from captions without units or decimals, so
  // 30.00 字/分 becomes 30.
  const QStringList plain = Module1::TotalsUploadFields(c, in, false);
  ASSERT_EQ(23, plain.size());
  EXPECT_EQ(QStringLiteral("Qabrul__"), plain[0]);
  // The bar inside the name turns into a full-width bar.
  EXPECT_EQ(QStringLiteral("王｜小明"), plain[3]) << "a bar would shift the receiver's fields";
  EXPECT_EQ(QStringLiteral("30"), plain[7]);
  EXPECT_EQ(QStringLiteral("0"), plain[15]) << "an empty caption is 0";
  EXPECT_EQ(QStringLiteral("500"), plain[19]);
  // The registry layout has 26 fields; the registration and caption values appear trimmed.
  const QStringList registry = Module1::TotalsUploadFields(c, in, true);
  ASSERT_EQ(26, registry.size());
  EXPECT_EQ(QStringLiteral("L1"), registry[3]);
  EXPECT_EQ(QStringLiteral("15"), registry[12]);
  EXPECT_EQ(QStringLiteral("2"), registry[13]);
  EXPECT_EQ(QStringLiteral("是否作弊"), registry[24]);
}

}  // namespace
}  // namespace tallytest
