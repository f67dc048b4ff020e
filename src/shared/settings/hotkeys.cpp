/*
 * Keeps one static table of modifier phrases: 51 key numbers and, for each key, seven text slots
 * at index key * 7 + slot. StoreHotkeyText finds a key by its position in the Key.Ini character
 * string, and GetHotkeyText finds it by its key number, so both rely on fillCodes putting the
 * numbers in that same order. InitHotkeys resets the table to the built-in phrases. LoadKeyIni
 * then parses Key.Ini line by line through ApplyKeyIniLine, so calling it after InitHotkeys lets
 * the file override the defaults.
 */
#include "shared/settings/hotkeys.h"

#include <array>

#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "shared/settings/errorlog.h"
#include "shared/settings/settingsfile.h"
#include "shared/settings/systemini.h"

namespace Module3 {
namespace {

constexpr int kKeys = 51;   // 47 keys of the keyboard and four spare entries
constexpr int kSlots = 7;
constexpr SystemIni::Key kTextLengthKey = SystemIni::Key::HotkeyTextLength;

struct Table {
  // Entry i holds the key number of character i of keyCharacters; the four spare entries stay 0.
  std::array<std::int16_t, kKeys> codes{};
  std::array<QString, kKeys * kSlots> texts;
};

Table& table() {
  static Table t;
  return t;
}

// Key characters as written in Key.Ini, in table order, and their key numbers (keys.h).
const QString& keyCharacters() {
  static const QString chars = QStringLiteral("`-=\\[];',./ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
  return chars;
}
constexpr std::array<std::int16_t, 11> kPunctuationCodes = {192, 189, 187, 220, 219, 221,
                                                            186, 222, 188, 190, 191};

void fillCodes() {
  auto& codes = table().codes;
  codes.fill(0);
  for (int i = 0; i < 11; ++i) codes[i] = kPunctuationCodes[i];
  // Letters follow the 11 punctuation keys: A is entry 11 with 65 and Z is entry 36 with 90.
  // Digits take entries 37..46 with 48..57, so "1" is entry 38 with 49.
  for (int i = 0; i < 26; ++i) codes[11 + i] = static_cast<std::int16_t>(65 + i);
  for (int i = 0; i < 10; ++i) codes[37 + i] = static_cast<std::int16_t>(48 + i);
}

// "AIT" stands for "ALT" too: settings files in use carry that spelling.
std::int16_t slotOfWord(const QString& word) {
  const QString w = word.toUpper();
  if (w == u"CTRL") return SlotCtrl;
  if (w == u"CTRLSHIFT" || w == u"SHIFTCTRL") return SlotCtrlShift;
  if (w == u"ALT") return SlotAlt;
  if (w == u"SHIFTALT" || w == u"ALTSHIFT" || w == u"SHIFTAIT" || w == u"AITSHIFT") return SlotShiftAlt;
  if (w == u"CTRLALT" || w == u"ALTCTRL" || w == u"CTRLAIT" || w == u"AITCTRL") return SlotCtrlAlt;
  // Any word not matched above, "SHIFT" included, gives the Shift slot.
  return SlotShift;
}

// Lines end at CR LF, CR or LF.
QStringList fileLines(const QString& text) {
  QString t = text;
  // CR LF is replaced first so that it does not split into two lines with an empty one between. A
  // final line break leaves an empty last line, which ApplyKeyIniLine skips.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(u'\r', u'\n');
  return t.split(u'\n');
}

}  // namespace

void InitHotkeys() {
  fillCodes();
  for (QString& t : table().texts) t.clear();
  // Alt with each key gives the phrase beside it; Alt+/ has none.
  static const char16_t* const kAltDefaults[][2] = {
      {u"1", u"┌"}, {u"2", u"┬"}, {u"3", u"┐"}, {u"4", u"〝"}, {u"5", u"〞"},
      {u"6", u"‘"}, {u"7", u"’"}, {u"8", u"\""}, {u"9", u"『"}, {u"0", u"』"},
      {u"-", u"「"}, {u"=", u"」"}, {u"\\", u"├"}, {u"Q", u"┼"}, {u"W", u"┤"},
      {u"E", u"※"}, {u"R", u"〈"}, {u"T", u"〉"}, {u"Y", u"《"}, {u"U", u"》"},
      {u"I", u"【"}, {u"O", u"】"}, {u"P", u"﹝"}, {u"[", u"﹞"}, {u"]", u"└"},
      {u"A", u"┴"}, {u"S", u"┘"}, {u"D", u"○"}, {u"F", u"●"}, {u"G", u"↑"},
      {u"H", u"↓"}, {u"J", u"！"}, {u"K", u"："}, {u"L", u"；"}, {u";", u"、"},
      {u"'", u"─"}, {u"Z", u"│"}, {u"X", u"◎"}, {u"C", u"§"}, {u"V", u"←"},
      {u"B", u"→"}, {u"N", u"。"}, {u"M", u"，"}, {u",", u"‧"}, {u".", u"？"},
  };
  for (const auto& d : kAltDefaults)
    StoreHotkeyText(QStringLiteral("Alt"), QString::fromUtf16(d[0]), QString::fromUtf16(d[1]));
  // The AIT spellings below reach the CtrlAlt and ShiftAlt slots through slotOfWord, just as the
  // ALT spellings do.
  StoreHotkeyText(QStringLiteral("Ctrl"), QStringLiteral("R"), QStringLiteral("『』"));
  StoreHotkeyText(QStringLiteral("CTRLAIT"), QStringLiteral("C"), QStringLiteral("「」"));
  StoreHotkeyText(QStringLiteral("SHIFTAIT"), QStringLiteral("C"), QStringLiteral("【】"));
  StoreHotkeyText(QStringLiteral("CTRLSHIFT"), QStringLiteral("V"), QStringLiteral("﹝﹞"));
  StoreHotkeyText(QStringLiteral("CTRLSHIFT"), QStringLiteral("G"), QStringLiteral("《》"));
}

void StoreHotkeyText(const QString& word, const QString& key, const QString& text) {
  if (key.size() != 1) return;
  const qsizetype index = keyCharacters().indexOf(key.at(0));  // exact: letters upper case
  if (index < 0) return;
  // A store made before InitHotkeys still gets the key numbers filled in, so GetHotkeyText can
  // find it later.
  if (table().codes[static_cast<size_t>(index)] == 0) fillCodes();
  // For word "Ctrl" and key "R": R is entry 28 and Ctrl is slot 1, so the text goes to texts[197].
  table().texts[static_cast<size_t>(index * kSlots + slotOfWord(word))] = text;
}

QString GetHotkeyText(std::int16_t slot, std::int16_t keyCode) {
  // Key number 0 is refused, so the spare entries, whose code is 0, never match.
  if (slot < 0 || slot >= kSlots || keyCode == 0) return {};
  const auto& codes = table().codes;
  for (int i = 0; i < kKeys; ++i)
    if (codes[static_cast<size_t>(i)] == keyCode) return table().texts[static_cast<size_t>(i * kSlots + slot)];
  return {};
}

void ApplyKeyIniLine(const QString& rawLine) {
  const QString line = platform::text::trimTrailingBlanks(rawLine);
  if (line.isEmpty()) return;

  // For "CTRL+R=『』": "+" makes "CTRL" the word, "=" makes "R" the key, and what is collected after
  // the last separator is the text.
  QString word, key, collected;
  QChar lastSeparator;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line.at(i);
    if (c == u';' && i < 3) break;  // a comment, also after one or two blanks
    if (c == u'+') {
      word = collected;
    } else if (c == u'=') {
      // "CTRL+==x": an "=" right after the separator "=" is the key itself.
      key = (i > 0 && line.at(i - 1) == u'=') ? QStringLiteral("=") : collected;
    } else {
      collected += c;
      continue;
    }
    lastSeparator = c;
    collected.clear();
  }
  // A line with no "=", or one whose last separator is "+", stores nothing.
  if (lastSeparator != u'=') return;
  const int maxLength = SystemIni::number(kTextLengthKey);
  // A negative length setting is taken as 0 and stores an empty text.
  StoreHotkeyText(word, key, collected.left(qMax(0, maxLength)));
}

void LoadKeyIni() {
  QString folder = AppPath();
  while (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
  const QString path = folder + QStringLiteral("/Key.Ini");
  QByteArray data;
  // A missing or unreadable file leaves the table as it was.
  if (!platform::fs::exists(path) || !platform::fs::readFile(path, data).ok) {
    ShowMissingFile(QStringLiteral("Key.Ini"));
    return;
  }
  for (const QString& line : fileLines(platform::text::fromCp950(data))) ApplyKeyIniLine(line);
}

}  // namespace Module3
