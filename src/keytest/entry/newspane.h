#pragma once
// The entry window's news pane as a control: a local HTML file (or a fetched address)
// shown without scripts.
#include <QString>

#include "platform/net/pageview.h"
#include "platform/ui/control.h"

namespace keytest {

class NewsPane : public platform::ui::Control {
 public:
  NewsPane(platform::ui::Container parent, const char* name)
      : Control(parent, name), view_(new platform::net::PageView) {
    attach(view_);
  }
  bool Navigate(const QString& target) { return view_->navigate(target); }
  QString LocationURL() const { return view_->current(); }

 private:
  platform::net::PageView* view_;
};

}  // namespace keytest
