// The table transfer encoding of messages to the exam server.
#include <QSet>

#include <gtest/gtest.h>

#include "shared/settings/cipher.h"

namespace {

// Positions of each character of `body` in the alphabet `index`.
QList<int> positions(const QString& body, int index) {
  const QString alphabet = encryption::TableAlphabet(index);
  QList<int> out;
  for (QChar c : body) out << static_cast<int>(alphabet.indexOf(c));
  return out;
}

TEST(CipherTest, AlphabetsAreArrangementsOfOneSet) {
  encryption::LoadCipherTables();
  const QString first = encryption::TableAlphabet(0);
  QSet<QChar> set(first.begin(), first.end());
  ASSERT_EQ(set.size(), 64);
  for (QChar c : set) EXPECT_TRUE(c.unicode() > 32 && c.unicode() < 127) << int(c.unicode());
  QSet<QString> distinct;
  for (int i = 0; i < 32; ++i) {
    const QString a = encryption::TableAlphabet(i);
    EXPECT_EQ(QSet<QChar>(a.begin(), a.end()), set) << i;
    EXPECT_EQ(a.size(), 64);
    distinct << a;
  }
  EXPECT_EQ(distinct.size(), 32);
  EXPECT_EQ(encryption::TableAlphabet(-1), QString());
  EXPECT_EQ(encryption::TableAlphabet(32), QString());
}

TEST(CipherTest, BodyPositionsAreTheSixBitGroups) {
  struct Case {
    const char* name;
    QString text;
    QList<int> positions;
  } cases[] = {
      {"three bytes", QStringLiteral("abc"), {24, 22, 9, 35}},
      {"one byte", QStringLiteral("a"), {24, 16}},
      {"two bytes and the extra group", QStringLiteral("ab"), {24, 22, 8, 0}},
      {"empty", QString(), {}},
  };
  for (int index : {0, 17, 31}) {
    encryption::SetCurrentTableIndex(static_cast<std::int16_t>(index));
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(positions(encryption::EncodeWithTable(c.text), index), c.positions);
    }
  }
  encryption::SetCurrentTableIndex(5);
  // A blank travels as "%20": five bytes, eight characters.
  EXPECT_EQ(encryption::EncodeWithTable(QStringLiteral("a b")).size(), 8);
  EXPECT_EQ(encryption::EncodeWithTable(QStringLiteral("a b")), encryption::EncodeWithTable(QStringLiteral("a%20b")));
  // A double-byte character counts two bytes.
  const QString one = encryption::EncodeWithTable(QStringLiteral("中"));
  ASSERT_EQ(one.size(), 4);
  EXPECT_EQ(positions(one, 5).last(), 0);
}

TEST(CipherTest, HeaderIndexIsTheCodeSumModulo32) {
  EXPECT_EQ(encryption::HeaderTableIndex(QStringLiteral("a")), 97 % 32);
  EXPECT_EQ(encryption::HeaderTableIndex(QStringLiteral("ab")), (97 + 98) % 32);
  // 中 is A4 A4, the signed value -23388: the remainder -28 counts as 28, not 4.
  EXPECT_EQ(encryption::HeaderTableIndex(QStringLiteral("中")), 28);
  EXPECT_EQ(encryption::HeaderTableIndex(QString()), 0);
}

TEST(CipherTest, MessagesSelectTheirAlphabetAndReadBack) {
  QSet<int> indexes;
  for (int i = 0; i < 200; ++i) {
    const QString text = i % 2 ? QStringLiteral("GETQUS Qabrul__") : QStringLiteral("考生 A123456789|85.5|");
    const QString message = SystemIni::EncryptText(text);
    const QString header = message.left(17);
    const int index = encryption::HeaderTableIndex(header);
    ASSERT_TRUE(index >= 0 && index < 32);
    indexes << index;
    const QString alphabet = encryption::TableAlphabet(0);
    for (QChar c : header) ASSERT_TRUE(alphabet.contains(c)) << message.toStdString();
    // The body is the text in the header's alphabet, and it stays current.
    EXPECT_EQ(encryption::CurrentTableIndex(), index);
    EXPECT_EQ(message.mid(17), encryption::EncodeWithTable(text));
    EXPECT_EQ(encryption::DecryptText(message), text);
  }
  EXPECT_GT(indexes.size(), 10);  // the header really varies the alphabet
  EXPECT_EQ(SystemIni::EncryptText(QString()).size(), 17);
}

TEST(CipherTest, BadInputGivesNoCrash) {
  encryption::SetCurrentTableIndex(40);  // no such alphabet: nothing can be looked up
  EXPECT_EQ(encryption::EncodeWithTable(QStringLiteral("abc")), QString());
  encryption::SetCurrentTableIndex(0);
  EXPECT_EQ(encryption::DecryptText(QStringLiteral("short")), QString());
  EXPECT_NO_FATAL_FAILURE(encryption::DecryptText(QString(17, u'A') + QStringLiteral("~~ 中\x01")));
}

}  // namespace
