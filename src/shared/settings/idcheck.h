#pragma once
// The check of a national identity number: a letter, 1 or 2, seven digits and a check digit.
#include <QString>

namespace Module3 {

// True for a valid number. `message` gets the text of the first rule that fails, or
// "輸入正確"; the caller decides whether to show it. Only ASCII digits count as digits.
bool CheckIdNumber(QString idNumber, QString& message);

// The texts of the check's verdicts; programs word them differently.
struct IdCheckTexts {
  QString length;
  QString letter;
  QString sexDigit;
  QString digits;
  QString checksum;
  QString valid;
};
bool CheckIdNumber(QString idNumber, QString& message, const IdCheckTexts& texts);

}  // namespace Module3
