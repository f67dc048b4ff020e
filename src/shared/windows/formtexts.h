#pragma once
// Window texts by form code: the fonts and the UI texts of hearkey's fourteen windows that
// have a form code. The texts of code N are numbered from 10000 + 100 * N. A window calls
// A::ApplyFormTexts with its code from its Form_Load; the routine then sets the locale
// fonts of the window and of the controls its row names and every caption and tool tip
// of the row. A text the settings file does not give comes out empty, never as the wording
// the window was designed with.
//
// Each window brings its own row: its source file registers it, so the routine knows a
// code once its window is part of the program, e.g.
//
//   static const A::FormTextsRow row{A::CodeCredits, [] {
//     auto& f = formInstance<我是誰>();
//     A::LocaleFonts(f, {&f.Label1, &f.Label2});
//     if (A::JapaneseSystem()) f.Label2.font().setSize(16);
//     f.setCaption(A::UiText(11100));
//   }};
#include <QString>

#include <cstdint>
#include <initializer_list>

#include "platform/ui/control.h"

namespace A {

enum FormCode : std::int16_t {
  CodeEntry = 1,            // 輸入資料表面
  CodeTestWindow = 2,       // 正式測驗
  CodeAdvanced = 3,         // 進階修定
  CodeDestinationWarning = 4,  // Dialog
  CodeDestination = 5,      // digPath
  CodeDownload = 6,         // FrmDownload3
  CodeIme = 7,              // frmIME
  CodeLiaison = 8,          // frmLiaison
  CodeCountdown = 9,        // FrmToWait
  CodeHelp = 10,            // Operation
  CodeCredits = 11,         // 我是誰
  CodeEndTest = 12,         // 是否暫離
  CodeVolume = 13,          // 音量測試
  CodeSaving = 14,          // 處理下
};

// Sets the fonts and texts of the window of `formCode`. Codes outside 1 to 14, and codes
// whose window is not part of this program, do nothing.
void ApplyFormTexts(std::int16_t formCode);

using FormTextsRoutine = void (*)();

// Registers the row of one form code (a later registration replaces an earlier one).
struct FormTextsRow {
  FormTextsRow(std::int16_t formCode, FormTextsRoutine routine);
};

// ---- helpers for the rows ----

// The locale font (SystemIni::SetLocaleFont) on the window's font, then on each control's.
void LocaleFonts(platform::ui::Form& form, std::initializer_list<platform::ui::Control*> controls);
// The locale font on controls only.
void LocaleFonts(std::initializer_list<platform::ui::Control*> controls);
// The typing font (SystemIni::SetTypingFont) on a control.
void TypingFont(platform::ui::Control& control);
// True when the locale fonts found a Japanese system (key 105 = 5).
bool JapaneseSystem();
// UI text `key`, empty when the settings file gives none.
QString UiText(int key);
// Field `n` (0 or 1) of UI text `key` cut at its commas; a text without a comma is its
// own field 0, and its field 1 is empty.
QString UiField(int key, int n);

}  // namespace A
