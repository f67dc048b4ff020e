// The score file: where an append puts its record, what an append that checks the file's
// end leaves, what the reader takes back, and two stations appending at once.
#include <gtest/gtest.h>

#include <QProcess>

#include <set>

#include "shared/scorefile/scorefile.h"
#include "testsupport/tempfolder.h"

using namespace Module7;

namespace {

// A record with only its sequence and name set, the name fitted to kNameWidth by fixedText; every
// other field keeps DavuzRecord's default.
DavuzRecord numbered(int sequence, const QString& name = {}) {
  DavuzRecord r;
  r.sequence = static_cast<std::int16_t>(sequence);
  r.name = DavuzRecord::fixedText(name, DavuzRecord::kNameWidth);
  return r;
}

// File contents made of whole records, one per sequence number, in the order given.
QByteArray records(std::initializer_list<int> sequences) {
  QByteArray out;
  for (int s : sequences) out += numbered(s).toBytes();
  return out;
}

TEST(ScoreFileAppend, RecordGoesToTheRoundedPositionOfTheScoreFile) {
  testsupport::TempFolder dir;
  struct Case {
    int length;
    int offset;
  };
  // Each case gives a file length and where the 252-byte record must land. The append goes to the
  // nearest record boundary: 300 bytes (48 past 252) writes at 252, and 400 bytes (148 past 252)
  // writes at 504.
  for (const Case& c : {Case{0, 0}, Case{504, 504}, Case{300, 252}, Case{400, 504}}) {
    SCOPED_TRACE(c.length);
    const QString path = dir.write(QStringLiteral("S.R01"), QByteArray(c.length, 'z'));
    const DavuzRecord rec = numbered(3);
    ASSERT_TRUE(AppendDavuzRecord(path, rec).ok);
    const QByteArray data = dir.read(QStringLiteral("S.R01"));
    // The file grows only when the record ends past its old end, so 300 gives 504 and 400 gives
    // 756, and the bytes before the write position stay as they were.
    EXPECT_EQ(std::max(c.length, c.offset + 252), data.size());
    EXPECT_EQ(rec.toBytes(), data.mid(c.offset, 252));
    EXPECT_EQ(QByteArray(std::min(c.length, c.offset), 'z'), data.left(std::min(c.length, c.offset)));
  }
  // A missing score file is started with the record.
  ASSERT_TRUE(AppendDavuzRecord(dir.file(QStringLiteral("new.R01")), numbered(1)).ok);
  EXPECT_EQ(numbered(1).toBytes(), dir.read(QStringLiteral("new.R01")));
}

TEST(ScoreFileAppend, TheFilesEndDecidesWhetherTheRecordIsWritten) {
  testsupport::TempFolder dir;
  struct Case {
    const char* name;
    QByteArray file;
    long long records;
    int lastSequence;
    bool keep;  // what the check answers: the last record is sequence 0
  };
  // The last case holds one whole record and 200 of the next 252 bytes, which counts as a second
  // record with sequence 7.
  const Case cases[] = {
      {"empty file: no last record", {}, 0, 0, false},
      {"last record another test", records({1, 2}), 2, 2, false},
      {"last record the one the check looks for", records({1, 0}), 2, 0, true},
      {"last record cut short, mostly there", records({1}) + records({7}).left(200), 2, 7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.write(QStringLiteral("T.R01"), c.file);
    ScoreFileEnd seen;
    // -1 cannot come from the file, so an empty file must be reported as 0 records, which shows
    // the check was called.
    seen.records = -1;
    const auto appended = AppendDavuzRecord(path, numbered(0, QStringLiteral("new")), [&](const ScoreFileEnd& end) {
      seen = end;
      // Answering true keeps the file as it is; false lets the new record be written.
      return end.records >= 1 && end.last.sequence == 0;
    });
    ASSERT_TRUE(appended.ok) << appended.message.toStdString();
    EXPECT_EQ(c.records, seen.records);
    EXPECT_EQ(c.lastSequence, seen.last.sequence);
    const QByteArray after = dir.read(QStringLiteral("T.R01"));
    if (c.keep) {
      EXPECT_EQ(c.file, after) << "the file stays as it was";
    } else {
      EXPECT_EQ(numbered(0, QStringLiteral("new")).toBytes(),
                after.mid(static_cast<qsizetype>(c.records) * DavuzRecord::kSize, DavuzRecord::kSize));
    }
  }
}

// At most 5 records come back. A trailing partial record counts when 200 of its 252 bytes are
// there, but not when only 100 are.
TEST(ScoreFileRead, TakesTheRoundedCountUpToTheLimit) {
  testsupport::TempFolder dir;
  QByteArray many;
  for (int i = 1; i <= 150; ++i) many += numbered(i).toBytes();
  const QByteArray cut = numbered(3, QStringLiteral("王")).toBytes();
  struct Case {
    const char* name;
    QByteArray file;
    QList<int> sequences;
  };
  const Case cases[] = {
      {"empty file", {}, {}},
      {"whole records", records({1, 2}), {1, 2}},
      {"only as many as asked for", many, {1, 2, 3, 4, 5}},
      {"last record mostly there", records({1, 2}) + cut.left(200), {1, 2, 3}},
      {"last record mostly missing", records({1, 2}) + cut.left(100), {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScoreFileRead read = ReadDavuzFile(dir.write(QStringLiteral("R.R01"), c.file), 5);
    ASSERT_TRUE(read.file.ok);
    QList<int> sequences;
    for (const DavuzRecord& r : read.records) sequences << r.sequence;
    EXPECT_EQ(c.sequences, sequences);
  }
  // The missing bytes of a record cut short read as blanks, as a record never written.
  const ScoreFileRead read = ReadDavuzFile(dir.write(QStringLiteral("R.R01"), cut.left(200)), 5);
  ASSERT_EQ(1, read.records.size());
  // The name lies within the 200 bytes kept, while answerPath and speed come back as blanks and 0.
  EXPECT_EQ(QStringLiteral("王"), read.records[0].name.trimmed());
  EXPECT_EQ(QString(DavuzRecord::kAnswerPathWidth, u' '), read.records[0].answerPath);
  EXPECT_EQ(0.0f, read.records[0].speed);

  // A missing file gives a failed result and no records.
  const ScoreFileRead missing = ReadDavuzFile(dir.file(QStringLiteral("none.R01")), 5);
  EXPECT_FALSE(missing.file.ok);
  EXPECT_TRUE(missing.records.isEmpty());
}

TEST(SharedScoreFile, TwoStationsAppendingAtOnceLoseNoRecord) {
  testsupport::TempFolder shared;
  const QString score = shared.file(QStringLiteral("T001.R01"));
  constexpr int kEach = 150;
  QProcess one, two;
  // HK_APPEND_HELPER, set at build time, names a program that is run twice at once on the same
  // score file, once per station, each run appending kEach records.
  one.start(QStringLiteral(HK_APPEND_HELPER), {score, QStringLiteral("1"), QString::number(kEach)});
  two.start(QStringLiteral(HK_APPEND_HELPER), {score, QStringLiteral("2"), QString::number(kEach)});
  ASSERT_TRUE(one.waitForFinished(60000));
  ASSERT_TRUE(two.waitForFinished(60000));
  EXPECT_EQ(0, one.exitCode());
  EXPECT_EQ(0, two.exitCode());
  const QByteArray data = shared.read(QStringLiteral("T001.R01"));
  // Exactly 300 records means no append overwrote another or left a gap. 300 distinct sequences
  // from 1000 to 2149 means every record from each station arrived.
  ASSERT_EQ(2 * kEach * DavuzRecord::kSize, data.size());
  std::set<int> seen;
  for (qsizetype at = 0; at < data.size(); at += DavuzRecord::kSize)
    seen.insert(DavuzRecord::fromBytes(data.mid(at, DavuzRecord::kSize)).sequence);
  EXPECT_EQ(static_cast<size_t>(2 * kEach), seen.size());
  EXPECT_EQ(1000, *seen.begin());
  EXPECT_EQ(2000 + kEach - 1, *seen.rbegin());
}

}  // namespace
