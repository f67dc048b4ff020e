/*
 * Turns a hand-off record's lines into a HandoffHeader plus typed lines, and replays its
 * destination settings into the settings store. Lines are read as code page 950 by
 * readCodePageLines, then trimmed and optionally decoded by prepareLines with the decoder from
 * lineDecoderFor. splitHandoffLines splits them into header pairs and typed text, and
 * parseHandoffRecord maps each header key through keyOf onto a header field. PATHFILE, NET_WORK
 * and SYST_ATT values are only collected there; ApplyDestinationLines later writes them into
 * SystemIni in record order, and ApplySystemAttributes reads back what those writes stored.
 */
#include "shared/scorefile/handoffrecord.h"

#include <utility>

#include "platform/fs/paths.h"
#include "platform/text/blanks.h"
#include "platform/text/codepage.h"
#include "platform/text/number.h"
#include "shared/scorefile/davuzrecord.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/systemini.h"
#include "shared/settings/textroutines.h"

namespace Module7 {
namespace {

// Header keys the parser knows; Other stands for any key keyOf does not recognise, which
// parseHandoffRecord skips.
enum class Key {
  TestName, DataName, ScoreName, UserName, Birthday, Identity, ClassSeat, StartTime, EndTime,
  TestNumber, TestTime, ImeMode, PathFile, NetWork, SystemAttributes, ErrorData, Other,
};

// Compares the key exactly, and case-sensitively, with each entry's English name, its Chinese name
// and its optional second Chinese name, and the first entry that matches wins, so "IDENTITY" and
// both of its Chinese names give Key::Identity. A key that matches no entry, an empty one
// included, gives Other.
Key keyOf(const QString& k) {
  struct Entry {
    const char16_t* english;
    const char16_t* chinese;
    const char16_t* chinese2;
    Key key;
  };
  static const Entry table[] = {
      {u"TESTNAME", u"測驗檔名", nullptr, Key::TestName},
      {u"DTATNAME", u"答案檔案", nullptr, Key::DataName},
      {u"SCORNAME", u"成績檔案", nullptr, Key::ScoreName},
      {u"USERNAME", u"檢定姓名", nullptr, Key::UserName},
      {u"BIRTHDAY", u"檢定生日", nullptr, Key::Birthday},
      {u"IDENTITY", u"身分證號", u"檢定編號", Key::Identity},
      {u"CLASSDAT", u"班級座號", nullptr, Key::ClassSeat},
      {u"STARTIME", u"開始時間", nullptr, Key::StartTime},
      {u"END_TIME", u"終止時間", nullptr, Key::EndTime},
      {u"TESTNUMB", u"測驗次數", nullptr, Key::TestNumber},
      {u"TESTTIME", u"測驗時間", nullptr, Key::TestTime},
      {u"IME_MODE", u"指輸入法", nullptr, Key::ImeMode},
      {u"PATHFILE", u"指定路徑", nullptr, Key::PathFile},
      {u"NET_WORK", u"指定主機", nullptr, Key::NetWork},
      {u"SYST_ATT", u"系統屬性", nullptr, Key::SystemAttributes},
      {u"ERR_DATA", u"錯誤經驗", nullptr, Key::ErrorData},
  };
  for (const Entry& e : table) {
    if (k == QStringView(e.english) || k == QStringView(e.chinese) ||
        (e.chinese2 && k == QStringView(e.chinese2)))
      return e.key;
  }
  return Key::Other;
}

// The record's comma lists: the characters before each "," (and after the last) make one field.
QStringList commaFields(const QString& value) { return value.split(u','); }

}  // namespace

// Leaves `lines` untouched when the file cannot be read. Only CR LF pairs become line ends, so a
// lone CR stays inside its line. Example: "a\r\nb\r\n" gives ["a", "b"], while "a\r\n\r\n" gives
// ["a", ""] because only the one final empty entry is dropped.
bool readCodePageLines(const QString& path, QStringList& lines) {
  QByteArray data;
  if (!platform::fs::readFile(path, data).ok) return false;
  QString text = platform::text::fromCp950(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines = text.split(u'\n');
  // A final line end closes the last line; it does not start an empty one.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return true;
}

bool isEncodedName(const QString& path) { return Module3::IsEncodedName(path); }

// An empty function means no decoding; prepareLines and parseHandoffRecord test for it.
std::function<QString(const QString&)> lineDecoderFor(const QString& path) {
  if (!isEncodedName(path)) return {};
  return [](const QString& line) { return Module3::DecodeLine6(line); };
}

// Keeps the count and order of the lines. Blanks are trimmed from the raw text before decoding, so
// blanks that the decoding itself yields at the end stay.
QStringList prepareLines(const QStringList& raw, const std::function<QString(const QString&)>& decode) {
  QStringList out;
  out.reserve(raw.size());
  for (const QString& line : raw) {
    const QString cut = platform::text::trimTrailingBlanks(line);
    out << (decode ? decode(cut) : cut);
  }
  return out;
}

QStringList preparedFileLines(const QString& path, const QStringList& raw) {
  return prepareLines(raw, lineDecoderFor(path));
}

// QString::split always yields at least one field, so value(0) is "" only for an empty value or
// one that starts with a comma; "A,1" gives "A".
QString systemAttributesDiskMode(const QString& value) { return commaFields(value).value(0); }

// Each SettingLine is applied as it comes, so a SYST_ATT line sees only the PATHFILE and NET_WORK
// values stored before it in the list.
void ApplyDestinationLines(const HandoffHeader& header, const DestinationOptions& options) {
  for (const auto& line : header.settingLines) {
    switch (line.key) {
      case HandoffHeader::SettingKey::PathFile: SystemIni::AutoSetTing(SystemIni::Key::PathValues, line.value); break;
      case HandoffHeader::SettingKey::NetWork: SystemIni::AutoSetTing(SystemIni::Key::NetworkValues, line.value); break;
      case HandoffHeader::SettingKey::SystemAttributes: ApplySystemAttributes(line.value, options); break;
    }
  }
}

void ApplySystemAttributes(const QString& value, const DestinationOptions& options) {
  const QString mode = systemAttributesDiskMode(value);
  if (!mode.isEmpty()) SystemIni::AutoSetTing(SystemIni::Key::SystemAttributes, mode);
  const QString comma = QStringLiteral(",");
  // The callbacks run whenever they are set, even when the mode was empty, and they read the
  // stored values left by any earlier setting lines.
  if (options.remoteFolder)
    options.remoteFolder(Module3::GetField(1, SystemIni::text(SystemIni::Key::PathValues), comma));
  if (options.serverHost)
    options.serverHost(Module3::GetField(1, SystemIni::text(SystemIni::Key::NetworkValues), comma));
}

// Fields past the sixth are ignored. Example: "1,2" over a previous of all 5 gives {1, 2, 5, 5, 5,
// 5}; an empty field is still converted by numberOfText and replaces its slot.
std::array<float, 6> parseExpectedResults(const QString& value, const std::array<float, 6>& previous) {
  std::array<float, 6> out = previous;
  const QStringList fields = commaFields(value);
  for (int i = 0; i < 6 && i < fields.size(); ++i)
    out[static_cast<size_t>(i)] = static_cast<float>(platform::text::numberOfText(fields.at(i)));
  return out;
}

float secondsSinceEnd(float endSeconds, float nowSeconds) {
  return elapsedSeconds(endSeconds, nowSeconds);
}

HandoffLines splitHandoffLines(const QStringList& preparedLines) {
  HandoffLines out;
  bool inHeader = true;
  for (const QString& line : preparedLines) {
    if (inHeader) {
      // A header line needs "[" first and "]=" after it; the search starts at index 1 so the
      // opening bracket cannot be the one matched. Example: "[USERNAME]=Lee" gives sep 9, key
      // "USERNAME" and value "Lee", while "[]=x" gives an empty key.
      const qsizetype sep = line.startsWith(u'[') ? line.indexOf(u"]=", 1) : -1;
      if (sep >= 1) {
        const QString key = line.mid(1, sep - 1);
        out.headers.append({key, line.mid(sep + 2)});
        // Everything after the version line is typed text, whatever it looks like.
        if (key == u"SYST_VER") inHeader = false;
        continue;
      }
      // The first line that is not a header, an empty line included, ends the header part and
      // itself becomes typed text.
      inHeader = false;
    }
    out.typedLines << line;
  }
  return out;
}

// Later headers overwrite earlier scalar fields, while setting lines accumulate and ERR_DATA is
// laid over the results read so far.
HandoffRecord parseHandoffRecord(const QStringList& lines,
                                 const std::function<QString(const QString&)>& decode) {
  HandoffRecord out;
  HandoffHeader& h = out.header;
  HandoffLines split = splitHandoffLines(prepareLines(lines, decode));
  for (const auto& [key, value] : split.headers) {
    switch (keyOf(key)) {
      case Key::TestName: h.keyFilePath = value; break;
      case Key::DataName: h.answerPath = value; break;
      case Key::ScoreName: h.davuzPath = value; break;
      case Key::UserName: h.name = value; break;
      case Key::Birthday: h.birthday = value; break;
      case Key::Identity: h.idNumber = value; break;
      case Key::ClassSeat: h.classSeat = value; break;
      case Key::StartTime:
        h.startSeconds = static_cast<float>(platform::text::numberOfText(value));
        break;
      case Key::EndTime:
        h.endSeconds = static_cast<float>(platform::text::numberOfText(value));
        break;
      case Key::TestNumber: {
        // A TESTNUMB that toWhole cannot place in 0..255 stops the parse at once: ok is false, the
        // header keeps only what came before it, and typedLines stays empty.
        const auto n = platform::text::toWhole(platform::text::numberOfText(value), 0, 255);
        if (!n) {
          out.ok = false;
          out.errorLine = QStringLiteral("內部錯誤發生於檔案 xJex_LoadData 的 >6 Overflow 6  0 davuz");
          return out;
        }
        h.testNumber = static_cast<std::uint8_t>(*n);
        break;
      }
      // The test time is read but not kept.
      case Key::TestTime: break;
      case Key::ImeMode: h.imeMode = value; break;
      case Key::PathFile:
        h.settingLines.append({HandoffHeader::SettingKey::PathFile, value});
        break;
      case Key::NetWork:
        h.settingLines.append({HandoffHeader::SettingKey::NetWork, value});
        break;
      case Key::SystemAttributes:
        h.settingLines.append({HandoffHeader::SettingKey::SystemAttributes, value});
        break;
      case Key::ErrorData:
        h.expectedResults = parseExpectedResults(value, h.expectedResults);
        h.selfCheckMark = 99;
        break;
      case Key::Other: break;
    }
  }
  out.typedLines = std::move(split.typedLines);
  return out;
}

}  // namespace Module7
