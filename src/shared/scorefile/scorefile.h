#pragma once
// The score file: the examinee's DavuzRecords one after another, record n (from 1) at byte
// (n - 1) * 252, no header. The scorer appends one record per test and the totals program
// reads them back and appends its totals record; stations share score folders, so every
// append happens under the file's lock.
#include <QList>
#include <QString>

#include <functional>

#include "platform/fs/paths.h"
#include "shared/scorefile/davuzrecord.h"

namespace Module7 {

struct ScoreFileRead {
  platform::fs::FileResult file;
  QList<DavuzRecord> records;  // in file order; none when the file could not be read
};
// The first records of the score file at `localPath`, at most `maxRecords`, as many as
// recordCount gives; only their bytes are read, so a huge file is not read whole.
ScoreFileRead ReadDavuzFile(const QString& localPath, int maxRecords);

// What an append finds at the end of the file, under its lock.
struct ScoreFileEnd {
  long long records = 0;  // recordCount of the file's length
  DavuzRecord last;       // record `records`; the empty record when there is none
};
// Answers true to leave the file as it is.
using KeepScoreFile = std::function<bool(const ScoreFileEnd&)>;

// Writes `record` as record recordCount(length) + 1 of the score file (created when
// missing), so a file of whole records grows by one; under the file's lock, and a failure
// leaves the file as it was. A file whose length is no multiple of 252 gets the record at
// the rounded place; the bytes around it stay as they were. With `keep`, the end of the
// file is read under the same lock and nothing is written when it answers true.
[[nodiscard]] platform::fs::FileResult AppendDavuzRecord(const QString& scoreFile, const DavuzRecord& record,
                                                         const KeepScoreFile& keep = {});

}  // namespace Module7
