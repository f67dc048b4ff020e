#pragma once
// The help window of the entry window's help button, and the pages it and the news pane
// show: the kept help page, refreshed from its address when a newer one is offered, and
// the fetched news page.
#include <QString>

#include "keytest/entry/newspane.h"
#include "keytest/results/pages.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class frmVuredHelp : public platform::ui::Form {
 public:
  frmVuredHelp();

  NewsPane UI_CONTROL(WebBrowser1);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Command1_Click() { hide(); }

 protected:
  void Form_Load() override;
};

// The help button: offers a newer help page (text 10260), saves it on OK, then shows the
// kept page in the help window over the entry window. `fetch` is the page fetch.
void showHelpPage(const PageFetcher& fetch);

// The news page for the entry window's pane (key 974, markers of text 14053).
QString newsPageToShow(const PageFetcher& fetch);

}  // namespace keytest
