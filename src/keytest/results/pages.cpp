/*
 * Works out whether the help page at a URL is newer than the saved one, saves it, and refreshes
 * the news page. Every page comes through a caller-supplied `PageFetcher`. A help page counts as
 * new when its first 80 characters differ from the first line of a stamp file. `saveHelpPage`
 * writes the dated page before the stamp, so `newerHelpHead` keeps offering a page whose save
 * failed. `SqlStr` quotes a text as an SQL literal.
 */
#include "keytest/results/pages.h"

#include <QRegularExpression>

#include "platform/fs/paths.h"
#include "platform/net/pagefetch.h"
#include "platform/text/codepage.h"

namespace keytest {

namespace {

constexpr qint64 kPageBytes = 15000;
constexpr int kHeadLength = 80;

// Reads the whole file and decodes it from code page 950, then cuts it at the first CR or LF.
// "abc\r\ndef" gives "abc", and a text with no line break is returned whole. A failed read gives
// nullopt rather than an empty line.
std::optional<QString> firstLine(const QString& file) {
  QByteArray data;
  if (!platform::fs::readFile(platform::fs::localPath(file), data).ok) return std::nullopt;
  QString text = platform::text::fromCp950(data);
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

}  // namespace

QString fetchPageText(const QString& url) { return platform::net::fetchPageText(url, kPageBytes); }

QString refreshNewsPage(const PageFetcher& fetch, const QString& url, const QString& markers,
                        const QString& shippedFile, const QString& keptFile) {
  return platform::net::refreshPage(fetch(url), platform::net::errorMarkers(markers), shippedFile, keptFile);
}

QString withDownloadDate(const QString& page, const QDate& today) {
  QString out = page;
  // `replace` changes every case-sensitive match, so a page with no lower-case "</body>" comes
  // back unchanged. The date is written as yyyy/M/d, with no leading zero on month or day.
  out.replace(QStringLiteral("</body>"), QStringLiteral("<div align=right style=\"font-size:12px\">最近更新版本下載日期:") +
                                             today.toString(QStringLiteral("yyyy/M/d")) + QStringLiteral("</DIV></body>"));
  return out;
}

// A page shorter than 80 characters is its own head. An empty fetch gives an empty head, which
// `newerHelpHead` treats as nothing newer.
QString helpHead(const QString& page) { return page.left(kHeadLength); }

QString newerHelpHead(const PageFetcher& fetch, const QString& url, const QString& stampFile) {
  const QString head = helpHead(fetch(url));
  if (head.isEmpty()) return {};
  // A missing or unreadable stamp counts as an empty line: the page is offered.
  return head == firstLine(stampFile).value_or(QString()) ? QString() : head;
}

bool saveHelpPage(const PageFetcher& fetch, const QString& url, const QString& pageFile, const QString& stampFile,
                  const QString& head, const QDate& today) {
  // The page is fetched again here, not taken from `newerHelpHead`. A fetch that trims to nothing
  // writes neither file and returns false.
  const QString page = fetch(url).trimmed();
  if (page.isEmpty()) return false;
  // The stamp follows only a page that was written, so a failed save is offered again.
  return platform::net::writePage(pageFile, withDownloadDate(page, today)).ok &&
         platform::net::writePage(stampFile, head).ok;
}

QString SqlStr(const QString& Data) {
  QString quoted = Data;
  // Each quote is doubled before the outer quotes are added: O'Brien becomes 'O''Brien'.
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

}  // namespace keytest
