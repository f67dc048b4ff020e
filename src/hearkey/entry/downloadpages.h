#pragma once
// Web pages the program keeps current: the notice page, the help page and its version file,
// the downloadable settings file. A page is read once up to 17000 bytes, and written only
// when it is no error page; a failed fetch leaves the file as it was.
#include <QString>

#include "platform/fs/paths.h"

namespace hearkey::pages {

// Size cap of every page read.
inline constexpr qint64 kPageBytes = 17000;

// The page at `surl` as text (code page 950, white space at both ends removed); empty when
// it cannot be had.
QString GetUrl(const QString& surl);

// Fetches `pathWww` and replaces `file` with the page and a line end, unless the page is
// empty or holds UI text 10601 (an empty text 10601 counts as held by every page). True
// when the file was written.
bool WriteFile(const QString& pathWww, const QString& file);

// The same with the comma-separated `markers` (each trimmed; an empty piece is held by every
// page); an empty marker list blocks nothing.
bool DownloadWriteFile(const QString& markers, const QString& pathWww, const QString& fileWww);

// Fetches the page onto `tempWww` (or onto `fileWww` when `tempWww` is empty), replacing it
// in one step. Returns the file to show: the fresh page, or `fileWww` when there was none.
QString DownloadWriteFile2(const QString& markers, const QString& pathWww, const QString& fileWww,
                           const QString& tempWww);

}  // namespace hearkey::pages
