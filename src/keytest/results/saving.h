#pragma once
// Writing a run's result and record files and a settlement's files, with their copies on
// the removable disk and in the extra save folder, and remembering the destinations.
#include <QDateTime>
#include <QString>

#include "keytest/results/runrecord.h"
#include "keytest/results/savesteps.h"
#include "keytest/results/settlement.h"

namespace keytest {

struct Destinations {
  bool toDisk = false;    // copies to "A:\"
  bool toFolder = false;  // copies to the extra save folder
  QString saveFolder;     // extra save folder
};

struct SaveInputs {
  QString programFolder;
  Examinee who;
  bool launcherMode = false;
  QDateTime when;          // date and time of the record
  Destinations destinations;
};

// The record line of the mode: launcher-mode or stand-alone.
QString recordLine(const RunValues& run, const SaveInputs& in);

// The run's result file (the result text, CR LF), its record file (one record, CR LF) and
// the ticked copies. One allowance of two retries for the whole save.
SaveOutcome saveRunResult(const RunValues& run, const QString& resultText, const SaveInputs& in,
                          const TextSource& text);

// The answer temp file of a run in the program folder, replacing an older one of the same
// name; it is kept for whoever looks at the raw answer later.
platform::fs::FileResult saveAnswerTemp(const QString& programFolder, const QString& name, const QString& tempName,
                                        int run, const QString& text);

// The settlement report and record files and the ticked copies; `retries` is the exit's
// allowance, shared with what follows.
SaveOutcome saveSettlement(const Settlement& s, const QString& reportText, const SaveInputs& in,
                           const TextSource& text, int& retries);

// The destinations remembered in the per-user store for the next start; empty values leave
// the stored ones as they are.
struct RememberedDestinations {
  QString saveFolder;
  QString receiverHost;
  QString webAddress;
};
SaveOutcome rememberDestinations(const RememberedDestinations& d, const TextSource& text, int& retries);
RememberedDestinations loadRememberedDestinations();

}  // namespace keytest
