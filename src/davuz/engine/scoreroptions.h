#pragma once
// The scorer's result-file switches. Its option accessors (error-rate cap and limit, test
// title, retest offer, practice button) live with the other module options in
// shared/settings; the comparison's settings are gathered in scoringsettings.h.
#include <QString>


namespace Module7 {

// Key 7999 = 1: the answer report, the score record, the error lines and the Sco file are
// written.
bool ResultFilesOn();
// Key 149 = 1: work files of the program folder go while further tests remain.
bool CleanUpWhileTestsRemain();

}  // namespace Module7
