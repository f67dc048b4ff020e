/*
 * Checks the settings store for both builds: which keys have slots, how values are converted to a
 * key's type, the defaults, and how the language number maps block keys onto the UI texts. The
 * fixture starts in the registration build, and start() switches to KeyTest. AutoSetTing with a
 * value stores it and returns what was stored, or an empty Value when the key has no slot or the
 * value does not fit. GetText and Number read the slots back.
 */
#include "launcher_fixture.h"

#include <cstdlib>

using PowerIni::AutoSetTing;
using PowerIni::Build;
using PowerIni::GetText;

namespace {

// Which keys hold a slot: every key of a range is offered a value that fits any type.
int keysHeld(int from, int to) {
  int held = 0;
  // Offering "1" also stores it, so every held key in the range holds 1 afterwards.
  for (int k = from; k <= to; ++k)
    if (!AutoSetTing(static_cast<std::int16_t>(k), QStringLiteral("1")).isEmpty()) ++held;
  return held;
}

class ScopedLocale {
 public:
  // The environment variable is restored when the object goes out of scope, so a failed
  // expectation cannot leave the next case in the wrong locale.
  explicit ScopedLocale(const char* locale) : old_(qgetenv("LC_ALL")) { qputenv("LC_ALL", locale); }
  ~ScopedLocale() { qputenv("LC_ALL", old_); }

 private:
  QByteArray old_;
};

TEST_F(LauncherStoreTest, EachBuildHoldsExactlyItsKeyLists) {
  // 19 byte keys and 31 string keys besides key 0; 159 UI texts.
  EXPECT_EQ(keysHeld(0, 9999), 51);
  EXPECT_EQ(keysHeld(10000, 14999), 159);
  EXPECT_TRUE(AutoSetTing(129).isByte());
  EXPECT_TRUE(AutoSetTing(997).isText());
  EXPECT_TRUE(AutoSetTing(13302).isText());

  start(Build::KeyTest, QStringLiteral("keytest"));
  // KeyTest holds 21 keys below 10000 and 176 UI texts. 997 has no slot here, so AppTitle stays
  // empty.
  EXPECT_EQ(keysHeld(0, 9999), 21);
  EXPECT_EQ(keysHeld(10000, 14999), 176);
  EXPECT_TRUE(AutoSetTing(881).isInteger());
  EXPECT_TRUE(AutoSetTing(10098).isText());
  EXPECT_TRUE(AutoSetTing(997).isEmpty());
  EXPECT_EQ(PowerIni::AppTitle(), QString());
}

TEST_F(LauncherStoreTest, StoredValuesAreConvertedToTheKeysType) {
  struct Case {
    const char* name;
    const char* value;
    const char* stored;  // nullptr: refused, result empty
    const char* slot;    // the slot afterwards
  };
  // Key 129 is a byte slot. A value is read as its leading number, with leading blanks skipped and
  // 0 when no number is found, then rounded half to even. Anything outside 0 to 255 is refused,
  // leaving the slot at 99 and logging the refused value.
  const Case cases[] = {
      {"half rounds to even below", "2.5", "2", "2"},
      {"half rounds to even above", "3.5", "4", "4"},
      {"no leading number stores 0", "abc", "0", "0"},
      {"leading blank skipped", " 12", "12", "12"},
      {"above a byte refused", "300", nullptr, "99"},
      {"negative refused", "-1", nullptr, "99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerIni::ResetStore();
    // The defaults are put back after the reset, so the refused cases can show that the slot still
    // holds 99.
    PowerIni::SetDefaultSettings();
    const PowerIni::Value got = AutoSetTing(129, QString::fromUtf8(c.value));
    if (c.stored) {
      EXPECT_TRUE(got.isByte());
      EXPECT_EQ(got.toText(), QString::fromUtf8(c.stored));
    } else {
      EXPECT_TRUE(got.isEmpty());
    }
    // The caller's default is ignored whenever the slot holds a value, so a byte slot reads "99",
    // not "default".
    EXPECT_EQ(GetText(129, QStringLiteral("default")), QString::fromUtf8(c.slot));
  }
  EXPECT_EQ(logLines(), (QStringList{QStringLiteral("12:34:56>AutoSetTing>129 300"),
                                     QStringLiteral("12:34:56>AutoSetTing>129 -1")}));
}

TEST_F(LauncherStoreTest, TextsFallBackToTheCallersDefault) {
  // An unset text key returns an empty text Value, not an empty Value, and GetText then falls back
  // to the caller's default.
  EXPECT_EQ(AutoSetTing(13001), PowerIni::Value::text({}));
  EXPECT_EQ(GetText(13001, QStringLiteral("built in")), QStringLiteral("built in"));
  // A blank is a value; an empty value never clears.
  AutoSetTing(13001, QStringLiteral(" "));
  AutoSetTing(13001, QString());
  EXPECT_EQ(GetText(13001, QStringLiteral("built in")), QStringLiteral(" "));
  // Keys on no list read empty and take nothing.
  for (std::int16_t key : {std::int16_t(9999), std::int16_t(10900), std::int16_t(499), std::int16_t(-5)}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(AutoSetTing(key, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(GetText(key, QStringLiteral("d")), QStringLiteral("d"));
  }
  EXPECT_EQ(PowerIni::AppTitle(), QString());
  AutoSetTing(997, QStringLiteral("報名系統"));
  EXPECT_EQ(PowerIni::AppTitle(), QStringLiteral("報名系統"));
  EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(LauncherStoreTest, LanguageNumberMovesItsBlockOntoTheTexts) {
  struct Case {
    const char* language;
    std::int16_t key;
    bool lands;  // on 13001
  };
  // Language n brings block 13001 + 5000 × n onto 13001 for n from 1 to 3, and language 8 also
  // takes the 28001 block. Language 0 takes none, and key 13001 itself always lands.
  const Case cases[] = {
      {"0", 18001, false}, {"1", 18001, true},  {"1", 23001, false}, {"2", 23001, true},
      {"2", 28001, false}, {"3", 28001, true},  {"8", 28001, true},  {"1", 13001, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(QStringLiteral("%1 with language %2").arg(c.key).arg(QLatin1String(c.language))));
    PowerIni::ResetStore();
    AutoSetTing(105, QString::fromLatin1(c.language));
    AutoSetTing(c.key, QStringLiteral("moved"));
    EXPECT_EQ(GetText(13001), c.lands ? QStringLiteral("moved") : QString());
  }
}

TEST_F(LauncherStoreTest, LanguageNineIsReplacedByTheLocaleAtTheFirstTextLookup) {
  struct Case {
    const char* locale;
    int language;
  };
  const Case cases[] = {{"zh_TW.UTF-8", 0}, {"zh_CN.UTF-8", 1}, {"ja_JP.UTF-8", 3}, {"ko_KR.UTF-8", 4}, {"C.UTF-8", 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ScopedLocale locale(c.locale);
    PowerIni::ResetStore();
    // 9 survives storing and number reads. The first GetText replaces it according to LC_ALL:
    // zh_TW gives 0, zh_CN 1, ja_JP 3, ko_KR 4 and any other locale 8.
    AutoSetTing(105, QStringLiteral("9"));
    EXPECT_EQ(PowerIni::Number(105), 9);  // an option read leaves it
    GetText(13001);
    EXPECT_EQ(PowerIni::Number(105), c.language);
  }
}

}  // namespace
