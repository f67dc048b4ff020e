#pragma once
// The one-shot page fetch: read a web address once, up to a size cap, as text. The window
// stays drawn while it runs (its timers and sockets are served, user input waits), and the
// call returns when the page is in, the cap is reached, or the time runs out.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/fs/paths.h"
#include "platform/net/neterror.h"

namespace platform::net {

// The body of an http/https address, read to its end or to `maxBytes`, whichever comes first
// (the system's proxy variables apply). Empty, with `error` set, when the address is
// unusable, the server cannot be reached, the status is not 2xx, or `timeoutMs` passes.
QByteArray fetchPageBytes(const QString& url, qint64 maxBytes, int timeoutMs = 20000,
                          NetError* error = nullptr);

// The same decoded from code page 950 with the blanks at both ends removed (line breaks at
// the ends stay); a page of blanks only is the empty text.
QString fetchPage(const QString& url, qint64 maxBytes, int timeoutMs = 20000, NetError* error = nullptr);

// A page as the programs keep it: fetched to the caller's `maxBytes` and trimmed of all white
// space at both ends, so a page of blank lines counts as none and a kept page's first line
// is its first line of text. Empty when the page cannot be had; a blank address asks nothing.
QString fetchPageText(const QString& url, qint64 maxBytes);

// The error markers of a comma-separated text, each piece trimmed. An empty text gives no
// markers; an empty piece (",," or a trailing ",") stays and is found in every page, so it
// keeps every page out.
QStringList errorMarkers(const QString& text);

// Whether `page` holds one of `markers` (exact, case-sensitive).
bool holdsMarker(const QString& page, const QStringList& markers);

// `content` and a line end (CR LF) in code page 950 as the whole of `target`, replaced in
// one step, so a reader sees the old file or the new one and never half a page.
[[nodiscard]] fs::FileResult writePage(const QString& target, const QString& content);

// Keeps `page` (trimmed) as `target` unless it is empty or holds one of `markers`; a page
// that is not kept leaves `target` as it was. True when written; `written` tells a failed
// write to a caller that logs it.
bool keepPage(const QString& page, const QStringList& markers, const QString& target,
              fs::FileResult* written = nullptr);

// The file to show after a refresh: the page kept as `target` (as `fallback` when `target`
// is empty), or `fallback` when it was not kept.
QString refreshPage(const QString& page, const QStringList& markers, const QString& fallback,
                    const QString& target, fs::FileResult* written = nullptr);

}  // namespace platform::net
