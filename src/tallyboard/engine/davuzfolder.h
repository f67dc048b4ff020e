#pragma once
// Small services of the totals program: the score folder, the delivery folder and the
// score-receiver host; the search for numbered score files; the error report file.
#include <QString>

#include <cstdint>

#include "platform/fs/paths.h"

namespace tallyboard::Module2 {

// Each: a non-empty value is stored; returns the current value. The score folder is the
// variable of key 202 (stored here unchanged; key 202 adds its trailing separator).
QString OptDavuzFolder(const QString& value = {});
QString OptRemoteFolder(const QString& value = {});
// Empties the delivery folder and the receiver host (a new settings reading).
void ResetDestinations();
QString OptServerHost(const QString& value = {});

// Numbered names ("X.R01" .. "X.R99") found from `path`:
//   mode 1: head, letter and the highest number of the same base ("00" when none);
//   mode 2: the folder followed by the file with the highest number of any base for the
//           letter; "" when there is none numbered 01 or above;
//   other:  the next free number, claimed by creating it.
// A folder that cannot be searched gives "".
QString NextSequenceName(const QString& path, std::int16_t mode);

// The error report file of the program folder with the totals program's header, replacing
// an existing one.
platform::fs::FileResult CreateErrorLog();
// "time>text" appended, the file created with its header first when missing. Logging never
// stops the program; the result is for callers that care.
platform::fs::FileResult WriteErrorLog(const QString& text);

}  // namespace tallyboard::Module2
