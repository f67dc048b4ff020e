#pragma once
// The news pane as a control: placed in twips like the others, showing a local HTML file in
// the page view (no scripts, nothing loaded from afar).
#include <QString>

#include "platform/net/pageview.h"
#include "platform/ui/control.h"

namespace regdesk {

class NewsView : public platform::ui::Control {
 public:
  NewsView(platform::ui::Container parent, const char* name);
  bool Navigate(const QString& file);
  QString LocationURL() const { return view_->current(); }
  platform::net::PageView& view() { return *view_; }

 private:
  platform::net::PageView* view_;
};

}  // namespace regdesk
