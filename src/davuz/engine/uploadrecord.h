#pragma once
// The UploadRecord: the one-line summary of a scored test that goes to the score receiver
// and into the Sco file beside the score file. Fields are each followed by "|"; the first is
// the test-subject code. Two layouts: the plain one (24 fields, the report form's values)
// and the registry one (26 fields, the registration record's values), chosen by the upload
// mode of key 293.
//
//   Module7::BuildUploadRecord()   called by WriteResultFiles once per run, after the Sco
//                                  file is named; fills State().uploadFields/uploadRecord
//                                  and, with key 7999 = 1, writes the Sco file.
//   Module7::UploadRecordLine()    the record line the upload client sends.
// The line's own rules (field cleaning, joining, the layout's choice) are those of every
// program's record: shared/receiver/uploadrecord.h.
#include <QString>
#include <QStringList>

#include "davuz/engine/scoringrun.h"
#include "platform/fs/paths.h"
#include "shared/receiver/uploadrecord.h"

namespace Module7 {

inline constexpr int kPlainFieldCount = 24;
inline constexpr int kRegistryFieldCount = 26;

// What the record is made of besides the run's report values.
struct UploadInputs {
  bool listening = false;     // key 701 above 0: "Qabrul__", else "Qabrut__"
  QString networkValues;      // key 293
  QString testTitle;          // key 294
  int testNumber = 0;
  QStringList registration;   // "L1".."L10" of "Zelto"/"Tovk"; missing ones read empty
  QString localIp;
  QString hostName;
};

// The fields in order (already cleaned), plain or registry layout.
QStringList UploadRecordFields(const ReportValues& report, const UploadInputs& in);

// The inputs of this program: options, the per-user store, this computer's address.
UploadInputs CurrentUploadInputs();

// Builds the run's record into State() and, when result files are on, writes the Sco file
// (State().scoPath) as one code page 950 line ended by CR LF. The write's failure is
// returned; the record stays built for the upload either way.
[[nodiscard]] platform::fs::FileResult BuildUploadRecord();

// The record of the last run ("" before it).
QString UploadRecordLine();
QStringList UploadRecordItems();

}  // namespace Module7
