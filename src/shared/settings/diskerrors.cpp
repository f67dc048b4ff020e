/*
 * Shows the box for a file error number and runs the retries of one save or load step.
 * ShowDiskErrorBox picks the row text by number, then the icon, title and buttons from the
 * DiskErrorBox flags. RunStepWithRetries calls the step, shows that box on each failure, and uses
 * the answer and the RetryRule to run again, skip or stop, counting reruns in the caller's shared
 * counter.
 */
#include "shared/settings/diskerrors.h"

#include <optional>

#include "platform/sys/prompts.h"

namespace Module3 {

namespace Msg = platform::sys::Msg;

bool IsDiskError(int errorNumber) { return errorNumber >= 52 && errorNumber <= 76; }

bool ShowDiskErrorBox(int errorNumber, const DiskErrorBox& box) {
  std::optional<QString> text;
  int icon = Msg::Information;
  switch (errorNumber) {
    case 61: text = box.diskFull; break;
    case 68: text = box.deviceUnavailable; icon = Msg::Question; break;
    case 70: text = box.writeProtected; break;
    case 71: text = box.notReady; icon = Msg::Question; break;
    default:
      if (IsDiskError(errorNumber)) text = box.otherDisk;
      // For a number in 52..76 the otherDisk text is already set, so an own row only fills in for
      // numbers outside that range: 53 shows otherDisk even if ownRows lists 53.
      for (const auto& [number, own] : box.ownRows)
        if (!text && number == errorNumber) text = own;
  }
  if (!text) {
    // Not a disk error: told, with nothing to choose.
    platform::sys::msgBox(box.otherError + box.numberGap + QString::number(errorNumber),
                          Msg::Ok | (box.informationOnly ? Msg::Information : Msg::Exclamation), box.title);
    return true;
  }
  if (box.informationOnly) icon = Msg::Information;
  const QString title = box.numberInTitle ? box.title + u' ' + QString::number(errorNumber) : box.title;
  if (!box.askOkCancel || !IsDiskError(errorNumber)) {
    platform::sys::msgBox(*text, Msg::Ok | icon, title);
    return true;
  }
  return platform::sys::msgBox(*text, Msg::OkCancel | icon, title) == Msg::AnsOk;
}

StepEnd RunStepWithRetries(const std::function<platform::fs::FileResult()>& step, const DiskErrorBox& box,
                           const RetryRule& rule, int& used) {
  for (;;) {
    const platform::fs::FileResult r = step();
    if (r.ok) return StepEnd::Done;
    if (!ShowDiskErrorBox(r.errorNumber, box)) return StepEnd::Stopped;
    if (!IsDiskError(r.errorNumber) && !rule.retryAnyError) return StepEnd::Skipped;
    // With retries 2 and used starting at 0, the first and second failures raise used to 1 and 2
    // and run the step again; the third raises it to 3 and ends the step.
    if (++used > rule.retries) return rule.stopWhenSpent ? StepEnd::Stopped : StepEnd::Skipped;
  }
}

}  // namespace Module3
