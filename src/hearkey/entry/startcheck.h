#pragma once
// The checks of Start, in the order the examinee meets them, each refusal shown in its box;
// the names Start hands to the saving window; the probe file of the score folder.
#include <QString>

#include "platform/fs/paths.h"

namespace hearkey::entry {

// What Start reads of the entry window.
struct EntryData {
  QString name;          // Text1
  QString id;            // Text2 (Start may upper-case it)
  QString year, month, day;  // Text6A, Text6B, Text6C
  QString seat;          // Text6
  QString minutes;       // Text4
  QString questionPath;  // Text3
  QString questionName;  // Label7
  bool folderChosen = false;  // Check1
  bool hostChosen = false;    // Check2
};

enum class CheckResult {
  Go,
  Refused,         // a box was shown; Start ends
  FolderUnusable,  // the score folder cannot be searched or written: the reminder box
};

// The checks from the score folder up to the confirmation, in order, with the score folder
// (OptRemoteFolder) and host (OptServerHost) of the options. `downloadAtStart` (flag digit 4
// is 2) lets an empty question pass, since the download is about to fill it.
CheckResult checkEntryData(EntryData& d, double secondsAfterMidnight, bool downloadAtStart);

// The question file must be named, exist and have a file name; else its box. True to go on.
bool checkQuestionPresent(const QString& questionPath);

// The probe file: UI texts 10180 and 10181, then the name followed by UI text 10182. The
// result says whether the folder took the write.
[[nodiscard]] platform::fs::FileResult Dov_FileTestDavuz(const QString& path, const QString& name);
// The probe file's place in a score folder.
QString probePath(const QString& folder);

// The hand-off record: the TMP folder, "~T", the seconds after midnight in six digits and
// ".ttt" when the record is encoded (key 181 is 2 or 3), else ".txt".
QString handoffRecordPath(const QString& tmpFolder, double secondsAfterMidnight, int key181);
// The base of the answer report by key 905: 1 the name, 2 the ID number, each cleaned as the
// record's headers are; else (or when that is empty) the question file name.
QString answerReportBase(int key905, const QString& name, const QString& id, const QString& questionName);

// The confirmation box's text.
QString confirmationText(const EntryData& d);

}  // namespace hearkey::entry
