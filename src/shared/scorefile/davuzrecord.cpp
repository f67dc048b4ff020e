/*
 * Converts the score file's 252-byte record to and from bytes, and supplies the arithmetic around
 * it: durations from seconds after midnight, the error-rate cap, record counts from file length,
 * the Sco file name, error lines and result comparison. toBytes writes a 2-byte sequence, six text
 * fields, six little-endian floats and the answer path. fromBytes reads these back at literal
 * offsets (2, 22, 42, 66, 90, 136, 148…168, 172), which must stay in step with the widths toBytes
 * uses.
 */
#include "shared/scorefile/davuzrecord.h"

#include <QStringList>

#include <cmath>
#include <cstring>

#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"

namespace Module7 {
namespace {

// Writes the float's bits lowest byte first through shifts, so the file is little-endian whatever
// the host's byte order.
void putFloat(QByteArray& out, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Mirror of putFloat; the caller keeps offset+4 inside `in`, which fromBytes does by padding to
// kSize.
float getFloat(const QByteArray& in, int offset) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(in.at(offset + i))) << (8 * i);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

QString getText(const QByteArray& in, int offset, int width) {
  return platform::text::fromCp950(in.mid(offset, width));
}

}  // namespace

// For example, ("AB", 4) gives "AB  " and ("ABCDE", 4) gives "ABCD".
QString DavuzRecord::fixedText(const QString& value, int width) {
  return value.left(width).leftJustified(width, u' ');
}

QByteArray DavuzRecord::toBytes() const {
  using platform::text::fixedField;
  QByteArray out;
  out.reserve(kSize);
  // Low byte, then high byte; through the uint16 cast a negative sequence writes its
  // two's-complement pattern, so -1 becomes FF FF.
  out.append(static_cast<char>(sequence & 0xFF));
  out.append(static_cast<char>((static_cast<std::uint16_t>(sequence) >> 8) & 0xFF));
  out.append(fixedField(name, kNameWidth));
  out.append(fixedField(idNumber, kIdWidth));
  out.append(fixedField(birthday, kBirthdayWidth));
  out.append(fixedField(dateTime, kDateTimeWidth));
  out.append(fixedField(test, kTestWidth));
  out.append(fixedField(duration, kDurationWidth));
  // The six results, in results() order, fill offsets 148 to 171.
  for (float v : results()) putFloat(out, v);
  out.append(fixedField(answerPath, kAnswerPathWidth));
  return out;
}

DavuzRecord DavuzRecord::fromBytes(const QByteArray& bytes) {
  QByteArray in = bytes.left(kSize);
  // A short input takes the missing tail from a default record's bytes; for example, 100 bytes are
  // completed with bytes 100..251 of an empty record.
  if (in.size() < kSize) in.append(DavuzRecord().toBytes().mid(in.size()));
  DavuzRecord r;
  // The int16 cast restores a negative sequence, so FF FF reads as -1.
  r.sequence = static_cast<std::int16_t>(static_cast<unsigned char>(in.at(0)) |
                                         (static_cast<unsigned char>(in.at(1)) << 8));
  r.name = getText(in, 2, kNameWidth);
  r.idNumber = getText(in, 22, kIdWidth);
  r.birthday = getText(in, 42, kBirthdayWidth);
  r.dateTime = getText(in, 66, kDateTimeWidth);
  r.test = getText(in, 90, kTestWidth);
  r.duration = getText(in, 136, kDurationWidth);
  r.totalCorrect = getFloat(in, 148);
  r.deduction = getFloat(in, 152);
  r.netScore = getFloat(in, 156);
  r.accuracy = getFloat(in, 160);
  r.errorRate = getFloat(in, 164);
  r.speed = getFloat(in, 168);
  r.answerPath = getText(in, 172, kAnswerPathWidth);
  return r;
}

float elapsedSeconds(float fromSeconds, float toSeconds) {
  constexpr float kDay = 86400.0f;
  float d = toSeconds - fromSeconds;
  // A NaN or infinite difference yields 0 instead of spreading into the duration.
  if (!std::isfinite(d)) return 0.0f;
  d = std::fmod(d, kDay);
  // Over midnight, from 86000 to 400 gives -85600, which stays -85600 after fmod; adding 86400
  // gives 800 seconds.
  if (d < 0) d += kDay;
  // fmod of a value just below 0 can round back up to a whole day.
  if (d >= kDay) d = 0.0f;
  return d;
}

TestDuration testDuration(float startSeconds, float endSeconds) {
  const float d = elapsedSeconds(startSeconds, endSeconds);
  TestDuration out;
  // Minutes take the floor of the raw seconds, while seconds are rounded half-to-even and wrapped
  // at 60; for example, 547.4 gives 9 and 7, "09:07".
  out.minutes = static_cast<int>(std::floor(d / 60.0f));
  out.seconds = static_cast<int>(platform::text::roundHalfEven(d)) % 60;
  out.text = platform::text::format(out.minutes, QStringLiteral("00")) + u':' +
             platform::text::format(out.seconds, QStringLiteral("00"));
  return out;
}

void DavuzRecord::setResults(const ScoreResults& r) {
  // This narrowing is where the record gives up double precision.
  totalCorrect = static_cast<float>(r.totalCorrect);
  deduction = static_cast<float>(r.deduction);
  netScore = static_cast<float>(r.netScore);
  accuracy = static_cast<float>(r.accuracy);
  errorRate = static_cast<float>(r.errorRate);
  speed = static_cast<float>(r.speed);
}

void applyErrorRateCap(ScoreResults& results, bool capOn, double limitPercent) {
  // The limit is inclusive: with a limit of 10, a rate of exactly 10 voids net score and speed,
  // and the other four results stay.
  if (capOn && results.errorRate >= limitPercent) {
    results.netScore = 0;
    results.speed = 0;
  }
}

long long recordCount(long long fileLength) {
  // For example, 630 bytes are 2.5 records and round to 2, while 882 bytes are 3.5 and round to 4.
  return static_cast<long long>(platform::text::roundHalfEven(static_cast<double>(fileLength) / DavuzRecord::kSize));
}

long long nextRecordNumber(long long fileLength) { return recordCount(fileLength) + 1; }

QString scoFilePath(const QString& davuzPath, const QString& answerPath, int month, int day,
                    int testNumber) {
  auto two = [](int v) { return platform::text::format(v, QStringLiteral("00")); };
  const int answerNumber =
      static_cast<int>(platform::text::numberOfText(answerPath.right(2)));
  // Drops the last four characters; for example, "D:/x/score.dat" with month 3, day 9, test 2 and
  // a path ending "07" gives "D:/x/score_03090207.Sco". A path shorter than four characters
  // contributes nothing.
  return davuzPath.left(std::max<qsizetype>(0, davuzPath.size() - 4)) + u'_' + two(month) +
         two(day) + two(testNumber) + two(answerNumber) + QStringLiteral(".Sco");
}

QStringList errorLines(const QStringList& errorTexts) {
  QStringList out;
  for (const QString& t : errorTexts) {
    const QString trimmed = platform::text::trimBlanks(t);
    // Blank-only texts are skipped, so output indexes need not match input indexes.
    if (!trimmed.isEmpty()) out << trimmed;
  }
  return out;
}

std::array<bool, 6> resultMismatches(const DavuzRecord& record,
                                     const std::array<float, 6>& expected) {
  std::array<bool, 6> out{};
  const auto r = record.results();
  // The floats are compared exactly, so expected values must be the same singles the record holds;
  // any rounding difference counts as a mismatch.
  for (size_t i = 0; i < 6; ++i) out[i] = r[i] != expected[i];
  return out;
}

}  // namespace Module7
