#pragma once
// The destination dialog: the entry window's ".." buttons take a save folder, a receiver
// host or a web address through it, each checked before it is accepted. Kept hidden, it
// also runs the exchanges that wait in the progress window: the start's link tests, the
// stand-alone delivery of a run and the web score query (LinkExchange does the talking).
#include <QString>

#include "keytest/results/linkexchange.h"
#include "launcher/settings/powerini.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

// UI text N of the program's store, or its fallback when it is empty.
inline constexpr auto& uiText = PowerIni::text;

class digPath : public platform::ui::Form {
 public:
  enum Kind { Folder = 1, Host = 2, WebAddress = 3 };

  digPath();

  platform::ui::TextBox UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(OKButton);
  platform::ui::CommandButton UI_CONTROL(CancelButton);

  bool chkSure = false;
  int chkPathOrServer = Folder;
  LinkExchange exchange{uiText};

  // Asks for one destination; the accepted value, or nothing when cancelled.
  std::optional<QString> askDestination(int kind, const QString& caption, const QString& hint,
                                        const QString& current, platform::ui::Form* owner);

  // One exchange while the progress window, with `caption`, waits modally over `owner`;
  // chkSure afterwards: true when it finished, false when the user gave up.
  bool runTcp(LinkExchange::Purpose purpose, const QString& host, const QString& record, const QString& caption,
              platform::ui::Form* owner);
  bool runHttp(LinkExchange::Purpose purpose, const QString& url, const QString& caption,
               platform::ui::Form* owner);

  bool chkPath();
  bool chkTCPIP();
  bool chkHttp();

  void OKButton_Click();
  void CancelButton_Click();

 protected:
  void Form_Load() override;

 private:
  bool waitInProgressWindow(const QString& caption, platform::ui::Form* owner);
};

}  // namespace keytest
