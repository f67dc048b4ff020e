/*
 * Wraps the page view as a control; a clicked link whose scheme, in any letter case, is http,
 * https or mailto goes to the desktop's opener, and Navigate returns the view's result.
 */
#include "regdesk/periphery/webbrowser.h"

#include "platform/sys/process.h"

namespace Periphery {

WebBrowser::WebBrowser(platform::ui::Container parent, const char* name)
    : Control(parent, name), view_(new platform::net::PageView) {
  attach(view_);
  QObject::connect(view_, &platform::net::PageView::linkClicked, view_, [](const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto"))
      platform::sys::openUrl(QString::fromLatin1(url.toEncoded()));
  });
}

bool WebBrowser::Navigate(const QString& target) { return view_->navigate(target); }

}  // namespace Periphery
