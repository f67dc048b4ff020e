#pragma once
// The contact box of the total-score screen, with its mail and web links, the credits box
// it opens with Ctrl+F12, and a second contact box of the same design that nothing opens.
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class frmAbout : public platform::ui::Form {
 public:
  frmAbout();

  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label3);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label1);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label4);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label2);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Label10);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Label1_Click();
  void Label2_Click();
  // Only closes the box: the exit handler that opened it still has files to write.
  void Command1_Click() { hide(); }

  // The web link's address: one without a scheme is an http address; a scheme other than
  // http or https gives an empty text (nothing is opened).
  static QString webAddress(const QString& text);

 protected:
  void Form_Load() override;
  void Form_KeyUp(int& keyCode, int shift) override;
};

class frmCopyright : public platform::ui::Form {
 public:
  frmCopyright();

  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Command1_Click() { hide(); }

 protected:
  void Form_Load() override;
};

// keytest's own second contact box: the stored texts only, with the same two links.
class frmLiaison : public platform::ui::Form {
 public:
  frmLiaison();

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Label2_Click();
  void Label4_Click();
  void Command1_Click() { hide(); }

 protected:
  void Form_Load() override;

 private:
  QString mail_;
  QString web_;
  QString subject_;
};

}  // namespace keytest
