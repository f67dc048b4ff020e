/*
 * Checks the SystemIni numbered-key store. AutoSetTing with a value converts it by the type the
 * key's list gives it: byte, 16-bit integer or text. It returns what was stored, or an Empty Value
 * when it refuses the value or the key is unlisted, keeping the slot's earlier value. With no
 * value, or an empty one for a text key, it only reads. ResetStore puts every slot back to 0 or
 * empty text.
 */
#include <gtest/gtest.h>

#include "shared/settings/systemini.h"
#include "settings_core_fixture.h"

using SystemIni::AutoSetTing;
using SystemIni::Value;

namespace {

using StoreTest = SettingsCoreTest;

// One AutoSetTing call on a freshly reset store.
struct StoreCase {
  const char* name;
  std::int16_t key;
  const char* value;
  Value expected;  // what the call returns
};

// Bytes round half to even: 2.5 gives 2, 3.5 gives 4, and 255.7 rounds to 256 and is refused. Text
// that is no number stores 0. The &H and &O prefixes read hex and octal, so &H10 is 16 and &O17 is
// 15. Integers run from -32768 to 32767, and text keys keep their blanks.
TEST_F(StoreTest, ConvertsAndRefusesByTheKeysType) {
  const StoreCase cases[] = {
      {"byte rounds half down to even", 181, "2.5", Value::byte(2)},
      {"byte rounds half up to even", 181, "3.5", Value::byte(4)},
      {"byte without a number stores 0", 181, "abc", Value::byte(0)},
      {"byte too large is refused", 181, "300", Value()},
      {"byte below zero is refused", 181, "-1", Value()},
      {"byte that rounds to 256 is refused", 181, "255.7", Value()},
      {"byte at its top", 181, "255", Value::byte(255)},
      {"leading blank is skipped", 2299, " 12", Value::byte(12)},
      {"hexadecimal text", 2299, "&H10", Value::byte(16)},
      {"octal text", 2299, "&O17", Value::byte(15)},
      {"key 0 is a byte key", 0, "7", Value::byte(7)},
      {"integer takes negatives", 7402, "-5", Value::integer(-5)},
      {"integer too large is refused", 7402, "40000", Value()},
      {"integer at its bottom", 7402, "-32768", Value::integer(-32768)},
      {"short text unchanged", 5902, " 80 ", Value::text(" 80 ")},
      {"UI text of any length", 10101, "標題", Value::text("標題")},
      {"unlisted key stores nothing", 12345, "x", Value()},
      {"unlisted gap between UI texts", 10122, "x", Value()},
      {"long/single-only key 0 does not make 1 a key", 1, "5", Value()},
  };
  for (const StoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset per case so a refusal cannot show a slot left by an earlier case.
    SystemIni::ResetStore();
    EXPECT_EQ(AutoSetTing(c.key, QString::fromUtf8(c.value)), c.expected);
  }
}

// A refusal returns Empty while the slot keeps its earlier value, 3 and -5 here.
TEST_F(StoreTest, RefusedValueKeepsTheSlot) {
  AutoSetTing(181, "3");
  EXPECT_TRUE(AutoSetTing(181, "300").isEmpty());
  EXPECT_EQ(AutoSetTing(181), Value::byte(3));

  AutoSetTing(7402, "-5");
  EXPECT_TRUE(AutoSetTing(7402, "40000").isEmpty());
  EXPECT_EQ(AutoSetTing(7402), Value::integer(-5));
}

TEST_F(StoreTest, EmptyValueOnlyReads) {
  EXPECT_EQ(AutoSetTing(10101), Value::text(""));  // an unset UI text is empty text, not Empty
  AutoSetTing(10101, "Hello");
  EXPECT_EQ(AutoSetTing(10101, ""), Value::text("Hello"));
  // A numeric key is cleared with "0".
  AutoSetTing(181, "3");
  EXPECT_EQ(AutoSetTing(181, "0"), Value::byte(0));
}

TEST_F(StoreTest, UnlistedKeyStaysEmpty) {
  EXPECT_TRUE(AutoSetTing(12345, "abc").isEmpty());
  EXPECT_TRUE(AutoSetTing(12345).isEmpty());
  EXPECT_EQ(SystemIni::text(12345), "");
  EXPECT_EQ(SystemIni::number(12345), 0);
}

// Within 10000 to 14999 exactly 408 keys are UI texts and every other key is Empty; the last loop
// names gaps inside that range.
TEST_F(StoreTest, KeyListsHaveTheirTypes) {
  for (std::int16_t k : {105, 149, 181, 199, 4494, 4498, 5951, 5999, 7901, 7902, 9151, 9901})
    EXPECT_TRUE(AutoSetTing(k).isByte()) << k;
  for (std::int16_t k : {7402, 9997, 9998}) EXPECT_TRUE(AutoSetTing(k).isInteger()) << k;
  for (std::int16_t k : {106, 107, 198, 291, 292, 293, 305, 772, 774, 4445, 4447, 5902, 7910, 9902})
    EXPECT_TRUE(AutoSetTing(k).isText()) << k;
  // Options live in their own variables, not in the store.
  for (std::int16_t k : {201, 208, 989, 997}) EXPECT_TRUE(AutoSetTing(k).isEmpty()) << k;

  int uiTexts = 0;
  for (int k = 10000; k < 15000; ++k) {
    Value v = AutoSetTing(static_cast<std::int16_t>(k));
    if (v.isText()) ++uiTexts;
    else EXPECT_TRUE(v.isEmpty()) << k;
  }
  EXPECT_EQ(uiTexts, 408);
  for (std::int16_t k : {10122, 10134, 10192, 10208, 11527, 11532, 11700, 13920, 14008})
    EXPECT_TRUE(AutoSetTing(k).isEmpty()) << k;
}

TEST_F(StoreTest, ValueConversions) {
  EXPECT_EQ(Value().toNumber(), 0);
  EXPECT_EQ(Value().toText(), "");
  EXPECT_EQ(Value::byte(7).toText(), "7");
  EXPECT_EQ(Value::integer(-5).toText(), "-5");
  EXPECT_EQ(Value::text("1").toInt(), 1);  // "1" counts as 1, as a number would
  // Text to int truncates, so 2.5 gives 2 unlike a byte key's rounding, and 1E300 saturates at
  // int's maximum.
  EXPECT_EQ(Value::text("2.5").toInt(), 2);
  EXPECT_EQ(Value::text("1E300").toInt(), std::numeric_limits<int>::max());
  EXPECT_EQ(Value::text("abc").toNumber(), 0);
}

// Each type has its own reset value: bytes and integers return to 0 and UI texts to empty text,
// not to Empty.
TEST_F(StoreTest, ResetPutsEverySlotBack) {
  AutoSetTing(181, "3");
  AutoSetTing(10101, "x");
  AutoSetTing(7402, "9");
  SystemIni::ResetStore();
  EXPECT_EQ(AutoSetTing(181), Value::byte(0));
  EXPECT_EQ(AutoSetTing(10101), Value::text(""));
  EXPECT_EQ(AutoSetTing(7402), Value::integer(0));
}

}  // namespace
