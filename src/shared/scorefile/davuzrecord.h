#pragma once
// One test's line of the score file: a 252-byte record that the scorer writes and the totals
// program reads back and writes for its totals, so its layout is fixed to the byte.
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace Module7 {

// The six results as the computation makes them and the report texts show them. They are
// kept in double precision; only the score record holds them as singles, for the file.
struct ScoreResults {
  double totalCorrect = 0;
  double deduction = 0;
  double netScore = 0;
  double accuracy = 0;
  double errorRate = 0;
  double speed = 0;

  std::array<double, 6> values() const {
    return {totalCorrect, deduction, netScore, accuracy, errorRate, speed};
  }
};

struct DavuzRecord {
  static constexpr int kSize = 252;
  static constexpr int kNameWidth = 20;
  static constexpr int kIdWidth = 20;
  static constexpr int kBirthdayWidth = 24;
  static constexpr int kDateTimeWidth = 24;
  static constexpr int kTestWidth = 46;
  static constexpr int kDurationWidth = 12;
  static constexpr int kAnswerPathWidth = 80;

  std::int16_t sequence = 0;  // test number; 0 only for a totals record
  // Text fields hold their in-memory fixed-length form (see fixedText).
  QString name = fixedText({}, kNameWidth);
  QString idNumber = fixedText({}, kIdWidth);
  QString birthday = fixedText({}, kBirthdayWidth);
  QString dateTime = fixedText({}, kDateTimeWidth);
  QString test = fixedText({}, kTestWidth);
  QString duration = fixedText({}, kDurationWidth);
  float totalCorrect = 0;
  float deduction = 0;
  float netScore = 0;
  float accuracy = 0;
  float errorRate = 0;
  float speed = 0;
  QString answerPath = fixedText({}, kAnswerPathWidth);

  // Left-aligned, cut to `width` characters, padded with blanks to `width` characters.
  static QString fixedText(const QString& value, int width);

  // The file form: code page 950 fields cut at a character boundary and blank-padded to
  // their byte width, numbers little-endian.
  QByteArray toBytes() const;
  // Reads one record; a record cut short reads its missing texts as blanks and its missing
  // numbers as 0, like a record never written.
  static DavuzRecord fromBytes(const QByteArray& bytes);

  std::array<float, 6> results() const {
    return {totalCorrect, deduction, netScore, accuracy, errorRate, speed};
  }
  // The six result fields from the computed values.
  void setResults(const ScoreResults& r);
};

// Minutes and seconds of a test from its start and end (seconds after midnight). A test
// that runs over midnight counts the time it really took.
struct TestDuration {
  int minutes = 0;
  int seconds = 0;
  QString text;  // "09:07"
};
TestDuration testDuration(float startSeconds, float endSeconds);

// End minus start, taken modulo one day into [0, 86400).
float elapsedSeconds(float fromSeconds, float toSeconds);

// With the cap on, an error rate at or above the limit voids net score and speed. The rate
// compared is the one shown.
void applyErrorRateCap(ScoreResults& results, bool capOn, double limitPercent);

// The records a score file of `fileLength` bytes holds: the length over 252, rounded (halves
// to the even neighbour), so a last record with more than half its bytes counts.
long long recordCount(long long fileLength);
// 1-based record number at which the next record of a score file of `fileLength` bytes goes.
long long nextRecordNumber(long long fileLength);

// The Sco file: score file path less its extension's four characters, "_", month, day,
// test number and the answer report's number, each two digits, ".Sco".
QString scoFilePath(const QString& davuzPath, const QString& answerPath, int month, int day,
                    int testNumber);

// One line per model line whose missed characters, trimmed, are not empty.
QStringList errorLines(const QStringList& errorTexts);

// True for each of the six results that differs from the expected value.
std::array<bool, 6> resultMismatches(const DavuzRecord& record,
                                     const std::array<float, 6>& expected);

}  // namespace Module7
