#pragma once
// The contact window: the maker's mail and web addresses from the settings, opened by a click.
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

class frmLiaison : public platform::ui::Form {
 public:
  frmLiaison();
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Label2_Click();
  void Label3_Click();
  void Command1_Click() { hide(); }

  // The mail link: the subject is the title without blanks, then "[version]".
  static QString mailAddressLink(const QString& mail, const QString& title, const QString& version);

 protected:
  void Form_Load() override;

 private:
  QString mail_;
  QString web_;
  QString title_;
};
