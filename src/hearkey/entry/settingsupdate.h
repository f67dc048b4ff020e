#pragma once
// The routines of the entry window that reach outside it: the refresh of the downloadable
// settings file by its version stamp, the web address, and the steps of Exit.
#include <QString>

#include <functional>

namespace hearkey::entry {

// Reads an address once and replaces the file with the page (the download window's
// WriteFile: an empty page, or one holding UI text 10601, leaves the file alone).
using PageWriter = std::function<void(const QString& address, const QString& filePath)>;
// The download window's page routine.
PageWriter downloadPageWriter();

// The companion "version file" of a file name or an address: its last character is "x".
QString versionFileOf(const QString& nameOrAddress);

// Fetches the file again when the remote version stamp differs from the local one.
void UpdateFileByStamp(const QString& address, const QString& filePath, const PageWriter& writeFile);
// Brings "NOTE\Jex.ixi" of the program folder up to date from key 986 and applies it.
void UpdateSettingsFile(const PageWriter& writeFile);

// Opens the web address of key 9902, then beeps; failures are ignored.
void EnterWWW();

// What Exit does after the download has finished, in order: start the totals program when
// a scored test asks for it, clean up (sparing the files that program reads), or open the
// web address when nothing was scored.
void ExitSteps();

}  // namespace hearkey::entry
