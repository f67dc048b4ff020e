#pragma once
// The rules of the English test's entry fields and start checks, apart from the window:
// which typed character a field takes, what a field becomes when it is left, the choice
// digit of the two box keys, and the national ID check.
#include <QString>

namespace keytest {

// The digit a box key gives: its first character, or its third when the text is
// "<digit>,<digit>" and the program runs in launcher mode. A missing or non-digit
// character gives 0.
int boxDigit(const QString& keyText, bool launcherMode);

// Characters no entry field takes: they would split the fields of a record.
bool isRecordBreaking(int keyAscii);
// A registration value with those characters taken out.
QString withoutRecordBreaks(QString value);

// The two-digit fields (minutes, month, day): whether typing `c` into `text`, with the
// selection starting at `selStart` and `selLength` long, is taken, `max` being the field's
// largest value.
bool rangedDigitTakes(const QString& text, int selStart, int selLength, QChar c, int max);

// Leaving the year field: its number without leading zeros; "0" (or nothing) gives "".
QString yearOnLeave(const QString& text);
// Leaving the month or day field: its number brought into 1..max ("" gives "1").
QString rangedOnLeave(const QString& text, int max);
// Leaving the minutes field: `fallback` when empty or outside 0..60.
QString minutesOnLeave(const QString& text, const QString& fallback);

// A text's leading number, as the fields read it ("12ab" 12, "" or "ab" 0).
double leadingNumber(const QString& text);

// The national ID check: ten characters, a letter, 1 or 2, and eight digits whose
// weighted sum with the letter's code ends in 0.
bool idVerify(const QString& idnochecked);

// year/month/day as typed, when it names a day of the calendar.
bool isValidDate(const QString& year, const QString& month, const QString& day);

}  // namespace keytest
