#pragma once
// The launcher's news and contact box with its links, and the credits box that Ctrl+F12
// opens from it.
#include <QString>

#include "platform/ui/controls.h"

namespace Periphery {
// Measuring and link helpers of the about box, kept here so the rules can be read apart
// from the window.
// Text width in twips of `text` in `font` at `points`.
int textWidthTwips(const platform::ui::Font& font, double points, const QString& text);
// The address a mail link opens: the address and the subject "<name>[<version>]",
// percent-encoded; empty when the address is unusable.
QString mailLink(const QString& address, const QString& shortName, const QString& version);
// The address a web link opens: http or https only ("www.x" gets "http://"),
// percent-encoded; empty when it is neither.
QString webLink(const QString& address);
}  // namespace Periphery

class frmAbout : public platform::ui::Form {
 public:
  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label3);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label1);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label4);
  platform::ui::Label UI_CONTROL_IN(Frame1, Label2);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::Label UI_CONTROL(Label10);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::CommandButton UI_CONTROL(Command1);

  // The word that starts the mail subject; the settings file cannot change it.
  static constexpr const char* kShortName = "RegDesk";

  frmAbout();

  void Command1_Click() { hide(); }
  void Label1_Click();
  void Label2_Click();
  void Command1_KeyDown(int& keyCode, int shift);
  void Command1_KeyUp(int& keyCode, int shift);

  // The content width the load computed.
  int contentWidth() const { return g_; }
  // True when the web pointer line fit on one line and the address moved up.
  bool oneLinePointer() const { return oneLinePointer_; }
  // How much taller than the design's the rows are, for the face in use.
  double lineScale() const { return lineScale_; }

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
  void Form_KeyUp(int& keyCode, int shift) override;

 private:
  void layout();
  bool f12Down_ = false;
  bool oneLinePointer_ = false;
  double lineScale_ = 1.0;
  int g_ = 0;
};

class frmCopyright : public platform::ui::Form {
 public:
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::CommandButton UI_CONTROL(Command1);

  frmCopyright();

  void Command1_Click() { hide(); }

 protected:
  void Form_Load() override;
  void Form_KeyDown(int& keyCode, int shift) override;
};
