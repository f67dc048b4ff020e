/*
 * Holds the totals program's own options as rows of kOptions (key, type, start value,
 * settings-line rule, read mode), with one slot each in a parallel static array, so a row and its
 * slot share an index and both must keep one order. store() is the one path for reads and settings
 * lines: a key with a row is kept in its slot, and any other key goes to the SystemIni store.
 * InitSettings installs the key tables, sets the defaults and fixed store values, then applies the
 * settings file line by line.
 */
#include "tallyboard/engine/totalssettings.h"

#include <QByteArray>

#include <array>
#include <optional>

#include "platform/fs/paths.h"
#include "platform/sys/prompts.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/text/settingsline.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/moduleoptions.h"
#include "shared/settings/optionrules.h"
#include "tallyboard/engine/davuzfolder.h"

namespace tallyboard {

const SystemIni::KeyTables& TotalsKeyTables() {
  // Built once on the first call and kept for the program's life; InitSettings hands it to the
  // store before any value is written.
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

using OptionRules::Line;
using OptionRules::Slot;
using OptionRules::Type;
using SystemIni::Key;

// What a read of the option answers: its variable, or 0 for the contact values, which the
// windows shared with the other programs read through Module3.
enum class Reads : std::uint8_t { Variable, Zero };

// A row's start value: the number for numeric types; otherwise the program folder or the text
// pointed at, or empty when neither is set.
struct Initial {
  double number = 0;
  // Points at a namespace-level string, so that string must live as long as kOptions.
  const QString* text = nullptr;
  bool programFolder = false;  // the program folder with one trailing separator
};
const QString kSortKey = QStringLiteral("006003002002");
constexpr Initial num(double v) { return {v, nullptr, false}; }
Initial txt(const QString& t) { return {0, &t, false}; }
constexpr Initial kProgramFolder{0, nullptr, true};
constexpr Initial kZero{};

// A settings line of 997 or 998 may empty the text; a line with an empty value changes no
// other option.
constexpr Line kAnyTextEvenEmpty = OptionRules::textOfAtLeast(0);
// True only for rows whose line rule is exactly kAnyTextEvenEmpty, which in the table are the
// title and credit rows.
constexpr bool takesEmptyLine(const Line& l) { return l.rule == kAnyTextEvenEmpty.rule && l.lo == kAnyTextEvenEmpty.lo; }

struct TotalsOption {
  Key key;
  Type type;
  Initial initial;
  Line line;
  Reads reads = Reads::Variable;
  // The windows the totals program shares with the other programs read the contact values
  // and the title through Module3, so a value stored here is stored there as well.
  bool sharedWithModule3 = false;
};

// Keys 904, 905 and 999 are accepted too and change nothing: no list of the store holds
// them, so they are left to it like every key without a row.
// clang-format off
const TotalsOption kOptions[] = {
  // key                  type          start value           settings line                   read
  {Key::DavuzFolder,      Type::Text,   kProgramFolder,       OptionRules::kFolderWithSeparator},
  {Key::TestTitle,        Type::Text,   kZero,                OptionRules::kAnyText},
  {Key::ErrorPenalty,     Type::Single, kZero,                OptionRules::kAnyNumber},
  {Key::CorrectUnit,      Type::Single, kZero,                OptionRules::kAnyNumber},
  {Key::AudioMode,        Type::Int16,  kZero,                OptionRules::kAnyByte},
  {Key::TotalsMethod,     Type::Int16,  kZero,                OptionRules::kAnyByte},
  {Key::ErrorRateCap,     Type::Byte,   kZero,                OptionRules::kAnyByte},
  {Key::QueryButton,      Type::Byte,   num(1),               OptionRules::kAnyByte},
  {Key::DeliveryMoment,   Type::Byte,   num(1),               OptionRules::kAnyByte},
  {Key::SelectionOrder,   Type::Text,   txt(kSortKey),        OptionRules::kAnyText},
  {Key::ErrorRateLimit,   Type::Int16,  kZero,                OptionRules::kAnyWhole16},
  {Key::MinimumSpeed,     Type::Int16,  num(30),              OptionRules::kAnyWhole16},
  {Key::FieldLayout,      Type::Text,   kZero,                OptionRules::kAnyText},
  {Key::SeatCaption,      Type::Text,   kZero,                OptionRules::kAnyText},
  {Key::IdCaption,        Type::Text,   kZero,                OptionRules::kAnyText},
  {Key::BirthdayRule,     Type::Byte,   kZero,                OptionRules::kAnyByte},
  {Key::ContactButton,    Type::Byte,   kZero,                OptionRules::kAnyByte,          Reads::Zero, true},
  {Key::ContactMail,      Type::Text,   kZero,                OptionRules::kAnyText,          Reads::Zero, true},
  {Key::ContactWeb,       Type::Text,   kZero,                OptionRules::kAnyText,          Reads::Zero, true},
  {Key::ContactThird,     Type::Text,   kZero,                OptionRules::kAnyText,          Reads::Zero, true},
  {Key::AppTitle,         Type::Text,   txt(kDefaultTitle),   kAnyTextEvenEmpty,              Reads::Variable, true},
  {Key::TitleCredit,      Type::Text,   txt(kDefaultCredit),  kAnyTextEvenEmpty,              Reads::Variable, true},
};
// clang-format on
constexpr std::size_t kOptionCount = std::size(kOptions);

// Slot i belongs to kOptions[i]; being static, the values last between calls until ResetSettings
// or setDefaults overwrite them.
std::array<Slot, kOptionCount>& variables() {
  static std::array<Slot, kOptionCount> v;
  return v;
}

// Linear search of the table by key number; nothing for a key without a row.
std::optional<std::size_t> rowOf(std::int16_t key) {
  for (std::size_t i = 0; i < kOptionCount; ++i)
    if (SystemIni::keyNumber(kOptions[i].key) == key) return i;
  return std::nullopt;
}

// The key must have a row in kOptions.
Slot& slotOf(Key key) { return variables()[*rowOf(SystemIni::keyNumber(key))]; }

// Strips every trailing separator, then adds one "/": an app path ending in two backslashes gives
// the same path ending in a single "/" instead.
QString programFolder() {
  QString p = platform::fs::appPath();
  while (p.size() > 1 && (p.endsWith(u'/') || p.endsWith(u'\\'))) p.chop(1);
  return p + u'/';
}

// Each slot is cleared first, so a row with no start value ends at 0 or empty even after earlier
// settings.
void setDefaults() {
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const TotalsOption& o = kOptions[i];
    Slot& v = variables()[i];
    v = Slot{};
    if (o.type != Type::Text) OptionRules::putNumber(o.type, v, o.initial.number);
    else if (o.initial.programFolder) v.text = programFolder();
    else if (o.initial.text) v.text = *o.initial.text;
  }
}

QVariant valueOf(const TotalsOption& o, const Slot& v) {
  // Contact rows answer qint16 0 whatever their slot holds.
  if (o.reads == Reads::Zero) return QVariant::fromValue<qint16>(0);
  switch (o.type) {
    case Type::Byte: return QVariant::fromValue<uchar>(v.byte);
    case Type::Int16: return QVariant::fromValue<qint16>(v.whole);
    case Type::Single: return v.single;
    case Type::Text: return v.text;
  }
  return {};
}

// A settings line (`given`, possibly empty) or a read (nothing given).
QVariant store(std::int16_t key, const std::optional<QString>& given) {
  // Without a row, only a non-empty value reaches SystemIni::AutoSetTing, and every answer is
  // qint16 0, reads included.
  const std::optional<std::size_t> row = rowOf(key);
  if (!row) {
    if (given && !given->isEmpty()) SystemIni::AutoSetTing(key, *given);
    return QVariant::fromValue<qint16>(0);
  }
  const TotalsOption& o = kOptions[*row];
  Slot& v = variables()[*row];
  // An empty value is applied only where the row's rule takes it, so a line "997=" empties the
  // title, while an empty value for a numeric row changes nothing.
  if (given && (!given->isEmpty() || takesEmptyLine(o.line))) {
    OptionRules::applyLine(o.type, o.line, v, *given);
    // Module3 hears only non-empty values, so emptying the title here leaves its copy there as it
    // was.
    if (o.sharedWithModule3 && !given->isEmpty()) Module3::ApplyOptionSetting(key, *given);
  }
  return valueOf(o, v);
}

// Lines end at CR LF, CR or LF: the file may have been edited on this desktop.
QStringList fileLines(const QByteArray& data) {
  // Bytes are taken as code page 950; one trailing empty piece is dropped, so "a\r\nb\r\n" gives
  // two lines, while inner empty lines stay for the caller to skip.
  QString text = platform::text::fromCp950(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  QStringList lines = text.split(u'\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

std::optional<TotalsLine> ParseTotalsLine(const QString& line) {
  // Splits the line by the totals dialect; a line the scanner does not accept sets nothing.
  auto scanned = platform::text::scanSettingsLine(line, platform::text::kTotalsDialect);
  if (!scanned) return std::nullopt;
  // A key number outside the 16-bit range names no key.
  auto key = platform::text::toWhole(platform::text::numberOfText(scanned->keyText), -32768, 32767);
  // For example, a key of 40000 fails the range check and the line is ignored.
  if (!key) return std::nullopt;
  return TotalsLine{static_cast<std::int16_t>(*key), scanned->value};
}

QVariant SettingByNumber(std::int16_t key, const QString& value) {
  // An empty value becomes a read, so this entry can never store an empty text.
  return store(key, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
}

QVariant SettingByNumber(SystemIni::Key key, const QString& value) {
  return SettingByNumber(SystemIni::keyNumber(key), value);
}

void ApplyTotalsLine(const TotalsLine& line) { store(line.key, line.value); }

InitResult InitSettings() {
  // Order matters: the store gets the key lists before anything is written to it, and the defaults
  // come before the file so that file lines override them.
  SystemIni::UseKeyTables(TotalsKeyTables());
  setDefaults();
  SystemIni::AutoSetTing(Key::OpenExitPage, QStringLiteral("1"));
  SystemIni::AutoSetTing(Key::ExitPage, kDefaultWebPage);
  SystemIni::AutoSetTing(Key::ServerPort, QStringLiteral("5568"));
  // Module3 gets the default title and credit directly, because setDefaults fills only this
  // table's slots.
  Module3::ApplyOptionSetting(SystemIni::keyNumber(Key::AppTitle), kDefaultTitle);
  Module3::ApplyOptionSetting(SystemIni::keyNumber(Key::TitleCredit), kDefaultCredit);

  const QString folder = programFolder();
  QString path = platform::fs::localPath(folder + QStringLiteral("hearkey.Ixi"));
  // The encoded file wins only when it exists and is not a folder; the choice is recorded as key
  // EncodedSettingsFile, 1 or 0, which the loop below reads.
  const bool encoded = platform::fs::exists(path) && !platform::fs::isFolder(path);
  if (!encoded) path = platform::fs::localPath(folder + QStringLiteral("hearkey.Ini"));
  SystemIni::AutoSetTing(Key::EncodedSettingsFile, encoded ? QStringLiteral("1") : QStringLiteral("0"));

  QByteArray data;
  const bool readable =
      platform::fs::exists(path) && !platform::fs::isFolder(path) && platform::fs::readFile(path, data).ok;
  // On a missing, folder or unreadable file, the defaults set above stay in force.
  if (!readable) {
    platform::sys::msgBox(QStringLiteral("無法讀得 hearkey.Ini 檔案,請檢查原因"),
                          platform::sys::Msg::Ok | platform::sys::Msg::Exclamation, QStringLiteral("警告訊息"));
    return InitResult::NoSettingsFile;
  }
  for (const QString& raw : fileLines(data)) {
    // Trailing blanks are cut before decoding, and a line that is empty after decoding is skipped.
    QString line = platform::text::trimTrailingBlanks(raw);
    // A line of the file may itself switch decoding, so the key is asked line by line.
    if (SystemIni::number(Key::EncodedSettingsFile) == 1) line = Module3::DecodeLine6(line);
    if (line.isEmpty()) continue;
    if (auto parsed = ParseTotalsLine(line)) ApplyTotalsLine(*parsed);
  }
  return InitResult::Ready;
}

QString GetAppTitle() { return slotOf(Key::AppTitle).text; }
QString GetTitleCredit() { return slotOf(Key::TitleCredit).text; }

// A non-empty value replaces the folder as given, without the folder rule a settings line gets; an
// empty value only reads.
QString OptDavuzFolder(const QString& value) {
  Slot& folder = slotOf(Key::DavuzFolder);
  if (!value.isEmpty()) folder.text = value;
  return folder.text;
}

void ResetSettings() {
  // Slots go to Slot{}, not to the table's start values; InitSettings restores those.
  variables().fill(Slot{});
  ResetDestinations();
}

}  // namespace Module2
}  // namespace tallyboard
