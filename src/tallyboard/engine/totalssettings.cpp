#include "tallyboard/engine/totalssettings.h"

#include <QByteArray>

#include <cmath>

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/text/settingsline.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "tallyboard/engine/davuzfolder.h"

namespace tallyboard {

const SystemIni::KeyTables& TotalsKeyTables() {
  static const SystemIni::KeyTables tables = [] {
    SystemIni::KeyTables t;
    t.byteKeys = {9901, 199,  1998, 204,  5999, 197,  7901, 9151, 4449, 1003, 7902,
                  4498, 4494, 1147, 2398, 7498, 7499, 7497, 2299, 7496, 181,  5951,
                  2281, 7495, 7494, 7999, 7998, 149,  205,  105,  215};
    t.integerKeys = {9999, 9998, 9997, 9996, 7401, 7402};
    t.shortTextKeys = {9902, 198, 1001, 1002, 4447, 5902, 4499, 7910, 4445, 9990, 4495, 291, 292, 293, 106};
    t.textRanges = {{10100, 10121}, {10123, 10133}, {10135, 10191}, {10209, 10228}, {10300, 10330},
                    {10400, 10402}, {10500, 10508}, {10600, 10627}, {10700, 10700}, {10800, 10806},
                    {10900, 10900}, {11011, 11014}, {11100, 11105}, {11200, 11204}, {11300, 11305},
                    {11400, 11404}, {11500, 11526}, {11533, 11535}, {11600, 11603}, {11701, 11705},
                    {11800, 11811}, {11900, 11904}, {12000, 12004}, {12100, 12101}, {12200, 12201},
                    {12300, 12311}, {12400, 12414}, {12501, 12503}, {12601, 12604}, {12701, 12715},
                    {12800, 12802}, {13901, 13919}, {13921, 13926}, {13931, 13977}, {14001, 14007},
                    {14053, 14053}};
    return t;
  }();
  return tables;
}

namespace Module2 {
namespace {

const QString kDefaultTitle = QStringLiteral("測驗中心 成績總計 V1.0");
const QString kDefaultCredit = QStringLiteral("測驗中心製作");
const QString kDefaultWebPage = QStringLiteral("//www.example.org/");

struct Options {
  QString davuzFolder;  // 202
  QString testTitle;    // 294
  float deductionUnit = 0;  // 301
  float correctUnit = 0;    // 302
  std::int16_t testKind = 0;    // 701
  std::int16_t totalsMode = 0;  // 800
  std::uint8_t errorRateRule = 0;  // 801
  std::uint8_t queryButton = 0;    // 802
  std::uint8_t saveMoment = 0;     // 804
  QString sortKey;                 // 880
  std::int16_t errorRateLimit = 0;  // 881
  std::int16_t minimumSpeed = 0;    // 882
  QString fieldLayout;  // 915
  QString seatCaption;  // 916
  QString idCaption;    // 918
  std::uint8_t birthdayRule = 0;  // 932
  std::uint8_t contactButton = 0;  // 992
  QString contactMail, contactWeb, contactThird;  // 994..996
  QString appTitle;     // 997
  QString titleCredit;  // 998
};

Options& options() {
  static Options o;
  return o;
}

// A number from 0 to below 255.5 is rounded and stored; anything else stores 0.
std::uint8_t byteRule(const QString& value) {
  return static_cast<std::uint8_t>(
      platform::text::toWhole(platform::text::numberOfText(value), 0, 255).value_or(0));
}

std::int16_t wholeOr(const QString& value, std::int16_t old) {
  auto v = platform::text::toWhole(platform::text::numberOfText(value), -32768, 32767);
  return v ? static_cast<std::int16_t>(*v) : old;
}

// Key 202 keeps exactly one trailing separator, the kind the value itself uses.
QString folderWithSeparator(QString value) {
  if (value.endsWith(u'\\') || value.endsWith(u'/')) value.chop(1);
  const QChar sep = value.contains(u'\\') || !value.contains(u'/') ? u'\\' : u'/';
  return value + sep;
}

QString programFolder() {
  QString p = platform::fs::appPath();
  while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
  return p + u'/';
}

void setDefaults() {
  Options& o = options();
  o = Options{};
  o.sortKey = QStringLiteral("006003002002");
  o.queryButton = 1;
  o.saveMoment = 1;
  o.minimumSpeed = 30;
  o.appTitle = kDefaultTitle;
  o.titleCredit = kDefaultCredit;
  o.davuzFolder = programFolder();
}

// The windows the totals program shares with the other programs read the contact values
// and the title through Module3, so they are kept there as well.
void shareWithCommonWindows(std::int16_t key, const QString& value) {
  Module3::ApplyOptionSetting(key, value);
}

QVariant store(std::int16_t key, const std::optional<QString>& given) {
  Options& o = options();
  const QString value = given.value_or(QString());
  const bool has = !value.isEmpty();
  switch (key) {
    case 202:
      if (value.size() >= 2) o.davuzFolder = folderWithSeparator(value);
      return o.davuzFolder;
    case 294:
      if (has) o.testTitle = value;
      return o.testTitle;
    case 301:
      if (has) o.deductionUnit = static_cast<float>(platform::text::numberOfText(value));
      return o.deductionUnit;
    case 302:
      if (has) o.correctUnit = static_cast<float>(platform::text::numberOfText(value));
      return o.correctUnit;
    case 701:
      if (has) o.testKind = byteRule(value);
      return o.testKind;
    case 800:
      if (has) o.totalsMode = byteRule(value);
      return o.totalsMode;
    case 801:
      if (has) o.errorRateRule = byteRule(value);
      return QVariant::fromValue<uchar>(o.errorRateRule);
    case 802:
      if (has) o.queryButton = byteRule(value);
      return QVariant::fromValue<uchar>(o.queryButton);
    case 804:
      if (has) o.saveMoment = byteRule(value);
      return QVariant::fromValue<uchar>(o.saveMoment);
    case 880:
      if (has) o.sortKey = value;
      return o.sortKey;
    case 881:
      if (has) o.errorRateLimit = wholeOr(value, o.errorRateLimit);
      return o.errorRateLimit;
    case 882:
      if (has) o.minimumSpeed = wholeOr(value, o.minimumSpeed);
      return o.minimumSpeed;
    case 915:
      if (has) o.fieldLayout = value;
      return o.fieldLayout;
    case 916:
      if (has) o.seatCaption = value;
      return o.seatCaption;
    case 918:
      if (has) o.idCaption = value;
      return o.idCaption;
    case 932:
      if (has) o.birthdayRule = byteRule(value);
      return QVariant::fromValue<uchar>(o.birthdayRule);
    case 992:
      if (has) {
        o.contactButton = byteRule(value);
        shareWithCommonWindows(key, value);
      }
      return QVariant::fromValue<qint16>(0);
    case 994:
    case 995:
    case 996:
      if (has) {
        (key == 994 ? o.contactMail : key == 995 ? o.contactWeb : o.contactThird) = value;
        shareWithCommonWindows(key, value);
      }
      return QVariant::fromValue<qint16>(0);
    case 997:
    case 998:
      // A settings line may empty the title; a plain read must not.
      if (given) {
        (key == 997 ? o.appTitle : o.titleCredit) = value;
        if (has) shareWithCommonWindows(key, value);
      }
      return key == 997 ? o.appTitle : o.titleCredit;
    case 904:
    case 905:
    case 999:
      return QVariant::fromValue<qint16>(0);
    default:
      if (has) SystemIni::AutoSetTing(key, value);
      return QVariant::fromValue<qint16>(0);
  }
}

// Lines end at CR LF, CR or LF: the file may have been edited on this desktop.
QStringList fileLines(const QByteArray& data) {
  QString text = platform::text::fromCp950(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

std::optional<TotalsLine> ParseTotalsLine(const QString& line) {
  auto scanned = platform::text::scanSettingsLine(line, platform::text::kTotalsDialect);
  if (!scanned) return std::nullopt;
  // A key number outside the 16-bit range names no key.
  auto key = platform::text::toWhole(platform::text::numberOfText(scanned->keyText), -32768, 32767);
  if (!key) return std::nullopt;
  return TotalsLine{static_cast<std::int16_t>(*key), scanned->value};
}

QVariant SettingByNumber(std::int16_t key, const QString& value) {
  return store(key, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

void ApplyTotalsLine(const TotalsLine& line) { store(line.key, line.value); }

InitResult InitSettings() {
  SystemIni::UseKeyTables(TotalsKeyTables());
  setDefaults();
  SystemIni::AutoSetTing(9901, QStringLiteral("1"));
  SystemIni::AutoSetTing(9902, kDefaultWebPage);
  SystemIni::AutoSetTing(5902, QStringLiteral("5568"));
  shareWithCommonWindows(997, kDefaultTitle);
  shareWithCommonWindows(998, kDefaultCredit);

  const QString folder = programFolder();
  QString path = platform::fs::localPath(folder + QStringLiteral("hearkey.Ixi"));
  const bool encoded = platform::fs::exists(path) && !platform::fs::isFolder(path);
  if (!encoded) path = platform::fs::localPath(folder + QStringLiteral("hearkey.Ini"));
  SystemIni::AutoSetTing(4498, encoded ? QStringLiteral("1") : QStringLiteral("0"));

  QByteArray data;
  const bool readable =
      platform::fs::exists(path) && !platform::fs::isFolder(path) && platform::fs::readFile(path, data).ok;
  if (!readable) {
    platform::sys::msgBox(QStringLiteral("無法讀得 hearkey.Ini 檔案,請檢查原因"),
                          platform::sys::Msg::Ok | platform::sys::Msg::Exclamation, QStringLiteral("警告訊息"));
    return InitResult::NoSettingsFile;
  }
  for (QString line : fileLines(data)) {
    while (line.endsWith(u' ')) line.chop(1);
    // A line of the file may itself switch decoding, so the key is asked line by line.
    if (SystemIni::AutoSetTing(4498).toInt() == 1) line = Module3::DecodeLine6(line);
    if (line.isEmpty()) continue;
    if (auto parsed = ParseTotalsLine(line)) ApplyTotalsLine(*parsed);
  }
  return InitResult::Ready;
}

QString GetAppTitle() { return options().appTitle; }
QString GetTitleCredit() { return options().titleCredit; }

QString OptDavuzFolder(const QString& value) {
  if (!value.isEmpty()) options().davuzFolder = value;
  return options().davuzFolder;
}

void ResetSettings() {
  options() = Options{};
  ResetDestinations();
}

}  // namespace Module2
}  // namespace tallyboard
