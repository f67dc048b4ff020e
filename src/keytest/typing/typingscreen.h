#pragma once
// The English test's typing window and the loop of its timed runs: the settings are loaded,
// the examinee prepares each run in the entry window, types the model text into the typing
// box against a countdown, and each run is scored and handed on before the next begins.
#include <QString>
#include <QStringList>

#include "keytest/scoring/scoringrun.h"
#include "keytest/typing/countdown.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/richtextbox.h"

namespace keytest {

// One finished run as the scoring and the result files take it.
struct FinishedRun {
  int runNumber = 0;          // TestTime of the run, from 1
  QString typedText;          // the typing box, lines joined by CR LF
  QStringList modelLines;     // the question file's lines
  QString questionFile;       // its plain name
  int testMinutes = 0;
  int usedMinutes = 0;        // elapsed when the run ended
  int usedSeconds = 0;
};

class frmMain : public platform::ui::Form {
 public:
  frmMain();

  // The program's start: launch word, program folder, remembered destinations, background,
  // entry window, then the first run. `arguments` is the command line after the program.
  void programStart(const QStringList& arguments);

  // --- state other windows read and write ---
  QString nowdir;          // program folder with one trailing "/"
  int xx3 = 0;             // 1 launcher mode
  int TestTime = 1;        // number of the current run, from 1
  QString TestFile;        // full path of the run's question file
  QString tstFileName;     // its name
  QString YourName, YourNo, YourBirth;
  bool isHint = false;
  QString SetSavePath1, SetSaveServer1, SetSaveWWW;
  QString avgUsedTime = QStringLiteral("0:0");
  int isAvgSunMax = 3;     // settlement: 1 average, 2 sum, 3 best
  // The runs are kept for the settlement at exit while the entry window says so.
  bool settleRuns = true;
  KeyScoring::RunTotals runTotals;
  QStringList ansLines;
  int lastAnsLine = -1;
  int testMinutes = 0;
  int lastHintRow = 0;
  Countdown countdown;
  // The entry window fills these for each run.
  int entryMinutes = 10;
  bool entryHints = false;

  platform::ui::Label UI_CONTROL(Label1);
  platform::ui::RichTextBox UI_CONTROL(RichTextBox1);
  platform::ui::CommandButton UI_CONTROL(Command2);
  platform::ui::StatusBar UI_CONTROL(StatusBar1);
  platform::ui::Timer UI_CONTROL(Timer1);

  void readFile(const QString& path);
  void test2();
  void getXY();
  void showTitle(int row);
  void setFont();
  void setFont2();
  // Scores the run that just ended.
  void calscore();

  void Timer1_Timer();
  void Command2_Click();
  void RichTextBox1_KeyDown(int& keyCode, int shift);
  void RichTextBox1_KeyPress(int& keyAscii);
  void RichTextBox1_KeyUp(int& keyCode, int shift);
  void RichTextBox1_MouseDown(int button, int shift, int x, int y);

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_KeyUp(int& keyCode, int shift) override;

 private:
  void buildStatusBar();
  void beginRun();
};

// The launch word regdesk starts the test with.
inline const QString kLaunchWord = QStringLiteral("xogUnhqa");
// Launcher mode: the command line is exactly the launch word.
bool isLaunchWord(const QStringList& arguments);
// The caret panel's text: "( 1, 1)" for column 1 of row 1.
QString caretPanelText(int column, int row);

}  // namespace keytest
