#include "shared/settings/idcheck.h"

#include <utility>

namespace Module3 {
namespace {

// Letter values are the position in this order plus 10 (A 10 ... O 35): the order of the
// published rule, in which I and O were added last.
constexpr char16_t kLetterOrder[] = u"ABCDEFGHJKLMNPQRSTUVXYWZIO";

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool CheckIdNumber(QString idNumber, QString& message) {
  static const IdCheckTexts kTexts{
      QStringLiteral("國民身分證號碼必須是十碼。"),
      QStringLiteral("國民身分證號碼第一碼必須是英文字母。"),
      QStringLiteral("輸入身分證號錯誤，第二碼只能是數字 1(男) 或 2(女)。"),
      QStringLiteral("輸入身分證號錯誤，第三碼至第十碼不是全部為數字。"),
      QStringLiteral("輸入身分證號錯誤，請再檢查。"),
      QStringLiteral("輸入正確"),
  };
  return CheckIdNumber(std::move(idNumber), message, kTexts);
}

bool CheckIdNumber(QString idNumber, QString& message, const IdCheckTexts& texts) {
  idNumber = idNumber.toUpper();
  if (idNumber.size() != 10) {
    message = texts.length;
    return false;
  }
  const QChar letter = idNumber.at(0);
  if (letter < u'A' || letter > u'Z') {
    message = texts.letter;
    return false;
  }
  if (idNumber.at(1) != u'1' && idNumber.at(1) != u'2') {
    message = texts.sexDigit;
    return false;
  }
  // Full-width digits from an input method are refused: the number goes into fixed-width
  // records and to the score receiver exactly as typed.
  for (int i = 2; i < 10; ++i) {
    if (!isAsciiDigit(idNumber.at(i))) {
      message = texts.digits;
      return false;
    }
  }
  const int value = static_cast<int>(QStringView(kLetterOrder).indexOf(letter)) + 10;
  int sum = value / 10 + 9 * (value % 10);
  static constexpr int kWeights[] = {8, 7, 6, 5, 4, 3, 2, 1, 1};
  for (int i = 1; i < 10; ++i) sum += kWeights[i - 1] * (idNumber.at(i).unicode() - u'0');
  if (sum % 10 == 0) {
    message = texts.valid;
    return true;
  }
  message = texts.checksum;
  return false;
}

}  // namespace Module3
