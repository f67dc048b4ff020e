#pragma once
// Files named as settings and records write them (backslashes, drive letters, any letter
// case), found on a case-sensitive disk.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::fs {

// The program folder: the folder of the running executable with exactly one trailing "/".
QString appPath();
// Tests and tools point the program folder elsewhere; an empty text restores the default.
void setAppPath(const QString& folder);

// The running program's name: its executable's file name without extension ("hearkey"),
// or an empty text before the application object exists.
QString programName();

// The current folder, without a trailing separator (but "/" for the root). Relative names
// in settings and records start from it, so it is moved on purpose only.
QString currentFolder();
// Makes the local folder `localFolder` (see localPath) the current one; false when it
// cannot be entered, and the current folder stays.
bool setCurrentFolder(const QString& localFolder);
// A local path made whole: a relative one joined to the current folder, an absolute one as
// it is. Nothing is folded or looked up.
QString absolutePath(const QString& path);

// Parts of a path as written, cut at its last separator ("\" or "/", whichever comes
// later); nothing is looked up on disk. A dot counts as the start of an extension only in
// the file name, never in a folder name.
//   "C:\Data.1\T1.TXT": fileName "T1.TXT", folderOf "C:\Data.1\", stem "T1",
//   extension ".TXT", withoutExtension "C:\Data.1\T1"
// The place of the last separator, or -1 when there is none.
qsizetype lastSeparator(const QString& path);
// The file name: all after the last separator ("" when the path ends in one).
QString fileName(const QString& path);
enum class TrailingSeparator { Keep, Drop };
// The folder: all up to the last separator, that separator kept ("Data\") or dropped
// ("Data"; a root stays "/" or "\"). "" when there is no separator.
QString folderOf(const QString& path, TrailingSeparator separator = TrailingSeparator::Keep);
// The file name up to its last dot (all of it when it has none).
QString stem(const QString& path);
// The file name's extension with its dot (".TXT", "." for "a."), or "".
QString extension(const QString& path);
// The path with the file name's extension cut off; folders are kept.
QString withoutExtension(const QString& path);
// A name cut, a whole character at a time, until it leaves `room` bytes of the file
// system's name limit (NAME_MAX) free in the local encoding, so that much can be added.
QString fitNameLeaving(QString name, int room);

// How a name that was typed or taken from a record becomes part of a file name. It may name
// a file, never a place: a separator, ":" or a control character (NUL included) becomes "_"
// under either rule.
enum class NameRule {
  // Joined with other parts into one name: ".." is broken up as well ("_."), so no part can
  // climb out of the folder the caller puts the name in.
  Joined,
  // The base of a numbered name that is looked up by a pattern: "*" and "?" become "_" as
  // well, so the pattern finds only this name's files.
  Numbered,
};
QString fileNamePart(const QString& name, NameRule rule);

// The private TMP folder, without a trailing separator: $TMP when it is a folder of this
// user with no access for others and not a link; otherwise the per-user folder under
// $XDG_RUNTIME_DIR (or /tmp) named with the user id, created with mode 0700 when missing.
// When that one is a link, no folder or another user's, there is no private folder: the
// result is empty and `error` says why. Callers must not fall back to any other folder.
[[nodiscard]] std::optional<QString> tmpFolder(QString* error = nullptr);
// A folder `name` (a plain name) inside the private TMP folder, kept apart from the files
// there, made when missing and held to the same rules: a real folder of this user with no
// access for others. Empty, with `error` saying why, when there is none.
[[nodiscard]] std::optional<QString> privateTmpSubfolder(const QString& name, QString* error = nullptr);

// A path as written in settings and records ("Data\T1.TXT", "C:\x\y") made usable here:
// either separator, "." and ".." folded, and each existing component matched whatever
// its letter case. A relative path stays relative. "A:\" and "B:\" go through the drive
// map (drives.h); another drive letter goes there when the map has a folder for it, and is
// dropped otherwise.
QString localPath(const QString& windowsPath);

// The name of an existing entry in `folder` equal to `name` ignoring letter case, or an
// empty text.
QString findName(const QString& folder, const QString& name);

// "*" and "?" in the file masks of settings and lists ("Data\*.txt", "TEST-F.*"),
// ignoring letter case, since those masks and the names on disk may differ in case.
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

// Replaces `path` with `data`: a new file beside it (created exclusively, never through a
// link) is written whole, synced and checked for its size, then renamed over `path`. A
// link at `path` is replaced, not followed. Any failure removes the new file and leaves
// `path` as it was. The new file gets the mode of the file it replaces; in a folder only
// its owner may enter it is 0600, elsewhere 0666 less the umask.
[[nodiscard]] FileResult writeFileAtomic(const QString& path, const QByteArray& data);
// Appends (creating the file when missing, never through a link). A failed append cuts the
// file back to its old length.
[[nodiscard]] FileResult appendFile(const QString& path, const QByteArray& data);
// Where a record goes in a file of `length` bytes; bytes between the old end and that
// place read as zeros, bytes after the record stay as they were.
using RecordPlace = std::function<qint64(qint64 length)>;
// A place that means "this file needs no record": nothing is written and the call succeeds.
// It lets a writer decide from what the file holds while it has the lock.
inline constexpr qint64 kNoRecordNeeded = -2;
// One whole record written into a file several stations share (created when missing):
// under a write lock on the file itself, placed by `place` (the end of the file when none),
// written in one go, synced and read back. A failure puts the file back as it was.
[[nodiscard]] FileResult appendRecord(const QString& path, const QByteArray& record, const RecordPlace& place = {});
// Creates `path` empty and exclusively: false with `alreadyThere` set when the name is
// taken; other failures in the result.
[[nodiscard]] FileResult createExclusive(const QString& path, bool* alreadyThere = nullptr);
FileResult readFile(const QString& path, QByteArray& data);
// Reads the file a record names (see localPath; a relative name starts from the current
// folder) only when it is a regular file directly in `localFolder`, for records that may
// name any path on the station. Refused with error 70, and nothing read: a ".." anywhere in
// the name as written, a file elsewhere, a link whose target lies elsewhere, and anything
// but a regular file. `localFile` gets the file read, its links resolved.
[[nodiscard]] FileResult readFileInFolder(const QString& localFolder, const QString& windowsPath, QByteArray& data,
                                          QString* localFile = nullptr);
// A fresh empty work file of this program's own in the private TMP folder,
// "<stem>-<random>.tmp", claimed exclusively; empty when there is no private folder.
QString claimPrivateTempFile(const QString& stem);
// Gives a finished work file its place in one step (renamed; across file systems copied
// beside the destination and renamed there). The work file is gone afterwards.
bool moveIntoPlace(const QString& from, const QString& to);
// Copies `from` to `to`, replacing `to` atomically.
[[nodiscard]] FileResult copyFile(const QString& from, const QString& to);
// Gives `from` the name `to` in one step, replacing `to`: whoever reads `to` sees the old
// file or the new one, never a part. Both must be on one file system.
[[nodiscard]] FileResult renameFile(const QString& from, const QString& to);
// Removing a work file is often a best effort, so its result may be dropped.
FileResult removeFile(const QString& path);

}  // namespace platform::fs
