#include "platform/net/pagefetch.h"

#include <QEventLoop>

#include "platform/net/transfer.h"
#include "platform/text/codepage.h"

namespace platform::net {

QByteArray fetchPageBytes(const QString& url, qint64 maxBytes, int timeoutMs, NetError* error) {
  Transfer t;
  t.setResponseLimit(maxBytes > 0 ? maxBytes : 0);
  t.setConnectTimeoutMs(timeoutMs);
  t.setTotalTimeoutMs(timeoutMs);
  if (t.httpGet(url) && t.busy()) {
    QEventLoop loop;
    QObject::connect(&t, &Transfer::finished, &loop, &QEventLoop::quit);
    // Input waits, as it did while the page was read in one blocking call; nothing else does.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  if (error) *error = t.error();
  return t.error().ok() ? t.response() : QByteArray();
}

QString fetchPage(const QString& url, qint64 maxBytes, int timeoutMs, NetError* error) {
  QString page = text::fromCp950(fetchPageBytes(url, maxBytes, timeoutMs, error));
  qsizetype from = 0;
  qsizetype to = page.size();
  while (from < to && page.at(from) == QLatin1Char(' ')) ++from;
  while (to > from && page.at(to - 1) == QLatin1Char(' ')) --to;
  return page.mid(from, to - from);
}

}  // namespace platform::net
