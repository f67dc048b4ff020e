#pragma once
// The score file and the Sco file of the totals copied to the root of a removable disk.
namespace tallyboard::Module1 {

// Finds the first removable drive of the drive map (asking Retry/Cancel while there is
// none) and copies both files there under their own names. 1 copied; 0 cancelled or a
// failure, after the disk-error box of its error number (no retry then).
int CopyToRemovableDisk();

}  // namespace tallyboard::Module1
