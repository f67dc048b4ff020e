#include "shared/settings/systemini.h"

#include <QHash>

#include <cmath>
#include <limits>

#include "platform/text/number.h"

namespace SystemIni {

double Value::toNumber() const {
  if (isByte()) return std::get<std::uint8_t>(data_);
  if (isInteger()) return std::get<std::int16_t>(data_);
  if (isText()) return platform::text::numberOfText(std::get<QString>(data_));
  return 0;
}

int Value::toInt() const {
  const double r = platform::text::roundHalfEven(toNumber());
  if (std::isnan(r)) return 0;
  // A text can hold any number; keep the conversion defined at the ends of int.
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

QString Value::toText() const {
  if (isByte()) return QString::number(std::get<std::uint8_t>(data_));
  if (isInteger()) return QString::number(std::get<std::int16_t>(data_));
  if (isText()) return std::get<QString>(data_);
  return {};
}

namespace {

enum class Kind { Byte, Integer, Text };

// The key lists, searched byte, integer, short text, text. The long and single lists hold
// only key 0, which the byte list names first, so they never win a search and are left out.
constexpr Key kByteKeys[] = {
    Key::Unnumbered,          Key::LocaleCode,          Key::CleanUpWorkFiles,
    Key::FileEncoding,        Key::LockCommandLineData, Key::OfferPageWithoutCommandLine,
    Key::DeleteTypingFilesAtStart, Key::PlainRecordCopy, Key::EndTestButton,
    Key::ImeChooserStaysOpen, Key::SkipQuestionSetRequest, Key::TypingMonitor,
    Key::HotkeyTextLength,    Key::EndTestDialogLayout, Key::LauncherMode,
    Key::EncodedSettingsFile, Key::CipherDownloadRequests, Key::AutoDelivery,
    Key::MonitorSecondWarning, Key::MonitorFirstWarning, Key::MonitorEqualIntervals,
    Key::DirectRestart,       Key::GradeComment,        Key::ResultFiles,
    Key::DownloadButton,      Key::OpenExitPage};
constexpr Key kIntegerKeys[] = {Key::PagingStep, Key::ServerErrorPage, Key::ServerErrorPageAddress};
constexpr Key kShortTextKeys[] = {
    Key::LocaleFace,       Key::TypingFace,       Key::OfferedPage,      Key::SystemAttributes,
    Key::PathValues,       Key::NetworkValues,    Key::TextDisplayPolicy, Key::BackdropPicture1,
    Key::BackdropPicture2, Key::BackdropPicture3, Key::PreferredInputMethod, Key::AudioFileNaming,
    Key::ServerPort,       Key::ReportButtons,    Key::ExitPage};
// UI texts.
constexpr KeyRange kTextRanges[] = {
    {10100, 10121}, {10123, 10133}, {10135, 10191}, {10209, 10230}, {10300, 10330},
    {10400, 10402}, {10500, 10508}, {10600, 10627}, {10700, 10700}, {10800, 10806},
    {10900, 10900}, {11011, 11014}, {11100, 11105}, {11200, 11204}, {11300, 11305},
    {11400, 11404}, {11500, 11526}, {11533, 11535}, {11600, 11603}, {11701, 11705},
    {11800, 11811}, {11900, 11904}, {12000, 12004}, {12100, 12101}, {12200, 12201},
    {12300, 12311}, {12400, 12414}, {12501, 12503}, {12601, 12604}, {12701, 12715},
    {12800, 12802}, {13901, 13919}, {13921, 13926}, {13931, 13970}, {14001, 14007},
    {14053, 14053}};

struct Slot {
  Kind kind;
  std::uint8_t byte = 0;
  std::int16_t integer = 0;
  QString text;
};

KeyTables listeningTables() {
  KeyTables t;
  for (Key k : kByteKeys) t.byteKeys.push_back(keyNumber(k));
  for (Key k : kIntegerKeys) t.integerKeys.push_back(keyNumber(k));
  for (Key k : kShortTextKeys) t.shortTextKeys.push_back(keyNumber(k));
  for (const KeyRange& r : kTextRanges) t.textRanges.push_back(r);
  return t;
}

QHash<std::int16_t, Slot> buildSlots(const KeyTables& tables) {
  QHash<std::int16_t, Slot> table;
  // Inserting in search order and never overwriting keeps the first list that names a key.
  auto add = [&](std::int16_t key, Kind kind) {
    if (!table.contains(key)) table.insert(key, Slot{kind, 0, 0, {}});
  };
  for (std::int16_t k : tables.byteKeys) add(k, Kind::Byte);
  for (std::int16_t k : tables.integerKeys) add(k, Kind::Integer);
  for (std::int16_t k : tables.shortTextKeys) add(k, Kind::Text);
  for (const KeyRange& r : tables.textRanges)
    for (int k = r.from; k <= r.to; ++k) add(static_cast<std::int16_t>(k), Kind::Text);
  return table;
}

QHash<std::int16_t, Slot>& store() {
  static QHash<std::int16_t, Slot> table = buildSlots(ListeningKeyTables());
  return table;
}

Value slotValue(const Slot& s) {
  switch (s.kind) {
    case Kind::Byte: return Value::byte(s.byte);
    case Kind::Integer: return Value::integer(s.integer);
    case Kind::Text: return Value::text(s.text);
  }
  return {};
}

}  // namespace

Value AutoSetTing(std::int16_t key, const QString& value) {
  auto it = store().find(key);
  if (it == store().end()) return {};
  Slot& s = *it;
  if (!value.isEmpty()) {
    switch (s.kind) {
      case Kind::Byte: {
        auto v = platform::text::toWhole(platform::text::numberOfText(value), 0, 255);
        if (!v) return {};
        s.byte = static_cast<std::uint8_t>(*v);
        break;
      }
      case Kind::Integer: {
        auto v = platform::text::toWhole(platform::text::numberOfText(value), -32768, 32767);
        if (!v) return {};
        s.integer = static_cast<std::int16_t>(*v);
        break;
      }
      case Kind::Text: s.text = value; break;
    }
  }
  return slotValue(s);
}

const KeyTables& ListeningKeyTables() {
  static const KeyTables tables = listeningTables();
  return tables;
}

void UseKeyTables(const KeyTables& tables) { store() = buildSlots(tables); }

void ResetStore() {
  for (Slot& s : store()) {
    s.byte = 0;
    s.integer = 0;
    s.text.clear();
  }
}

}  // namespace SystemIni
