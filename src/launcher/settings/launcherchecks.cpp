/*
 * Checks examinee data and finds score destinations. The ID check wraps the shared checker with
 * this build's messages. The e-mail check upper-cases the address and tests its tail against
 * generic domains and country codes. The folder and drive lookups ask the file system. E-mail
 * verdicts come from the UI text store, each with a built-in default.
 */
#include "launcher/settings/launcherchecks.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "launcher/settings/powerini.h"
#include "platform/fs/drives.h"
#include "platform/fs/paths.h"
#include "shared/settings/idcheck.h"

namespace PowerIni {
namespace {

// Matched as bare suffixes of the upper-cased address, so every entry is upper case.
const char* const kGenericDomains[] = {"COM", "ORG", "NET", "IDV", "GOV", "EDU", "GAME", "EBIZ", "CLUB"};

// Compared with the address's last two characters when a dot stands just before them.
const char* const kCountryCodes[] = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AZ", "BA", "BB", "BD",
    "BE", "BF", "BG", "BH", "BI", "BJ", "BM", "BN", "BO", "BR", "BS", "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CF",
    "CG", "CH", "CK", "CL", "CM", "CN", "CO", "CR", "CU", "CV", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ",
    "EC", "EE", "EG", "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FR", "FX", "GA", "GB", "GD", "GE", "GF", "GH",
    "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HN", "HR", "HT", "HU", "ID", "IE",
    "IL", "IN", "IO", "IQ", "IR", "IS", "IT", "JM", "JO", "JP", "KE", "KH", "KI", "KM", "KP", "KR", "KW", "KY", "KZ",
    "LA", "LB", "LC", "LI", "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MG", "MH", "MK", "ML", "MN", "MO",
    "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC", "NE", "NF", "NG", "NI", "NL", "NO",
    "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH", "PK", "PL", "PR", "PT", "PW", "PY", "QA", "RE", "RO",
    "RU", "RW", "SA", "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "SV", "SY",
    "SZ", "TC", "TD", "TF", "TG", "TH", "TK", "TM", "TN", "TO", "TR", "TT", "TV", "TW", "TZ", "UA", "UG", "UK", "UM",
    "US", "UY", "UZ", "VA", "VE", "VG", "VI", "VN", "VU", "WF", "WS", "YE", "YT", "YU", "ZA", "ZM", "ZR", "ZW"};

QString countryMissing() { return GetText(13811, QStringLiteral("E-Mail最後必須是國家代碼")); }
QString domainMissing() { return GetText(13812, QStringLiteral("E-Mail最中必須是網域名稱")); }
QString malformed() { return GetText(13813, QStringLiteral("輸入E-Mail錯誤，請再檢查")); }

// The character at 1-based position `p` is a "." (a position before 1 holds none).
bool dotAt(const QString& a, qsizetype p) { return p >= 1 && p <= a.size() && a.at(p - 1) == u'.'; }

// True when the text ends in a listed domain; only the suffix is compared, and no dot is required
// before it.
bool endsInGenericDomain(const QString& a) {
  for (const char* g : kGenericDomains)
    if (a.endsWith(QLatin1String(g))) return true;
  return false;
}

}  // namespace

QString CheckIdNumber(const QString& idNumber) {
  // Built once on the first call; the shared checker fills `message` from these texts.
  static const Module3::IdCheckTexts kTexts{
      QStringLiteral("國民身份證號碼必須是十碼。"),
      QStringLiteral("國民身份證號碼第一碼必須是英文字母。"),
      QStringLiteral("身份證號碼第二碼只能是數字 1(男) 或 2(女)。"),
      QStringLiteral("身份證號碼第三碼至第十碼不是全部為數字。"),
      QStringLiteral("輸入身份證號碼錯誤，請再檢查。"),
      QString(),
  };
  QString message;
  Module3::CheckIdNumber(idNumber, message, kTexts);
  return message;
}

QString CheckEmail(QString& address) {
  // Upper-casing first lets both lists be matched exactly; the caller's string is changed too.
  address = address.toUpper();
  const QString& a = address;
  const qsizetype n = a.size();
  // Only the presence of both characters is checked here, not their order.
  if (!a.contains(u'.') || !a.contains(u'@')) return malformed();
  if (dotAt(a, n - 2)) {
    const QString code = a.right(2);
    bool known = false;
    for (const char* c : kCountryCodes)
      if (code == QLatin1String(c)) {
        known = true;
        break;
      }
    if (!known) return countryMissing();
    // The domain stands just before the final "."; nothing has to separate it from the name.
    const QString beforeCode = a.left(n - 3);
    return endsInGenericDomain(beforeCode) ? QString() : domainMissing();
  }
  if (dotAt(a, n - 3) || dotAt(a, n - 4)) return endsInGenericDomain(a) ? QString() : domainMissing();
  // A one-letter or five-letter last part, for example, ends here.
  return malformed();
}

bool FolderExists(const QString& path) {
  if (path.isEmpty()) return false;
  return platform::fs::isFolder(platform::fs::localPath(path));
}

QString FindFloppyDrive() {
  QString found;
  // Both letters are always tried with no early exit, so a readable B replaces an A already found.
  for (QChar letter : {u'A', u'B'}) {
    QCoreApplication::processEvents();
    const QString folder = platform::fs::driveFolder(letter);
    // An empty folder means the platform maps no folder to that letter.
    if (folder.isEmpty()) continue;
    const QFileInfo info(folder);
    if (info.isDir() && info.isReadable()) found = QString(letter) + QStringLiteral(":\\");
  }
  return found;
}

}  // namespace PowerIni
