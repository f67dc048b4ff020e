#pragma once
// The page view of the download and help windows as a control: placed in twips like every
// other control, showing a local HTML file (or a fetched address) without scripts.
#include <QString>

#include "platform/net/pageview.h"
#include "platform/ui/control.h"

namespace hearkey {

class WebBrowser : public platform::ui::Control {
 public:
  WebBrowser(platform::ui::Container parent, const char* name);

  // A local file by path, or an http/https address fetched by our fetcher.
  bool Navigate(const QString& target);
  // The file or address shown last.
  QString LocationURL() const;
  platform::net::PageView& view() { return *view_; }

 private:
  platform::net::PageView* view_;
};

}  // namespace hearkey
