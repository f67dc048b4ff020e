/*
 * Wraps a PageView as a control: the constructor attaches it, and navigation and location pass
 * straight through.
 */
#include "hearkey/entry/webbrowser.h"

namespace hearkey {

WebBrowser::WebBrowser(platform::ui::Container parent, const char* name)
    : Control(parent, name), view_(new platform::net::PageView) {
  attach(view_);
}

bool WebBrowser::Navigate(const QString& target) { return view_->navigate(target); }

QString WebBrowser::LocationURL() const { return view_->current(); }

}  // namespace hearkey
