#pragma once
// `成績單`, the report-card browser: one test of the loaded score file at a time, stepping
// through the tests, loading the latest or a chosen score file, printing the card or the
// test's answer report, and opening the answer report in a text editor.
#include <QByteArray>
#include <QString>

#include <optional>

#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace tallyboard {

class 成績單 : public platform::ui::Form {
 public:
  成績單();

  platform::ui::TextBox UI_CONTROL(Text5);
  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::Label UI_CONTROL(Text1);
  platform::ui::Label UI_CONTROL(Label2);
  platform::ui::Label UI_CONTROL(TEXT2);
  platform::ui::Label UI_CONTROL(Label12);
  platform::ui::Label UI_CONTROL(TEXT12);
  platform::ui::Label UI_CONTROL(Label3);
  platform::ui::Label UI_CONTROL(TEXT3);
  platform::ui::Label UI_CONTROL(Label4);
  platform::ui::Label UI_CONTROL(TEXT4);
  platform::ui::Label UI_CONTROL(Label5);
  platform::ui::Label UI_CONTROL(Text5A);
  platform::ui::Label UI_CONTROL(TEXT14);
  platform::ui::Label UI_CONTROL(Label6);
  platform::ui::Label UI_CONTROL(Text6);
  platform::ui::Label UI_CONTROL(Label7);
  platform::ui::Label UI_CONTROL(Text7);
  platform::ui::Label UI_CONTROL(Label8);
  platform::ui::Label UI_CONTROL(Text8);
  platform::ui::Label UI_CONTROL(Label9);
  platform::ui::Label UI_CONTROL(Text9);
  platform::ui::Label UI_CONTROL(Label10);
  platform::ui::Label UI_CONTROL(TEXT10);
  platform::ui::Label UI_CONTROL(Label11);
  platform::ui::Label UI_CONTROL(TEXT11);
  platform::ui::Label UI_CONTROL(Label15);
  platform::ui::Label UI_CONTROL(Line1);
  platform::ui::CommandButton UI_CONTROL(Command7);
  platform::ui::CommandButton UI_CONTROL(Command10);
  platform::ui::CommandButton UI_CONTROL(Command9);
  platform::ui::CommandButton UI_CONTROL(Command8);
  platform::ui::CommandButton UI_CONTROL(Command4);
  platform::ui::CommandButton UI_CONTROL(Command1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::CommandButton UI_CONTROL(Command5);
  platform::ui::CommandButton UI_CONTROL(Command3);

  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command7_Click();
  void Command8_Click();
  void Command9_Click();
  void Command10_Click();
  // Back colour of the value labels; nothing calls it.
  void OutColor(const QColor& color);

  QString chosenFile() const { return ChosenFile; }
  // Shows the record the store's index points at.
  void ShowRecord();

 protected:
  void Form_Load() override;
  void Form_Resize() override;
  void Form_QueryUnload(int& cancel, int unloadMode) override;

 private:
  void loadChosen();
  QString ChosenFile;
};

// The folder of the viewer's copies inside the private TMP folder, for those copies only:
// no program of the suite writes, lists or deletes anything else there.
inline const QString kViewerCopiesFolder = QStringLiteral("tallyboard-viewer-copies");
// The folder, made (private) when missing; empty when there is no private TMP folder.
std::optional<QString> ViewerCopiesFolder();
// Empties that folder: the copies earlier runs left for their viewers. Only for a program
// that holds the single-instance lock, since a copy of a running instance may be open.
void RemoveViewerCopies();

// Shows the text of an answer report, `name` the report's file name: the bytes go to a
// private copy "<name>.txt" in the viewer's copies folder, and $VISUAL or $EDITOR when set, else
// the desktop's opener, is started on the copy with an argument list, its absolute path the
// only argument. The ".txt" name and the copy's place make every opener take it as text,
// whatever the report's own name; content a desktop would run as a program (a script or a
// launcher) is never handed over at all. False when it was refused or nothing could be
// started.
bool OpenInEditor(const QByteArray& report, const QString& name);

}  // namespace tallyboard
