#pragma once
// The hand-off record: header lines "[KEY]=value" in a fixed order, then the typed lines,
// code page 950 with CR LF; optionally every line in the printable 6-bit encoding. One
// test run hands the examinee, the settings, the destinations and the typed text to the
// scorer through it, and the next run takes the examinee back out of it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace hearkey {

using RecordHeaders = QList<QPair<QString, QString>>;

// A text made fit to stand as a header value: CR, LF and every other control character
// become a blank, and leading "[" are dropped, so no value can start a line of its own or
// pass for a header. Examinee data is cleaned with it where it enters the program, and the
// writer cleans every value again.
QString cleanHeaderValue(const QString& value);

// The plain file: the headers in the given order, each value cleaned, then every typed
// line (the caller leaves out empty ones) with its line breaks turned into blanks.
QByteArray formatHandoffRecord(const RecordHeaders& headers, const QStringList& typedLines);
// Every non-empty line encoded (trailing blanks cut first), empty lines kept empty.
QByteArray encodeRecordLines(const QByteArray& plain);

struct ParsedRecord {
  RecordHeaders headers;   // in file order; a later key repeats an earlier one
  QStringList typedLines;  // at most 240
  QString value(const QString& key, const QString& chineseKey = {}) const;
};
// Header lines are taken up to the SYST_VER line, or up to the first line that is no
// header; every later line is typed text, even one that starts with "[". Reading stops
// after the 240th typed line.
ParsedRecord parseHandoffRecord(const QByteArray& bytes, bool encoded);

// Seconds after midnight as the six digits of STARTIME and END_TIME.
QString sixDigitTime(double secondsAfterMidnight);

}  // namespace hearkey
