/*
 * Checks the Module3 options in three ways. First, accessors that store an argument only inside a
 * range and otherwise just read. Second, the start values that SetOptionDefaults gives and
 * ResetOptions clears. Third, the per-key rules that ApplySetting uses to accept, convert or
 * refuse a settings line. Options are global, so each case starts from ResetOptions and then
 * SetOptionDefaults; otherwise a case would see the previous case's value. The last test drives
 * every key of OptionKeys through LoadSettingsFile and checks that the numbered-key store stays
 * empty for each of them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "shared/settings/moduleoptions.h"
#include "shared/settings/settingsfile.h"
#include "settings_core_fixture.h"

using namespace Module3;

namespace {

using OptionsTest = SettingsCoreTest;

// Byte accessors take an optional argument: 0 to 249 is stored and returned, while 250 and above
// leave the option alone and return what it holds. So after 249 is stored, both 250 and 255 read
// back 249.
TEST_F(OptionsTest, ByteAccessorStoresBelow250AndOtherwiseOnlyReads) {
  SetOptionDefaults();
  EXPECT_EQ(OptLayoutMode(), 1);
  EXPECT_EQ(OptLayoutMode(249), 249);
  EXPECT_EQ(OptLayoutMode(250), 249);
  EXPECT_EQ(OptLayoutMode(255), 249);
  EXPECT_EQ(OptErrorRateCap(7), 7);
  EXPECT_EQ(OptErrorRateCap(255), 7);
  std::uint8_t v = 4;  // callers may pass a variable, too
  EXPECT_EQ(OptTestState(v), 4);
}

// Sixteen-bit accessors are signed: clock mode stores -1 and refuses 250 as the byte accessors do.
// The paragraph delay's top is 32699, so 32700 reads back the 32699 stored just before.
TEST_F(OptionsTest, SixteenBitAccessors) {
  SetOptionDefaults();
  EXPECT_EQ(OptClockMode(-1), -1);  // negatives are stored
  EXPECT_EQ(OptClockMode(249), 249);
  EXPECT_EQ(OptClockMode(250), 249);
  EXPECT_EQ(OptClockMode(), 249);

  EXPECT_EQ(OptParagraphDelay(), 3);
  EXPECT_EQ(OptParagraphDelay(32699), 32699);
  EXPECT_EQ(OptParagraphDelay(32700), 32699);
  EXPECT_EQ(OptParagraphDelay(-7), -7);
  EXPECT_EQ(OptParagraphDelay(), -7);  // reading never stores

  // The test time takes a byte through its accessor but holds what a settings line sets.
  ApplySetting(201, "1000");
  // Key 201 stored 1000, which the accessor's own argument could never carry; the 249/250 limit
  // below still applies to that argument.
  EXPECT_EQ(OptTestMinutes(), 1000);
  EXPECT_EQ(OptTestMinutes(249), 249);
  EXPECT_EQ(OptTestMinutes(250), 249);
}

// An empty text argument reads the option instead of clearing it, so the default field layout
// survives; a non-empty argument replaces it.
TEST_F(OptionsTest, TextAccessorIgnoresEmptyText) {
  SetOptionDefaults();
  EXPECT_EQ(OptFieldLayout(""), "12341110");
  EXPECT_EQ(OptFieldLayout("2234"), "2234");
  EXPECT_EQ(OptFieldLayout(), "2234");
  EXPECT_EQ(OptSettingsUrl2(), "");
}

// Colours are packed as low byte + 256 × middle + 65536 × high. Colour 1 holds 64 in each byte and
// colour 2 differs only in its low byte, 65. A second argument of zero or below only reads, so
// colour 3 keeps 224 in each byte, while 255 is stored. Index 9 is past the table and throws
// std::out_of_range.
TEST_F(OptionsTest, Colours) {
  SetOptionDefaults();
  EXPECT_EQ(OptColour(1), 64 + 256 * 64 + 65536 * 64);
  EXPECT_EQ(OptColour(2), 65 + 256 * 64 + 65536 * 64);
  EXPECT_EQ(OptColour(7), 255);
  EXPECT_EQ(OptColour(8), 0);
  EXPECT_EQ(OptColour(3, 0), 224 + 256 * 224 + 65536 * 224);
  EXPECT_EQ(OptColour(3, -5), 224 + 256 * 224 + 65536 * 224);
  EXPECT_EQ(OptColour(3, 255), 255);
  EXPECT_THROW(OptColour(9, 1), std::out_of_range);
}

// Selector 99 gives the contact button as a byte, and 1 to 3 give the contact texts. Any other
// selector, here 0 and 4, gives an Empty value rather than empty text. Keys 992 and 996 feed
// selectors 99 and 3.
TEST_F(OptionsTest, ContactInfoBySelector) {
  SetOptionDefaults();
  EXPECT_EQ(GetContactInfo(99), SystemIni::Value::byte(1));
  EXPECT_TRUE(GetContactInfo(1).toText().contains(u'@'));
  EXPECT_TRUE(GetContactInfo(2).toText().startsWith("//"));
  EXPECT_EQ(GetContactInfo(3), SystemIni::Value::text(""));
  EXPECT_TRUE(GetContactInfo(4).isEmpty());
  EXPECT_TRUE(GetContactInfo(0).isEmpty());
  ApplySetting(992, "0");
  ApplySetting(996, "third");
  EXPECT_EQ(GetContactInfo(99), SystemIni::Value::byte(0));
  EXPECT_EQ(GetContactInfo(3), SystemIni::Value::text("third"));
}

// Start values after SetOptionDefaults. OptDavuzFolder defaults to AppPath() without its trailing
// slash, so appending one must give AppPath() back.
TEST_F(OptionsTest, DefaultsOfTheKeyedOptions) {
  SetOptionDefaults();
  EXPECT_EQ(OptTestMinutes(), 10);
  EXPECT_EQ(OptDavuzFolder() + "/", AppPath());
  EXPECT_EQ(GetQuestionPattern(), "T*.txt");
  EXPECT_EQ(OptWarnBeeps(), 3);
  EXPECT_EQ(OptFinalWarnSeconds(), 10);
  EXPECT_EQ(GetMaxLineLength(), 30);
  EXPECT_EQ(OptClockMode(), 1);
  EXPECT_EQ(OptTestLimit(), 2);
  EXPECT_EQ(OptWaitForPlay(), 1);
  EXPECT_EQ(GetTimeEditable(), 1);
  EXPECT_EQ(GetDataNameSource(), 2);
  EXPECT_EQ(OptLineHintLength(), 3);
  EXPECT_EQ(OptFlagString(), "4312000001010");
  EXPECT_EQ(GetMarkSymbols(), QString::fromUtf8("*╳>△^▽"));
  EXPECT_EQ(GetErrorPenalty(), 0.5f);
  EXPECT_EQ(GetEmptyLineErrors(), 1.0f);
  EXPECT_FALSE(OptTestTitle().isEmpty());
  EXPECT_FALSE(GetAppTitle().isEmpty());
}

// SetOptionDefaults must leave values set at run time, such as the return program and test number,
// untouched. Only ResetOptions clears them, and its reset values differ from the defaults: layout
// mode is 0 after a reset but 1 after SetOptionDefaults.
TEST_F(OptionsTest, DefaultsLeaveRunTimeValuesAlone) {
  // The scorer names its return program before start-up runs.
  OptReturnProgram("/x/hearkey");
  OptTestNumber(3);
  SetOptionDefaults();
  EXPECT_EQ(OptReturnProgram(), "/x/hearkey");
  EXPECT_EQ(OptTestNumber(), 3);
  ResetOptions();
  EXPECT_EQ(OptReturnProgram(), "");
  EXPECT_EQ(OptTextDisplay(), 1);
  EXPECT_EQ(OptLayoutMode(), 0);
}

// One settings line per case, applied on top of the defaults; `read` gives the option.
struct RuleCase {
  const char* name;
  // The settings key number passed to ApplySetting.
  std::int16_t key;
  const char* value;
  // Reads the option back as double, so byte, 16-bit and float options share one expected column.
  std::function<double()> read;
  // Value after the line; where the rule refuses the line this is the default, e.g. layout mode 8
  // leaves 1.
  double expected;
};

// A value outside the key's range is refused and the default stays, so test limit 0 or 11 leaves
// 2. A value that is no byte at all, such as 300 or 255.7 (which rounds to 256), turns into 0.
// Fractions round half to even: 40.5 gives 40 and 3.5 gives 4. Non-numeric text such as x counts
// as 0, which the penalty key replaces with 1.
TEST_F(OptionsTest, SettingsLineRules) {
  const RuleCase cases[] = {
      {"test time any 16-bit", 201, "15", [] { return OptTestMinutes(); }, 15},
      {"test time negative", 201, "-3", [] { return OptTestMinutes(); }, -3},
      {"test time beyond 16 bits is dropped", 201, "40000", [] { return OptTestMinutes(); }, 10},
      {"layout 0..7", 208, "7", [] { return OptLayoutMode(); }, 7},
      {"layout 8 refused", 208, "8", [] { return OptLayoutMode(); }, 1},
      {"beeps empty value is 0", 211, "", [] { return OptWarnBeeps(); }, 0},
      {"beeps 61 refused", 211, "61", [] { return OptWarnBeeps(); }, 3},
      {"beeps 300 counts as 0", 211, "300", [] { return OptWarnBeeps(); }, 0},
      {"line length 300 counts as 0", 213, "300", [] { return GetMaxLineLength(); }, 0},
      {"line length 255", 213, "255", [] { return GetMaxLineLength(); }, 255},
      {"line length 255.7 is no byte", 213, "255.7", [] { return GetMaxLineLength(); }, 0},
      {"line length rounds half even", 213, "40.5", [] { return GetMaxLineLength(); }, 40},
      {"clock mode 0", 281, "0", [] { return OptClockMode(); }, 0},
      {"clock mode 0.5 refused", 281, "0.5", [] { return OptClockMode(); }, 1},
      {"clock mode 2 refused", 281, "2", [] { return OptClockMode(); }, 1},
      {"penalty", 301, "0.25", [] { return GetErrorPenalty(); }, 0.25},
      {"penalty 0 becomes 1", 301, "0", [] { return GetErrorPenalty(); }, 1},
      {"penalty no number becomes 1", 301, "x", [] { return GetErrorPenalty(); }, 1},
      {"empty-line errors unchecked", 303, "-2", [] { return GetEmptyLineErrors(); }, -2},
      {"test limit 10", 306, "10", [] { return OptTestLimit(); }, 10},
      {"test limit 0 refused", 306, "0", [] { return OptTestLimit(); }, 2},
      {"test limit 11 refused", 306, "11", [] { return OptTestLimit(); }, 2},
      {"test limit rounded", 306, "3.5", [] { return OptTestLimit(); }, 4},
      {"retest as a byte", 307, "7", [] { return OptOfferRetest(); }, 7},
      {"clock in dialog 2 refused", 399, "2", [] { return GetClockRunsInDialog(); }, 0},
      {"colour any number", 405, "-1", [] { return OptColour(5); }, -1},
      {"audio mode 249", 701, "249", [] { return OptAudioMode(); }, 249},
      {"audio mode 250 through its accessor", 701, "250", [] { return OptAudioMode(); }, 0},
      {"paragraph delay 32699", 704, "32699", [] { return OptParagraphDelay(); }, 32699},
      {"paragraph delay 32700 refused", 704, "32700", [] { return OptParagraphDelay(); }, 3},
      {"paragraph delay negative", 704, "-40", [] { return OptParagraphDelay(); }, -40},
      {"wait for play 250 refused", 705, "250", [] { return OptWaitForPlay(); }, 1},
      {"error-rate cap 1", 801, "1", [] { return OptErrorRateCap(); }, 1},
      {"error-rate cap 2 refused", 801, "2", [] { return OptErrorRateCap(); }, 0},
      {"totals mode 3 refused", 803, "3", [] { return OptTotalsMode(); }, 0},
      {"error-rate limit", 881, "35", [] { return OptErrorRateLimit(); }, 35},
      {"shortest name 21 refused", 901, "21", [] { return GetMinNameLength(); }, 0},
      {"time editable 0", 903, "0", [] { return GetTimeEditable(); }, 0},
      {"data name source 3 refused", 905, "3", [] { return GetDataNameSource(); }, 2},
      {"line hint 6 refused", 907, "6", [] { return OptLineHintLength(); }, 3},
      {"birthday rule 9", 932, "9", [] { return GetBirthdayRule(); }, 9},
      {"birthday rule 10 refused", 932, "10", [] { return GetBirthdayRule(); }, 0},
      {"contact button", 992, "0", [] { return GetContactInfo(99).toNumber(); }, 0},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset first, then defaults: ResetOptions alone would leave the reset values, which differ
    // from the defaults the expected column assumes.
    ResetOptions();
    SetOptionDefaults();
    ApplySetting(c.key, QString::fromUtf8(c.value));
    EXPECT_EQ(c.read(), c.expected);
  }
}

// Like RuleCase but for text options, with an optional earlier line so a case can show a refused
// or emptying value acting on something already set.
struct TextRuleCase {
  const char* name;
  std::int16_t key;
  const char* before;  // applied first, when not null
  const char* value;
  std::function<QString()> read;
  const char* expected;
};

// The score folder needs at least two characters. The CD folder keeps longer text and 1, is
// emptied by 0 or an empty value, and ignores other one-character values; key 210 follows the same
// rule. Mark symbols need six characters, so five leave the default.
TEST_F(OptionsTest, TextSettingsRules) {
  const TextRuleCase cases[] = {
      {"score folder of 2 characters", 202, nullptr, "D:", [] { return OptDavuzFolder(); }, "D:"},
      {"score folder of 1 character refused", 202, "D:", "x", [] { return OptDavuzFolder(); }, "D:"},
      {"CD folder long", 209, nullptr, "QA", [] { return GetCdromFolder(); }, "QA"},
      {"CD folder 1 is the root", 209, nullptr, "1", [] { return GetCdromFolder(); }, "1"},
      {"CD folder 0 empties it", 209, "QA", "0", [] { return GetCdromFolder(); }, ""},
      {"CD folder empty value empties it", 209, "QA", "", [] { return GetCdromFolder(); }, ""},
      {"CD folder other short value ignored", 209, "QA", "5", [] { return GetCdromFolder(); }, "QA"},
      {"question folder as key 209", 210, "Q1", "0", [] { return GetQuestionFolder(); }, ""},
      {"mark symbols need six characters", 300, nullptr, "abcde", [] { return GetMarkSymbols(); },
       "*╳>△^▽"},
      {"mark symbols of six", 300, nullptr, "abcdef", [] { return GetMarkSymbols(); }, "abcdef"},
      {"test title", 294, nullptr, "打字", [] { return OptTestTitle(); }, "打字"},
      {"empty text leaves a text option", 915, nullptr, "", [] { return OptFieldLayout(); },
       "12341110"},
      {"flag string", 989, nullptr, "1111111111111", [] { return OptFlagString(); },
       "1111111111111"},
      {"title", 997, nullptr, "T 2", [] { return GetAppTitle(); }, "T 2"},
  };
  for (const TextRuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetOptions();
    SetOptionDefaults();
    // Applying `before` to the same key gives a refused or emptying value something other than the
    // default to act on, e.g. QA before 0.
    if (c.before) ApplySetting(c.key, QString::fromUtf8(c.before));
    // The value goes through QString::fromUtf8 because some cases carry Chinese text.
    ApplySetting(c.key, QString::fromUtf8(c.value));
    EXPECT_EQ(c.read(), QString::fromUtf8(c.expected));
  }
}

// A refused line leaves whatever an earlier line stored, not the default: audio mode stays 2 after
// 250, and clock mode stays 0 after 0.5. A value beyond a byte is handled differently: 300 becomes
// 0, which the error-rate cap accepts.
TEST_F(OptionsTest, RefusedLineKeepsAnEarlierValue) {
  SetOptionDefaults();
  ApplySetting(701, "2");
  ApplySetting(701, "250");  // through the accessor: 250 and up only read
  EXPECT_EQ(OptAudioMode(), 2);
  ApplySetting(801, "1");
  ApplySetting(801, "2");
  EXPECT_EQ(OptErrorRateCap(), 1);
  ApplySetting(801, "300");  // no byte at all counts as 0
  EXPECT_EQ(OptErrorRateCap(), 0);
  ApplySetting(281, "0");
  ApplySetting(281, "0.5");
  EXPECT_EQ(OptClockMode(), 0);
}

// Keys with no option rule are passed to the numbered-key store and typed by its own lists: 205
// becomes a byte, while 292 and 305 keep their comma text whole.
TEST_F(OptionsTest, KeysWithoutOptionRuleGoToTheStore) {
  SetOptionDefaults();
  ApplySetting(205, "1");
  ApplySetting(292, "1,/srv/scores");
  ApplySetting(305, "2,5");
  EXPECT_EQ(SystemIni::AutoSetTing(205), SystemIni::Value::byte(1));
  EXPECT_EQ(SystemIni::text(292), "1,/srv/scores");
  EXPECT_EQ(SystemIni::text(305), "2,5");
  // An option key never lands in the store.
  ApplySetting(208, "5");
  EXPECT_TRUE(SystemIni::AutoSetTing(208).isEmpty());
  EXPECT_EQ(OptLayoutMode(), 5);
}

// Every key of the option table, set through a settings file: a value the key's rule
// accepts reaches the accessor, a value it refuses leaves the option as it was, and the
// line never lands in the numbered-key store.
struct TableCase {
  // The key as an enum; keyNumber turns it into the number written at the start of a settings
  // line.
  SystemIni::Key key;
  const char* accepted;
  const char* refused;  // null when the rule takes every value
  // Reads the option as text, through n() for numeric options, so every case compares against one
  // QString column.
  std::function<QString()> read;
};

// QString::number gives 15 for 15.0 and 0.25 for 0.25, so numeric options compare equal to the
// case's text.
QString n(double v) { return QString::number(v); }

// Runs three stages on one set of options: defaults, then a file of accepted lines, then a file of
// refused lines read over the accepted values. So each refused line must leave its accepted value
// in place.
TEST_F(OptionsTest, EveryTableKeyFromASettingsFileReachesItsAccessor) {
  using K = SystemIni::Key;
  const TableCase cases[] = {
      {K::TestMinutes, "15", "40000", [] { return n(OptTestMinutes()); }},
      {K::DavuzFolder, "D:", "x", [] { return OptDavuzFolder(); }},
      {K::QuestionPattern, "Q*.txt", "", [] { return GetQuestionPattern(); }},
      {K::LayoutMode, "7", "8", [] { return n(OptLayoutMode()); }},
      {K::CdromFolder, "QA", "5", [] { return GetCdromFolder(); }},
      {K::QuestionFolder, "QB", "5", [] { return GetQuestionFolder(); }},
      {K::WarnBeeps, "60", "61", [] { return n(OptWarnBeeps()); }},
      {K::FinalWarnSeconds, "0", "61", [] { return n(OptFinalWarnSeconds()); }},
      {K::MaxLineLength, "255", nullptr, [] { return n(GetMaxLineLength()); }},
      {K::SkipImeDetect, "7", nullptr, [] { return n(OptSkipImeDetect()); }},
      {K::ClockMode, "0", "0.5", [] { return n(OptClockMode()); }},
      {K::TestTitle, "打字", "", [] { return OptTestTitle(); }},
      {K::MarkSymbols, "abcdef", "abcde", [] { return GetMarkSymbols(); }},
      {K::ErrorPenalty, "0.25", nullptr, [] { return n(GetErrorPenalty()); }},
      {K::EmptyLineErrors, "-2", nullptr, [] { return n(GetEmptyLineErrors()); }},
      {K::TestLimit, "10", "11", [] { return n(OptTestLimit()); }},
      {K::OfferRetest, "7", nullptr, [] { return n(OptOfferRetest()); }},
      {K::ClockRunsInDialog, "1", "2", [] { return n(GetClockRunsInDialog()); }},
      {K::Colour1, "101", nullptr, [] { return n(OptColour(1)); }},
      {K::Colour2, "102", nullptr, [] { return n(OptColour(2)); }},
      {K::Colour3, "103", nullptr, [] { return n(OptColour(3)); }},
      {K::Colour4, "104", nullptr, [] { return n(OptColour(4)); }},
      {K::Colour5, "105", nullptr, [] { return n(OptColour(5)); }},
      {K::Colour6, "106", nullptr, [] { return n(OptColour(6)); }},
      {K::Colour7, "107", nullptr, [] { return n(OptColour(7)); }},
      {K::Colour8, "108", nullptr, [] { return n(OptColour(8)); }},
      {K::AudioMode, "249", "250", [] { return n(OptAudioMode()); }},
      {K::ShowParagraphLabels, "2", "250", [] { return n(OptShowParagraphLabels()); }},
      {K::ShowAudioLabels, "3", "250", [] { return n(OptShowAudioLabels()); }},
      {K::ParagraphDelay, "-40", "32700", [] { return n(OptParagraphDelay()); }},
      {K::WaitForPlay, "0", "250", [] { return n(OptWaitForPlay()); }},
      {K::ShowSpeedChoice, "4", "250", [] { return n(OptShowSpeedChoice()); }},
      {K::AudioExtension, "wav", "", [] { return OptAudioExtension(); }},
      {K::ErrorRateCap, "1", "2", [] { return n(OptErrorRateCap()); }},
      {K::TotalsMode, "2", "3", [] { return n(OptTotalsMode()); }},
      {K::ErrorRateLimit, "35", nullptr, [] { return n(OptErrorRateLimit()); }},
      {K::MinNameLength, "20", "21", [] { return n(GetMinNameLength()); }},
      {K::MinIdLength, "18", "21", [] { return n(GetMinIdLength()); }},
      {K::TimeEditable, "0", "2", [] { return n(GetTimeEditable()); }},
      {K::DataNameSource, "1", "3", [] { return n(GetDataNameSource()); }},
      {K::ParagraphHintLength, "5", "6", [] { return n(OptParagraphHintLength()); }},
      {K::LineHintLength, "0", "6", [] { return n(OptLineHintLength()); }},
      {K::ShowAdvancedButton, "1", "2", [] { return n(OptShowAdvancedButton()); }},
      {K::ShowVolumeButton, "1", "2", [] { return n(OptShowVolumeButton()); }},
      {K::PracticeButton, "1", "2", [] { return n(OptPracticeButton()); }},
      {K::FieldLayout, "2234", "", [] { return OptFieldLayout(); }},
      {K::SeatCaption, "座號", "", [] { return OptSeatCaption(); }},
      {K::CheckIdNumber, "1", nullptr, [] { return n(OptCheckIdNumber()); }},
      {K::IdCaption, "身分證", "", [] { return OptIdCaption(); }},
      {K::BirthdayRule, "9", "10", [] { return n(GetBirthdayRule()); }},
      {K::ConfirmEntry, "1", nullptr, [] { return n(OptConfirmEntry()); }},
      {K::ShowHelpButton, "1", nullptr, [] { return n(OptShowHelpButton()); }},
      {K::HelpUrl, "//help", "", [] { return OptHelpUrl(); }},
      {K::AdPageMode, "3", nullptr, [] { return n(OptAdPageMode()); }},
      {K::AdUrl, "//ad", "", [] { return OptAdUrl(); }},
      {K::AdUrl2, "//ad2", "", [] { return OptAdUrl2(); }},
      {K::SettingsUrl, "//jex", "", [] { return OptSettingsUrl(); }},
      {K::ChannelRotation, "312", "", [] { return OptChannelRotation(); }},
      {K::FlagString, "1111111111111", "", [] { return OptFlagString(); }},
      {K::ContactButton, "0", nullptr, [] { return GetContactInfo(99).toText(); }},
      {K::ContactMail, "a@b", "", [] { return GetContactInfo(1).toText(); }},
      {K::ContactWeb, "//c", "", [] { return GetContactInfo(2).toText(); }},
      {K::ContactThird, "third", "", [] { return GetContactInfo(3).toText(); }},
      {K::AppTitle, "T 2", "", [] { return GetAppTitle(); }},
      {K::TitleCredit, "credit", "", [] { return GetTitleCredit(); }},
  };

  // A table key without a case here, or a case for a key the table lost, is a gap.
  std::vector<SystemIni::Key> tableKeys = OptionKeys();
  std::vector<SystemIni::Key> caseKeys;
  for (const TableCase& c : cases) caseKeys.push_back(c.key);
  std::sort(tableKeys.begin(), tableKeys.end());
  std::sort(caseKeys.begin(), caseKeys.end());
  // ASSERT stops the test here, since a missing case would let a table key go unchecked below.
  ASSERT_EQ(caseKeys, tableKeys);

  // Each line is the key number, then ",label=", then the value, e.g. 201,label=15; the expected
  // results show the rule sees only the text after the equals sign.
  const auto line = [](SystemIni::Key key, const char* value) {
    return QString::number(SystemIni::keyNumber(key)) + QStringLiteral(",label=") + QString::fromUtf8(value);
  };
  QStringList acceptedLines;
  QStringList refusedLines;
  for (const TableCase& c : cases) {
    acceptedLines << line(c.key, c.accepted);
    // Keys whose rule takes every value get no refused line.
    if (c.refused) refusedLines << line(c.key, c.refused);
  }

  SetOptionDefaults();
  for (const TableCase& c : cases) {
    SCOPED_TRACE(SystemIni::keyNumber(c.key));
    // Without this, an accepted value equal to the default would pass even if the file never
    // reached the option.
    ASSERT_NE(c.read(), QString::fromUtf8(c.accepted)) << "the accepted value must differ from the default";
  }
  // The file is written in code page 950 with CR LF line ends, so the Chinese captions must
  // survive that encoding to match.
  ASSERT_TRUE(LoadSettingsFile(folder.writeCp950("accepted.Ini", acceptedLines.join("\r\n"))));
  for (const TableCase& c : cases) {
    SCOPED_TRACE(SystemIni::keyNumber(c.key));
    EXPECT_EQ(c.read(), QString::fromUtf8(c.accepted));
    // An option key must not also land in the numbered-key store.
    EXPECT_TRUE(SystemIni::AutoSetTing(c.key).isEmpty());
  }
  // Loaded over the accepted values without a reset, so the check below sees that a refused line
  // changes nothing.
  ASSERT_TRUE(LoadSettingsFile(folder.writeCp950("refused.Ini", refusedLines.join("\r\n"))));
  for (const TableCase& c : cases) {
    SCOPED_TRACE(SystemIni::keyNumber(c.key));
    EXPECT_EQ(c.read(), QString::fromUtf8(c.accepted));
  }
}

}  // namespace
