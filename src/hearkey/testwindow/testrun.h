#pragma once
// Module2: the question file of the running test, the hand-off record, the save sequence
// and the command lines that start the scorer, the totals program or the next test.
#include <QString>

#include <cstdint>
#include <functional>

#include "hearkey/testwindow/questionbook.h"
#include "shared/settings/nextprogram.h"
#include "platform/fs/paths.h"

namespace Module2 {

// ---- question file and page ---------------------------------------------------------
hearkey::QuestionBook& Book();
// Loads the question file with the current options (row step key 7402, audio mode, the
// entry window's speed choice, audio extension, key 4447) and logs the audio template.
// False, with the cause, when the file cannot be read; the previous question stays.
bool LoadQuestionFile(const QString& path, QString* error = nullptr);
hearkey::PageOptions CurrentPageOptions();
QString GetAudioFileName(int paragraph);
int GetAbsoluteLine(int row);
int GetLineParagraph(int row);

// ---- hand-off record ----------------------------------------------------------------
// The saving window's two names: the record (also written as USERFILE in a second copy)
// and the answer report that the scorer writes.
struct HandoffNames {
  QString recordPath;
  QString reportPath;
};

void StoreTestTimes(double startSecondsAfterMidnight, double endSecondsAfterMidnight);
double TestStartTime();
double TestEndTime();
// An empty value reads; any other value becomes the score-file path.
QString OptDavuzName(const QString& value = {});
// The record read at start-up ("" when none).
QString RecordPath();

// Writes the plain record to `path` through a temporary file and a rename.
[[nodiscard]] platform::fs::FileResult WriteHandoffRecord(const QString& path, const HandoffNames& names);
// Reads a record into the entry window, the numbered keys and the test options.
platform::fs::FileResult ReadHandoffRecord(const QString& path);
void ApplySystemAttributes(const QString& value);

// ---- save sequence ------------------------------------------------------------------
void TakeTextDisplayOption();
void TakeVoiceSpeedOption();
void NormalizeSaveTargets();
// The whole save: the input-method chooser (through `showImeChooser`, unless key 214 says
// not to), the entry window's choices, the record (encoded when key 181 is 2 or 3: the
// encoded file is complete before the plain work file goes), and the second copy in the
// score folder when key 205 is 1. The result is that of the record at `names.recordPath`.
[[nodiscard]] platform::fs::FileResult SaveHandoffRecord(const HandoffNames& names, const std::function<void()>& showImeChooser);

// ---- command lines ------------------------------------------------------------------
// The program's own executable name without extension.
QString ProgramName();
// Starts `davuz` from the program folder with "record,calling program". False with the
// cause when it could not be started.
bool StartScorer(const QString& recordPath, QString* error = nullptr);
// The shared start of the next program with this program's record and score file.
void StartNextProgram(int kind);

// Everything back to its program-start value (tests).
void Reset();

}  // namespace Module2
