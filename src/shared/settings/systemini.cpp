/*
 * Backs the numbered-key store with one KeyTable, built on first use from four groups. The byte,
 * integer and short-text groups are made of single-key ranges taken from the key lists, and the
 * last group holds the UI-text ranges. AutoSetTing stores when given a non-empty value and then
 * reads back the key's current value. A refused store returns an empty Value instead. ResetStore
 * clears that same table in place, so a key read afterwards holds its empty value.
 */
#include "shared/settings/systemini.h"

#include <iterator>
#include <vector>

namespace SystemIni {

namespace {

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
// Each list below becomes one-key ranges in buildTable, the same way as the byte list.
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

// The groups are passed in the order the lists are searched. Two of them share SlotKind::Text: the
// listed short-text keys first, then the UI-text ranges.
KeyTable buildTable() {
  std::vector<KeyRange> byteKeys, integerKeys, shortTextKeys;
  for (Key k : kByteKeys) byteKeys.push_back({keyNumber(k), keyNumber(k)});
  for (Key k : kIntegerKeys) integerKeys.push_back({keyNumber(k), keyNumber(k)});
  for (Key k : kShortTextKeys) shortTextKeys.push_back({keyNumber(k), keyNumber(k)});
  // Each listed key becomes a range of itself, {n, n}, while kTextRanges is copied as it stands.
  return KeyTable({{SlotKind::Byte, byteKeys},
                   {SlotKind::Integer, integerKeys},
                   {SlotKind::Text, shortTextKeys},
                   {SlotKind::Text, std::vector<KeyRange>(std::begin(kTextRanges), std::end(kTextRanges))}});
}

KeyTable& table() {
  // A function-local static is built once, on the first call of either AutoSetTing or ResetStore.
  static KeyTable t = buildTable();
  return t;
}

}  // namespace

Value AutoSetTing(std::int16_t key, const QString& value) {
  // An empty value means read only, so no key can be set to empty text through AutoSetTing. Only
  // ResetStore empties slots.
  if (!value.isEmpty() && table().store(key, value) == KeyTable::Store::Refused) return {};
  return table().read(key);
}

// Clears the static table in place, so the key groups stay and only the values are reset.
void ResetStore() { table().clear(); }

}  // namespace SystemIni
