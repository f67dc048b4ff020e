/*
 * Holds one process-wide Store, whose KeyTable is built from the key lists of the build chosen by
 * UseBuild. Until UseBuild is called, that is the Registration build. Every read and write of a
 * slot goes through AutoSetTing, which first moves language-block keys onto the UI text range.
 * LoadSettingsFile fills the table with the defaults and then with the settings file found in the
 * program folder, through one of two loaders that trap errors and choose decoding differently.
 * WriteSetting reads that same file back, edits or appends one key's line, and writes the whole
 * file again.
 */
#include "launcher/settings/powerini.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "launcher/settings/launcherlog.h"
#include "launcher/settings/launcherroutines.h"
#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "platform/text/settingsline.h"
#include "shared/settings/diskerrors.h"
#include "shared/settings/encoding6.h"

namespace PowerIni {
namespace {

using SystemIni::KeyList;
using SystemIni::KeyRange;
using SystemIni::KeyTable;
using SystemIni::SlotKind;

std::vector<KeyRange> single(std::initializer_list<Key> keys) {
  std::vector<KeyRange> out;
  for (Key k : keys) out.push_back({keyNumber(k), keyNumber(k)});
  return out;
}
constexpr Key entry(int n) { return keyAfter(Key::TestEntry0, n); }
constexpr Key preset(int n) { return keyAfter(Key::DestinationPreset0, n); }

// Both builds also carry a 32-bit and a single list holding only key 0; the byte list names
// key 0 first, so those lists never win a search and are left out.
struct BuildRules {
  // lists: the slot kinds and key ranges the KeyTable is built from; defaults: pairs that
  // SetDefaultSettings stores in this order.
  std::vector<KeyList> lists;
  std::vector<std::pair<Key, const char*>> defaults;
  // regdesk reports run-time errors of its loader and gives up at the third; keytest's
  // loader has no trap, so it skips what it cannot use.
  bool trapLoadErrors;
  // regdesk asks key 444 before every line (a line of a plain file may switch decoding on);
  // keytest decides once, by the file's name.
  bool decodeByKey444;
};

BuildRules registrationRules() {
  // The last list holds the UI text ranges that AutoSetTing can reach after the language shift; a
  // shifted key outside these ranges is held by no list and reads as Empty.
  return BuildRules{
      {{SlotKind::Byte,
        single({Key::Unnumbered, Key::Language, Key::TestChoice, Key::SettingsFileKind, Key::NameLength,
                Key::BirthdayRequired, Key::IdLength, Key::ClassRequired, Key::SeatLength, Key::SchoolLength,
                Key::GenderRequired, Key::UnreadByte908, Key::UnreadByte909, Key::ImeLength, Key::BirthYearForm,
                Key::IdNumberCheck, Key::EmailCheck, Key::GroupRowLayout, Key::DestinationFrames, Key::EndAfterLaunch,
                Key::StationOn})},
       {SlotKind::Integer, single({Key::Unnumbered, Key::Unnumbered})},
       {SlotKind::Text,
        single({Key::Unnumbered, Key::AppTitle, Key::UnreadText998, entry(0), entry(1), entry(2), entry(3), entry(4),
                entry(5), entry(6), entry(7), entry(8), entry(9), Key::SplashLogo, Key::BackdropPicture1,
                Key::BackdropPicture2, Key::BackdropPicture3, Key::RowOrder, Key::ShownButtons, Key::NewsPage,
                Key::UnreadText975, Key::HelpPage, preset(0), preset(1), preset(2), preset(3), Key::DestinationDrive,
                Key::DestinationFolder, Key::DestinationHost, Key::DestinationWeb, Key::SettingsFilePath,
                Key::LocaleFace, Key::MailHost, Key::MailToName, Key::MailToAddress, Key::StationHeadquarters})},
       {SlotKind::Text,
        {{0, 0},         {10700, 10708}, {10800, 10804}, {11101, 11102}, {13000, 13010}, {13015, 13017},
         {13021, 13034}, {13051, 13055}, {13061, 13064}, {13070, 13074}, {13081, 13088}, {13090, 13090},
         {13121, 13123}, {13131, 13133}, {13141, 13143}, {13151, 13151}, {13161, 13164}, {13171, 13174},
         {13181, 13184}, {13190, 13218}, {13291, 13293}, {13299, 13300}, {13302, 13302}, {13811, 13813},
         {14001, 14007}, {14011, 14021}, {14030, 14035}, {14041, 14045}, {14051, 14053}}}},
      {{Key::TestChoice, "99"},
       {Key::SettingsFileKind, "1"},
       {Key::RowOrder, "123456789A"},
       {Key::NameLength, "1"},
       {Key::BirthdayRequired, "1"},
       {Key::IdLength, "1"},
       {Key::ClassRequired, "1"},
       {Key::SeatLength, "1"},
       {Key::SchoolLength, "1"},
       {Key::GenderRequired, "0"},
       {Key::UnreadByte908, "0"},
       {Key::UnreadByte909, "0"},
       {Key::BirthYearForm, "1"},
       {Key::IdNumberCheck, "1"},
       {Key::EmailCheck, "1"},
       {Key::GroupRowLayout, "3"},
       {Key::ShownButtons, "11100"},
       {Key::DestinationFrames, "1"},
       {Key::MailHost, "mail.example.com"},
       {Key::MailToName, "Registration Desk"},
       {Key::MailToAddress, "registration@example.com"},
       {Key::StationOn, "0"}},
      true,
      true,
  };
}

BuildRules keyTestRules() {
  // Both flags are false: LoadSettingsFile runs loadKeyTest, and decoding follows the file name
  // alone.
  return BuildRules{
      {{SlotKind::Byte,
        single({Key::Unnumbered, Key::Language, Key::AnswerMinutes, Key::ScoreButton, Key::HintsTicked, Key::RunLimit,
                Key::ErrorRateRule, Key::IdRequired, Key::AnswerTimeRow, Key::IdFromL4, Key::IdNumberCheck,
                Key::RefuseImeAtStart})},
       {SlotKind::Integer, single({Key::Unnumbered, Key::ErrorRateLimit})},
       {SlotKind::Text,
        single({Key::Unnumbered, Key::NewsPage, Key::HelpPage, Key::BackdropPicture1, Key::BackdropPicture2,
                Key::BackdropPicture3, Key::TestTypeBox, Key::DestinationBox, Key::LocaleFace})},
       {SlotKind::Text,
        {{0, 0},         {10097, 10098}, {10300, 10305}, {10700, 10708}, {10800, 10804}, {10400, 10400},
         {10200, 10252}, {10259, 10266}, {10100, 10109}, {10111, 10124}, {10135, 10135}, {10126, 10132},
         {10600, 10607}, {10500, 10500}, {10901, 10904}, {10991, 10996}, {11001, 11016}, {11018, 11020},
         {11031, 11034}, {11100, 11103}, {11200, 11202}, {10291, 10294}, {14002, 14002}, {14053, 14053},
         {11220, 11224}}}},
      {{Key::ScoreButton, "1"},
       {Key::HintsTicked, "0"},
       {Key::RunLimit, "0"},
       {Key::IdRequired, "1"},
       {Key::RefuseImeAtStart, "1"},
       {Key::AnswerMinutes, "10"}},
      false,
      false,
  };
}

struct Store {
  Build build;
  // rules is declared before table, so it is built first and table can take rules.lists. Swapping
  // these two members would build the table from a vector not yet constructed.
  BuildRules rules;
  KeyTable table;
  explicit Store(Build b)
      : build(b), rules(b == Build::KeyTest ? keyTestRules() : registrationRules()), table(rules.lists) {}
};

std::unique_ptr<Store>& storeHolder() {
  // A function-local static, created on first use with the Registration build. UseBuild replaces
  // what it points to, so a Store reference from store() must not be kept across a change of
  // build.
  static std::unique_ptr<Store> s = std::make_unique<Store>(Build::Registration);
  return s;
}

Store& store() { return *storeHolder(); }

// The language block a key of the settings file belongs to, moved onto the UI texts.
int shifted(int key, int language) {
  // Example: with language 1, key 15200 gives 10200. With language 0, key 25200 stays 25200, and
  // AutoSetTing then drops it because it lies outside 10000-14999.
  if (language == 1 && key >= 15000 && key <= 19999) return key - 5000;
  if (language == 2 && key >= 20000 && key <= 24999) return key - 10000;
  // Every language number other than 0, 1 and 2 takes the 25000 block, including 3, 4 and 8 from
  // LanguageFromLocale.
  if (language != 0 && language != 1 && language != 2 && key >= 25000 && key <= 29999) return key - 15000;
  return key;
}

// ---- loader ----

bool encodedByName(const QString& path) {
  if (path.size() < 2) return false;
  // The second-to-last character: "Reg.Ixi" gives "x" and counts as encoded, "Reg.Ini" gives "n".
  const QChar c = path.at(path.size() - 2);
  return c == u'x' || c == u'X';
}

// The settings file of this program in the program folder, whatever its letter case: the
// encoded kind first. Empty when there is neither.
QString findSettingsFile() {
  const QString base = AppPath() + AppName();
  // ".Ixi" is tried first, so when both files exist the encoded one is loaded.
  for (const char* ext : {".Ixi", ".Ini"}) {
    const QString local = platform::fs::localPath(base + QLatin1String(ext));
    // A folder that bears the settings file's name is passed over.
    if (platform::fs::exists(local) && !platform::fs::isFolder(local)) return local;
  }
  return {};
}

// The error number a step reports for a key text that does not fit in 16 bits.
constexpr int kOverflow = 6;

// The loader's box; its title is read when a step fails, since the load may have set it.
Module3::DiskErrorBox trapBox() {
  Module3::DiskErrorBox box;
  box.diskFull = QStringLiteral("Disk full");
  box.deviceUnavailable = QStringLiteral("Device unavailable");
  box.writeProtected = QStringLiteral("Permission denied");
  box.notReady = QStringLiteral("Disk not ready");
  box.otherDisk = QStringLiteral("Disk err ");
  box.otherError = QStringLiteral("Err Number:");
  box.title = AppTitle();
  return box;
}

// One load of regdesk's kind: each step returns 0 or a run-time error number. An error shows
// its box and the step runs again; the third error of the load ends it.
class TrappedLoad {
 public:
  // False when the load must end.
  template <typename Step>
  bool run(Step step) {
    const auto trapped = [&] {
      const int error = step();
      // Turns a step's bare error number into the FileResult that RunStepWithRetries takes; 0
      // means success.
      return platform::fs::FileResult{error == 0, error, {}};
    };
    // errors_ belongs to this TrappedLoad, so one count runs across every step of the load and
    // does not restart for each step.
    return Module3::RunStepWithRetries(trapped, trapBox(), {2, true, true}, errors_) == Module3::StepEnd::Done;
  }

 private:
  int errors_ = 0;
};

std::optional<std::int16_t> keyNumber(const QString& keyText) {
  // Text that is no number, or that lies outside -32768..32767 (such as "40000"), gives nothing.
  auto key = platform::text::toWhole(platform::text::numberOfText(keyText), -32768, 32767);
  if (!key) return std::nullopt;
  return static_cast<std::int16_t>(*key);
}

void loadRegistration(std::int16_t mode) {
  TrappedLoad load;
  QString path;
  if (mode == 0) {
    SetDefaultSettings();
    // Called for their side effect: they fix the cached program name, program folder and temporary
    // folder.
    AppName();
    AppPath();
    TempPath();
    path = findSettingsFile();
    if (path.isEmpty()) return;
    // Recorded so that WriteSetting later edits this same file.
    AutoSetTing(Key::SettingsFilePath, path);
  }
  bool missing = false;
  if (!load.run([&] {
        const int r = CheckFileExists(path, QString());
        if (r == 1) missing = true;
        // A missing file (result 1) counts as success for the trap, so it gets no box and no
        // retry, and it is then marked with kind 99. Any other nonzero result is a trapped error.
        return r == 1 ? 0 : r;
      }))
    return;
  if (missing) {
    AutoSetTing(Key::SettingsFileKind, QStringLiteral("99"));
    return;
  }
  // The kind is first set from the name, but each line below reads the kind key again. A loaded
  // line that stores that key therefore switches decoding for the lines after it.
  AutoSetTing(Key::SettingsFileKind, encodedByName(path) ? QStringLiteral("1") : QStringLiteral("0"));
  QByteArray data;
  // A failed read is shown and retried like any other step, using the same error count.
  if (!load.run([&] { return platform::fs::readFile(path, data).errorNumber; })) return;
  for (const QByteArray& bytes : platform::text::settingsFileLines(data)) {
    // Each line goes from code page 950 to text and loses its trailing blanks before any decoding.
    QString line = platform::text::trimTrailingBlanks(platform::text::fromCp950(bytes));
    if (Number(Key::SettingsFileKind) == 1) line = DecodeSettingsLine(line);
    if (line.isEmpty()) continue;
    const auto scanned = platform::text::scanSettingsLine(line, platform::text::kLauncherDialect);
    if (!scanned) continue;
    if (!load.run([&] {
          const auto key = keyNumber(scanned->keyText);
          // A retry fails the same way, so one such line uses up the load's error count.
          if (!key) return kOverflow;
          AutoSetTing(*key, scanned->value);
          return 0;
        }))
      return;
  }
}

void loadKeyTest(std::int16_t mode) {
  QString path;
  if (mode == 0) {
    SetDefaultSettings();
    AppName();
    AppPath();
    TempPath();
    path = findSettingsFile();
    if (path.isEmpty()) return;
  }
  // Any nonzero result ends the load, the missing-file 1 included, leaving only what
  // CheckFileExists itself logs or shows.
  if (CheckFileExists(path, QString()) != 0) return;
  // Decoding is decided once, from the name; the kind key is not touched here.
  const bool encoded = encodedByName(path);
  QByteArray data;
  const platform::fs::FileResult read = platform::fs::readFile(path, data);
  if (!read.ok) {
    WriteErrorLog(QStringLiteral("LoadSettingsFile>") + path + u' ' + read.message);
    return;
  }
  for (const QByteArray& bytes : platform::text::settingsFileLines(data)) {
    QString line = platform::text::trimTrailingBlanks(platform::text::fromCp950(bytes));
    if (encoded) line = DecodeSettingsLine(line);
    if (line.isEmpty()) continue;
    const auto scanned = platform::text::scanSettingsLine(line, platform::text::kLauncherDialect);
    if (!scanned) continue;
    const auto key = keyNumber(scanned->keyText);
    if (!key) {
      // No slot can take it; logged the way a refused value is.
      WriteErrorLog(QStringLiteral("AutoSetTing>") + scanned->keyText + u' ' + scanned->value);
      continue;
    }
    AutoSetTing(*key, scanned->value);
  }
}

}  // namespace

void UseBuild(Build build) {
  // A different build replaces the whole store, so the table starts from the new lists; the same
  // build keeps the store and only clears its table.
  if (store().build != build)
    storeHolder() = std::make_unique<Store>(build);
  else
    store().table.clear();
}

Build CurrentBuild() { return store().build; }

void ResetStore() { store().table.clear(); }

Value AutoSetTing(std::int16_t key, const QString& value) {
  KeyTable& table = store().table;
  int slotKey = key;
  // Keys above 9999 are language-block or UI text keys. Language 9 is first replaced by the
  // locale's language, then the key is shifted and must land in 10000-14999. Example with language
  // 1: 15030 becomes 10030 and is stored there; 20030 is dropped.
  if (key > 9999) {
    // LanguageFromLocale stores key 105, which is below 10000, so this branch is not entered
    // again.
    if (table.read(keyNumber(Key::Language)).toInt() == 9) LanguageFromLocale();
    slotKey = shifted(key, table.read(keyNumber(Key::Language)).toInt());
    if (slotKey < 10000 || slotKey > 14999) return {};
  }
  const auto k = static_cast<std::int16_t>(slotKey);
  if (!table.holds(k)) return {};
  // With an empty value nothing is stored and this is a plain read. The log line carries the key
  // as it was passed, before any shift.
  if (!value.isEmpty() && table.store(k, value) == KeyTable::Store::Refused) {
    WriteErrorLog(QStringLiteral("AutoSetTing>") + QString::number(key) + u' ' + value);
    return {};
  }
  return table.read(k);
}

QString GetText(std::int16_t key, const QString& defaultText) {
  const QString t = AutoSetTing(key).toText();
  return t.isEmpty() ? defaultText : t;
}

QString text(int key, const QString& defaultText) { return GetText(static_cast<std::int16_t>(key), defaultText); }

QString AppTitle() { return store().table.read(keyNumber(Key::AppTitle)).toText(); }

void SetDefaultSettings() {
  // Each default goes through AutoSetTing, so a default that its slot refuses is logged like any
  // other value.
  for (const auto& [key, value] : store().rules.defaults) AutoSetTing(key, QString::fromUtf8(value));
}

void LoadSettingsFile(std::int16_t mode) {
  // Only trapLoadErrors picks the loader; each loader decides decoding its own way.
  if (store().rules.trapLoadErrors)
    loadRegistration(mode);
  else
    loadKeyTest(mode);
}

QString DecodeSettingsLine(const QString& line) { return Module3::DecodeLine6(line); }
QString EncodeSettingsLine(const QString& line) { return Module3::EncodeLine6(line); }

bool WriteSetting(std::int16_t key, const QString& value) {
  const QString path = AutoSetTing(Key::SettingsFilePath).toText();
  // With no recorded path, a missing file or a folder, there is nothing to rewrite, and the result
  // is true.
  if (path.isEmpty()) return true;
  const QString local = platform::fs::localPath(path);
  if (!platform::fs::exists(local) || platform::fs::isFolder(local)) return true;
  // The kind is set from the file's name again, so the rewrite follows the name whatever the
  // loaded lines stored.
  AutoSetTing(Key::SettingsFileKind, encodedByName(path) ? QStringLiteral("1") : QStringLiteral("0"));
  const bool encoded = Number(Key::SettingsFileKind) == 1;
  QByteArray data;
  if (!platform::fs::readFile(local, data).ok) return false;

  QStringList out;
  bool found = false;
  bool changed = false;
  for (const QByteArray& bytes : platform::text::settingsFileLines(data)) {
    // raw keeps the line as it stands in the file, encoded or not, so that unchanged lines are
    // copied exactly.
    const QString raw = platform::text::trimTrailingBlanks(platform::text::fromCp950(bytes));
    const QString line = encoded ? DecodeSettingsLine(raw) : raw;
    const qsizetype comma = line.indexOf(u',');
    const qsizetype equals = line.indexOf(u'=');
    const qsizetype semicolon = line.indexOf(u';');
    // A ";" before any "=" marks a comment line, which never matches, whatever its key text.
    const bool commentBeforeEquals = semicolon >= 0 && (equals < 0 || semicolon < equals);
    // The key text is what comes before the first ","; a line without "," never matches.
    const auto lineKey = keyNumber(comma >= 0 ? line.left(comma) : line);
    // The loop does not stop at the first match, so every line carrying this key is brought to the
    // new value.
    if (comma >= 0 && !commentBeforeEquals && lineKey && *lineKey == key) {
      found = true;
      const QString current = equals >= 0 ? line.mid(equals + 1) : QString();
      if (current == value) {
        out.append(raw);
        continue;
      }
      changed = true;
      // The value is everything after the first "=". Example: "12,[]=5" with value "7" becomes
      // "12,[]=7"; a matching line without "=" gets "=" and the value appended.
      const QString updated = (equals >= 0 ? line.left(equals + 1) : line + u'=') + value;
      out.append(encoded ? EncodeSettingsLine(updated) : updated);
      continue;
    }
    out.append(raw);
  }
  if (!found) {
    changed = true;
    const QString added = QString::number(key) + QStringLiteral(",[]=") + value;
    // A key with no line gets one at the end: key 12 with value "7" gives "12,[]=7", encoded when
    // the file is.
    out.append(encoded ? EncodeSettingsLine(added) : added);
  }
  // When nothing changed, the file is not written at all.
  if (!changed) return true;
  // The lines are joined with CR LF, the last one ended as well, and written in code page 950.
  // Blanks trimmed from line ends on reading are not put back.
  return platform::fs::writeFileAtomic(local, platform::text::toCp950(out.join(QStringLiteral("\r\n")) +
                                                                       QStringLiteral("\r\n")))
      .ok;
}

}  // namespace PowerIni
