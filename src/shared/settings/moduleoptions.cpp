/*
 * Keeps one program's options as rows of a compile-time table, each row holding the option's key,
 * variable type, start value, settings-line rule and accessor rule. Every variable is a Slot in
 * one static array indexed by Opt, and each row's position must equal its Opt, which static_assert
 * checks. The public accessors call byteOption, wholeOption, singleOption or textOption, which
 * store only what the row's StoreRule admits and always return the current value.
 * ApplyOptionSetting finds the row of a key and applies its line rule through OptionRules.
 * SetOptionDefaults gives settings rows their start values, and ResetOptions gives running rows
 * theirs and zeroes the rest.
 */
#include "shared/settings/moduleoptions.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "platform/fs/paths.h"
#include "shared/settings/optionrules.h"

namespace Module3 {
namespace {

using SystemIni::Key;
using namespace OptionRules;

// ---- the option table ----------------------------------------------------------------
//
// Every option is one row: its key, the type of its variable, its start value, what a
// settings line may store (the rules of optionrules.h) and what its accessor may store. The
// accessors below are one line each over the row of their Opt; ApplyOptionSetting and the
// defaults read only the table. A rule that is odd for one option is written in that
// option's row and nowhere else.

// One per accessor, in table order.
enum class Opt : std::uint8_t {
  // The order here is the row order of kOptions and the index into variables(); a new option needs
  // a matching row at the same position.
  TestMinutes, DavuzFolder, QuestionPattern, LayoutMode, CdromFolder, QuestionFolder,
  WarnBeeps, FinalWarnSeconds, MaxLineLength, SkipImeDetect, ClockMode, TestTitle,
  MarkSymbols, ErrorPenalty, EmptyLineErrors, TestLimit, OfferRetest, ClockRunsInDialog,
  Colour0, Colour1, Colour2, Colour3, Colour4, Colour5, Colour6, Colour7, Colour8,
  AudioMode, ShowParagraphLabels, ShowAudioLabels, ParagraphDelay, WaitForPlay,
  ShowSpeedChoice, AudioExtension, ErrorRateCap, TotalsMode, ErrorRateLimit, MinNameLength,
  MinIdLength, TimeEditable, DataNameSource, ParagraphHintLength, LineHintLength,
  ShowAdvancedButton, ShowVolumeButton, PracticeButton, FieldLayout, SeatCaption,
  CheckIdNumber, IdCaption, BirthdayRule, ConfirmEntry, ShowHelpButton, HelpUrl, AdPageMode,
  AdUrl, AdUrl2, SettingsUrl, ChannelRotation, FlagString, ContactButton, ContactMail,
  ContactWeb, ContactThird, AppTitle, TitleCredit,
  // values of the running program
  TestNumber, TextDisplay, VoiceSpeed, TestState, PathDialogDone, SettingsUrl2,
  ReturnProgram, RemoteFolder, ServerHost,
  // Not an option: its value is the number of options, which sizes the variable array and is
  // checked against the table size.
  Count
};
constexpr std::size_t kOptionCount = static_cast<std::size_t>(Opt::Count);

// When the start value is given. Options of the settings get it from start-up
// (SetOptionDefaults) and are 0 or empty before; values of the running program start with
// it and start-up leaves them alone (the scorer sets OptReturnProgram before start-up).
enum class Life : std::uint8_t { Setting, Running };

// A row's start value. Number rows read number, text rows read text, or the program folder when
// that flag is set.
struct Initial {
  double number = 0;
  const char16_t* text = u"";
  bool programFolder = false;  // the program folder as the system reports it
};
// Start value for a number row; the text part stays empty.
constexpr Initial num(double v) { return {v, u"", false}; }
// Start value for a text row; the pointer must outlive the table, as string literals and the
// constant arrays below do.
constexpr Initial txt(const char16_t* t) { return {0, t, false}; }
// Marks a text row whose start value is taken from the system when the default is put, not fixed
// when compiled.
constexpr Initial kProgramFolder{0, u"", true};
// Zero for a number row and the empty text for a text row.
constexpr Initial kZero{};

// Colour number of (red, green, blue).
constexpr double rgb(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }

// Shared by a row's start value and SupportMailAddress, so both give the same text.
constexpr char16_t kSupportMail[] = u"support@example.org";
constexpr char16_t kWebAddress[] = u"https://www.example.org/";

// What the accessor may store; what it refuses is no error, it only reads.
enum class StoreRule : std::uint8_t {
  ReadOnly,  // Get...: no argument
  Below,     // a number below `limit`, negatives too
  NonEmpty,  // a text of one character or more
  Positive,  // a number above 0
};
// limit is read only by the Below rule; the other rules leave it 0.
struct Store {
  StoreRule rule = StoreRule::ReadOnly;
  int limit = 0;
};
// Byte accessors are read with 255, so 250 and up never store.
constexpr Store kByteAccessor{StoreRule::Below, 250};
// For 16-bit rows, whose read values differ by option, such as 250 for ClockMode and 32700 for
// ParagraphDelay.
constexpr Store below(int limit) { return {StoreRule::Below, limit}; }
constexpr Store kTextAccessor{StoreRule::NonEmpty};
// Used by every colour row, so OptColour cannot store 0 or a negative colour.
constexpr Store kPositive{StoreRule::Positive};
constexpr Store kReadOnly{};

// No row may use -1 as a selector, since the uniqueness check skips it.
constexpr int kNoSelector = -1;

// One row of the option table; the static_assert below holds every row to the rules of its type.
struct OptionSpec {
  Opt id;
  // nullopt is for an option with no settings line, such as Colour0 and the running-program
  // values.
  std::optional<Key> key;
  Type type;
  Initial initial;
  Line line;
  Store store;
  // Rows default to Setting; only the running-program rows name Running.
  Life life = Life::Setting;
  // Only the four contact rows carry a selector, and no two rows may share one.
  int contactSelector = kNoSelector;  // GetContactInfo's selector for this option
};

// clang-format off
constexpr OptionSpec kOptions[] = {
  // option                  key                       type          start value                 settings line             accessor
  {Opt::TestMinutes,         Key::TestMinutes,         Type::Int16,  num(10),                    whole16In(-32768, 32767), kByteAccessor},  // byte argument, 16-bit value
  {Opt::DavuzFolder,         Key::DavuzFolder,         Type::Text,   kProgramFolder,             textOfAtLeast(2),         kTextAccessor},
  {Opt::QuestionPattern,     Key::QuestionPattern,     Type::Text,   txt(u"T*.txt"),             kAnyText,                 kReadOnly},
  {Opt::LayoutMode,          Key::LayoutMode,          Type::Byte,   num(1),                     byteIn(0, 7),             kByteAccessor},
  {Opt::CdromFolder,         Key::CdromFolder,         Type::Text,   kZero,                      kFolderRule,              kReadOnly},
  {Opt::QuestionFolder,      Key::QuestionFolder,      Type::Text,   kZero,                      kFolderRule,              kReadOnly},
  {Opt::WarnBeeps,           Key::WarnBeeps,           Type::Byte,   num(3),                     byteIn(0, 60),            kByteAccessor},
  {Opt::FinalWarnSeconds,    Key::FinalWarnSeconds,    Type::Byte,   num(10),                    byteIn(0, 60),            kByteAccessor},
  {Opt::MaxLineLength,       Key::MaxLineLength,       Type::Byte,   num(30),                    kAnyByte,                 kReadOnly},
  {Opt::SkipImeDetect,       Key::SkipImeDetect,       Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::ClockMode,           Key::ClockMode,           Type::Int16,  num(1),                     exactWholeIn(0, 1),       below(250)},
  {Opt::TestTitle,           Key::TestTitle,           Type::Text,   txt(u"聽打測驗"),           kAnyText,                 kTextAccessor},
  {Opt::MarkSymbols,         Key::MarkSymbols,         Type::Text,   txt(u"*╳>△^▽"),             textOfAtLeast(6),         kReadOnly},
  {Opt::ErrorPenalty,        Key::ErrorPenalty,        Type::Single, num(0.5),                   positiveElse(1),          kReadOnly},
  {Opt::EmptyLineErrors,     Key::EmptyLineErrors,     Type::Single, num(1),                     kAnyNumber,               kReadOnly},
  {Opt::TestLimit,           Key::TestLimit,           Type::Byte,   num(2),                     roundedInside(0, 11),     kByteAccessor},
  {Opt::OfferRetest,         Key::OfferRetest,         Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::ClockRunsInDialog,   Key::ClockRunsInDialog,   Type::Byte,   kZero,                      byteIn(0, 1),             kReadOnly},
  // Colours 1 to 8 are keys 401 to 408; colour 0 has no key but is a valid index.
  {Opt::Colour0,             std::nullopt,             Type::Single, kZero,                      kNoLine,                  kPositive},
  {Opt::Colour1,             Key::Colour1,             Type::Single, num(rgb(64, 64, 64)),       kAnyNumber,               kPositive},
  {Opt::Colour2,             Key::Colour2,             Type::Single, num(rgb(65, 64, 64)),       kAnyNumber,               kPositive},
  {Opt::Colour3,             Key::Colour3,             Type::Single, num(rgb(224, 224, 224)),    kAnyNumber,               kPositive},
  {Opt::Colour4,             Key::Colour4,             Type::Single, num(rgb(255, 255, 255)),    kAnyNumber,               kPositive},
  {Opt::Colour5,             Key::Colour5,             Type::Single, num(rgb(64, 64, 64)),       kAnyNumber,               kPositive},
  {Opt::Colour6,             Key::Colour6,             Type::Single, num(rgb(224, 224, 224)),    kAnyNumber,               kPositive},
  {Opt::Colour7,             Key::Colour7,             Type::Single, num(rgb(255, 0, 0)),        kAnyNumber,               kPositive},
  {Opt::Colour8,             Key::Colour8,             Type::Single, num(rgb(0, 0, 0)),          kAnyNumber,               kPositive},
  {Opt::AudioMode,           Key::AudioMode,           Type::Byte,   kZero,                      kByteAsAccessor,          kByteAccessor},
  {Opt::ShowParagraphLabels, Key::ShowParagraphLabels, Type::Byte,   kZero,                      kByteAsAccessor,          kByteAccessor},
  {Opt::ShowAudioLabels,     Key::ShowAudioLabels,     Type::Byte,   kZero,                      kByteAsAccessor,          kByteAccessor},
  {Opt::ParagraphDelay,      Key::ParagraphDelay,      Type::Int16,  num(3),                     whole16In(-32768, 32699), below(32700)},  // read with 32767
  {Opt::WaitForPlay,         Key::WaitForPlay,         Type::Byte,   num(1),                     kByteAsAccessor,          kByteAccessor},
  {Opt::ShowSpeedChoice,     Key::ShowSpeedChoice,     Type::Byte,   kZero,                      kByteAsAccessor,          kByteAccessor},
  {Opt::AudioExtension,      Key::AudioExtension,      Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::ErrorRateCap,        Key::ErrorRateCap,        Type::Byte,   kZero,                      byteIn(0, 1),             kByteAccessor},
  {Opt::TotalsMode,          Key::TotalsMode,          Type::Byte,   kZero,                      byteIn(0, 2),             kByteAccessor},
  {Opt::ErrorRateLimit,      Key::ErrorRateLimit,      Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::MinNameLength,       Key::MinNameLength,       Type::Byte,   kZero,                      byteIn(0, 20),            kReadOnly},
  {Opt::MinIdLength,         Key::MinIdLength,         Type::Byte,   kZero,                      byteIn(0, 20),            kReadOnly},
  {Opt::TimeEditable,        Key::TimeEditable,        Type::Byte,   num(1),                     byteIn(0, 1),             kReadOnly},
  {Opt::DataNameSource,      Key::DataNameSource,      Type::Byte,   num(2),                     byteIn(0, 2),             kReadOnly},
  {Opt::ParagraphHintLength, Key::ParagraphHintLength, Type::Byte,   kZero,                      byteIn(0, 5),             kByteAccessor},
  {Opt::LineHintLength,      Key::LineHintLength,      Type::Byte,   num(3),                     byteIn(0, 5),             kByteAccessor},
  {Opt::ShowAdvancedButton,  Key::ShowAdvancedButton,  Type::Byte,   kZero,                      byteIn(0, 1),             kByteAccessor},
  {Opt::ShowVolumeButton,    Key::ShowVolumeButton,    Type::Byte,   kZero,                      byteIn(0, 1),             kByteAccessor},
  {Opt::PracticeButton,      Key::PracticeButton,      Type::Byte,   kZero,                      byteIn(0, 1),             kByteAccessor},
  {Opt::FieldLayout,         Key::FieldLayout,         Type::Text,   txt(u"12341110"),           kAnyText,                 kTextAccessor},
  {Opt::SeatCaption,         Key::SeatCaption,         Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::CheckIdNumber,       Key::CheckIdNumber,       Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::IdCaption,           Key::IdCaption,           Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::BirthdayRule,        Key::BirthdayRule,        Type::Byte,   kZero,                      byteIn(0, 9),             kReadOnly},
  {Opt::ConfirmEntry,        Key::ConfirmEntry,        Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::ShowHelpButton,      Key::ShowHelpButton,      Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::HelpUrl,             Key::HelpUrl,             Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::AdPageMode,          Key::AdPageMode,          Type::Byte,   kZero,                      kAnyByte,                 kByteAccessor},
  {Opt::AdUrl,               Key::AdUrl,               Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::AdUrl2,              Key::AdUrl2,              Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::SettingsUrl,         Key::SettingsUrl,         Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::ChannelRotation,     Key::ChannelRotation,     Type::Text,   kZero,                      kAnyText,                 kTextAccessor},
  {Opt::FlagString,          Key::FlagString,          Type::Text,   txt(u"4312000001010"),      kAnyText,                 kTextAccessor},
  {Opt::ContactButton,       Key::ContactButton,       Type::Byte,   num(1),                     kAnyByte,                 kReadOnly, Life::Setting, 99},
  {Opt::ContactMail,         Key::ContactMail,         Type::Text,   txt(kSupportMail),          kAnyText,                 kReadOnly, Life::Setting, 1},
  {Opt::ContactWeb,          Key::ContactWeb,          Type::Text,   txt(u"//www.example.org/"), kAnyText,                 kReadOnly, Life::Setting, 2},
  {Opt::ContactThird,        Key::ContactThird,        Type::Text,   kZero,                      kAnyText,                 kReadOnly, Life::Setting, 3},
  {Opt::AppTitle,            Key::AppTitle,            Type::Text,   txt(u"聽打測驗系統 1.0"),   kAnyText,                 kReadOnly},
  {Opt::TitleCredit,         Key::TitleCredit,         Type::Text,   txt(u"打字測驗系統"),       kAnyText,                 kReadOnly},
  // values of the running program: no key, no settings line
  {Opt::TestNumber,          std::nullopt,             Type::Byte,   kZero,                      kNoLine,                  kByteAccessor, Life::Running},
  {Opt::TextDisplay,         std::nullopt,             Type::Byte,   num(1),                     kNoLine,                  kByteAccessor, Life::Running},
  {Opt::VoiceSpeed,          std::nullopt,             Type::Byte,   kZero,                      kNoLine,                  kByteAccessor, Life::Running},
  {Opt::TestState,           std::nullopt,             Type::Byte,   kZero,                      kNoLine,                  kByteAccessor, Life::Running},
  {Opt::PathDialogDone,      std::nullopt,             Type::Byte,   kZero,                      kNoLine,                  kByteAccessor, Life::Running},
  {Opt::SettingsUrl2,        std::nullopt,             Type::Text,   kZero,                      kNoLine,                  kTextAccessor, Life::Running},
  {Opt::ReturnProgram,       std::nullopt,             Type::Text,   kZero,                      kNoLine,                  kTextAccessor, Life::Running},
  {Opt::RemoteFolder,        std::nullopt,             Type::Text,   kZero,                      kNoLine,                  kTextAccessor, Life::Running},
  {Opt::ServerHost,          std::nullopt,             Type::Text,   kZero,                      kNoLine,                  kTextAccessor, Life::Running},
};
// clang-format on

// The table is checked when it is compiled: one row per Opt in Opt order, each key once,
// each rule on a variable it can fill.
constexpr bool lineFitsType(const OptionSpec& s) {
  // A row with no line rule must have no key, so ApplyOptionSetting can never find a row that
  // cannot take a line.
  if (s.line.rule == LineRule::None) return !s.key.has_value();
  return OptionRules::lineFits(s.line.rule, s.type);
}
// Ties each accessor rule to the variable field its helper writes: Below writes byte or whole,
// NonEmpty writes text and Positive writes single.
constexpr bool storeFitsType(const OptionSpec& s) {
  switch (s.store.rule) {
    case StoreRule::ReadOnly: return true;
    case StoreRule::Below: return s.type == Type::Byte || s.type == Type::Int16;
    case StoreRule::NonEmpty: return s.type == Type::Text;
    case StoreRule::Positive: return s.type == Type::Single;
  }
  // Reached only for a StoreRule value outside the four listed ones.
  return false;
}
// Runs when compiled, so a mistake in the table stops the build instead of showing up at run time.
constexpr bool tableIsSound() {
  if (std::size(kOptions) != kOptionCount) return false;
  for (std::size_t i = 0; i < std::size(kOptions); ++i) {
    const OptionSpec& s = kOptions[i];
    // The position test is what lets spec() and slot() index the table and the variables directly
    // by Opt.
    if (static_cast<std::size_t>(s.id) != i || !lineFitsType(s) || !storeFitsType(s)) return false;
    // Every listed key number must lie in 201..999.
    if (s.key && (SystemIni::keyNumber(*s.key) < 201 || SystemIni::keyNumber(*s.key) > 999)) return false;
    // Compares each row with all earlier rows, so each key and each contact selector appears in
    // only one row.
    for (std::size_t j = 0; j < i; ++j) {
      if (s.key && kOptions[j].key == s.key) return false;
      if (s.contactSelector != kNoSelector && kOptions[j].contactSelector == s.contactSelector) return false;
    }
  }
  return true;
}
static_assert(tableIsSound(), "option table: rows out of Opt order, a key twice or a rule on the wrong type");
// OptColour indexes the colour rows from Colour0.
constexpr int kLastColour = static_cast<int>(Opt::Colour8) - static_cast<int>(Opt::Colour0);
static_assert(kLastColour == 8, "colours 0 to 8 are consecutive rows");

// ---- the variables -------------------------------------------------------------------

// One variable per row.
std::array<Slot, kOptionCount>& variables() {
  // One function-local static array, built on first use. The Slots start as default-constructed
  // values until SetOptionDefaults or ResetOptions fills them.
  static std::array<Slot, kOptionCount> s;
  return s;
}

// Indexing by Opt gives the option's own row only because tableIsSound proves that row i has id i.
constexpr const OptionSpec& spec(Opt id) { return kOptions[static_cast<std::size_t>(id)]; }
// Hands out a reference into the shared array, so a write through it is seen by every accessor of
// that option.
Slot& slot(Opt id) { return variables()[static_cast<std::size_t>(id)]; }

// The program folder as the system reports it: a trailing separator only at the root.
QString programFolder() {
  // Strips every trailing '/' but keeps a lone one. For example, "/opt/app/" becomes "/opt/app",
  // and "/" stays "/".
  QString p = platform::fs::appPath();
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

// The slot is cleared first, so only the field of the row's type holds a value afterwards. The
// number goes in through putNumber by the row's type, and the folder is read from the system at
// each call.
void putInitial(const OptionSpec& s, Slot& v) {
  v = Slot{};
  if (s.type == Type::Text)
    v.text = s.initial.programFolder ? programFolder() : QString::fromUtf16(s.initial.text);
  else
    OptionRules::putNumber(s.type, v, s.initial.number);
}

// Decides for the number accessors only. NonEmpty rows are judged by textOption, and ReadOnly rows
// never store. For example, with kByteAccessor 249 stores and 250 reads, and a colour of 0 is
// refused.
bool accessorTakes(const OptionSpec& s, double v) {
  switch (s.store.rule) {
    case StoreRule::Below: return v < s.store.limit;
    case StoreRule::Positive: return v > 0;
    case StoreRule::ReadOnly:
    case StoreRule::NonEmpty: return false;
  }
  return false;
}

// ---- generic get-or-set, used by every accessor ---------------------------------------

std::uint8_t byteOption(Opt id, std::uint8_t v) {
  // The byte is widened for the test, so with the byte rule the values 250 to 255 only read.
  Slot& x = slot(id);
  if (accessorTakes(spec(id), v)) x.byte = v;
  return x.byte;
}
// OptTestMinutes passes its byte here widened to 16 bits, so it is held to 0..249 by the 250
// limit. ClockMode's below(250) also takes negative values.
std::int16_t wholeOption(Opt id, std::int16_t v) {
  Slot& x = slot(id);
  if (accessorTakes(spec(id), v)) x.whole = v;
  return x.whole;
}
// Only colours reach here; the Positive rule stores values above 0.
float singleOption(Opt id, float v) {
  Slot& x = slot(id);
  if (accessorTakes(spec(id), v)) x.single = v;
  return x.single;
}
// Only rows with the NonEmpty rule store, and an empty argument is a read. On any other row the
// text is returned and left unchanged.
QString textOption(Opt id, const QString& v) {
  Slot& x = slot(id);
  if (spec(id).store.rule == StoreRule::NonEmpty && !v.isEmpty()) x.text = v;
  return x.text;
}
// Plain reads for Get accessors: each returns the field of its row's type and stores nothing.
std::uint8_t byteValue(Opt id) { return slot(id).byte; }
QString textValue(Opt id) { return slot(id).text; }
float singleValue(Opt id) { return slot(id).single; }

// A Single row gives an Empty Value. GetContactInfo only reaches byte and text rows, since only
// those carry selectors.
SystemIni::Value valueOf(Opt id) {
  const Slot& x = slot(id);
  switch (spec(id).type) {
    case Type::Byte: return SystemIni::Value::byte(x.byte);
    case Type::Int16: return SystemIni::Value::integer(x.whole);
    case Type::Text: return SystemIni::Value::text(x.text);
    case Type::Single: break;
  }
  return {};
}

// ---- settings lines ------------------------------------------------------------------

void applyLine(const OptionSpec& s, const QString& value) {
  // ByteAsAccessor lines pass through the accessor's own rule, so a line byte of 250 or more is
  // refused. For example, "252" gives lineByte 252, which byteOption ignores. Every other rule
  // writes the slot directly through OptionRules.
  if (s.line.rule == LineRule::ByteAsAccessor) byteOption(s.id, OptionRules::lineByte(value));
  else OptionRules::applyLine(s.type, s.line, slot(s.id), value);
}

// Linear search over the table; keys are unique by the static_assert, so the first match is the
// only one. nullptr means the key is not this program's.
const OptionSpec* rowOfKey(std::int16_t key) {
  for (const OptionSpec& s : kOptions)
    if (s.key && SystemIni::keyNumber(*s.key) == key) return &s;
  return nullptr;
}

}  // namespace

// Built from the same constants as the table rows.
QString DefaultWebAddress() { return QString::fromUtf16(kWebAddress); }
QString SupportMailAddress() { return QString::fromUtf16(kSupportMail); }

// ---- accessors -----------------------------------------------------------------------

std::int16_t OptTestMinutes(std::uint8_t v) { return wholeOption(Opt::TestMinutes, v); }
QString OptDavuzFolder(const QString& v) { return textOption(Opt::DavuzFolder, v); }
QString GetQuestionPattern() { return textValue(Opt::QuestionPattern); }
std::uint8_t OptLayoutMode(std::uint8_t v) { return byteOption(Opt::LayoutMode, v); }
QString GetCdromFolder() { return textValue(Opt::CdromFolder); }
QString GetQuestionFolder() { return textValue(Opt::QuestionFolder); }
std::uint8_t OptWarnBeeps(std::uint8_t v) { return byteOption(Opt::WarnBeeps, v); }
std::uint8_t OptFinalWarnSeconds(std::uint8_t v) { return byteOption(Opt::FinalWarnSeconds, v); }
std::uint8_t GetMaxLineLength() { return byteValue(Opt::MaxLineLength); }
std::uint8_t OptSkipImeDetect(std::uint8_t v) { return byteOption(Opt::SkipImeDetect, v); }
std::int16_t OptClockMode(std::int16_t v) { return wholeOption(Opt::ClockMode, v); }
std::uint8_t OptTestLimit(std::uint8_t v) { return byteOption(Opt::TestLimit, v); }
std::uint8_t GetClockRunsInDialog() { return byteValue(Opt::ClockRunsInDialog); }
// Indexes 0 to 8 map to Colour0 to Colour8, and index 9 or above throws before anything is read.
float OptColour(std::uint8_t index, float value) {
  if (index > kLastColour) throw std::out_of_range("colour index out of range");
  return singleOption(static_cast<Opt>(static_cast<int>(Opt::Colour0) + index), value);
}
std::uint8_t OptAudioMode(std::uint8_t v) { return byteOption(Opt::AudioMode, v); }
std::uint8_t OptShowParagraphLabels(std::uint8_t v) { return byteOption(Opt::ShowParagraphLabels, v); }
std::uint8_t OptShowAudioLabels(std::uint8_t v) { return byteOption(Opt::ShowAudioLabels, v); }
std::int16_t OptParagraphDelay(std::int16_t v) { return wholeOption(Opt::ParagraphDelay, v); }
std::uint8_t OptWaitForPlay(std::uint8_t v) { return byteOption(Opt::WaitForPlay, v); }
std::uint8_t OptShowSpeedChoice(std::uint8_t v) { return byteOption(Opt::ShowSpeedChoice, v); }
QString OptAudioExtension(const QString& v) { return textOption(Opt::AudioExtension, v); }
std::uint8_t OptTotalsMode(std::uint8_t v) { return byteOption(Opt::TotalsMode, v); }
std::uint8_t GetMinNameLength() { return byteValue(Opt::MinNameLength); }
std::uint8_t GetMinIdLength() { return byteValue(Opt::MinIdLength); }
std::uint8_t GetTimeEditable() { return byteValue(Opt::TimeEditable); }
std::uint8_t GetDataNameSource() { return byteValue(Opt::DataNameSource); }
std::uint8_t OptParagraphHintLength(std::uint8_t v) { return byteOption(Opt::ParagraphHintLength, v); }
std::uint8_t OptLineHintLength(std::uint8_t v) { return byteOption(Opt::LineHintLength, v); }
std::uint8_t OptShowAdvancedButton(std::uint8_t v) { return byteOption(Opt::ShowAdvancedButton, v); }
std::uint8_t OptShowVolumeButton(std::uint8_t v) { return byteOption(Opt::ShowVolumeButton, v); }
QString OptFieldLayout(const QString& v) { return textOption(Opt::FieldLayout, v); }
QString OptSeatCaption(const QString& v) { return textOption(Opt::SeatCaption, v); }
std::uint8_t OptCheckIdNumber(std::uint8_t v) { return byteOption(Opt::CheckIdNumber, v); }
QString OptIdCaption(const QString& v) { return textOption(Opt::IdCaption, v); }
std::uint8_t GetBirthdayRule() { return byteValue(Opt::BirthdayRule); }
std::uint8_t OptConfirmEntry(std::uint8_t v) { return byteOption(Opt::ConfirmEntry, v); }
std::uint8_t OptShowHelpButton(std::uint8_t v) { return byteOption(Opt::ShowHelpButton, v); }
QString OptHelpUrl(const QString& v) { return textOption(Opt::HelpUrl, v); }
std::uint8_t OptAdPageMode(std::uint8_t v) { return byteOption(Opt::AdPageMode, v); }
QString OptAdUrl(const QString& v) { return textOption(Opt::AdUrl, v); }
QString OptAdUrl2(const QString& v) { return textOption(Opt::AdUrl2, v); }
QString OptSettingsUrl(const QString& v) { return textOption(Opt::SettingsUrl, v); }
QString OptChannelRotation(const QString& v) { return textOption(Opt::ChannelRotation, v); }
QString OptFlagString(const QString& v) { return textOption(Opt::FlagString, v); }
// Selectors are unique, so the first row found is the only one. Selector 99 gives the contact
// button as a byte, 1 to 3 give the three contact texts, and any other selector gives an Empty
// Value.
SystemIni::Value GetContactInfo(std::uint8_t selector) {
  for (const OptionSpec& s : kOptions)
    if (s.contactSelector == selector) return valueOf(s.id);
  return {};
}
QString GetAppTitle() { return textValue(Opt::AppTitle); }
QString GetTitleCredit() { return textValue(Opt::TitleCredit); }

QString OptTestTitle(const QString& v) { return textOption(Opt::TestTitle, v); }
QString GetMarkSymbols() { return textValue(Opt::MarkSymbols); }
float GetErrorPenalty() { return singleValue(Opt::ErrorPenalty); }
float GetEmptyLineErrors() { return singleValue(Opt::EmptyLineErrors); }
std::uint8_t OptOfferRetest(std::uint8_t v) { return byteOption(Opt::OfferRetest, v); }
std::uint8_t OptErrorRateCap(std::uint8_t v) { return byteOption(Opt::ErrorRateCap, v); }
std::uint8_t OptErrorRateLimit(std::uint8_t v) { return byteOption(Opt::ErrorRateLimit, v); }
std::uint8_t OptPracticeButton(std::uint8_t v) { return byteOption(Opt::PracticeButton, v); }

std::uint8_t OptTestNumber(std::uint8_t v) { return byteOption(Opt::TestNumber, v); }
std::uint8_t OptTextDisplay(std::uint8_t v) { return byteOption(Opt::TextDisplay, v); }
std::uint8_t OptVoiceSpeed(std::uint8_t v) { return byteOption(Opt::VoiceSpeed, v); }
std::uint8_t OptTestState(std::uint8_t v) { return byteOption(Opt::TestState, v); }
std::uint8_t OptPathDialogDone(std::uint8_t v) { return byteOption(Opt::PathDialogDone, v); }
QString OptSettingsUrl2(const QString& v) { return textOption(Opt::SettingsUrl2, v); }
QString OptReturnProgram(const QString& v) { return textOption(Opt::ReturnProgram, v); }
QString OptRemoteFolder(const QString& v) { return textOption(Opt::RemoteFolder, v); }
QString OptServerHost(const QString& v) { return textOption(Opt::ServerHost, v); }

// ---- start-up ------------------------------------------------------------------------

void SetOptionDefaults() {
  // Running rows are skipped, so a running value set before start-up, such as OptReturnProgram, is
  // kept.
  for (const OptionSpec& s : kOptions)
    if (s.life == Life::Setting) putInitial(s, slot(s.id));
}

// The reverse of SetOptionDefaults: running rows get their start values and settings rows go back
// to Slot{}, which is 0 or empty, until SetOptionDefaults runs again.
void ResetOptions() {
  for (const OptionSpec& s : kOptions) {
    if (s.life == Life::Running) putInitial(s, slot(s.id));
    else slot(s.id) = Slot{};
  }
}

// True for every listed key even when the line's value is refused, and false for any other key, in
// which case nothing changes.
bool ApplyOptionSetting(std::int16_t key, const QString& value) {
  const OptionSpec* s = rowOfKey(key);
  if (!s) return false;
  applyLine(*s, value);
  return true;
}

// Gives each row's key in table order; rows with no key are left out.
std::vector<SystemIni::Key> OptionKeys() {
  std::vector<SystemIni::Key> keys;
  for (const OptionSpec& s : kOptions)
    if (s.key) keys.push_back(*s.key);
  return keys;
}

}  // namespace Module3
