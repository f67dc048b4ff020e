#pragma once
// Small text and path routines shared by the windows of the test programs, and the clean-up
// of work files of past tests. Paths may be written with "\" or "/" (the program folder
// ends in "/"); both count as separators here.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "platform/fs/paths.h"

namespace Module3 {

// The question folder on the question CD, ending in a separator, or "". The CD is the
// folder $HK_CDROM names, when it exists, and key 209 says which folder on it holds the
// questions ("1" its root, longer a sub-folder, else none). A CD found becomes the current
// folder.
QString FindCdromPath();

// The system folder in which the volume buttons look for the mixer program:
// $HK_WINDOWS_DIR when set (without trailing separator), else "". Only a station that sets
// the variable has that folder; elsewhere the text is empty.
QString GetWindowsDir();

// The text before the first NUL character (all of it when there is none).
QString CutAtNul(const QString& text);

// Captions of the form "caption|more": side 1 gives the part after the last "|", any other
// side the part before it; "" when there is no "|".
QString SplitAtBar(const QString& text, std::int16_t side);

// A part of a path, by mode:
//   1 the file name without extension     2 the folder with its trailing separator
//   3 the file name with extension        4 the path without extension
//   5 the extension with its dot          any other: the extension without dot
// Modes 4, 5 and others cut at the last "." of the whole path, even one in a folder name.
QString PathPart(std::uint8_t mode, const QString& path);

// Removes one backslash of the first pair of adjacent backslashes; returns the result.
QString FixDoubleBackslash(QString& path);

// Makes `folder` (first through FixDoubleBackslash) the current folder, creating it (one
// level) when it cannot; failures are ignored. Always returns "1".
QString EnsureFolder(QString& folder);

// Field n (from 0) of `text` cut at every `sep`; "" when there are fewer fields. A separator
// of other than one character never matches, so the whole text is field 0.
QString GetField(std::uint8_t n, const QString& text, const QString& sep);

// A record line as the receivers and the Sco files take it: each field followed by "|", the
// last one too.
QString JoinRecordFields(const QStringList& fields);

// Deletes groups of work files; a flag counts when it is 1:
//   1 the program folder's Data\ files      2 ~T*.T* in the TMP folder
//   3 ~T*.T* in the program folder         4 score files *.R01..*.R99
//   5 answer reports *.S01..*.S99 and upload records *.Sco
//   6 DovError.Txt and JexError.Txt in the program folder
// When none of 1..5 is set and character 10 of the flag string is "1", 1, 3, 4 and 5 are
// set and written back. Then CopyFil.tmp of the TMP folder always goes. The first file that
// cannot be deleted ends the clean-up; its error is returned.
platform::fs::FileResult CleanUpFiles(std::uint8_t& f1, std::uint8_t& f2, std::uint8_t& f3,
                                      std::uint8_t& f4, std::uint8_t& f5, std::uint8_t& f6);

// A file for which the keeper answers true is never deleted by CleanUpFiles: the record
// that another program has been started on must outlive the clean-up of the program that
// started it. The keeper gets the file's local path; an empty function keeps nothing.
// Returns the keeper it replaces.
using CleanUpKeeper = std::function<bool(const QString& localPath)>;
CleanUpKeeper SetCleanUpKeeper(CleanUpKeeper keeper);

// Whatever the flags and the keeper say, CleanUpFiles never deletes a score file, answer
// report or upload record of the score folder (key 202, the program folder when that is
// empty or "0"), nor a hand-off record other than the one named here (by its file name), in
// the TMP folder as in the program folder: a score folder or program folder may be shared by
// every station of the room, and another examinee's results or another test's record, whose
// scorer may not have finished, are not work files. An empty name spares every record.
void SetCleanUpOwnRecord(const QString& recordPath);

// A score file's name: numbered ".R01" to ".R99", in any letter case.
bool IsScoreFileName(const QString& name);

// A folder as one text however it was reached (a link, "..", a trailing separator), so two
// local folder paths can be compared.
QString FolderIdentity(const QString& localFolder);

// A hand-off record is a file named ~T*.T* whose first line, plain or in the 6-bit encoding
// (whatever its name says), is a header "[KEY]=".
bool IsHandoffRecord(const QString& localPath);

// Line-encoded files (question files, hand-off records) are marked by the letter before the
// last one of their name: "T" or "t", as in ".TTT" or ".ttx".
bool IsEncodedName(const QString& path);

}  // namespace Module3
