#pragma once
// The error report file "JexError.Txt" in the program folder (code page 950, CR LF): a
// fixed header that asks the user to mail it to support, then one appended line per
// logged step: the time, ">" and the text. And the two standard message boxes.
#include <QString>
#include <QStringList>

#include "platform/fs/paths.h"

namespace Module3 {

// Full path of the error report file.
QString ErrorLogPath();

// The header's request to mail the report to support, one line an item; the programs that
// keep a report of their own head it with these lines too.
QStringList SupportRequestLines();

// Writes the file afresh with its header (an existing file is replaced).
platform::fs::FileResult CreateErrorLog();

// CreateErrorLog once the first window has been painted, so the window does not wait on the
// disk. A line logged before then starts the fresh file first, and a program that ends
// without painting writes it as its application object goes.
void CreateErrorLogSoon();

// Appends "time>text", creating the file with its header first when it is missing. Logging
// never stops the program: a failed write is returned for callers that care.
platform::fs::FileResult WriteErrorLog(const QString& text);

// Reports the error a caller is handling: UI text 14002, the description, a line break,
// UI text 14003, the number, a line break, UI text 14004; OK only, the default title.
void ShowErrorBox(int errorNumber, const QString& description);

// Warning box titled with UI text 14001: UI text 14006, " ", the file, " ", UI text 14007.
// What follows is the caller's choice.
void ShowMissingFile(const QString& file);

}  // namespace Module3
