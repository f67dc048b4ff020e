#pragma once
// The files one scored test leaves: the answer report, one DavuzRecord appended to the
// examinee's score file, the error lines, and the name of the Sco file; the report form's
// values are filled on the way.
#include <QString>
#include <QStringList>

#include "davuz/engine/scoringrun.h"
#include "platform/fs/paths.h"
#include "shared/scorefile/scorefile.h"

namespace Module7 {

// `path` with its third-last character replaced by `letter`: "X.S03" -> "X.R03" / "X.E03".
// Empty for a path too short to hold a numbered extension.
QString NumberedSibling(const QString& path, QChar letter);

// "major.minor.revision" of the running program.
QString ProgramVersion();

// The answer report's lines: the header rows (the results as the report's texts show
// them), then the comparison listing, each listing line with its trailing blanks removed.
QStringList AnswerReportLines(const ReportValues& report, const DavuzRecord& record,
                              int testNumber, const QStringList& listing);

// After the computation: cap, record fields, report values, the result files when key
// 7999 is 1, the Sco name, the UploadRecord, the clean-up of work files, the self-check.
// The first file error ends it and is returned; the caller reports it.
[[nodiscard]] platform::fs::FileResult WriteResultFiles();

// Files that no clean-up may delete: the record the program was started on and the files
// it hands on, every score file of the score folder, and every hand-off record outside the
// private TMP folder except this run's own copy.
bool KeepsFile(const QString& localPath);
// The same, but for the record this run scored: once no program will read it, it is a work
// file like the rest.
bool KeepsFileButScoredRecord(const QString& localPath);
void InstallCleanUpKeeper();

}  // namespace Module7
