/*
 * Places a PageView inside the control and hands Navigate to its showFile.
 */
#include "regdesk/newsview.h"

namespace regdesk {

NewsView::NewsView(platform::ui::Container parent, const char* name)
    : Control(parent, name), view_(new platform::net::PageView) {
  attach(view_);
}

bool NewsView::Navigate(const QString& file) { return view_->showFile(file); }

}  // namespace regdesk
