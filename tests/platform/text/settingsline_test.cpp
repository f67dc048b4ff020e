/*
 * Checks scanSettingsLine under three dialects against tables of lines, each paired with the key
 * and value it should set, or with nothing. The rows show that the dialects disagree on which
 * equals sign counts, how brackets and semicolons bound the value, and what a line with no equals
 * sign does.
 */
#include "platform/text/settingsline.h"

#include <gtest/gtest.h>

namespace {

using platform::text::kLauncherDialect;
using platform::text::kListeningDialect;
using platform::text::kTotalsDialect;
using platform::text::scanSettingsLine;
using platform::text::SettingsLineDialect;

// One table row: the raw line and the expected keyText and value, all compared after UTF-8
// decoding.
struct Case {
  const char* line;
  const char* key;    // nullptr: the line sets nothing
  const char* value;
};

// SCOPED_TRACE puts the failing line into the report; ASSERT_TRUE returns from this helper,
// skipping later rows, rather than dereference an empty result.
void expectCases(const SettingsLineDialect& dialect, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto got = scanSettingsLine(QString::fromUtf8(c.line), dialect);
    if (!c.key) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->keyText, QString::fromUtf8(c.key));
    EXPECT_EQ(got->value, QString::fromUtf8(c.value));
  }
}

// As the rows show, an equals sign inside brackets is passed over, brackets around the value are
// dropped, and a semicolon ends the value even inside brackets; a line with no equals sign, or one
// with no key, sets nothing.
TEST(SettingsLine, ListeningFamilyTakesFirstCommaAndFirstEquals) {
  expectCases(kListeningDialect, {
                                     {"10098,title=a=b", "10098", "a=b"},
                                     {"994,x=a,b", "994", "a,b"},
                                     {"994,[a=b]=[c,d]", "994", "c,d"},
                                     {"994,x=ab;cd", "994", "ab"},
                                     {"994,x=[a;b]", "994", "a"},
                                     {"994,x", nullptr, nullptr},
                                     {"=3", nullptr, nullptr},
                                 });
}

// Here an unbracketed comma in the value rejects the line, an empty value or empty key is
// accepted, and after two equals signs the text after the last one is the value.
TEST(SettingsLine, TotalsReaderTakesTheLastEqualsOutsideBrackets) {
  expectCases(kTotalsDialect, {
                                  {"997,title=", "997", ""},
                                  {"994,x=a,b", nullptr, nullptr},
                                  {"994,x=[a,b]", "994", "a,b"},
                                  {"994,x=a=b", "994", "b"},
                                  {"994,x=[a;b]", "994", "a"},
                                  {"=3", "", "3"},
                                  {"994,x", nullptr, nullptr},
                              });
}

// With no equals sign the text after the comma becomes the value; an empty value or a leading
// semicolon sets nothing, semicolons stay in the value, and a lone number sets an empty key.
TEST(SettingsLine, LauncherReaderSetsWhateverTextIsCollected) {
  expectCases(kLauncherDialect, {
                                    {"129,test entry=3", "129", "3"},
                                    {"129,test entry", "129", "test entry"},
                                    {"129,test entry=", nullptr, nullptr},
                                    {";129,x=3", nullptr, nullptr},
                                    {"13001,label=a;b", "13001", "a;b"},
                                    {"10098,title=a=b", "10098", "a=b"},
                                    {"10098,a,b=c", "10098", "c"},
                                    {"10098,title", "10098", "title"},
                                    {"7", "", "7"},
                                    {",5,x=3", "5", "3"},
                                    {"10098,[a]=b", "10098", "b"},
                                });
}

}  // namespace
