#pragma once
// What the scorer's report windows do without a window: the delivery of the score file to
// the delivery folder, the hand-over of the upload, and the rules that decide how a run of
// the scorer ends and which program comes next.
#include <QString>

#include <functional>

namespace Module7 {

// ---- deliveries ---------------------------------------------------------------------
// The delivery to the delivery folder (OptRemoteFolder): the score file under the folder's
// numbering (the first test takes the next free number, later tests write over the
// highest), the Sco file under its own name. A name that cannot be made is reported and
// asked again twice; a failing copy is reported with the disk messages. True when the score
// file reached the folder.
bool DeliverToFolder();

// The upload of the test's UploadRecord to the score receiver is done by whatever the
// program installs here; by default nothing is delivered and the fact is logged.
using UploadDeliverer = std::function<void()>;
void SetUploadDeliverer(UploadDeliverer deliverer);
void DeliverUpload();

// Field 0 of key 292 / key 293 as a mode, and whether that mode asks for the delivery.
bool FolderDeliveryOn();
bool UploadOn();
// Key 291: 1, 3 or 5 save to a removable disk.
bool RemovableSaveOn();

// ---- end of the run -----------------------------------------------------------------
enum class ExitStep {
  RestartTestProgram,  // the return command line at once, then the program ends
  ShowContinue,        // 直續測驗
  ShowRetest,          // 是否結束
  End,                 // totals (when due), clean-up (when on), end
};

struct ExitInputs {
  int testNumber = 0;      // OptTestNumber
  int testsAllowed = 0;    // key 306
  int directRestart = 0;   // key 7901
  int offerRetest = 0;     // key 307
  QString returnProgram;   // OptReturnProgram
  int totalsMode = 0;      // key 803
};
ExitInputs CurrentExitInputs();
ExitStep DecideExit(const ExitInputs& in);

// Totals mode 1, or 2 from the third test on.
bool TotalsDue(int totalsMode, int testNumber);

// The shared program start with this run's record and score file.
bool StartNextProgram(int kind);

// The last steps of every way out: the totals program when `startTotals`, then the
// clean-up of work files when key 149 is 1 (the score file, answer report and Sco file are
// kept, and the run's record when the totals program is to read it).
void FinishRun(bool startTotals);

}  // namespace Module7
