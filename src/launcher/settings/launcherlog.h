#pragma once
// The launcher's error report file "JexError.Txt" in the program folder (code page 950,
// CR LF): a 16-line header written when the registration window resets it, then one line
// per logged event. Appending to a missing file creates it without header. And the message
// boxes for disk and printer errors and for a missing file.
#include <QString>

#include <cstdint>

namespace PowerIni {

// Full path of the error report file.
QString ErrorLogPath();

// Replaces the file at `path` with the header alone. False when it could not be written.
bool WriteErrorLogHeader(const QString& path);

// Writes one event. Mode 0: new file with header, then the line; mode 3: nothing (its switch
// key stands on no list); mode 7: a line of the text and ","; any other mode (callers pass 1):
// a line of the time, ">" and the text. A failed write shows ShowFileError and drops the event.
void WriteErrorLog(const QString& text, std::int16_t mode = 1);

// 0 when a file exists at `path` (either separator, any letter case); otherwise logs
// "path tag", shows UI text 14006 with its "x" replaced by the path (title 14002, " ", tag)
// and returns 1. When text 14006 holds no "x", nothing is shown and the result is 5, the
// invalid-argument error, for the caller's error handling.
int CheckFileExists(const QString& path, const QString& tag = {});

// The operating system's name and version for the log header ("name,version"). Mode 254
// also logs what it found.
QString GetOsVersion(std::uint8_t mode = 0);

// The information box for a disk or printer error number (61, 68, 70, 71, other 52-76, 482,
// 483, 484, 486: their own texts, title AppTitle " " number; others: UI text 14030 and the
// number, title AppTitle).
void ShowFileError(int errorNumber);

}  // namespace PowerIni
