#pragma once
// Checks of examinee data and score destinations. None keeps state, writes or shows
// anything: each returns its verdict and the caller decides what to show.
#include <QString>

namespace PowerIni {

// The empty text for a valid national identity number, else the message of the first rule
// that fails (length, letter, sex digit, digits, check digit). Letter case does not matter.
QString CheckIdNumber(const QString& idNumber);

// The empty text for an accepted address, else UI text 13811 (unknown country code), 13812
// (generic domain missing) or 13813 (malformed) with its built-in default. The address is
// upper-cased in place; pass a copy.
QString CheckEmail(QString& address);

// True when `path` names an existing folder (an empty path or a file is false).
bool FolderExists(const QString& path);

// "A:\" or "B:\" for a removable drive that is there and readable ("B:\" when both are), else
// the empty text. Pending window events run before each drive is looked at.
QString FindFloppyDrive();

}  // namespace PowerIni
