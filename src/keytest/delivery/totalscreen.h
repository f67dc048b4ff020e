#pragma once
// The total-score screen shown at exit over the entry window, and the closing dialog that
// ends the program.
#include <QString>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace keytest {

class Display : public platform::ui::Form {
 public:
  Display();

  platform::ui::Frame UI_CONTROL(Frame1);
  platform::ui::Label UI_CONTROL_IN(Frame1, L11);
  platform::ui::Label UI_CONTROL_IN(Frame1, T11);
  platform::ui::Label UI_CONTROL_IN(Frame1, L12);
  platform::ui::Label UI_CONTROL_IN(Frame1, T12);
  platform::ui::Label UI_CONTROL_IN(Frame1, L13);
  platform::ui::Label UI_CONTROL_IN(Frame1, T13);
  platform::ui::Label UI_CONTROL_IN(Frame1, L14);
  platform::ui::Label UI_CONTROL_IN(Frame1, T14);
  platform::ui::Frame UI_CONTROL(Frame2);
  platform::ui::Label UI_CONTROL_IN(Frame2, L21);
  platform::ui::Label UI_CONTROL_IN(Frame2, T21);
  platform::ui::Label UI_CONTROL_IN(Frame2, L22);
  platform::ui::Label UI_CONTROL_IN(Frame2, T22);
  platform::ui::Label UI_CONTROL_IN(Frame2, L23);
  platform::ui::Label UI_CONTROL_IN(Frame2, T23);
  platform::ui::Frame UI_CONTROL(Frame3);
  platform::ui::Label UI_CONTROL_IN(Frame3, L31);
  platform::ui::Label UI_CONTROL_IN(Frame3, T31);
  platform::ui::Label UI_CONTROL_IN(Frame3, L32);
  platform::ui::Label UI_CONTROL_IN(Frame3, T32);
  platform::ui::Label UI_CONTROL_IN(Frame3, L33);
  platform::ui::Label UI_CONTROL_IN(Frame3, T33);
  platform::ui::Frame UI_CONTROL(Frame4);
  platform::ui::Label UI_CONTROL_IN(Frame4, L41);
  platform::ui::Label UI_CONTROL_IN(Frame4, T41);
  platform::ui::Label UI_CONTROL_IN(Frame4, L42);
  platform::ui::Label UI_CONTROL_IN(Frame4, T42);
  platform::ui::Label UI_CONTROL_IN(Frame4, L43);
  platform::ui::Label UI_CONTROL_IN(Frame4, T43);
  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(TEXT13);
  platform::ui::CommandButton UI_CONTROL(Command3);
  platform::ui::CommandButton UI_CONTROL(Command1);

  // The value label of a name ("T11" .. "T43"), or nullptr.
  platform::ui::Label* valueLabel(const QString& name);

  // Places the rows of the first frame by an eight-digit field layout (four row numbers
  // from the top, then whether each is shown) and stacks the frames below it.
  void Magic(const QString& layout = QStringLiteral("12341110"));

  void Command1_Click();
  void Command3_Click();

 protected:
  void Form_Load() override;
};

class FrmEnd : public platform::ui::Form {
 public:
  FrmEnd();

  platform::ui::Image UI_CONTROL(Image1);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::CommandButton UI_CONTROL(Command1);

  void Command1_Click();

 protected:
  void Form_Load() override;
};

}  // namespace keytest
