#pragma once
// Fonts and UI texts of the scorer's windows, by form code: the settings file decides the
// wording, the user's locale the faces.
#include <cstdint>


namespace B {

// Form codes of the scorer's windows.
enum FormCode : std::int16_t {
  CodeLiaison = 8,
  CodeCredits = 11,
  CodeReportForm = 15,
  CodeUploadFailure = 16,
  CodeRunWindow = 17,
  CodeUploadClient = 18,
  CodeContinue = 19,
  CodeEndOrRetest = 20,
  CodePrinting = 21,
  CodeSaving = 22,
  CodeStartWindow = 23,
};

// Sets the fonts and texts of the loaded window of `formCode`; a code without a window
// does nothing. A text the settings do not give empties its caption or tool tip.
void ApplyFormTexts(std::int16_t& formCode);

using FormTextsRoutine = void (*)();

// Registers the row of a window that is built on top of this library (the start-up and
// run windows): its source file holds one, so the routine knows the code once the window
// is part of the program. A later registration replaces an earlier one.
struct FormTextsRow {
  FormTextsRow(std::int16_t formCode, FormTextsRoutine routine);
};

}  // namespace B
