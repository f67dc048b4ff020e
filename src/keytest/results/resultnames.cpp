#include "keytest/results/resultnames.h"

#include <QFile>

#include <algorithm>
#include <initializer_list>

#include "platform/fs/paths.h"

namespace keytest {

namespace {

const QString kDisk = QStringLiteral("A:\\");

// A name or ID typed by the examinee goes beside other parts into each name; separators,
// ":", ".." and control characters would let it leave its folder or break the name.
using platform::fs::fileNamePart;
constexpr auto kJoined = platform::fs::NameRule::Joined;

bool endsInSeparator(const QString& folder) { return folder.endsWith(u'\\') || folder.endsWith(u'/'); }

// `part` cut so that it fits beside the longest of the fixed parts of the names it goes into.
QString fitBeside(const QString& part, std::initializer_list<QString> fixedParts) {
  qsizetype room = 0;
  for (const QString& f : fixedParts) room = std::max(room, QFile::encodeName(f).size());
  return platform::fs::fitNameLeaving(part, static_cast<int>(room));
}

}  // namespace

bool staysInFolder(const QString& folder, const QString& path) {
  const QString base = platform::fs::absolutePath(platform::fs::localPath(withFinalSeparator(folder)));
  const QString full = platform::fs::absolutePath(platform::fs::localPath(path));
  const QString parent = platform::fs::folderOf(full, platform::fs::TrailingSeparator::Keep);
  auto trimmed = [](QString p) {
    while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
    return p;
  };
  return !platform::fs::fileName(full).isEmpty() && trimmed(parent) == trimmed(base);
}

QString runNumberText(int run) { return run >= 0 && run < 10 ? u'0' + QString::number(run) : QString::number(run); }

QString withFinalSeparator(const QString& folder) {
  if (folder.isEmpty() || endsInSeparator(folder)) return folder;
  return folder + (folder.contains(u'/') && !folder.contains(u'\\') ? u'/' : u'\\');
}

RunFileNames runFileNames(const QString& programFolder, const QString& saveFolder, const QString& id,
                          const QString& name, int run, int second) {
  const QString nn = runNumberText(run);
  // The record's copy, 12'<id>'<name>'<NN>.sco, is the longest name of a run. An ID too long
  // for it is cut as well, and the name gets what room is left.
  const QString fixed = QStringLiteral("12'''") + nn + QStringLiteral(".sco");  // all but <id> and <name>
  const QString i = fitBeside(fileNamePart(id, kJoined), {fixed});
  const QString n = fitBeside(fileNamePart(name, kJoined), {fixed + i});
  const QString resultName = i + u'\'' + n + QStringLiteral(".S") + nn;
  const QString recordName = i + u'\'' + n + u'\'' + nn + QStringLiteral(".sco");
  const QString ss = QStringLiteral("%1").arg(second, 2, 10, QChar(u'0'));
  const QString folder = withFinalSeparator(programFolder);
  const QString save = withFinalSeparator(saveFolder);
  return {folder + resultName,
          folder + recordName,
          kDisk + ss + u'\'' + resultName,
          kDisk + QStringLiteral("12'") + recordName,
          save + resultName,
          save + QStringLiteral("12'") + recordName,
          folder + resultName + QStringLiteral(".pdf")};
}

SettlementFileNames settlementFileNames(const QString& programFolder, const QString& saveFolder,
                                        const QString& name, const QString& reportName,
                                        const QString& recordName) {
  const QString report = u'\'' + fileNamePart(reportName, kJoined);
  const QString record = fileNamePart(recordName, kJoined);
  const QString printout = u'\'' + fileNamePart(reportName.section(u'.', 0, 0), kJoined) + QStringLiteral(".pdf");
  const QString n = fitBeside(fileNamePart(name, kJoined), {u'E' + report, QStringLiteral("E12") + record, u'E' + printout});
  const QString folder = withFinalSeparator(programFolder);
  const QString save = withFinalSeparator(saveFolder);
  return {folder + u'E' + n + report,        folder + u'E' + n + record,
          kDisk + u'E' + n + report,         kDisk + QStringLiteral("E12") + n + record,
          save + u'E' + n + report,          save + QStringLiteral("E12") + n + record,
          folder + u'E' + n + printout};
}

QString answerTempFileName(const QString& programFolder, const QString& name, const QString& tempName, int run) {
  const QString fixed = u'\'' + fileNamePart(tempName, kJoined) + runNumberText(run) + QStringLiteral(".TMP");
  return withFinalSeparator(programFolder) + u'E' + fitBeside(fileNamePart(name, kJoined), {u'E' + fixed}) + fixed;
}

}  // namespace keytest
