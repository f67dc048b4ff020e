#pragma once
// The help page and the news page keytest keeps on disk. A fetched page replaces the kept
// one only when it is not empty, and in one step, so a failed or cut fetch never leaves a
// broken page.
#include <QDate>
#include <QString>

#include <functional>

namespace keytest {

// The page as fetched (code page 950, trimmed), at most `maxBytes`.
using PageFetcher = std::function<QString(const QString& url)>;
// The platform's fetch: one read of at most 15000 bytes.
QString fetchPageText(const QString& url);

// The news page to show: the fetched page saved as `keptFile` when it is not empty and
// holds no marker, else `shippedFile`. `keptFile` empty saves over `shippedFile`.
QString refreshNewsPage(const PageFetcher& fetch, const QString& url, const QString& markers,
                        const QString& shippedFile, const QString& keptFile);

// The help page with the download-date line before each lower-case "</body>".
QString withDownloadDate(const QString& page, const QDate& today);

// The help page's first 80 characters, as the stamp file keeps them.
QString helpHead(const QString& page);

// Whether the help page at `url` is newer than the saved one: its head, or an empty text
// when it is not (or cannot be fetched).
QString newerHelpHead(const PageFetcher& fetch, const QString& url, const QString& stampFile);

// Saves the fetched help page (with the date line) and then its stamp; nothing changes when
// the fetch brings an empty page. True when both were written.
bool saveHelpPage(const PageFetcher& fetch, const QString& url, const QString& pageFile,
                  const QString& stampFile, const QString& head, const QDate& today);

// `Data` as a quoted SQL text literal: in single quotes, each single quote doubled. It
// quotes for standard SQL only; a database that also takes a backslash as an escape reads
// such a literal differently, so values for a query go as bound parameters instead.
QString SqlStr(const QString& Data);

}  // namespace keytest
