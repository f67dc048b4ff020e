#pragma once
// The hand-off record as the scorer and the totals program read it: header lines
// "[KEY]=value" up to the SYST_VER line (or the first line that is no header), then the
// typed lines; and the reading of a code page 950 file's lines, decoded when its name says
// it is encoded, which the record and the model text share.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace Module7 {

// The header values of one record. Each reading starts from a fresh set, so nothing of an
// earlier record survives into the next one.
struct HandoffHeader {
  QString keyFilePath;  // TESTNAME
  QString answerPath;   // DTATNAME
  QString davuzPath;    // SCORNAME
  QString name;         // USERNAME
  QString birthday;     // BIRTHDAY
  QString idNumber;     // IDENTITY
  QString classSeat;    // CLASSDAT
  QString imeMode;      // IME_MODE
  float startSeconds = 0;
  float endSeconds = 0;
  std::optional<std::uint8_t> testNumber;  // TESTNUMB
  std::array<float, 6> expectedResults{};  // ERR_DATA
  std::uint8_t selfCheckMark = 0;          // 99 once ERR_DATA was read

  // PATHFILE, NET_WORK and SYST_ATT act on the settings store, and SYST_ATT reads what the
  // two before it stored, so they are replayed in record order.
  enum class SettingKey { PathFile, NetWork, SystemAttributes };
  struct SettingLine {
    SettingKey key;
    QString value;
  };
  QList<SettingLine> settingLines;
};

struct HandoffRecord {
  bool ok = true;
  QString errorLine;  // the error report line when !ok
  HandoffHeader header;
  QStringList typedLines;  // in order, not yet cut
};

// A file's lines in code page 950 (CR LF or LF). False when it cannot be read.
bool readCodePageLines(const QString& path, QStringList& lines);
// True when the second-to-last character of the file's name is "T" or "t": every line of
// that file is in the 6-bit encoding.
bool isEncodedName(const QString& path);
// The decoding of the lines of the file at `path`: the 6-bit decoding for an encoded name,
// none otherwise.
std::function<QString(const QString&)> lineDecoderFor(const QString& path);

// Trailing half-width blanks removed, then decoded when `decode` is given: the form in
// which record and model lines enter the tables.
QStringList prepareLines(const QStringList& raw,
                         const std::function<QString(const QString&)>& decode = {});
// The lines of the file at `path` prepared with the decoding its name asks for.
QStringList preparedFileLines(const QString& path, const QStringList& raw);

// A record's prepared lines taken apart: the header lines "[KEY]=value" in file order (a
// later key repeats an earlier one), up to the SYST_VER line or the first line that is no
// header; every later line is typed text, even one that starts with "[".
struct HandoffLines {
  QList<QPair<QString, QString>> headers;
  QStringList typedLines;
};
HandoffLines splitHandoffLines(const QStringList& preparedLines);

// `lines` are the record's lines as read (no line ends). Each has its trailing blanks
// removed and is then decoded when `decode` is given (an encoded record).
HandoffRecord parseHandoffRecord(const QStringList& lines,
                                 const std::function<QString(const QString&)>& decode = {});

// Field 0 of a SYST_ATT value: the removable-disk mode.
QString systemAttributesDiskMode(const QString& value);

// Where a program keeps the delivery folder and the score receiver's host (each program has
// its own options); each keeps only a text that is not empty.
struct DestinationOptions {
  std::function<void(const QString&)> remoteFolder;
  std::function<void(const QString&)> serverHost;
};
// Replays the record's PATHFILE and NET_WORK lines into keys 292 and 293 and its SYST_ATT
// lines through ApplySystemAttributes, in record order: the writer puts PATHFILE and
// NET_WORK first, so SYST_ATT sees the destinations of the same record.
void ApplyDestinationLines(const HandoffHeader& header, const DestinationOptions& options);
// Key 291 := field 0 of the SYST_ATT value (an empty field stores nothing); the delivery
// folder and the host := field 1 of keys 292 and 293 as they stand.
void ApplySystemAttributes(const QString& value, const DestinationOptions& options);

// The six expected results of an ERR_DATA value; fields it lacks keep `previous`.
std::array<float, 6> parseExpectedResults(const QString& value,
                                          const std::array<float, 6>& previous = {});

// Seconds since the test ended, taken modulo one day into [0, 86400), so a clock that has
// passed midnight or stands a little behind still gives a usable value.
float secondsSinceEnd(float endSeconds, float nowSeconds);

}  // namespace Module7
