#pragma once
// What happens to this test's result files once it is scored: the answer report on the
// printer, and the result files on the removable disk.
#include "platform/print/printer.h"

namespace Module7 {

// Prints the answer report on the default printer (a PDF beside the report when none is
// set up); a missing report gives the missing-file box.
void Test_Print();

// A printout that failed: its printer-error box, and its line in the error report file.
void ReportPrintError(const platform::print::PrintResult& failed);

// Copies the answer report, the error lines, the score file and the Sco file to the root
// of a removable disk; asks for one until the examinee cancels. 1 copied, 0 not.
int CopyResultsToRemovable();

}  // namespace Module7
