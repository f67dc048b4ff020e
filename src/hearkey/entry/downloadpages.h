#pragma once
// Web pages the program keeps current: the notice page, the help page and its version file,
// the downloadable settings file. A page is read once up to 17000 bytes, and written only
// when it is no error page; a failed fetch leaves the file as it was.
#include <QString>

#include "platform/fs/paths.h"

namespace hearkey::pages {

// Size cap of every page read.
inline constexpr qint64 kPageBytes = 17000;

// The page at `surl` as text (code page 950, blanks at both ends removed); empty when it
// cannot be had.
QString GetUrl(const QString& surl);

// Fetches `pathWww` and replaces `file` with the page and a line end, unless the page is
// empty or holds UI text 10601 (an empty text 10601 counts as held by every page). True
// when the file was written.
bool WriteFile(const QString& pathWww, const QString& file);

// The same with the comma-separated `markers` (each trimmed; an empty piece is held by every
// page); an empty marker list blocks nothing.
bool DownloadWriteFile(const QString& markers, const QString& pathWww, const QString& fileWww);

// Fetches through "Temp.htm" in the program folder and moves it onto `tempWww` (or onto
// `fileWww` when `tempWww` is empty). Returns the file to show: the moved page, or
// `fileWww` when there was none.
QString DownloadWriteFile2(const QString& markers, const QString& pathWww, const QString& fileWww,
                           const QString& tempWww);

// Whether one of the markers occurs in `page`.
bool holdsMarker(const QString& markers, const QString& page);

}  // namespace hearkey::pages
