#pragma once
// Fonts and UI texts of the totals program's windows, by form code. The program holds no
// wording of its own: a text the settings file does not give leaves its caption empty.
#include <cstdint>

namespace tallyboard::C {

enum FormCode : std::int16_t {
  CodeLiaison = 8,         // frmLiaison
  CodeCredits = 11,        // 我是誰
  CodeTotals = 15,         // Display
  CodeUploadFailure = 16,  // Dialog
  CodeUploadClient = 18,   // frmClient
  CodePrinting = 21,       // 處理列印中
  CodeManualEntry = 23,    // 輸入資料
  CodeReportCard = 24,     // 成績單
};

// The locale fonts and the captions of the window of `formCode` (loading it when it is not
// loaded yet); any other code does nothing.
void ApplyFormTexts(std::int16_t formCode);

}  // namespace tallyboard::C
