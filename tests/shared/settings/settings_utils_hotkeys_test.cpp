// Hot-key phrases: the defaults, the Key.Ini line grammar and the file itself.
#include <gtest/gtest.h>

#include "settings_core_fixture.h"
#include "shared/settings/hotkeys.h"

using namespace Module3;

namespace {

// Each test starts from the default phrase table with key 2299 set to "2", which, as the grammar
// cases show, cuts the text of an applied line to two characters.
class HotkeysTest : public SettingsCoreTest {
 protected:
  void SetUp() override {
    SettingsCoreTest::SetUp();
    SystemIni::AutoSetTing(2299, QStringLiteral("2"));
    InitHotkeys();
  }
};

// Each case gives a modifier slot, a key code and the expected default, where an empty QString
// means the key has no phrase. As the grammar test maps them, codes 49 and 48 are digit keys, 187
// is the '=' key and 220 the backslash key. Code 300, code 0 and slots 7 and -1 give an empty
// phrase rather than an error.
TEST_F(HotkeysTest, DefaultsByModifierAndKey) {
  struct Case {
    std::int16_t slot;
    std::int16_t code;
    QString text;
  } cases[] = {
      {SlotAlt, 49, QStringLiteral("┌")},     {SlotAlt, 48, QStringLiteral("』")},
      {SlotAlt, 56, QStringLiteral("\"")},    {SlotAlt, 192, QString()},
      {SlotAlt, 191, QString()},              {SlotAlt, 220, QStringLiteral("├")},
      {SlotAlt, 187, QStringLiteral("」")},   {SlotAlt, 186, QStringLiteral("、")},
      {SlotAlt, 190, QStringLiteral("？")},   {SlotAlt, 77, QStringLiteral("，")},
      {SlotCtrl, 82, QStringLiteral("『』")}, {SlotCtrlAlt, 67, QStringLiteral("「」")},
      {SlotShiftAlt, 67, QStringLiteral("【】")}, {SlotCtrlShift, 86, QStringLiteral("﹝﹞")},
      {SlotCtrlShift, 71, QStringLiteral("《》")}, {SlotShift, 49, QString()},
      {SlotAlt, 300, QString()},              {SlotAlt, 0, QString()},
      {7, 49, QString()},                     {-1, 49, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " code " << c.code);
    EXPECT_EQ(GetHotkeyText(c.slot, c.code), c.text);
  }
  // Ctrl+Shift+Alt has no default phrase for any code from 0 to 255.
  for (std::int16_t code = 0; code < 256; ++code) EXPECT_EQ(GetHotkeyText(SlotCtrlShiftAlt, code), QString());
}

// Each case checks either the key the line aims at or a key the line must leave alone. Modifier
// words match in any case but key letters do not, so "alt+a=x" leaves Alt+A at its default. A
// missing or unknown modifier word selects the Shift slot.
TEST_F(HotkeysTest, KeyIniLineGrammar) {
  struct Case {
    const char* name;
    QString line;
    std::int16_t slot;
    std::int16_t code;
    QString text;  // what the key gives after the line
  } cases[] = {
      {"replaces a default", QStringLiteral("ALT+1=ab"), SlotAlt, 49, QStringLiteral("ab")},
      {"text cut to key 2299", QStringLiteral("ALT+1=abc"), SlotAlt, 49, QStringLiteral("ab")},
      {"trailing blanks cut", QStringLiteral("ALT+2=x   "), SlotAlt, 50, QStringLiteral("x")},
      {"= as the key", QStringLiteral("CTRL+==x"), SlotCtrl, 187, QStringLiteral("x")},
      {"comment", QStringLiteral(";ALT+1=zz"), SlotAlt, 49, QStringLiteral("┌")},
      {"comment after one blank", QStringLiteral(" ;ALT+1=zz"), SlotAlt, 49, QStringLiteral("┌")},
      {"comment after two blanks", QStringLiteral("  ;ALT+1=zz"), SlotAlt, 49, QStringLiteral("┌")},
      {"; further right is text", QStringLiteral("ALT+1=;b"), SlotAlt, 49, QStringLiteral(";b")},
      {"+ last", QStringLiteral("ALT+A=1+2"), SlotAlt, 65, QStringLiteral("┴")},
      {"lower-case key", QStringLiteral("alt+a=x"), SlotAlt, 65, QStringLiteral("┴")},
      {"lower-case word", QStringLiteral("alt+A=x"), SlotAlt, 65, QStringLiteral("x")},
      {"no modifier is Shift", QStringLiteral("X=yz"), SlotShift, 88, QStringLiteral("yz")},
      {"unknown word is Shift", QStringLiteral("FOO+K=k"), SlotShift, 75, QStringLiteral("k")},
      {"combined word", QStringLiteral("CTRLSHIFT+V=ab"), SlotCtrlShift, 86, QStringLiteral("ab")},
      {"AIT spelling", QStringLiteral("AITCTRL+Q=q"), SlotCtrlAlt, 81, QStringLiteral("q")},
      {"two-character key", QStringLiteral("ALT+AB=x"), SlotAlt, 65, QStringLiteral("┴")},
      {"no key before =", QStringLiteral("=x"), SlotShift, 187, QString()},
      {"empty text clears", QStringLiteral("ALT+3="), SlotAlt, 51, QString()},
      {"backslash key", QStringLiteral("CTRL+\\=y"), SlotCtrl, 220, QStringLiteral("y")},
  };
  // Calling InitHotkeys before each line restores the defaults, so no case sees an earlier case's
  // override.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InitHotkeys();
    ApplyKeyIniLine(c.line);
    EXPECT_EQ(GetHotkeyText(c.slot, c.code), c.text);
  }
  // Without InitHotkeys the table keeps its state; raising key 2299 to "3" moves the cut, so
  // "abcd" gives "abc".
  SystemIni::AutoSetTing(2299, QStringLiteral("3"));
  ApplyKeyIniLine(QStringLiteral("ALT+1=abcd"));
  EXPECT_EQ(GetHotkeyText(SlotAlt, 49), QStringLiteral("abc"));
}

// The file is written in code page 950 and mixes CRLF and bare LF endings with a comment and a
// blank line. Lines apply top to bottom, so the second CTRL+R line and the second ALT+1 line win.
// ALT+2 is never named and keeps its default, and loading a file that exists shows no prompt.
TEST_F(HotkeysTest, KeyIniFileOverridesInOrder) {
  folder.writeCp950(QStringLiteral("KEY.INI"),
                    QStringLiteral("; phrases\r\nCTRL+R=「」\r\nALT+1=甲\nALT+1=乙\r\n\r\nCTRL+R=『x\r\n"));
  LoadKeyIni();
  EXPECT_TRUE(prompter.prompts().isEmpty());
  EXPECT_EQ(GetHotkeyText(SlotCtrl, 82), QStringLiteral("『x"));
  EXPECT_EQ(GetHotkeyText(SlotAlt, 49), QStringLiteral("乙"));
  EXPECT_EQ(GetHotkeyText(SlotAlt, 50), QStringLiteral("┬"));
}

// With no KEY.INI the loader shows exactly one prompt naming the file and the defaults stay in
// place; the answer is queued first so that prompt returns OK.
TEST_F(HotkeysTest, MissingKeyIniKeepsDefaults) {
  prompter.answer(platform::sys::Msg::AnsOk);
  LoadKeyIni();
  ASSERT_EQ(prompter.prompts().size(), 1);
  EXPECT_TRUE(prompter.prompts().first().text.contains(QStringLiteral("Key.Ini")));
  EXPECT_EQ(GetHotkeyText(SlotAlt, 49), QStringLiteral("┌"));
}

}  // namespace
