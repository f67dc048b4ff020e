/*
 * Reads and appends fixed-size DavuzRecords in a score file. ReadDavuzFile loads whole records up
 * to a cap. AppendDavuzRecord gives platform::fs::appendRecord a callback that receives the file's
 * length under its lock and picks the write offset, or declines the write when the caller's keep
 * answers true; for that check it reads the current last record through recordOfFile.
 */
#include "shared/scorefile/scorefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace Module7 {
namespace {

// Record `r` (from 1) of the file at `local`, read while the caller holds the file's lock.
DavuzRecord recordOfFile(const QString& local, long long r) {
  // An r below 1, a failed open or a failed seek gives empty bytes, so fromBytes gets nothing;
  // record 3 is read from offset 2 * kSize.
  QFile f(local);
  QByteArray bytes;
  if (r >= 1 && f.open(QIODevice::ReadOnly) && f.seek((r - 1) * DavuzRecord::kSize)) bytes = f.read(DavuzRecord::kSize);
  return DavuzRecord::fromBytes(bytes);
}

}  // namespace

ScoreFileRead ReadDavuzFile(const QString& localPath, int maxRecords) {
  ScoreFileRead out;
  QFile file(localPath);
  if (!file.open(QIODevice::ReadOnly)) {
    // errno is taken right after the failed open, and zero falls back to EIO.
    const int err = errno;
    out.file = {false, platform::fs::errorNumberForErrno(err != 0 ? err : EIO), file.errorString()};
    return out;
  }
  // A negative cap reads no records.
  const long long n = std::min<long long>(recordCount(file.size()), std::max(maxRecords, 0));
  const QByteArray data = file.read(n * DavuzRecord::kSize);
  if (file.error() != QFileDevice::NoError) {
    out.file = {false, platform::fs::errorNumberForErrno(EIO), file.errorString()};
    return out;
  }
  for (long long r = 0; r < n; ++r) out.records << DavuzRecord::fromBytes(data.mid(r * DavuzRecord::kSize, DavuzRecord::kSize));
  return out;
}

platform::fs::FileResult AppendDavuzRecord(const QString& scoreFile, const DavuzRecord& record,
                                           const KeepScoreFile& keep) {
  const QString local = platform::fs::localPath(scoreFile);
  return platform::fs::appendRecord(local, record.toBytes(), [&](qint64 length) -> qint64 {
    ScoreFileEnd end;
    end.records = recordCount(length);
    if (keep) {
      end.last = recordOfFile(local, end.records);
      if (keep(end)) return platform::fs::kNoRecordNeeded;
    }
    // The record goes at the start of record nextRecordNumber(length).
    return static_cast<qint64>((nextRecordNumber(length) - 1) * DavuzRecord::kSize);
  });
}

}  // namespace Module7
