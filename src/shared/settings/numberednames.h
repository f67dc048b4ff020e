#pragma once
// Numbered result files: a base, ".", a letter (S answer report, R score file, E error
// lines) and two digits 01..99, so a result file is never overwritten silently.
#include <QString>

#include <cstdint>

namespace Module3 {

// `name` is a path whose extension begins with the numbering letter ("...\X.S00"); files are
// looked up in its folder, "\" or "/" alike, the letter in either case.
//   mode 0: base "." letter and the highest number found + 1, claimed by creating it empty
//           and exclusively (the next number when another station was first). When 99 is
//           taken the user is asked (Retry/Cancel): Cancel starts again at 01 (overwritten
//           later), Retry gives "".
//   mode 1: base "." letter and the highest number found ("00" when none).
//   mode 2: the folder followed by the name of the file with the highest number for the
//           letter, of any base; the folder alone when there is none.
// A folder that cannot be searched (missing, unreadable, "A:\" without a disk) gives "".
QString NextSequenceName(const QString& name, std::int16_t mode);

// The next answer report for `name` (examinee's name, ID number or question file name):
// extension replaced by ".S00", put in the score folder (OptDavuzFolder, created when
// missing) unless that is "" or "0", then numbered as in mode 0. "" on error. With `claim`
// false the name is only looked up (for a run that writes no result files).
QString MakeAnswerFileName(const QString& name, bool claim = true);

}  // namespace Module3
