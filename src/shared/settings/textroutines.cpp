#include "shared/settings/textroutines.h"

#include <QDir>
#include <QFile>

#include <utility>

#include "platform/fs/drives.h"
#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"

namespace Module3 {
namespace {

CleanUpKeeper& keeper() {
  static CleanUpKeeper k;
  return k;
}

QString& ownRecordName() {
  static QString name;
  return name;
}


// Result files carry a letter and a number 01..99 (".R07", ".s12"); upload records ".Sco".
// Other extensions that merely begin with R or S (".Rtf", ".Sys") are not ours to delete.
bool isNumberedResult(const QString& name, QChar letter) {
  // Names of a listing have no folder, so the name's extension is all after its last dot.
  const QString ext = platform::fs::extension(name).mid(1);
  if (letter == u'S' && ext.compare(u"Sco", Qt::CaseInsensitive) == 0) return true;
  if (ext.size() != 3 || ext.at(0).toUpper() != letter) return false;
  if (ext.at(1) < u'0' || ext.at(1) > u'9' || ext.at(2) < u'0' || ext.at(2) > u'9') return false;
  return ext.mid(1) != u"00";
}

// Score files, answer reports and upload records of the score folder.
bool isResultOfTheScoreFolder(const QString& localPath) {
  const QString name = platform::fs::fileName(localPath);
  if (!isNumberedResult(name, u'R') && !isNumberedResult(name, u'S')) return false;
  QString configured = OptDavuzFolder();
  if (configured.isEmpty() || configured == u"0") configured = AppPath();
  return FolderIdentity(QFileInfo(localPath).absolutePath()) == FolderIdentity(platform::fs::localPath(configured));
}

// A whole record that is not this run's own belongs to a test whose scorer may not have
// finished: the examinee's typed text lives only there, wherever it lies.
bool isOthersRecord(const QString& localPath) {
  if (!IsHandoffRecord(localPath)) return false;
  const QString& own = ownRecordName();
  return own.isEmpty() || QFileInfo(localPath).fileName().compare(own, Qt::CaseInsensitive) != 0;
}

bool isHeaderLine(const QString& line) { return line.startsWith(u'[') && line.indexOf(QStringLiteral("]="), 1) >= 1; }

// Deletes the files of `folder` that `pattern` matches and `accept` lets through; the
// first failure ends the clean-up.
platform::fs::FileResult deleteGroup(const QString& folder, const QString& pattern,
                                     const std::function<bool(const QString&)>& accept = {}) {
  if (folder.isEmpty()) return {};
  const QString local = platform::fs::localPath(folder);
  if (!QFileInfo(local).isDir()) return {};
  for (const QString& name : platform::fs::listFiles(local, pattern)) {
    if (accept && !accept(name)) continue;
    const QString path = QDir(local).filePath(name);
    if (isResultOfTheScoreFolder(path) || isOthersRecord(path)) continue;
    if (keeper() && keeper()(path)) continue;
    platform::fs::FileResult r = platform::fs::removeFile(path);
    if (!r.ok) return r;
  }
  return {};
}

}  // namespace

QString FindCdromPath() {
  const QString root = platform::fs::cdromFolder();
  if (root.isEmpty() || !QFileInfo(root).isDir()) return {};
  const QString sub = GetCdromFolder();
  QString folder;
  if (sub.size() >= 2) {
    folder = platform::fs::localPath(root + u'/' + sub);
    if (!folder.endsWith(u'/')) folder += u'/';
  } else if (sub == u"1") {
    folder = root == u"/" ? root : root + u'/';
  } else {
    return {};
  }
  platform::fs::setCurrentFolder(root);
  return folder;
}

QString GetWindowsDir() { return platform::fs::windowsFolder(); }

QString CutAtNul(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(0));
  return nul < 0 ? text : text.left(nul);
}

QString SplitAtBar(const QString& text, std::int16_t side) {
  const qsizetype bar = text.lastIndexOf(u'|');
  if (bar < 0) return {};
  return side == 1 ? text.mid(bar + 1) : text.left(bar);
}

QString PathPart(std::uint8_t mode, const QString& path) {
  const qsizetype dot = path.lastIndexOf(u'.');
  switch (mode) {
    case 1:
      return platform::fs::stem(path);
    case 2:
      return platform::fs::folderOf(path);
    case 3:
      return platform::fs::fileName(path);
    case 4:
      return dot < 0 ? path : path.left(dot);
    case 5:
      return dot < 0 ? path : path.mid(dot);
    default:
      return dot < 0 ? path : path.mid(dot + 1);
  }
}

QString FixDoubleBackslash(QString& path) {
  const qsizetype pair = path.indexOf(QStringLiteral("\\\\"));
  if (pair >= 0) path.remove(pair, 1);
  return path;
}

QString EnsureFolder(QString& folder) {
  FixDoubleBackslash(folder);
  if (folder.isEmpty()) return QStringLiteral("1");
  const QString local = platform::fs::localPath(folder);
  if (!platform::fs::setCurrentFolder(local)) QDir().mkdir(local);
  return QStringLiteral("1");
}

QString GetField(std::uint8_t n, const QString& text, const QString& sep) {
  if (sep.size() != 1) return n == 0 ? text : QString();
  const QStringList fields = text.split(sep.at(0));
  return n < fields.size() ? fields.at(n) : QString();
}

QString JoinRecordFields(const QStringList& fields) {
  QString line;
  for (const QString& field : fields) line += field + u'|';
  return line;
}

CleanUpKeeper SetCleanUpKeeper(CleanUpKeeper k) { return std::exchange(keeper(), std::move(k)); }

bool IsScoreFileName(const QString& name) { return isNumberedResult(platform::fs::fileName(name), u'R'); }

QString FolderIdentity(const QString& localFolder) {
  if (localFolder.isEmpty()) return {};
  const QFileInfo info(localFolder);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

void SetCleanUpOwnRecord(const QString& recordPath) { ownRecordName() = platform::fs::fileName(recordPath); }

bool IsEncodedName(const QString& path) {
  return path.size() >= 2 && path.at(path.size() - 2).toUpper() == u'T';
}

bool IsHandoffRecord(const QString& localPath) {
  if (!platform::fs::wildcardMatch(QStringLiteral("~T*.T*"), platform::fs::fileName(localPath))) return false;
  // Only a regular file is opened: a pipe planted under such a name would never answer.
  if (!QFileInfo(localPath).isFile()) return false;
  QFile f(localPath);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QString first = platform::text::fromCp950(f.readLine(4096)).trimmed();
  // The name does not always tell the form: the plain copy for the score folder keeps the
  // encoded record's name. Either form of header marks a record.
  return isHeaderLine(first) || isHeaderLine(DecodeLine6(first));
}

platform::fs::FileResult CleanUpFiles(std::uint8_t& f1, std::uint8_t& f2, std::uint8_t& f3,
                                      std::uint8_t& f4, std::uint8_t& f5, std::uint8_t& f6) {
  if (f1 != 1 && f2 != 1 && f3 != 1 && f4 != 1 && f5 != 1 && OptFlagString().mid(9, 1) == u"1") {
    f1 = f3 = f4 = f5 = 1;
  }
  const QString app = AppPath();
  // Without a private folder there is nothing of ours to clean there (an empty folder is skipped).
  const QString tmp = platform::fs::tmpFolder().value_or(QString());
  platform::fs::FileResult r;
  if (r.ok && f1 == 1) r = deleteGroup(app + QStringLiteral("Data"), QStringLiteral("*.*"));
  if (r.ok && f2 == 1) r = deleteGroup(tmp, QStringLiteral("~T*.T*"));
  if (r.ok && f3 == 1) r = deleteGroup(app, QStringLiteral("~T*.T*"));
  if (r.ok && f4 == 1)
    r = deleteGroup(app, QStringLiteral("*.R*"), [](const QString& n) { return isNumberedResult(n, u'R'); });
  if (r.ok && f5 == 1)
    r = deleteGroup(app, QStringLiteral("*.S*"), [](const QString& n) { return isNumberedResult(n, u'S'); });
  if (r.ok && f6 == 1) r = deleteGroup(app, QStringLiteral("DovError.Txt"));
  if (r.ok && f6 == 1) r = deleteGroup(app, QStringLiteral("JexError.Txt"));
  if (r.ok) r = deleteGroup(tmp, QStringLiteral("CopyFil.tmp"));
  return r;
}

}  // namespace Module3
