#pragma once
// Saving the totals: the totals record appended to the score file (once), the Sco file of
// the totals beside it, and the hand-off record the scorer left, which names the score
// file and the destinations.
#include <QDate>
#include <QString>
#include <QStringList>

#include "platform/fs/paths.h"
#include "tallyboard/engine/totals.h"

namespace tallyboard::Module1 {

// Reads the header lines "[KEY]=value" of the hand-off record (keys or their Chinese
// aliases): SCORNAME sets the score file path, PATHFILE and NET_WORK keys 292 and 293,
// SYST_ATT goes to ApplySystemAttributes. An encoded record is decoded first, as the
// scorer decodes it. A record that cannot be read changes nothing.
void ReadHandoffFile(const QString& path);
// Key 291 := field 0 of `value`; the delivery folder and score-receiver host from field 1
// of keys 292 and 293.
void ApplySystemAttributes(const QString& value);

// The number with which a caption begins (its unit ignored), 0 when none.
double CaptionNumber(const QString& caption);

// The record the score file gets, from the captions shown.
DavuzRecord TotalsRecordFromCaptions(const TotalsCaptions& shown);

// "<path less 4 chars>_MMDD<count><last two chars of path>.Sco".
QString ScoFileName(const QString& davuzPath, int recordCount, const QDate& today);
// Claims the Sco file name of the totals of `davuzPath` (Store().scoClaimed): the name of
// ScoFileName, or, where a file that this run did not write already has it (the scorer's
// Sco file of a test, whose name is built alike) in the score file's folder or in the
// delivery folder, the first name with a higher count that is free in both. The name is
// created exclusively, and a score file whose totals this run named before keeps its name.
platform::fs::FileResult ClaimScoName(const QString& davuzPath, int recordCount, const QDate& today);

// This station's address as the upload socket sees it (fields of the Sco line and record).
struct LocalAddress {
  QString ip;
  QString hostName;
};

// This computer's address as a closed socket reports it (first non-loopback IPv4).
LocalAddress CurrentLocalAddress();

// What the totals upload record is made of besides the captions.
struct TotalsUploadInputs {
  bool listening = false;   // key 701 above 0
  QString testTitle;        // key 294
  QString kindText;         // the text naming the kind of total
  QStringList registration; // "L1".."L9" of the registration record (registry layout)
  LocalAddress local;
};
// The kind-of-total text: UI text `firstKey` for key 800 = 1, firstKey + 1 for 2,
// firstKey + 2 otherwise (12702 for the Sco line, 12501 for the upload window).
QString KindText(int firstKey);
// The fields in order, each cleaned so no "|" or line end shifts the receiver's fields:
// 23 of the plain layout, or 26 of the registry layout (upload modes 10 to 15).
QStringList TotalsUploadFields(const TotalsCaptions& shown, const TotalsUploadInputs& in, bool registry);
// The current settings' inputs (701, 294, key 800's kind text from `kindFirstKey`, the
// registration record).
TotalsUploadInputs CurrentUploadInputs(int kindFirstKey, const LocalAddress& local);

enum class SaveOutcome {
  Appended,       // the totals record was appended and the Sco file written
  AlreadyThere,   // the file already ended with a totals record; the Sco file was written
  NoScoreFile,    // no score file: nothing written
  Failed,         // a write failed: the disk-error box was shown; see `file`
};
struct SaveResult {
  SaveOutcome outcome = SaveOutcome::NoScoreFile;
  platform::fs::FileResult file;
};
// Appends the totals record built from `shown` unless the score file already ends with
// one (a 0-byte file gets it as record 1), claims the Sco file's name (ClaimScoName) and
// writes its line. The append is serialized with every other writer of the shared score
// file.
SaveResult SaveTotals(const TotalsCaptions& shown, const LocalAddress& local);
// Writes the Sco line (23 plain fields) to OptScoName(), replacing the file.
platform::fs::FileResult WriteScoLine(const TotalsCaptions& shown, const LocalAddress& local);

}  // namespace tallyboard::Module1
