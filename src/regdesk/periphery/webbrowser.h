#pragma once
// The launcher's page view as a control placed in twips: the registration window's news pane
// and the help viewer. It shows a local file (or an address our fetcher brings in) without
// scripts; a clicked web or mail link opens in the desktop's own program, never inside.
#include <QString>

#include "platform/net/pageview.h"
#include "platform/ui/control.h"

namespace Periphery {

class WebBrowser : public platform::ui::Control {
 public:
  WebBrowser(platform::ui::Container parent, const char* name);
  bool Navigate(const QString& target);
  QString LocationURL() const { return view_->current(); }
  platform::net::PageView& view() { return *view_; }

 private:
  platform::net::PageView* view_;
};

}  // namespace Periphery
