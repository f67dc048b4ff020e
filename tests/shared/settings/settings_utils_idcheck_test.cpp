// The national identity number check: each rule's message and the weighted sum.
#include <gtest/gtest.h>

#include "shared/settings/idcheck.h"

namespace {

// The message starts as "unchanged", so each case also proves the message is written, even on
// success. Length is checked first, since the empty id fails there. The second-digit rule comes
// before the check sum, since A323456789 gets the second-digit message. A lower-case first letter
// passes, while full-width letters and digits fail their rules.
TEST(IdCheckTest, FirstFailingRuleGivesItsMessage) {
  struct Case {
    const char* name;
    QString id;
    bool valid;
    QString message;
  } cases[] = {
      {"valid, lower case letter", QStringLiteral("a123456789"), true, QStringLiteral("輸入正確")},
      {"valid female", QStringLiteral("B234567894"), true, QStringLiteral("輸入正確")},
      {"wrong check digit", QStringLiteral("A123456788"), false, QStringLiteral("輸入身分證號錯誤，請再檢查。")},
      {"sex digit 3", QStringLiteral("A323456789"), false,
       QStringLiteral("輸入身分證號錯誤，第二碼只能是數字 1(男) 或 2(女)。")},
      {"digit first", QStringLiteral("1123456789"), false, QStringLiteral("國民身分證號碼第一碼必須是英文字母。")},
      {"nine characters", QStringLiteral("A12345678"), false, QStringLiteral("國民身分證號碼必須是十碼。")},
      {"eleven characters", QStringLiteral("A1234567890"), false, QStringLiteral("國民身分證號碼必須是十碼。")},
      {"empty", QString(), false, QStringLiteral("國民身分證號碼必須是十碼。")},
      {"blank among the digits", QStringLiteral("A1234567 9"), false,
       QStringLiteral("輸入身分證號錯誤，第三碼至第十碼不是全部為數字。")},
      {"full-width digits", QStringLiteral("A12３456789"), false,
       QStringLiteral("輸入身分證號錯誤，第三碼至第十碼不是全部為數字。")},
      {"full-width letter", QStringLiteral("Ａ123456789"), false, QStringLiteral("國民身分證號碼第一碼必須是英文字母。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString message = QStringLiteral("unchanged");
    EXPECT_EQ(Module3::CheckIdNumber(c.id, message), c.valid);
    EXPECT_EQ(message, c.message);
  }
}

TEST(IdCheckTest, LetterValuesFollowThePublishedOrder) {
  // Numbers made valid for each letter: the check digit completes the sum to a multiple
  // of 10, so a wrong letter value shows as a refusal.
  const QString order = QStringLiteral("ABCDEFGHJKLMNPQRSTUVXYWZIO");
  for (int i = 0; i < order.size(); ++i) {
    const int v = i + 10;
    const QString body = QStringLiteral("12345678");
    // The letter value splits into its tens digit with weight 1 and its units digit with weight 9.
    // For A (value 10) that is 1 + 9*0 = 1, and the body adds 8+14+18+20+20+18+14+8 = 120, giving
    // a sum of 121.
    int sum = v / 10 + 9 * (v % 10);
    const int weights[] = {8, 7, 6, 5, 4, 3, 2, 1};
    for (int k = 0; k < 8; ++k) sum += weights[k] * (body.at(k).unicode() - u'0');
    // The check digit tops the sum up to a multiple of 10. For a sum of 121 it is 9, which gives
    // A123456789, the valid case above.
    const QString id = order.at(i) + body + QString::number((10 - sum % 10) % 10);
    SCOPED_TRACE(id.toStdString());
    QString message;
    EXPECT_TRUE(Module3::CheckIdNumber(id, message));
  }
}

}  // namespace
