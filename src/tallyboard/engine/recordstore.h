#pragma once
// The tests of one examinee's score file while the totals program runs: a display store
// in file order (slot 0 the totals record) and a working store the selection mode reorders.
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "platform/fs/paths.h"
#include "shared/scorefile/davuzrecord.h"

namespace tallyboard {

using Module7::DavuzRecord;

namespace Module1 {

inline constexpr int kMaxTests = 100;

struct RecordStore {
  std::array<DavuzRecord, kMaxTests + 1> display{};
  std::array<DavuzRecord, kMaxTests + 1> working{};
  std::int16_t count = 0;  // tests loaded, 0..100
  std::int16_t index = 1;  // display slot last shown on the report card
  std::int16_t first = 0;  // slots the totals cover
  std::int16_t last = 0;
  QString davuzPath;       // the examinee's score file
  QString scoPath;         // named when the totals are saved
  // The Sco file this run claimed for each score file's totals: saving them again rewrites
  // it, and only these names may be replaced.
  QHash<QString, QString> scoClaimed;
  QString answerPath;      // of the record last shown on the report card, as stored
};

RecordStore& Store();
// Count 0, index 1, every display slot the empty record; the rest stays.
void ClearRecords();
// The store as at program start (tests).
void ResetStore();

// True for a record the totals program wrote: sequence 0 and a title whose first three
// characters are UI text 12701.
bool IsTotalsRecord(const DavuzRecord& record);

enum class LoadResult {
  Loaded,      // the tests were added (none for an empty file)
  ReadFailed,  // records read before the failure stay in their slots; count unchanged
  Missing,     // no path or no such file: the missing-file box was shown; store untouched
};
// Adds the tests of the score file (at most 100 records; totals records skipped) after
// the ones the store holds. Callers clear the store first.
LoadResult LoadDavuzFile();

// Moves the index: 1 previous (not below first), 2 next (not above last), 3 the totals
// computed again and index 0, any other the first. True when the index changed. The
// caller then shows Store().display[Store().index] with ShowReportCard, and after mode 3
// the totals (ShownTotals(), totals.h) on the totals screen.
bool GoRecord(int mode);

// The value labels of the report card for one record.
struct ReportCardTexts {
  QString text1;   // name
  QString text2;   // ID number
  QString text3;   // date and time
  QString text12;  // birthday
  QString text4;   // test title
  std::optional<QString> text5A;  // test time and unit; nothing: the label keeps its caption
  QString text6, text7, text8;    // total correct, deduction, net score
  QString text9, text10, text11;  // accuracy, error rate, speed
  QString text14;  // "<12706> <sequence> <12707>"
  QString label15; // "<12708> <count> <12709>"
};
// The texts for `record`; its answer report path becomes the one GetAnswerName returns.
ReportCardTexts ShowReportCard(const DavuzRecord& record);
QString GetAnswerName();
// Reads the answer report GetAnswerName names, only when it is a regular file in the folder
// of the score file being browsed: a score file in a shared folder may name any path, and
// no other file of the station is ever read for it. `localFile` gets the file read.
platform::fs::FileResult ReadAnswerReport(QByteArray& bytes, QString* localFile = nullptr);
// Prints the answer report (ReadAnswerReport) line by line on the default printer, or to
// its PDF in the score folder when none is set up. A report that cannot be read or is
// refused ends it without a box, as a failed printout does; both are logged.
void PrintAnswerReport();

// Where a printout goes without a printer: the score folder, the plain file name of
// `documentPath` (or "打字稿" when it has none) and ".pdf", wherever the document itself
// lies, so what a record names decides what is printed, never where a file is written.
QString PdfPathInScoreFolder(const QString& documentPath);

// Seven made-up tests of two examinees in display slots 0 to 6; slots 0 to 2 written as
// records 1 to 3 of "c:\aaa\Davuz.R00" (where the drive map puts drive C). A failed
// write is logged and returned.
platform::fs::FileResult MakeSampleDavuzFile();

// A non-empty value becomes the score file path; returns it.
QString OptDavuzName(const QString& value = {});
QString OptScoName();

}  // namespace Module1
}  // namespace tallyboard
