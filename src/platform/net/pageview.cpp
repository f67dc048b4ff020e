#include "platform/net/pageview.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>

#include "platform/net/pagefetch.h"
#include "platform/text/codepage.h"

namespace platform::net {
namespace {

// The character set an HTML file declares in its first bytes ("charset", in any letter case,
// "=" and the name, perhaps quoted), or empty. Scanned by hand: a pattern engine loaded for
// this one question would cost every program with a news pane its start.
QByteArray declaredCharset(const QByteArray& head) {
  const QByteArray text = head.left(2048).toLower();
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  auto isNameChar = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == ':' || c == '-';
  };
  for (qsizetype at = text.indexOf("charset"); at >= 0; at = text.indexOf("charset", at + 1)) {
    qsizetype i = at + 7;
    while (i < text.size() && isSpace(text.at(i))) ++i;
    if (i >= text.size() || text.at(i) != '=') continue;
    ++i;
    while (i < text.size() && isSpace(text.at(i))) ++i;
    if (i < text.size() && (text.at(i) == '"' || text.at(i) == '\'')) ++i;
    const qsizetype start = i;
    while (i < text.size() && isNameChar(text.at(i))) ++i;
    if (i > start) return head.mid(start, i - start);
  }
  return {};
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
