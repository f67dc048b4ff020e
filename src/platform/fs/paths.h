#pragma once
// Files named the Windows way (backslashes, any letter case) on a case-sensitive disk.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace platform::fs {

// The program folder: the folder of the running executable with exactly one trailing "/".
QString appPath();
// Tests and tools point the program folder elsewhere; an empty text restores the default.
void setAppPath(const QString& folder);

// The TMP folder, without a trailing separator: $TMP when set, else a private per-user
// folder (mode 0700) under $XDG_RUNTIME_DIR or /tmp. A private folder owned by another
// user is refused: the result is then empty and `error` says why.
QString tmpFolder(QString* error = nullptr);

// A path as written in settings and records ("Data\T1.TXT", "C:\x\y") made usable here:
// either separator, "." and ".." folded, and each existing component matched whatever
// its letter case. A relative path stays relative. "A:\" and "B:\" go through the drive
// map (drives.h); other drive letters are dropped.
QString localPath(const QString& windowsPath);

// The name of an existing entry in `folder` equal to `name` ignoring letter case, or an
// empty text.
QString findName(const QString& folder, const QString& name);

// "*" and "?" matched the way the original file listing did, ignoring letter case.
bool wildcardMatch(const QString& pattern, const QString& name);
// File names (not folders) of `folder` matching `pattern`, in name order.
QStringList listFiles(const QString& folder, const QString& pattern);

// A name that came from outside (server reply, list, record) is accepted only as a plain
// name: not empty, no separator, no drive, no "..", no leading "-".
bool isPlainName(const QString& name);

bool exists(const QString& path);
bool isFolder(const QString& path);

// The error numbers the message rules use, mapped from errno.
int errorNumberForErrno(int err);

struct FileResult {
  bool ok = true;
  int errorNumber = 0;  // as errorNumberForErrno; 0 when ok
  QString message;      // readable cause for the log
};

// Replaces `path` with `data` through a temporary file and a rename, so a crash never
// leaves half a file.
FileResult writeFileAtomic(const QString& path, const QByteArray& data);
// Appends (creating the file when missing).
FileResult appendFile(const QString& path, const QByteArray& data);
FileResult readFile(const QString& path, QByteArray& data);
// Copies `from` to `to`, replacing `to` atomically.
FileResult copyFile(const QString& from, const QString& to);
FileResult removeFile(const QString& path);

}  // namespace platform::fs
