#pragma once
// The help viewer: the local operating instructions, kept up to date from the help page on
// the web by the update check when it first opens and at its refresh button.
#include "platform/net/pageview.h"
#include "platform/ui/controls.h"

namespace Periphery {

// The page view as a control placed in twips.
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

class frmOperation : public platform::ui::Form {
 public:
  Periphery::WebBrowser UI_CONTROL(WebBrowser1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command1);

  frmOperation();

  void Command1_Click() { hide(); }
  void Command2_Click();

  // The local page and the address it is kept up to date from.
  static QString localPage();
  static QString helpAddress();

 protected:
  void Form_Load() override;
};
