/*
 * Checks that SetLocaleFont takes the font's charset and face from LC_ALL and key 106, and writes
 * the matching language number into key 105. Each case resets the store, so the language set by
 * one locale does not carry into the next, and LC_ALL is put back at the end.
 */
#include <QByteArray>

#include <gtest/gtest.h>

#include "launcher/settings/powerini.h"
#include "launcher/windows/localefont.h"
#include "platform/ui/font.h"

using namespace PowerIni;

namespace {

// The registration build with every slot empty.
class LauncherFontTest : public ::testing::Test {
 protected:
  // Every test starts in the registration build, and the store is reset afterwards so that slots
  // set here do not reach other tests.
  void SetUp() override { UseBuild(Build::Registration); }
  void TearDown() override { ResetStore(); }
};

TEST_F(LauncherFontTest, LocaleDecidesCharsetFaceAndLanguage) {
  struct Case {
    const char* locale;
    const char* key106;
    int charset;
    const char16_t* face;
    int language;
  };
  // With key 106 "Arial" under the Korean locale, the face stays Arial, while "A" gives way to the
  // locale's own face. An empty key 106 takes the locale's face, and the C locale gets the default
  // charset, no face and language 8.
  const Case cases[] = {
      {"ko_KR.UTF-8", "Arial", platform::ui::Charset::Hangul, u"Arial", 4},
      {"ko_KR.UTF-8", "A", platform::ui::Charset::Hangul, u"굴림", 4},
      {"zh_TW.UTF-8", "", platform::ui::Charset::Big5, u"新細明體", 0},
      {"C.UTF-8", "", platform::ui::Charset::Default, u"", 8},
  };
  const QByteArray old = qgetenv("LC_ALL");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    qputenv("LC_ALL", c.locale);
    ResetStore();
    AutoSetTing(106, QString::fromUtf8(c.key106));
    platform::ui::Font font;
    SetLocaleFont(font);
    EXPECT_EQ(font.charset(), c.charset);
    EXPECT_EQ(font.name(), QString::fromUtf16(c.face));
    EXPECT_EQ(Number(105), c.language);
  }
  // 9 keeps itself and asks for the default set with no face.
  qputenv("LC_ALL", "ko_KR.UTF-8");
  ResetStore();
  AutoSetTing(105, QStringLiteral("9"));
  platform::ui::Font font;
  SetLocaleFont(font);
  EXPECT_EQ(font.charset(), platform::ui::Charset::Default);
  EXPECT_EQ(Number(105), 9);
  qputenv("LC_ALL", old);
}

}  // namespace
