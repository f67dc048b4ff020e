#pragma once
// The save-target mode: one whole number per destination of the scores, key 291 for the
// removable disk, field 0 of key 292 (mode "," folder) for the delivery folder and field 0
// of key 293 (mode "," host) for the score receiver. Every program reads it the same way,
// so a station's choice means the same to the test program, the scorer and the totals.
#include <QString>

#include "shared/settings/optionkeys.h"

namespace Module3 {

// The text before the first "," read as a number and rounded to the nearest whole number
// (halves to even); 0 when it holds no number.
int SaveTargetMode(const QString& value);
// The mode of the key's current text.
int SaveTargetMode(SystemIni::Key key);

// Modes 1, 3 and 5: the destination is chosen (the disk, the delivery folder).
bool SaveTargetChosen(int mode);
// Modes 1, 3 and 5, and 11, 13 and 15 (the same with 10 added in launcher mode): the upload
// to the score receiver is chosen.
bool UploadChosen(int mode);

}  // namespace Module3
