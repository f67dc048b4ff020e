#pragma once
// The box a file error shows, and the retries of a save or a load that meets one. The
// error numbers are those the platform gives file errors (see platform/fs/paths.h); the
// table of rows is the same in every program, the wording of each row is the program's own.
#include <QList>
#include <QString>

#include <functional>
#include <utility>

#include "platform/fs/paths.h"

namespace Module3 {

// 52 to 76: the numbers of file and disk errors.
bool IsDiskError(int errorNumber);

// One program's box, by row of the table.
struct DiskErrorBox {
  QString diskFull;           // 61
  QString deviceUnavailable;  // 68
  QString writeProtected;     // 70
  QString notReady;           // 71
  QString otherDisk;          // any other number from 52 to 76
  QString otherError;         // any other number: this text, `numberGap` and the number
  QString numberGap = QStringLiteral(" ");
  QString title;
  // Numbers outside the disk rows with a text of their own, shown as a disk row is (the
  // printer errors of the error-log box).
  QList<std::pair<int, QString>> ownRows;
  // Disk errors ask OK or Cancel; any other number is told with OK alone.
  bool askOkCancel = false;
  // Every row has the information icon; otherwise 68 and 71 ask with a question mark and
  // any other number warns.
  bool informationOnly = false;
  // The title of every row but the last is the title, a blank and the number.
  bool numberInTitle = false;
};

// Shows the box of `errorNumber`. True when it was answered OK, as a box with OK alone
// always is.
bool ShowDiskErrorBox(int errorNumber, const DiskErrorBox& box);

// What a save or a load does when a step fails.
struct RetryRule {
  int retries = 2;             // runs again of failed steps, for the whole save or load
  bool retryAnyError = false;  // a number outside 52..76 runs again too; else it is told and the step skipped
  bool stopWhenSpent = false;  // a failure once the retries are spent ends it all; else that step is skipped
};

enum class StepEnd { Done, Skipped, Stopped };

// Runs `step` until it succeeds, showing the box of each failure: Cancel stops, and OK runs
// the step again by `rule`. `used` counts the retries taken; the steps of one save or load
// share it.
StepEnd RunStepWithRetries(const std::function<platform::fs::FileResult()>& step, const DiskErrorBox& box,
                           const RetryRule& rule, int& used);

}  // namespace Module3
