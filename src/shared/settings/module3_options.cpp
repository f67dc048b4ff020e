/*
 * Holds one program's options as fields of a single shared struct, with a get-or-set accessor per
 * option, start-up defaults and a reader for numbered settings lines. Every accessor and
 * ApplyOptionSetting work on the same function-local static Options, so a value stored by one is
 * what the others return. SetOptionDefaults fills the settings fields and leaves the
 * running-program fields alone. ResetOptions returns every field to its in-class start value.
 * ApplyOptionSetting converts one settings line by the rule of its key and reports whether the key
 * is one of this program's.
 */
#include "shared/settings/module3_options.h"

#include <array>
#include <optional>
#include <stdexcept>

#include "platform/fs/paths.h"
#include "platform/text/number.h"

namespace Module3 {
namespace {

// Colour number of (red, green, blue).
constexpr float rgb(int r, int g, int b) { return static_cast<float>(r + 256 * g + 65536 * b); }

// The in-class initialisers are the values before SetOptionDefaults runs, and the values that
// ResetOptions restores; most are 0 or the empty text.
struct Options {
  // bound to keys
  std::int16_t testMinutes = 0;
  QString davuzFolder;
  QString questionPattern;
  std::uint8_t layoutMode = 0;
  QString cdromFolder;
  QString questionFolder;
  std::uint8_t warnBeeps = 0;
  std::uint8_t finalWarnSeconds = 0;
  std::uint8_t maxLineLength = 0;
  std::uint8_t skipImeDetect = 0;
  std::int16_t clockMode = 0;
  std::uint8_t testLimit = 0;
  std::uint8_t clockRunsInDialog = 0;
  // Nine colour numbers. Index 0 has no settings key, and indexes 1 to 8 are filled by keys 401 to
  // 408.
  std::array<float, 9> colours{};
  std::uint8_t audioMode = 0;
  std::uint8_t showParagraphLabels = 0;
  std::uint8_t showAudioLabels = 0;
  std::int16_t paragraphDelay = 0;
  std::uint8_t waitForPlay = 0;
  std::uint8_t showSpeedChoice = 0;
  QString audioExtension;
  std::uint8_t totalsMode = 0;
  std::uint8_t minNameLength = 0;
  std::uint8_t minIdLength = 0;
  std::uint8_t timeEditable = 0;
  std::uint8_t dataNameSource = 0;
  std::uint8_t paragraphHintLength = 0;
  std::uint8_t lineHintLength = 0;
  std::uint8_t showAdvancedButton = 0;
  std::uint8_t showVolumeButton = 0;
  QString fieldLayout;
  QString seatCaption;
  std::uint8_t checkIdNumber = 0;
  QString idCaption;
  std::uint8_t birthdayRule = 0;
  std::uint8_t confirmEntry = 0;
  std::uint8_t showHelpButton = 0;
  QString helpUrl;
  std::uint8_t adPageMode = 0;
  QString adUrl;
  QString adUrl2;
  QString settingsUrl;
  QString channelRotation;
  QString flagString;
  std::uint8_t contactButton = 0;
  QString contactMail;
  QString contactWeb;
  QString contactThird;
  QString appTitle;
  QString titleCredit;
  // read by the scorer
  QString testTitle;
  QString markSymbols;
  float errorPenalty = 0;
  float emptyLineErrors = 0;
  std::uint8_t offerRetest = 0;
  std::uint8_t errorRateCap = 0;
  std::uint8_t errorRateLimit = 0;
  std::uint8_t practiceButton = 0;
  // values of the running program
  std::uint8_t testNumber = 0;
  // The only running-program field whose start value is not 0. SetOptionDefaults never touches it,
  // so only ResetOptions brings it back to 1.
  std::uint8_t textDisplay = 1;
  std::uint8_t voiceSpeed = 0;
  std::uint8_t testState = 0;
  std::uint8_t pathDialogDone = 0;
  QString settingsUrl2;
  QString returnProgram;
  QString remoteFolder;
  QString serverHost;
};

// Built on first call and shared by every function in this file; the returned reference stays
// valid for the whole program.
Options& o() {
  static Options options;
  return options;
}

// Get-or-set for a byte field: an argument of 250 or more only reads, so a caller can pass 255 to
// read. For example, 3 stores and returns 3, while 250 returns the old value.
std::uint8_t byteOption(std::uint8_t& slot, std::uint8_t v) {
  if (v < 250) slot = v;
  return slot;
}

// Get-or-set for a text field: an empty argument only reads, and any other text replaces the value
// and is returned.
QString textOption(QString& slot, const QString& v) {
  if (!v.isEmpty()) slot = v;
  return slot;
}

// The byte value of a settings line: the number rounded, or 0 when it is no byte.
std::uint8_t lineByte(const QString& value) {
  // numberOfText gives the line's number, and toWhole brings it into 0..255. When toWhole gives no
  // value the result is 0, so a line that is no byte reads as 0, not as "unchanged".
  auto b = platform::text::toWhole(platform::text::numberOfText(value), 0, 255);
  return b ? static_cast<std::uint8_t>(*b) : 0;
}

// Because a failed line reads as 0, a range that starts at 0 stores 0 for it. For example, "300"
// becomes 0, which byteIn(0, 7) accepts; "5" stores 5, and "9" is outside 0..7 so the slot keeps
// its value.
void setByteIn(std::uint8_t& slot, const QString& value, int lo, int hi) {
  const std::uint8_t b = lineByte(value);
  if (b >= lo && b <= hi) slot = b;
}

// Like lineByte but over the 16-bit range, and it gives no value instead of 0, so callers can
// leave the field unchanged on a bad line.
std::optional<std::int16_t> lineInteger(const QString& value) {
  auto v = platform::text::toWhole(platform::text::numberOfText(value), -32768, 32767);
  if (!v) return std::nullopt;
  return static_cast<std::int16_t>(*v);
}

// Keys 209 and 210: a longer value is a folder, "1" the drive's root, "0" (or no number,
// the empty value too) no folder; any other short value changes nothing.
void setFolderRule(QString& slot, const QString& value) {
  // Two characters or more are taken as the folder text as it stands, with no number test.
  if (value.size() >= 2) {
    slot = value;
    return;
  }
  // Only the empty value or a one-character value reaches here, so n comes from at most one
  // character. For example, "1" is stored as the text "1", "0" clears the folder, and "5" keeps
  // the old folder.
  const double n = platform::text::numberOfText(value);
  if (n == 1) slot = value;
  else if (n == 0) slot.clear();
}

// The program folder as the system reports it: a trailing separator only at the root.
QString programFolder() {
  // Strips every trailing '/' but keeps a lone one. For example, "/opt/app/" becomes "/opt/app",
  // and "/" stays "/".
  QString p = platform::fs::appPath();
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  return p;
}

}  // namespace

QString DefaultWebAddress() { return QStringLiteral("https://www.example.org/"); }
QString SupportMailAddress() { return QStringLiteral("support@example.org"); }

// The argument is a byte but the field is 16-bit, so through this accessor only 0..249 can be
// stored. Key 201 can store any 16-bit value.
std::int16_t OptTestMinutes(std::uint8_t v) {
  if (v < 250) o().testMinutes = v;
  return o().testMinutes;
}
QString OptDavuzFolder(const QString& v) { return textOption(o().davuzFolder, v); }
QString GetQuestionPattern() { return o().questionPattern; }
std::uint8_t OptLayoutMode(std::uint8_t v) { return byteOption(o().layoutMode, v); }
QString GetCdromFolder() { return o().cdromFolder; }
QString GetQuestionFolder() { return o().questionFolder; }
std::uint8_t OptWarnBeeps(std::uint8_t v) { return byteOption(o().warnBeeps, v); }
std::uint8_t OptFinalWarnSeconds(std::uint8_t v) { return byteOption(o().finalWarnSeconds, v); }
std::uint8_t GetMaxLineLength() { return o().maxLineLength; }
std::uint8_t OptSkipImeDetect(std::uint8_t v) { return byteOption(o().skipImeDetect, v); }
// The limit tests a signed value, so any negative argument is stored too. For example, -5 stores
// -5, and 250 only reads.
std::int16_t OptClockMode(std::int16_t v) {
  if (v < 250) o().clockMode = v;
  return o().clockMode;
}
std::uint8_t OptTestLimit(std::uint8_t v) { return byteOption(o().testLimit, v); }
std::uint8_t GetClockRunsInDialog() { return o().clockRunsInDialog; }
// Any index from 9 up throws instead of reading. Only a value above 0 is stored, so 0 or a
// negative value reads the colour.
float OptColour(std::uint8_t index, float value) {
  if (index >= o().colours.size()) throw std::out_of_range("colour index out of range");
  if (value > 0) o().colours[index] = value;
  return o().colours[index];
}
std::uint8_t OptAudioMode(std::uint8_t v) { return byteOption(o().audioMode, v); }
std::uint8_t OptShowParagraphLabels(std::uint8_t v) { return byteOption(o().showParagraphLabels, v); }
std::uint8_t OptShowAudioLabels(std::uint8_t v) { return byteOption(o().showAudioLabels, v); }
// Stores any value below 32700, negatives included, so 32767 can be passed to read.
std::int16_t OptParagraphDelay(std::int16_t v) {
  if (v < 32700) o().paragraphDelay = v;
  return o().paragraphDelay;
}
std::uint8_t OptWaitForPlay(std::uint8_t v) { return byteOption(o().waitForPlay, v); }
std::uint8_t OptShowSpeedChoice(std::uint8_t v) { return byteOption(o().showSpeedChoice, v); }
QString OptAudioExtension(const QString& v) { return textOption(o().audioExtension, v); }
std::uint8_t OptTotalsMode(std::uint8_t v) { return byteOption(o().totalsMode, v); }
std::uint8_t GetMinNameLength() { return o().minNameLength; }
std::uint8_t GetMinIdLength() { return o().minIdLength; }
std::uint8_t GetTimeEditable() { return o().timeEditable; }
std::uint8_t GetDataNameSource() { return o().dataNameSource; }
std::uint8_t OptParagraphHintLength(std::uint8_t v) { return byteOption(o().paragraphHintLength, v); }
std::uint8_t OptLineHintLength(std::uint8_t v) { return byteOption(o().lineHintLength, v); }
std::uint8_t OptShowAdvancedButton(std::uint8_t v) { return byteOption(o().showAdvancedButton, v); }
std::uint8_t OptShowVolumeButton(std::uint8_t v) { return byteOption(o().showVolumeButton, v); }
QString OptFieldLayout(const QString& v) { return textOption(o().fieldLayout, v); }
QString OptSeatCaption(const QString& v) { return textOption(o().seatCaption, v); }
std::uint8_t OptCheckIdNumber(std::uint8_t v) { return byteOption(o().checkIdNumber, v); }
QString OptIdCaption(const QString& v) { return textOption(o().idCaption, v); }
std::uint8_t GetBirthdayRule() { return o().birthdayRule; }
std::uint8_t OptConfirmEntry(std::uint8_t v) { return byteOption(o().confirmEntry, v); }
std::uint8_t OptShowHelpButton(std::uint8_t v) { return byteOption(o().showHelpButton, v); }
QString OptHelpUrl(const QString& v) { return textOption(o().helpUrl, v); }
std::uint8_t OptAdPageMode(std::uint8_t v) { return byteOption(o().adPageMode, v); }
QString OptAdUrl(const QString& v) { return textOption(o().adUrl, v); }
QString OptAdUrl2(const QString& v) { return textOption(o().adUrl2, v); }
QString OptSettingsUrl(const QString& v) { return textOption(o().settingsUrl, v); }
QString OptChannelRotation(const QString& v) { return textOption(o().channelRotation, v); }
QString OptFlagString(const QString& v) { return textOption(o().flagString, v); }
// Selector 99 gives the contact button as a byte, and 1 to 3 give the three contact texts. Any
// other selector gives an Empty Value.
SystemIni::Value GetContactInfo(std::uint8_t selector) {
  switch (selector) {
    case 99: return SystemIni::Value::byte(o().contactButton);
    case 1: return SystemIni::Value::text(o().contactMail);
    case 2: return SystemIni::Value::text(o().contactWeb);
    case 3: return SystemIni::Value::text(o().contactThird);
    default: return {};
  }
}
QString GetAppTitle() { return o().appTitle; }
QString GetTitleCredit() { return o().titleCredit; }

QString OptTestTitle(const QString& v) { return textOption(o().testTitle, v); }
QString GetMarkSymbols() { return o().markSymbols; }
float GetErrorPenalty() { return o().errorPenalty; }
float GetEmptyLineErrors() { return o().emptyLineErrors; }
std::uint8_t OptOfferRetest(std::uint8_t v) { return byteOption(o().offerRetest, v); }
std::uint8_t OptErrorRateCap(std::uint8_t v) { return byteOption(o().errorRateCap, v); }
std::uint8_t OptErrorRateLimit(std::uint8_t v) { return byteOption(o().errorRateLimit, v); }
std::uint8_t OptPracticeButton(std::uint8_t v) { return byteOption(o().practiceButton, v); }

std::uint8_t OptTestNumber(std::uint8_t v) { return byteOption(o().testNumber, v); }
std::uint8_t OptTextDisplay(std::uint8_t v) { return byteOption(o().textDisplay, v); }
std::uint8_t OptVoiceSpeed(std::uint8_t v) { return byteOption(o().voiceSpeed, v); }
std::uint8_t OptTestState(std::uint8_t v) { return byteOption(o().testState, v); }
std::uint8_t OptPathDialogDone(std::uint8_t v) { return byteOption(o().pathDialogDone, v); }
QString OptSettingsUrl2(const QString& v) { return textOption(o().settingsUrl2, v); }
QString OptReturnProgram(const QString& v) { return textOption(o().returnProgram, v); }
QString OptRemoteFolder(const QString& v) { return textOption(o().remoteFolder, v); }
QString OptServerHost(const QString& v) { return textOption(o().serverHost, v); }

// Start-up values for the settings fields only. The running-program fields keep whatever was set
// before this call.
void SetOptionDefaults() {
  Options& x = o();
  x.testMinutes = 10;
  // The folder is read from the system at each call, so the default follows where the program runs
  // from.
  x.davuzFolder = programFolder();
  x.questionPattern = QStringLiteral("T*.txt");
  x.layoutMode = 1;
  x.cdromFolder.clear();
  x.questionFolder.clear();
  x.warnBeeps = 3;
  x.finalWarnSeconds = 10;
  x.maxLineLength = 30;
  x.skipImeDetect = 0;
  x.clockMode = 1;
  x.testLimit = 2;
  x.clockRunsInDialog = 0;
  // Colour 0 starts as 0, and OptColour cannot store 0. Colours 2 and 1 differ only in their red
  // part.
  x.colours = {0,
               rgb(64, 64, 64),
               rgb(65, 64, 64),
               rgb(224, 224, 224),
               rgb(255, 255, 255),
               rgb(64, 64, 64),
               rgb(224, 224, 224),
               rgb(255, 0, 0),
               rgb(0, 0, 0)};
  x.audioMode = 0;
  x.showParagraphLabels = 0;
  x.showAudioLabels = 0;
  x.paragraphDelay = 3;
  x.waitForPlay = 1;
  x.showSpeedChoice = 0;
  x.audioExtension.clear();
  x.totalsMode = 0;
  x.minNameLength = 0;
  x.minIdLength = 0;
  x.timeEditable = 1;
  x.dataNameSource = 2;
  x.paragraphHintLength = 0;
  x.lineHintLength = 3;
  x.showAdvancedButton = 0;
  x.showVolumeButton = 0;
  x.fieldLayout = QStringLiteral("12341110");
  x.seatCaption.clear();
  x.checkIdNumber = 0;
  x.idCaption.clear();
  x.birthdayRule = 0;
  x.confirmEntry = 0;
  x.showHelpButton = 0;
  x.helpUrl.clear();
  x.adPageMode = 0;
  x.adUrl.clear();
  x.adUrl2.clear();
  x.settingsUrl.clear();
  x.channelRotation.clear();
  x.flagString = QStringLiteral("4312000001010");
  x.contactButton = 1;
  x.contactMail = SupportMailAddress();
  x.contactWeb = QStringLiteral("//www.example.org/");
  x.contactThird.clear();
  x.appTitle = QStringLiteral("聽打測驗系統 1.0");
  x.titleCredit = QStringLiteral("打字測驗系統");
  x.testTitle = QStringLiteral("聽打測驗");
  x.markSymbols = QStringLiteral("*╳>△^▽");
  x.errorPenalty = 0.5f;
  x.emptyLineErrors = 1;
  x.offerRetest = 0;
  x.errorRateCap = 0;
  x.errorRateLimit = 0;
  x.practiceButton = 0;
}

// Assigns a fresh Options, so every field, running-program values included, goes back to its
// in-class start value. Fields set by SetOptionDefaults are 0 or empty again until it runs once
// more.
void ResetOptions() { o() = Options{}; }

// Returns true for every key this program lists, whether or not its value was stored, and false
// for any other key. A refused value leaves the field unchanged except where the key's rule stores
// 0, as lineByte does.
bool ApplyOptionSetting(std::int16_t key, const QString& value) {
  Options& x = o();
  // Worked out once for every key; only the cases that use the raw number read it.
  const double number = platform::text::numberOfText(value);
  switch (key) {
    case 201:
      // A line outside the 16-bit range, or with no number, leaves the minutes unchanged.
      if (auto v = lineInteger(value)) x.testMinutes = *v;
      return true;
    case 202:
      // A value of fewer than two characters, the empty one included, is ignored.
      if (value.size() >= 2) x.davuzFolder = value;
      return true;
    case 203: textOption(x.questionPattern, value); return true;
    // For example, "3.5" rounds half to even to 4, which lies in 0..7 and is stored.
    case 208: setByteIn(x.layoutMode, value, 0, 7); return true;
    case 209: setFolderRule(x.cdromFolder, value); return true;
    case 210: setFolderRule(x.questionFolder, value); return true;
    case 211: setByteIn(x.warnBeeps, value, 0, 60); return true;
    case 212: setByteIn(x.finalWarnSeconds, value, 0, 60); return true;
    // No range check here: any byte, or 0 for a line that is no byte, is stored directly.
    case 213: x.maxLineLength = lineByte(value); return true;
    case 214: x.skipImeDetect = lineByte(value); return true;
    case 281:
      // Only exactly 0 or 1: a fraction such as 0.5 is refused, not rounded.
      if (number == 0 || number == 1) x.clockMode = static_cast<std::int16_t>(number);
      return true;
    case 294: textOption(x.testTitle, value); return true;
    case 300:
      if (value.size() >= 6) x.markSymbols = value;
      return true;
    // Zero, a negative number, or a line whose number is 0 sets the penalty to 1, not 0.
    case 301: x.errorPenalty = number > 0 ? static_cast<float>(number) : 1.0f; return true;
    case 303: x.emptyLineErrors = static_cast<float>(number); return true;
    case 306:
      // Only numbers strictly between 0 and 10.999… are taken, and they are then rounded half to
      // even. For example, 2.5 stores 2 and 3.5 stores 4, while 0 or 11 changes nothing.
      if (number > 0 && number < 11)
        x.testLimit = static_cast<std::uint8_t>(platform::text::roundHalfEven(number));
      return true;
    case 307: x.offerRetest = lineByte(value); return true;
    case 399: setByteIn(x.clockRunsInDialog, value, 0, 1); return true;
    case 401: case 402: case 403: case 404: case 405: case 406: case 407: case 408:
      // Keys 401 to 408 map to colour indexes 1 to 8. Unlike OptColour, 0 or a negative number is
      // stored here.
      x.colours[static_cast<std::size_t>(key - 400)] = static_cast<float>(number);
      return true;
    // Keys 701 to 706, except 704, go through their accessors, so a byte of 250 or more is
    // refused. For example, "252" gives lineByte 252, which the accessor ignores, whereas key 213
    // would store 252.
    case 701: OptAudioMode(lineByte(value)); return true;
    case 702: OptShowParagraphLabels(lineByte(value)); return true;
    case 703: OptShowAudioLabels(lineByte(value)); return true;
    case 704:
      // Both a bad line and a value of 32700 or more leave the delay unchanged.
      if (auto v = lineInteger(value); v && *v < 32700) x.paragraphDelay = *v;
      return true;
    case 705: OptWaitForPlay(lineByte(value)); return true;
    case 706: OptShowSpeedChoice(lineByte(value)); return true;
    case 707: textOption(x.audioExtension, value); return true;
    case 801: setByteIn(x.errorRateCap, value, 0, 1); return true;
    case 803: setByteIn(x.totalsMode, value, 0, 2); return true;
    case 881: x.errorRateLimit = lineByte(value); return true;
    case 901: setByteIn(x.minNameLength, value, 0, 20); return true;
    case 902: setByteIn(x.minIdLength, value, 0, 20); return true;
    case 903: setByteIn(x.timeEditable, value, 0, 1); return true;
    case 905: setByteIn(x.dataNameSource, value, 0, 2); return true;
    case 906: setByteIn(x.paragraphHintLength, value, 0, 5); return true;
    case 907: setByteIn(x.lineHintLength, value, 0, 5); return true;
    case 911: setByteIn(x.showAdvancedButton, value, 0, 1); return true;
    case 912: setByteIn(x.showVolumeButton, value, 0, 1); return true;
    case 913: setByteIn(x.practiceButton, value, 0, 1); return true;
    case 915: textOption(x.fieldLayout, value); return true;
    case 916: textOption(x.seatCaption, value); return true;
    case 917: x.checkIdNumber = lineByte(value); return true;
    case 918: textOption(x.idCaption, value); return true;
    case 932: setByteIn(x.birthdayRule, value, 0, 9); return true;
    case 933: x.confirmEntry = lineByte(value); return true;
    case 978: x.showHelpButton = lineByte(value); return true;
    case 979: textOption(x.helpUrl, value); return true;
    case 980: x.adPageMode = lineByte(value); return true;
    case 981: textOption(x.adUrl, value); return true;
    case 982: textOption(x.adUrl2, value); return true;
    case 986: textOption(x.settingsUrl, value); return true;
    case 988: textOption(x.channelRotation, value); return true;
    case 989: textOption(x.flagString, value); return true;
    case 992: x.contactButton = lineByte(value); return true;
    case 994: textOption(x.contactMail, value); return true;
    case 995: textOption(x.contactWeb, value); return true;
    case 996: textOption(x.contactThird, value); return true;
    case 997: textOption(x.appTitle, value); return true;
    case 998: textOption(x.titleCredit, value); return true;
    // An unlisted key changes nothing.
    default: return false;
  }
}

}  // namespace Module3
