/*
 * Keeps the program name, program folder and temporary folder in file-local caches, which a caller
 * can set, which are otherwise filled from the platform on the first call with an empty argument,
 * and which ResetPaths clears. The other routines are stateless text and path helpers, several
 * handing on to Module3. LanguageFromLocale maps the user's locale to a language number and stores
 * it in the settings store through AutoSetTing.
 */
#include "launcher/settings/launcherroutines.h"

#include "launcher/settings/powerini.h"
#include "platform/fs/paths.h"
#include "platform/sys/userlocale.h"
#include "platform/text/number.h"
#include "shared/settings/textroutines.h"

namespace PowerIni {
namespace {

// Empty means not fixed yet, so an empty result from the platform is looked up again on the next
// call.
QString programName;
QString programFolder;
QString tmpFolder;

// Strips every trailing separator of either kind but keeps a lone first character, then adds "/"
// unless that character already is "/": "C:\app\\" gives "C:\app/", "/" stays "/".
QString withOneSlash(QString folder) {
  while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\'))) folder.chop(1);
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

struct LocaleLanguage {
  int lcid;
  int language;
};

const LocaleLanguage kLocaleLanguages[] = {{1028, 0}, {2052, 1}, {1041, 3}, {1042, 4}};
constexpr int kOtherLanguage = 8;

}  // namespace

QString AppName(const QString& name) {
  if (!name.isEmpty())
    programName = name;
  else if (programName.isEmpty())
    programName = platform::fs::programName();
  return programName;
}

QString AppPath(const QString& path) {
  if (!path.isEmpty())
    programFolder = path;
  else if (programFolder.isEmpty())
    programFolder = withOneSlash(platform::fs::appPath());
  return programFolder;
}

QString TempPath(const QString& path) {
  if (!path.isEmpty()) {
    tmpFolder = path;
  } else if (tmpFolder.isEmpty()) {
    // Only the private folder will do; without one the callers get an empty text and write
    // no temporary file.
    const std::optional<QString> folder = platform::fs::tmpFolder();
    // Without a folder, or with an empty one, the cache stays empty and the next call asks the
    // platform again.
    if (folder && !folder->isEmpty()) tmpFolder = withOneSlash(*folder);
  }
  return tmpFolder;
}

void ResetPaths() {
  programName.clear();
  programFolder.clear();
  tmpFolder.clear();
}

QString PathPart(std::uint8_t mode, const QString& path) {
  // Both positions are last occurrences, so modes 4, 5 and the default cut at the last dot even
  // when it lies in a folder name ("d.x/f" gives ".x/f" in mode 5).
  const qsizetype dot = path.lastIndexOf(u'.');
  const qsizetype sep = platform::fs::lastSeparator(path);
  switch (mode) {
    case 1:
      // Example: "C:/app/Reg.Ini" gives sep 6 and dot 10, so mid(7, 3) is "Reg".
      if (dot < 0 || sep < 0 || dot < sep) return {};
      return path.mid(sep + 1, dot - sep - 1);
    case 2: return platform::fs::folderOf(path);
    case 3: return platform::fs::fileName(path);
    case 4: return dot < 0 ? QString() : path.left(dot);
    case 5: return dot < 0 ? QString() : path.mid(dot);
    default: return dot < 0 ? QString() : path.mid(dot + 1);
  }
}

QString FixDoubleBackslash(QString& path) { return Module3::FixDoubleBackslash(path); }

QString EnsureFolder(QString& path) {
  Module3::EnsureFolder(path);
  // AppPath() here also fixes the program folder when it was not fixed yet.
  platform::fs::setCurrentFolder(platform::fs::localPath(AppPath()));
  return QStringLiteral("1");
}

QString GetField(std::uint8_t n, const QString& text, const QString& separator) {
  return Module3::GetField(n, text, separator);
}

std::optional<QString> ReplaceMark(const QString& text, const QString& mark, const QString& replacement) {
  if (mark.size() != 1) return std::nullopt;
  const qsizetype p = text.indexOf(mark);
  if (p < 0) return std::nullopt;
  // mid(p + 1) skips exactly one character, which is why marks of any other length are refused.
  return text.left(p) + replacement + text.mid(p + 1);
}

QString FillPlaceholders(const QString& text, const QString& v1, const QString& v2, const QString& v3,
                         const QString& v4, const QString& v5) {
  const QString* values[] = {&v1, &v2, &v3, &v4, &v5};
  QString out;
  int used = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A "[" not followed by "]" is copied as it stands: "[[]" copies the first "[" and fills at
    // the second.
    if (text.at(i) == u'[' && i + 1 < text.size() && text.at(i + 1) == u']') {
      if (used < 5) out += *values[used];
      // used keeps counting past five, so the sixth and later marks stay dropped rather than
      // filled.
      ++used;
      // This step and the loop's own step pass over both characters of the mark.
      ++i;
      continue;
    }
    out += text.at(i);
  }
  return out;
}

void LanguageFromLocale() {
  const int lcid = platform::sys::userDefaultLcid();
  int language = kOtherLanguage;
  for (const LocaleLanguage& r : kLocaleLanguages)
    if (r.lcid == lcid) language = r.language;
  // Key 105 is below 10000, so this store takes no language shift and cannot re-enter
  // LanguageFromLocale through AutoSetTing.
  AutoSetTing(Key::Language, QString::number(language));
}

QString DateOut(const QString& yearText, const QString& monthText, const QString& dayText, std::uint8_t sw) {
  const qsizetype paren = yearText.indexOf(u'(');
  // Without "(" the whole year text is kept; the month and day texts are never cut.
  const QString year = paren < 0 ? yearText : yearText.left(paren);
  switch (sw) {
    case 1: return year;
    case 2: return monthText;
    case 3: return dayText;
    default: return year + u'/' + monthText + u'/' + dayText;
  }
}

QString SysVer(double secondsAfterMidnight) {
  // Five seconds after midnight gives "1000005".
  return u'1' + platform::text::format(secondsAfterMidnight, QStringLiteral("000000"));
}

}  // namespace PowerIni
