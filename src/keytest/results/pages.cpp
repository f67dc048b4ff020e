#include "keytest/results/pages.h"

#include <QRegularExpression>

#include "platform/fs/paths.h"
#include "platform/net/pagefetch.h"
#include "platform/text/codepage.h"

namespace keytest {

namespace {

constexpr qint64 kPageBytes = 15000;
constexpr int kHeadLength = 80;

// Stages the page under a name nobody else can have picked in the private temp folder and
// moves it into place, so neither a stale staged page nor half a page ever reaches `target`.
bool placePage(const QString& target, const QString& page) {
  const QByteArray bytes = platform::text::toCp950(page + QStringLiteral("\r\n"));
  const QString local = platform::fs::localPath(target);
  const QString staged = platform::fs::claimPrivateTempFile(QStringLiteral("page"));
  if (staged.isEmpty()) return platform::fs::writeFileAtomic(local, bytes).ok;
  if (!platform::fs::writeFileAtomic(staged, bytes).ok) {
    platform::fs::removeFile(staged);
    return false;
  }
  return platform::fs::moveIntoPlace(staged, local);
}

std::optional<QString> firstLine(const QString& file) {
  QByteArray data;
  if (!platform::fs::readFile(platform::fs::localPath(file), data).ok) return std::nullopt;
  QString text = platform::text::fromCp950(data);
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
  return end < 0 ? text : text.left(end);
}

}  // namespace

QString fetchPageText(const QString& url) {
  if (url.trimmed().isEmpty()) return {};
  return platform::net::fetchPage(url, kPageBytes).trimmed();
}

bool pageHasMarker(const QString& page, const QString& markers) {
  if (markers.isEmpty()) return false;
  for (const QString& piece : markers.split(u',')) {
    if (page.contains(piece.trimmed())) return true;
  }
  return false;
}

QString refreshNewsPage(const PageFetcher& fetch, const QString& url, const QString& markers,
                        const QString& shippedFile, const QString& keptFile) {
  const QString page = fetch(url).trimmed();
  if (page.isEmpty() || pageHasMarker(page, markers)) return shippedFile;
  const QString target = keptFile.isEmpty() ? shippedFile : keptFile;
  return placePage(target, page) ? target : shippedFile;
}

QString withDownloadDate(const QString& page, const QDate& today) {
  QString out = page;
  out.replace(QStringLiteral("</body>"), QStringLiteral("<div align=right style=\"font-size:12px\">最近更新版本下載日期:") +
                                             today.toString(QStringLiteral("yyyy/M/d")) + QStringLiteral("</DIV></body>"));
  return out;
}

QString helpHead(const QString& page) { return page.left(kHeadLength); }

QString newerHelpHead(const PageFetcher& fetch, const QString& url, const QString& stampFile) {
  const QString head = helpHead(fetch(url));
  if (head.isEmpty()) return {};
  // A missing or unreadable stamp counts as an empty line: the page is offered.
  return head == firstLine(stampFile).value_or(QString()) ? QString() : head;
}

bool saveHelpPage(const PageFetcher& fetch, const QString& url, const QString& pageFile, const QString& stampFile,
                  const QString& head, const QDate& today) {
  const QString page = fetch(url).trimmed();
  if (page.isEmpty()) return false;
  // The stamp follows only a page that was written, so a failed save is offered again.
  return placePage(pageFile, withDownloadDate(page, today)) && placePage(stampFile, head);
}

QString SqlStr(const QString& Data) {
  QString quoted = Data;
  quoted.replace(u'\'', QStringLiteral("''"));
  return u'\'' + quoted + u'\'';
}

}  // namespace keytest
