/*
 * Fetches a page synchronously by running a Transfer inside a local event loop; the fetch
 * functions build on one another as bytes, then code page 950 text, then fully trimmed text. The
 * marker and keep functions decide whether a page replaces its file.
 */
#include "platform/net/pagefetch.h"

#include <QEventLoop>

#include "platform/net/transfer.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"

namespace platform::net {

QByteArray fetchPageBytes(const QString& url, qint64 maxBytes, int timeoutMs, NetError* error) {
  Transfer t;
  t.setResponseLimit(maxBytes > 0 ? maxBytes : 0);
  t.setConnectTimeoutMs(timeoutMs);
  t.setTotalTimeoutMs(timeoutMs);
  // The loop is entered only when the request started and is still running; a request that failed
  // or ended at once already holds its result in t.
  if (t.httpGet(url) && t.busy()) {
    QEventLoop loop;
    QObject::connect(&t, &Transfer::finished, &loop, &QEventLoop::quit);
    // User input waits until the page is in, so no click or key reaches a window while its
    // caller waits here; timers and sockets go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // The error is reported whether or not the loop ran, and on any error the body is dropped, so a
  // partial response never reaches the caller.
  if (error) *error = t.error();
  return t.error().ok() ? t.response() : QByteArray();
}

QString fetchPage(const QString& url, qint64 maxBytes, int timeoutMs, NetError* error) {
  return text::trimBlanks(text::fromCp950(fetchPageBytes(url, maxBytes, timeoutMs, error)));
}

QString fetchPageText(const QString& url, qint64 maxBytes) {
  if (url.trimmed().isEmpty()) return {};
  return fetchPage(url, maxBytes).trimmed();
}

QStringList errorMarkers(const QString& text) {
  QStringList markers;
  if (text.isEmpty()) return markers;
  // For "a, ,b" the markers are "a", "" and "b".
  for (const QString& piece : text.split(u','))
    markers << piece.trimmed();
  return markers;
}

bool holdsMarker(const QString& page, const QStringList& markers) {
  for (const QString& marker : markers)
    if (page.contains(marker)) return true;
  return false;
}

fs::FileResult writePage(const QString& target, const QString& content) {
  return fs::writeFileAtomic(fs::localPath(target), text::toCp950(content + QStringLiteral("\r\n")));
}

bool keepPage(const QString& page, const QStringList& markers, const QString& target, fs::FileResult* written) {
  const QString kept = page.trimmed();
  // The marker test runs on the trimmed text, which is also what gets written; `written` is left
  // untouched when no write happens.
  if (kept.isEmpty() || holdsMarker(kept, markers)) return false;
  const fs::FileResult r = writePage(target, kept);
  if (written) *written = r;
  return r.ok;
}

QString refreshPage(const QString& page, const QStringList& markers, const QString& fallback, const QString& target,
                    fs::FileResult* written) {
  // With target "news.htm" the result is "news.htm" only when it was written; with an empty target
  // it is `fallback` either way.
  const QString destination = target.isEmpty() ? fallback : target;
  return keepPage(page, markers, destination, written) ? destination : fallback;
}

}  // namespace platform::net
