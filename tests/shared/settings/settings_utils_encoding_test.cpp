// The printable 6-bit line encoding: lengths, known lines, damaged input and whole files.
#include <QFile>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "testsupport/tempfolder.h"

using Module3::DecodeLine6;
using Module3::EncodeLine6;

namespace {

QString encodeBytes(const QByteArray& bytes) {
  QString out;
  for (std::uint8_t g : Module3::SixBitGroups(bytes)) out += QChar(33 + g);
  return out;
}

TEST(Encoding6Test, KnownLinesEncodeAndDecode) {
  struct Case {
    const char* name;
    QString plain;
    QString encoded;
  } cases[] = {
      {"one byte", QStringLiteral("a"), QStringLiteral("91")},
      {"two bytes get the extra !", QStringLiteral("ab"), QStringLiteral("97)!")},
      {"three bytes", QStringLiteral("abc"), QStringLiteral("97*D")},
      {"four bytes", QStringLiteral("abcd"), QStringLiteral("97*D:!")},
      {"six bytes", QStringLiteral("abcdef"), QStringLiteral("97*D:'6G")},
      {"one double-byte character", QStringLiteral("中"), QStringLiteral("J+1!")},
      {"two double-byte characters", QStringLiteral("中文"), QStringLiteral("J+3EZ1")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeLine6(c.plain), c.encoded);
    EXPECT_EQ(DecodeLine6(c.encoded), c.plain);
    // Blanks and line ends around and inside an encoded line carry no bits.
    QString spaced = c.encoded;
    spaced.insert(1, QStringLiteral("  "));
    EXPECT_EQ(DecodeLine6(QStringLiteral(" ") + spaced + QStringLiteral(" \r\n")), c.plain);
  }
}

TEST(Encoding6Test, EncodedLengthFollowsByteCount) {
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE(n);
    const QString plain(n, u'x');
    const int expected = (8 * n + 5) / 6 + (n % 3 == 2 ? 1 : 0);
    EXPECT_EQ(EncodeLine6(plain).size(), expected);
    EXPECT_EQ(DecodeLine6(EncodeLine6(plain)), plain);
  }
  // A double-byte character counts two bytes: 中文字 is six bytes.
  EXPECT_EQ(EncodeLine6(QStringLiteral("中文字")).size(), 8);
}

TEST(Encoding6Test, EmptyPaddingAndNulVanish) {
  EXPECT_EQ(EncodeLine6({}), QString());
  EXPECT_EQ(DecodeLine6({}), QString());
  EXPECT_EQ(DecodeLine6(QStringLiteral("!")), QString());
  EXPECT_EQ(DecodeLine6(EncodeLine6(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))), QStringLiteral("ab"));
  // A single line keeps its trailing blanks; only file encoding cuts them.
  EXPECT_EQ(DecodeLine6(EncodeLine6(QStringLiteral("考 生  "))), QStringLiteral("考 生  "));
}

TEST(Encoding6Test, DamagedInputNeverStopsTheReader) {
  // Characters outside 33..96 add nothing, whatever they are.
  EXPECT_EQ(DecodeLine6(QStringLiteral("abc~{}中文\t")), QString());
  EXPECT_EQ(DecodeLine6(QStringLiteral("9中1")), QStringLiteral("a"));
  // A line cut inside a double-byte character keeps what comes before it.
  EXPECT_EQ(DecodeLine6(encodeBytes(QByteArray("a\xA4", 2))), QStringLiteral("a"));
  // Bytes that form no character of the code page are skipped, the rest survives.
  EXPECT_EQ(DecodeLine6(encodeBytes(QByteArray("x\xFF\xFFy\xA0\x01z", 7))), QStringLiteral("xyz"));
  // A character the code page lacks is written as "?".
  EXPECT_EQ(DecodeLine6(EncodeLine6(QString::fromUtf8("a\xF0\x9F\x98\x80"))), QStringLiteral("a?"));
  // Every combination of the 64 encoded characters decodes without harm.
  QString all;
  for (int round = 0; round < 7; ++round)
    for (int c = 33; c <= 96; ++c) all += QChar(33 + (c * 7 + round * 13) % 64);
  EXPECT_NO_FATAL_FAILURE(DecodeLine6(all));
  // An over-long line round-trips.
  const QString longLine = QString(100000, u'中') + QStringLiteral("end");
  EXPECT_EQ(DecodeLine6(EncodeLine6(longLine)), longLine);
}

TEST(Encoding6Test, FileIsEncodedLineByLine) {
  testsupport::TempFolder folder;
  // CR LF, LF and CR line ends; trailing blanks; a blank line; a byte pair the code page
  // does not know, which is encoded as it stands.
  const QString source = folder.write(QStringLiteral("q.txt"),
                                      platform::text::toCp950(QStringLiteral("第一行  \r\n   \r\nabc\n")) +
                                          QByteArray("x\x80\xFFy\rlast"));
  const QString target = folder.file(QStringLiteral("q.ixi"));
  ASSERT_TRUE(Module3::EncodeFile6(source, target).ok);
  const QList<QByteArray> lines = folder.read(QStringLiteral("q.ixi")).split('\n');
  ASSERT_EQ(lines.size(), 6);  // five lines, each ended by CR LF
  EXPECT_EQ(DecodeLine6(QString::fromLatin1(lines[0])), QStringLiteral("第一行"));
  EXPECT_EQ(lines[1], QByteArray("\r"));
  EXPECT_EQ(DecodeLine6(QString::fromLatin1(lines[2])), QStringLiteral("abc"));
  EXPECT_EQ(QString::fromLatin1(lines[3]).chopped(1), encodeBytes(QByteArray("x\x80\xFFy")));
  EXPECT_EQ(DecodeLine6(QString::fromLatin1(lines[4])), QStringLiteral("last"));
  EXPECT_TRUE(lines[5].isEmpty());
}

TEST(Encoding6Test, FileWithNothingToEncodeLeavesNoTarget) {
  testsupport::TempFolder folder;
  const QString target = folder.write(QStringLiteral("out.ixi"), "old contents");
  // A missing source leaves the target as it was.
  EXPECT_FALSE(Module3::EncodeFile6(folder.file(QStringLiteral("missing.txt")), target).ok);
  EXPECT_EQ(folder.read(QStringLiteral("out.ixi")), QByteArray("old contents"));
  // A source of blank lines only leaves no target at all.
  EXPECT_TRUE(Module3::EncodeFile6(folder.write(QStringLiteral("blank.txt"), "  \r\n\r\n   "), target).ok);
  EXPECT_FALSE(QFile::exists(target));
  EXPECT_TRUE(Module3::EncodeFile6(folder.write(QStringLiteral("empty.txt"), ""), target).ok);
  EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
