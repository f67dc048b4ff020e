/*
 * Loads question files into QuestionBook from a temporary folder and checks the lines and
 * paragraphs it keeps, its refusal of binary files, its paging onto FakeRows and the audio file
 * names it builds. Plain files are written as CP950, while .ttt and .tTt files hold lines passed
 * through Module3::EncodeLine6 and must read back as the same text. A failed load leaves the
 * previous book in place. showPage both moves the page by a code and copies rows between the book
 * and the FakeRows slots.
 */
#include <gtest/gtest.h>

#include "fakerows.h"
#include "hearkey/testwindow/questionbook.h"
#include "platform/text/codepage.h"
#include "shared/settings/encoding6.h"
#include "testsupport/tempfolder.h"

using hearkey::PageOptions;
using hearkey::QuestionBook;
using hearkey::QuestionLoadOptions;
using testwindow_test::FakeRows;

namespace {

// Builds n CRLF-terminated lines, line1 to linen, so line k sits at index k - 1.
QString numberedLines(int n) {
  QString s;
  for (int i = 1; i <= n; ++i) s += QStringLiteral("line%1\r\n").arg(i);
  return s;
}

}  // namespace

TEST(QuestionBook, ReadsLinesParagraphsAndTrailingBlanks) {
  testsupport::TempFolder dir;
  const QString path = dir.writeCp950(QStringLiteral("T001.txt"),
                                      QStringLiteral("標題\r\n第二行  \r\n　第一段\r\n  兩個空白  \r\n\r\n   \r\n普通"));
  QuestionBook b;
  ASSERT_TRUE(b.load(path, {}));
  // Trailing spaces are cut and leading ones kept. A line opening with a full-width space or with
  // two ASCII spaces starts a paragraph, and the lines before the first one belong to paragraph 0.
  EXPECT_EQ(7, b.lineCount());
  EXPECT_EQ(2, b.paragraphCount());
  EXPECT_EQ(QStringLiteral("第二行"), b.questionLine(1));
  EXPECT_EQ(QStringLiteral("  兩個空白"), b.questionLine(3));
  EXPECT_EQ(QString(), b.questionLine(5));  // blanks only: empty, and no paragraph start
  const int expected[] = {0, 0, 1, 2, 2, 2, 2};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(expected[i], b.paragraphOfLine(i)) << i;
}

TEST(QuestionBook, EncodedFileGivesTheSameLinesAsThePlainOne) {
  testsupport::TempFolder dir;
  const QString text = QStringLiteral("　中文打字\r\n第二行abc\r\n");
  QuestionBook plain, encoded;
  ASSERT_TRUE(plain.load(dir.writeCp950(QStringLiteral("T001.txt"), text), {}));
  QByteArray enc = Module3::EncodeLine6(QStringLiteral("　中文打字")).toLatin1() + "\r\n" +
                   Module3::EncodeLine6(QStringLiteral("第二行abc")).toLatin1() + "\r\n";
  // The extension is matched without regard to case: .tTt here and .ttt below are both read as
  // encoded.
  ASSERT_TRUE(encoded.load(dir.write(QStringLiteral("T001.tTt"), enc), {}));
  ASSERT_EQ(plain.lineCount(), encoded.lineCount());
  for (int i = 0; i < plain.lineCount(); ++i) EXPECT_EQ(plain.questionLine(i), encoded.questionLine(i));
  EXPECT_EQ(1, encoded.paragraphCount());
}

TEST(QuestionBook, KeepsAtMost241LinesAndMissingFileChangesNothing) {
  testsupport::TempFolder dir;
  QuestionBook b;
  ASSERT_TRUE(b.load(dir.writeCp950(QStringLiteral("T1.txt"), numberedLines(300)), {}));
  // Of 300 lines, 241 are kept at indices 0 to 240, while lineCount reports 240.
  EXPECT_EQ(240, b.lineCount());
  EXPECT_EQ(QStringLiteral("line241"), b.questionLine(240));

  QString error;
  // A missing file fails with an error text and leaves the earlier lines untouched; the empty file
  // below then loads with no lines.
  EXPECT_FALSE(b.load(dir.file(QStringLiteral("T9.txt")), {}, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(QStringLiteral("line241"), b.questionLine(240));

  ASSERT_TRUE(b.load(dir.write(QStringLiteral("T2.txt"), QByteArray()), {}));
  EXPECT_EQ(0, b.lineCount());
}

TEST(QuestionBook, DamagedFileStillLoadsLineForLine) {
  testsupport::TempFolder dir;
  QuestionBook b;
  // A Big5 lead byte with no second byte, a tab and a form feed, and stray bytes in an
  // encoded file.
  ASSERT_TRUE(b.load(dir.write(QStringLiteral("T1.txt"), QByteArray("ab\xA4\r\n\tx\x0c\r\nok", 12)), {}));
  // Tab and form feed pass here, unlike the NUL and ESC refused in the next test, and the lone
  // lead byte still ends its line at CRLF.
  EXPECT_EQ(3, b.lineCount());
  EXPECT_EQ(QStringLiteral("ok"), b.questionLine(2));
  ASSERT_TRUE(b.load(dir.write(QStringLiteral("T2.ttt"), QByteArray("\xff\xfe~~~\r\n97*D\r\n")), {}));
  EXPECT_EQ(2, b.lineCount());
  EXPECT_EQ(QStringLiteral("abc"), b.questionLine(1));
}

TEST(QuestionBook, BinaryFileIsRefusedAndChangesNothing) {
  testsupport::TempFolder dir;
  QuestionBook b;
  ASSERT_TRUE(b.load(dir.writeCp950(QStringLiteral("T1.txt"), numberedLines(3)), {}));
  struct Case {
    const char* name;
    const char* file;  // ".ttt" is read encoded
    QByteArray bytes;
  };
  // Explicit lengths keep the embedded NUL bytes inside the QByteArray.
  const Case cases[] = {
      {"picture header", "T2.txt", QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16)},
      {"NUL in the third line", "T2.txt", QByteArray("one\r\ntwo\r\nth\x00ree\r\n", 18)},
      {"escape sequence", "T2.txt", QByteArray("\x1b[31mred\r\n")},
      {"encoded line that decodes to a control byte", "T2.ttt",
       Module3::EncodeLine6(QStringLiteral("ok") + QChar(1)).toLatin1() + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    const QString name = QString::fromLatin1(c.file);
    EXPECT_FALSE(b.load(dir.write(name, c.bytes), {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a text file"))) << error.toStdString();
    // After each refusal the book still names T1.txt and still holds its 3 lines.
    EXPECT_EQ(dir.file(QStringLiteral("T1.txt")), b.questionPath());
    EXPECT_EQ(3, b.lineCount());
  }
}

TEST(QuestionBook, PagingStaysBetweenZeroAndTheLineCount) {
  testsupport::TempFolder dir;
  QuestionBook b;
  FakeRows rows;
  QuestionLoadOptions lo;
  lo.rowStep = 3;
  ASSERT_TRUE(b.load(dir.writeCp950(QStringLiteral("T1.txt"), numberedLines(20)), lo));
  PageOptions free;
  free.layoutMode = 0;
  struct Step {
    std::uint8_t code;
    int top;
  } steps[] = {{4, 16}, {4, 20}, {3, 4}, {3, 0}, {1, 0}, {2, 3}, {2, 6}, {1, 3}, {1, 0}};
  for (const auto& st : steps) {
    b.showPage(st.code, rows, free);
    EXPECT_EQ(st.top, b.pageTop()) << int(st.code);
  }
  PageOptions split;  // other layouts move by 7, so a page's last line starts the next
  b.showPage(4, rows, split);
  EXPECT_EQ(7, b.pageTop());
  // In this layout the question lines are shown from slot 8 on and locked, so slot 8 holds index
  // 7, the page top, while slot 0 is an editable answer row.
  EXPECT_EQ(QStringLiteral("line8"), rows.texts[8]);
  EXPECT_TRUE(rows.locked[8]);
  EXPECT_FALSE(rows.locked[0]);
}

TEST(QuestionBook, PageStoresTypedRowsAndFreezesAtTimeUp) {
  testsupport::TempFolder dir;
  QuestionBook b;
  FakeRows rows;
  ASSERT_TRUE(b.load(dir.writeCp950(QStringLiteral("T1.txt"), QStringLiteral("　第一段文字\r\n第二\r\n")), {}));
  PageOptions o;
  o.layoutMode = 1;
  o.paragraphHintLength = 2;
  b.showPage(0, rows, o);
  // With paragraphHintLength 2 the paragraph hint is the first two characters of the line.
  EXPECT_EQ(QStringLiteral("　第"), rows.hints[8]);  // the indent counts as a character
  EXPECT_EQ(QStringLiteral("第二"), rows.hints[9]);  // line hint of 3 characters
  rows.texts[0] = QStringLiteral("typed one");
  b.showPage(4, rows, o);
  EXPECT_EQ(QStringLiteral("typed one"), b.answerLine(0));
  // Code 250 hides the questions, and after that code 3 no longer moves the page.
  b.showPage(250, rows, o);
  EXPECT_TRUE(b.questionsHidden());
  EXPECT_FALSE(rows.visible[8]);
  const int top = b.pageTop();
  b.showPage(3, rows, o);
  EXPECT_EQ(top, b.pageTop());
}

TEST(QuestionBook, PagePastTheLastSlotShowsAndKeepsNothing) {
  testsupport::TempFolder dir;
  QuestionBook b;
  FakeRows rows;
  ASSERT_TRUE(b.load(dir.writeCp950(QStringLiteral("T1.txt"), numberedLines(240)), {}));
  PageOptions free;
  free.layoutMode = 0;
  for (int i = 0; i < 20; ++i) b.showPage(4, rows, free);
  // Twenty 16-line steps would pass 320, but the top stops at 240, where no line is left to show.
  EXPECT_EQ(240, b.pageTop());
  EXPECT_EQ(QString(), rows.texts[1]);
  rows.texts[5] = QStringLiteral("beyond");
  b.showPage(0, rows, free);  // must not write past the slots
  EXPECT_EQ(QString(), rows.texts[5]);
}

TEST(QuestionBook, AudioNamesFollowTheFirstParagraphFile) {
  testsupport::TempFolder dir;
  const QString q = dir.writeCp950(QStringLiteral("T001.txt"), QStringLiteral("　a\r\n　b\r\n"));
  dir.write(QStringLiteral("T001A-01.mp3"), "x");
  QuestionBook b;
  QuestionLoadOptions lo;
  lo.audioMode = 1;
  lo.speedLetter = QStringLiteral("A");
  ASSERT_TRUE(b.load(q, lo));
  // The speed letter goes after T001, and the extension comes from the paragraph-1 file found on
  // disk.
  EXPECT_EQ(dir.file(QStringLiteral("T001A-.mp3")), b.audioTemplate());
  EXPECT_EQ(dir.file(QStringLiteral("T001A-02.mp3")), b.audioFileName(2, 1));
  // Paragraph 0 and paragraph 3, beyond the two in the file, both give this fixed name, and a
  // second argument of 0 gives an empty one.
  EXPECT_EQ(QStringLiteral("ZZZZZZZZ.ZZZ"), b.audioFileName(0, 1));
  EXPECT_EQ(QStringLiteral("ZZZZZZZZ.ZZZ"), b.audioFileName(3, 1));
  EXPECT_EQ(QString(), b.audioFileName(1, 0));

  lo.speedLetter.clear();  // no paragraph-1 file, no extension, no stored template
  ASSERT_TRUE(b.load(q, lo));
  // With no such file and no extension set, .wma is used.
  EXPECT_EQ(dir.file(QStringLiteral("T001-.wma")), b.audioTemplate());
  lo.audioExtension = QStringLiteral("wav");
  ASSERT_TRUE(b.load(q, lo));
  EXPECT_EQ(dir.file(QStringLiteral("T001-01.wav")), b.audioFileName(1, 2));
}
