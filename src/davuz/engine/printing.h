#pragma once
// What happens to the result files once a test is scored: the answer report on the
// printer, and the result files on the removable disk.
#include <QString>
#include <QStringList>

#include <cstdint>

namespace Module7 {

// The message of a disk error by its number (OK box titled with UI text 14001).
void ShowDiskError(int errorNumber);
// The message of a printer error by its number.
void ShowPrintError(int errorNumber);

// Prints the answer report on the default printer (a PDF beside the report when none is
// set up); a missing report gives the missing-file box.
void Test_Print();

// The root ("A:\", "B:\") of the n+1-th removable drive after a write test, or "" when
// there are not that many.
QString FindRemovableDrive(std::int16_t n);

// Copies the answer report, the error lines, the score file and the Sco file to the root
// of a removable disk; asks for one until the examinee cancels. 1 copied, 0 not.
int CopyResultsToRemovable();
// The same for any files: each one that exists is copied to the disk's root under its own
// name; the first failure shows its disk-error box and ends it with 0.
int CopyFilesToRemovable(const QStringList& files);

}  // namespace Module7
