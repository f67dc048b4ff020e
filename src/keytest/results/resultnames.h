#pragma once
// Names of the files keytest writes for a run and for the settled runs, and of their
// copies on the removable disk and in the extra save folder. Folders are given as the
// settings write them (ending in a separator; "A:\" for the removable disk).
//
// A registered name may be far longer than a file name can be: the name part of every name
// below is cut, a whole character at a time, so that the longest name of its group (the
// copies included) fits the file system's limit for one name. Records and texts keep the
// whole name.
#include <QString>

namespace keytest {

// True when `path` names a file directly inside `folder` (both as written in settings).
bool staysInFolder(const QString& folder, const QString& path);

// Run number with at least two digits: 1 -> "01", 100 -> "100".
QString runNumberText(int run);

struct RunFileNames {
  QString result;        // <folder><id>'<name>.S<NN>
  QString record;        // <folder><id>'<name>'<NN>.sco
  QString diskResult;    // A:\<SS>'<id>'<name>.S<NN>
  QString diskRecord;    // A:\12'<id>'<name>'<NN>.sco
  QString folderResult;  // <save folder><id>'<name>.S<NN>
  QString folderRecord;  // <save folder>12'<id>'<name>'<NN>.sco
  QString printout;      // <folder><id>'<name>.S<NN>.pdf: the printout where there is no printer
};
// `second` is the second of the time of day when the copy is made.
RunFileNames runFileNames(const QString& programFolder, const QString& saveFolder, const QString& id,
                          const QString& name, int run, int second);

struct SettlementFileNames {
  QString report;        // <folder>E<name>'<report name>
  QString record;        // <folder>E<name><record name>
  QString diskReport;    // A:\E<name>'<report name>
  QString diskRecord;    // A:\E12<name><record name>
  QString folderReport;  // <save folder>E<name>'<report name>
  QString folderRecord;  // <save folder>E12<name><record name>
  QString printout;      // <folder>E<name>'<report name up to its first dot>.pdf
};
// `reportName` and `recordName` are the texts the settings give for them ("成績結算.SFN",
// "'成績結算.sco"); they are made safe like the name.
SettlementFileNames settlementFileNames(const QString& programFolder, const QString& saveFolder,
                                        const QString& name, const QString& reportName,
                                        const QString& recordName);

// The answer temp file of a run, <folder>E<name>'<temp name><NN>.TMP; `tempName` is the
// text the settings give for it ("作答暫存").
QString answerTempFileName(const QString& programFolder, const QString& name, const QString& tempName, int run);

// A save folder as the destination dialog keeps it: with one final separator.
QString withFinalSeparator(const QString& folder);

}  // namespace keytest
