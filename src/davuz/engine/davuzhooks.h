#pragma once
// How the scorer's windows reach what is built above them: the form texts of the report
// library, the report card that follows a run, the shared small windows and the file
// picker. The program wires them once at start; a hook left empty does nothing, so the
// engine's windows run alone in tests.
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace Davuz {

struct Hooks {
  // Fonts and UI texts of the window with this form code (B::ApplyFormTexts).
  std::function<void(std::int16_t formCode)> applyFormTexts;
  // The report card after a finished run; empty: the program ends.
  std::function<void()> showReport;
  // The UploadRecord of the scored test (and its Sco file when result files are on).
  std::function<void()> buildUploadRecord;
  // The credits box, modeless.
  std::function<void()> showCredits;
  // The credits box's two limit boxes (lines a side, characters a line).
  std::function<void(const QString& lines, const QString& columns)> showLimits;
  // The full-screen backdrop behind the scorer's windows, disabled.
  std::function<void()> showBackdrop;
  // An Open dialog for an existing file: the chosen path, or nothing when cancelled.
  std::function<std::optional<QString>(const QString& fileName, const QString& title)> pickFile;
};

Hooks& hooks();

// The program's command line as one text (the scorer command line); empty when started
// by hand.
void setCommandLine(const QString& line);
QString commandLine();

}  // namespace Davuz
