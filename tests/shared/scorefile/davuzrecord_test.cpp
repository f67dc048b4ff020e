// The score-file record and the small result rules around it.
#include <gtest/gtest.h>

#include <cstring>

#include "shared/scorefile/davuzrecord.h"
#include "platform/text/codepage.h"

using namespace Module7;

namespace {

// The 252 bytes: a two-byte sequence at 0, the code page 950 name at 2 padded with blanks (six
// bytes of text, fourteen blanks), the id at 22, the duration at 136, floats at 148 and 168, the
// answer path at 172, and blanks from 182 to the end.
TEST(DavuzRecordLayout, FieldsSitAtTheirOffsets) {
  DavuzRecord r;
  r.sequence = 3;
  r.name = DavuzRecord::fixedText(QStringLiteral("王小明"), DavuzRecord::kNameWidth);
  r.idNumber = DavuzRecord::fixedText(QStringLiteral("A123456789"), DavuzRecord::kIdWidth);
  r.duration = DavuzRecord::fixedText(QStringLiteral("09:07"), DavuzRecord::kDurationWidth);
  r.totalCorrect = 90;
  r.speed = 8.5f;
  r.answerPath = DavuzRecord::fixedText(QStringLiteral("C:\\R\\A.S03"), DavuzRecord::kAnswerPathWidth);
  const QByteArray b = r.toBytes();
  ASSERT_EQ(b.size(), 252);
  EXPECT_EQ(b.left(2), QByteArray("\x03\x00", 2));
  EXPECT_EQ(b.mid(2, 20), platform::text::toCp950(QStringLiteral("王小明")) + QByteArray(14, ' '));
  EXPECT_EQ(b.mid(22, 10), QByteArray("A123456789"));
  EXPECT_EQ(b.mid(136, 12), QByteArray("09:07       "));
  float v;
  std::memcpy(&v, b.constData() + 148, 4);
  EXPECT_EQ(v, 90);
  std::memcpy(&v, b.constData() + 168, 4);
  EXPECT_EQ(v, 8.5f);
  EXPECT_EQ(b.mid(172, 10), QByteArray("C:\\R\\A.S03"));
  EXPECT_EQ(b.mid(182), QByteArray(70, ' '));

  const DavuzRecord back = DavuzRecord::fromBytes(b);
  EXPECT_EQ(back.sequence, 3);
  // The name comes back with its padding, hence the trim.
  EXPECT_EQ(back.name.trimmed(), QStringLiteral("王小明"));
  EXPECT_EQ(back.results(), r.results());
}

// Text is cut by characters, 25 to 20; in bytes the ten double-byte characters fill 22 to 41 and
// 42 to 65 stay blank, so no half character is written.
TEST(DavuzRecordLayout, LongTextsAreCutAtACharacterBoundary) {
  DavuzRecord r;
  r.name = DavuzRecord::fixedText(QString(25, u'n'), DavuzRecord::kNameWidth);
  EXPECT_EQ(r.name, QString(20, u'n'));
  // Eleven double-byte characters need 22 bytes: ten fit, then a blank.
  r.idNumber = DavuzRecord::fixedText(QString(11, QChar(0x738B)), DavuzRecord::kIdWidth);
  const QByteArray b = r.toBytes();
  ASSERT_EQ(b.size(), 252);
  EXPECT_EQ(b.mid(22, 20), platform::text::toCp950(QString(10, QChar(0x738B))));
  EXPECT_EQ(b.mid(42, 24), QByteArray(24, ' '));
}

TEST(ResultRules, DurationNumbersAndNames) {
  EXPECT_EQ(testDuration(0, 599.6f).text, QStringLiteral("09:00"));
  // From 100 to 647 seconds is 547 seconds, shown as 09:07; from 86000 to 400 wraps the day, 400 +
  // 400 = 800 seconds, 13:20.
  EXPECT_EQ(testDuration(100, 647).text, QStringLiteral("09:07"));
  EXPECT_EQ(testDuration(86000, 400).text, QStringLiteral("13:20"));  // over midnight
  EXPECT_EQ(nextRecordNumber(0), 1);
  // The file size is divided by the 252-byte record: 504 gives 2 records, so the next is 3.
  EXPECT_EQ(nextRecordNumber(504), 3);
  EXPECT_EQ(nextRecordNumber(630), 3);  // 2.5 records: halves to even, then +1
  EXPECT_EQ(scoFilePath(QStringLiteral("C:\\R\\A123456789.R03"), QStringLiteral("C:\\R\\A123456789.S03"), 12, 21, 3),
            QStringLiteral("C:\\R\\A123456789_12210303.Sco"));
  // Each line is trimmed and blank lines are dropped.
  EXPECT_EQ(errorLines({"", "  ab ", "   ", QStringLiteral("甲")}), (QStringList{"ab", QStringLiteral("甲")}));
}

TEST(ResultRules, ErrorRateCapAndSelfCheck) {
  ScoreResults s;
  s.errorRate = 10;
  s.netScore = 80;
  s.speed = 8;
  // With the flag off nothing changes; with it on, a limit of 11 leaves a rate of 10 alone, and a
  // limit of 10 is reached, so net score and speed both go to 0.
  applyErrorRateCap(s, false, 10);
  EXPECT_EQ(s.netScore, 80);
  applyErrorRateCap(s, true, 11);
  EXPECT_EQ(s.speed, 8);
  applyErrorRateCap(s, true, 10);
  EXPECT_EQ(s.netScore, 0);
  EXPECT_EQ(s.speed, 0);

  DavuzRecord r;
  r.setResults(s);
  r.totalCorrect = 90;
  // The six values are checked against the record's results, and only the sixth, 1, differs.
  const auto marks = resultMismatches(r, {90, 0, 0, 0, 10, 1});
  EXPECT_EQ(marks, (std::array<bool, 6>{false, false, false, false, false, true}));
}

}  // namespace
