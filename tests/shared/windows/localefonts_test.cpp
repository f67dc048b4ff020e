// Locale fonts: the character set and face for the user's locale, key 105 as the record
// of what was found, and the face overrides of keys 106 and 107.
#include <QByteArray>

#include <gtest/gtest.h>

#include "platform/sys/userlocale.h"
#include "platform/ui/font.h"
#include "shared/settings/systemini.h"
#include "shared/windows/localefonts.h"

using platform::ui::Font;

namespace {

class LocaleFontsTest : public ::testing::Test {
 protected:
  // Each test starts from the locale variables as the process had them, saved with null values for
  // the unset ones, and from an empty settings store.
  LocaleFontsTest() {
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"}) saved_.push_back({v, qgetenv(v)});
    SystemIni::ResetStore();
  }
  // A variable that was unset at the start is unset again rather than set to an empty value, so
  // later tests see the same locale the process began with.
  ~LocaleFontsTest() override {
    for (auto& [name, value] : saved_) {
      if (value.isNull()) qunsetenv(name);
      else qputenv(name, value);
    }
    SystemIni::ResetStore();
  }
  // Clearing LC_MESSAGES and LANG leaves LC_ALL as the only variable that decides the locale,
  // whatever the environment held.
  static void setLocale(const char* name) {
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANG");
    qputenv("LC_ALL", name);
  }
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

// Each case gives one locale and the character set, face and key-105 code it should yield; en_US,
// C and zh_HK all fall to set 1 with no face and code 2.
TEST_F(LocaleFontsTest, LocaleChoosesCharsetFaceAndCode) {
  struct Case {
    const char* locale;
    int charset;
    QString face;
    int code;
  } cases[] = {
      {"zh_TW.UTF-8", 136, QStringLiteral("細明體"), 0},
      {"zh_CN.UTF-8", 134, QStringLiteral("宋体"), 1},
      {"ja_JP.UTF-8", 128, QStringLiteral("ＭＳ Ｐゴシック"), 5},
      {"ko_KR.UTF-8", 129, QStringLiteral("굴림"), 4},
      {"en_US.UTF-8", 1, QString(), 2},
      {"C.UTF-8", 1, QString(), 2},
      {"zh_HK.UTF-8", 1, QString(), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    setLocale(c.locale);
    SystemIni::AutoSetTing(105, QStringLiteral("3"));  // whatever it held before
    Font f;
    f.setSize(11);
    SystemIni::SetLocaleFont(f);
    EXPECT_EQ(c.charset, f.charset());
    EXPECT_EQ(c.face, f.name());
    EXPECT_EQ(c.code, SystemIni::number(105));
    EXPECT_EQ(11, f.size());  // only the set and the face change
  }
  // The check counts 8 characters in the Japanese face name, which keeps its full-width letters
  // from being swapped for narrow ones.
  EXPECT_EQ(8, QStringLiteral("ＭＳ Ｐゴシック").size());
}

TEST_F(LocaleFontsTest, LcAllComesBeforeLang) {
  qunsetenv("LC_ALL");
  qunsetenv("LC_MESSAGES");
  qputenv("LANG", "zh_TW.Big5");
  // With only LANG set, its value decides the locale; once LC_ALL is set as well, LC_ALL wins.
  EXPECT_EQ(1028, platform::sys::userDefaultLcid());
  qputenv("LC_ALL", "ja_JP.UTF-8");
  EXPECT_EQ(1041, platform::sys::userDefaultLcid());
}

// With code 9 already in key 105, a zh_TW locale still gets set 1 and no face, and the 9 stays in
// the key.
TEST_F(LocaleFontsTest, CodeNineFromTheSettingsFixesTheDefaultSet) {
  setLocale("zh_TW.UTF-8");
  SystemIni::AutoSetTing(105, QStringLiteral("9"));
  Font f;
  SystemIni::SetLocaleFont(f);
  EXPECT_EQ(1, f.charset());
  EXPECT_EQ(QString(), f.name());
  EXPECT_EQ(9, SystemIni::number(105));
}

TEST_F(LocaleFontsTest, FaceOverridesNeedTwoCharactersAndKeepToTheirKind) {
  setLocale("zh_TW.UTF-8");
  // A one-character value in key 106 is ignored, so the locale's own face stays.
  SystemIni::AutoSetTing(106, QStringLiteral("X"));
  Font one;
  SystemIni::SetLocaleFont(one);
  EXPECT_EQ(QStringLiteral("細明體"), one.name());

  SystemIni::AutoSetTing(106, QStringLiteral("標楷體"));
  // Key 106 reaches only SetLocaleFont and key 107 only SetTypingFont, as the two faces checked
  // below show.
  SystemIni::AutoSetTing(107, QStringLiteral("DejaVu Sans Mono"));
  Font window, typing;
  SystemIni::SetLocaleFont(window);
  SystemIni::SetTypingFont(typing);
  EXPECT_EQ(QStringLiteral("標楷體"), window.name());
  EXPECT_EQ(QStringLiteral("DejaVu Sans Mono"), typing.name());

  SystemIni::AutoSetTing(105, QStringLiteral("9"));  // the override holds with code 9 too
  Font fixed;
  SystemIni::SetLocaleFont(fixed);
  EXPECT_EQ(1, fixed.charset());
  EXPECT_EQ(QStringLiteral("標楷體"), fixed.name());
}

// Repeated calls on the same font give the same face and set as a single call, and key 105 keeps
// the Korean code 4.
TEST_F(LocaleFontsTest, SecondCallChangesNothing) {
  setLocale("ko_KR.UTF-8");
  Font once, twice;
  SystemIni::SetLocaleFont(once);
  SystemIni::SetLocaleFont(twice);
  SystemIni::SetLocaleFont(twice);
  EXPECT_EQ(once.name(), twice.name());
  EXPECT_EQ(once.charset(), twice.charset());
  EXPECT_EQ(4, SystemIni::number(105));
}

}  // namespace
