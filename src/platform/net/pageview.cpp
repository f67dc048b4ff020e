#include "platform/net/pageview.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include "platform/net/pagefetch.h"
#include "platform/text/codepage.h"

namespace platform::net {
namespace {

// The character set an HTML file declares in its first bytes, or empty.
QByteArray declaredCharset(const QByteArray& head) {
  static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
                                     QRegularExpression::CaseInsensitiveOption);
  auto m = re.match(QString::fromLatin1(head.left(2048)));
  return m.hasMatch() ? m.captured(1).toLatin1() : QByteArray();
}

QString decodeHtml(const QByteArray& bytes) {
  const QByteArray cs = declaredCharset(bytes).toLower();
  if (!cs.isEmpty() && cs != "big5" && cs != "cp950" && cs != "x-cp950") {
    QStringDecoder dec(cs.constData());
    if (dec.isValid()) return dec.decode(bytes);
  }
  return text::fromCp950(bytes);
}

}  // namespace

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &PageView::linkClicked);
}

bool PageView::showFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  showHtml(decodeHtml(f.readAll()), QFileInfo(path).absolutePath());
  current_ = path;
  return true;
}

void PageView::showHtml(const QString& html, const QString& baseFolder) {
  document()->setBaseUrl(baseFolder.isEmpty() ? QUrl() : QUrl::fromLocalFile(baseFolder + QLatin1Char('/')));
  setHtml(html);
  current_.clear();
}

bool PageView::navigate(const QString& target, qint64 maxBytes) {
  const QString scheme = QUrl(target).scheme().toLower();
  if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
    const QString page = fetchPage(target, maxBytes);
    if (page.isEmpty()) return false;
    showHtml(page);
    current_ = target;
    return true;
  }
  return showFile(scheme == QStringLiteral("file") ? QUrl(target).toLocalFile() : target);
}

QVariant PageView::loadResource(int type, const QUrl& name) {
  // Only local files; a page never makes this view reach out to the network by itself.
  QUrl resolved = document()->baseUrl().resolved(name);
  if (resolved.isRelative() || resolved.scheme().isEmpty()) resolved = QUrl::fromLocalFile(name.toString());
  if (!resolved.isLocalFile()) return {};
  QFile f(resolved.toLocalFile());
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) return decodeHtml(bytes);
  return bytes;
}

}  // namespace platform::net
