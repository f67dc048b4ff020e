/*
 * Drives TypingLines directly against FakeRows, with no windows. Rig connects every TypingHooks
 * callback to a counter, a list or the QuestionBook, so each test can see what the lines asked
 * for. It then loads a question of 40 lines, shows page 0 and sets the line length to 30. Tests
 * place the focus and caret with at(), press keys through rows.key, which reaches the lines
 * through rows.lines, and read the row texts, the book and the recorded hook calls. The
 * TypingMonitor cases also call sample directly with chosen times to check its counting.
 */
#include <gtest/gtest.h>

#include "fakerows.h"
#include "hearkey/testwindow/typinglines.h"
#include "shared/settings/hotkeys.h"
#include "testsupport/tempfolder.h"

using hearkey::TypingHooks;
using hearkey::TypingLines;
namespace Vk = hearkey::Vk;
using testwindow_test::FakeRows;

namespace {

// The hooks capture this, and lines is declared last, so every member its hooks use is built
// before lines is constructed.
struct Rig {
  testsupport::TempFolder dir;
  FakeRows rows;
  hearkey::QuestionBook book;
  hearkey::PageOptions page;
  QStringList reports;
  QList<int> labels;
  QList<int> warned;
  int clipboardClears = 0;
  // Counts calls to the hook that CaretReportAndKeyRelease expects once per key release.
  int released = 0;
  // Seconds returned by the time hook; the monitor tests add 0.13 per key for a human pace or
  // leave it unchanged for injected keys.
  double now = 100;
  // Returned by the clock-running hook; while it is false the monitor stays idle.
  bool clock = true;
  TypingLines lines;

  explicit Rig(int layout, int lineCount = 40)
      : lines(rows, TypingHooks{
                        [this] { ++clipboardClears; },
                        [this](const QString& r) { reports << r; },
                        [this](int row) { labels << book.lineParagraph(row); },
                        {},
                        {},
                        [this](std::uint8_t c) { book.showPage(c, rows, page); },
                        [this](int row) { return book.absoluteLine(row); },
                        [](int slot, int key) { return Module3::GetHotkeyText(slot, key); },
                        [this] { ++released; },
                        [this] { return clock; },
                        [this] { return now; },
                        {},
                        [this](int row) { warned << row; },
                    }) {
    // rows needs the lines back so its key() can hand each key to them.
    rows.lines = &lines;
    page.layoutMode = layout;
    lines.setLayoutMode(layout);
    lines.setMaxLineLength(30);
    QString q;
    for (int i = 0; i < lineCount; ++i) q += (i % 5 == 0 ? QStringLiteral("　段") : QStringLiteral("行")) + QString::number(i) + QStringLiteral("\r\n");
    book.load(dir.writeCp950(QStringLiteral("T1.txt"), q), {});
    book.showPage(0, rows, page);
    // The hot-key tables are set up before any Ctrl or Alt key, so GetHotkeyText has phrases to
    // return.
    Module3::InitHotkeys();
  }
  // Sets one row's text and caret and gives it focus; the other rows keep their text.
  void at(int row, const QString& text, int caret) {
    rows.texts[row] = text;
    rows.carets[row] = caret;
    rows.focused = row;
  }
};

}  // namespace

TEST(TypingLines, CharacterIntoAFullRowStartsTheNextLine) {
  Rig rig(0);
  // Row 3 holds 30 characters, the set maximum, with the caret at its end. The new character goes
  // in front of row 4's "xy", and the caret ends after "bxy", at 3.
  rig.at(3, QString(30, QLatin1Char('a')), 30);
  rig.rows.texts[4] = QStringLiteral("xy");
  rig.rows.key('B', 0, 'b');
  EXPECT_EQ(QString(30, QLatin1Char('a')), rig.rows.texts[3]);
  EXPECT_EQ(QStringLiteral("bxy"), rig.rows.texts[4]);
  EXPECT_EQ(4, rig.rows.focused);
  EXPECT_EQ(3, rig.rows.carets[4]);
}

TEST(TypingLines, FullLastAnswerRowScrollsAndTheCharacterStartsTheNewLine) {
  Rig rig(1);
  // Row 7 is the last answer row in layout 1. A full row there scrolls the page by one line, the
  // full line stays in the book, and "b" begins the new row 7.
  rig.at(7, QString(30, QLatin1Char('a')), 30);
  rig.rows.key('B', 0, 'b');
  EXPECT_EQ(1, rig.book.pageTop());
  EXPECT_EQ(QString(30, QLatin1Char('a')), rig.book.answerLine(7));
  EXPECT_EQ(QStringLiteral("b"), rig.rows.texts[7]);
}

TEST(TypingLines, BackspaceInAFullRowDeletesThereAndMovesOn) {
  Rig rig(0);
  rig.at(2, QString(30, QLatin1Char('a')), 30);
  // Backspace still deletes in a full row, leaving 29 characters, and then focus moves on to row
  // 3.
  rig.rows.key(Vk::Back, 0, 8);
  EXPECT_EQ(29, rig.rows.texts[2].size());
  EXPECT_EQ(3, rig.rows.focused);
}

TEST(TypingLines, BlanksAtTheLineStartBecomeTheIndent) {
  Rig rig(0);
  rig.at(0, QString(), 0);
  // Key code 32 at the start of an empty line becomes a full-width space. Only two are taken as
  // indent, and the third stays a plain space.
  rig.rows.key(32, 0, 32);
  rig.rows.key(32, 0, 32);
  EXPECT_EQ(QStringLiteral("　　"), rig.rows.texts[0]);
  rig.rows.key(32, 0, 32);
  EXPECT_EQ(QStringLiteral("　　 "), rig.rows.texts[0]);
  rig.at(1, QStringLiteral("x"), 0);  // one other character: appended at the end, not at the caret
  rig.rows.key(32, 0, 32);
  EXPECT_EQ(QStringLiteral("x　"), rig.rows.texts[1]);
}

TEST(TypingLines, EnterSplitsAndDeleteJoinsLines) {
  Rig rig(0);
  rig.at(2, QStringLiteral("abcdef"), 3);
  rig.rows.texts[3] = QStringLiteral("xy");
  // Enter at caret 3 of "abcdef" keeps "abc" and puts "def" before the next row's "xy", with the
  // caret at 0 there.
  rig.rows.key(Vk::Return);
  EXPECT_EQ(QStringLiteral("abc"), rig.rows.texts[2]);
  EXPECT_EQ(QStringLiteral("defxy"), rig.rows.texts[3]);
  EXPECT_EQ(3, rig.rows.focused);
  EXPECT_EQ(0, rig.rows.carets[3]);

  rig.at(2, QStringLiteral("abc"), 3);
  rig.rows.texts[3] = QStringLiteral("def");
  rig.rows.texts[4] = QStringLiteral("ghi");
  // Delete at the end of row 2 pulls row 3 up into it; row 3 is left empty and row 4 does not
  // move.
  rig.rows.key(Vk::Delete);
  EXPECT_EQ(QStringLiteral("abcdef"), rig.rows.texts[2]);
  EXPECT_EQ(QString(), rig.rows.texts[3]);
  EXPECT_EQ(QStringLiteral("ghi"), rig.rows.texts[4]);
  EXPECT_EQ(6, rig.rows.carets[2]);

  rig.at(15, QStringLiteral("end"), 3);  // the last answer row joins nothing
  // keyDown reports false for Delete on row 15, and endKey afterwards leaves the row as it was.
  EXPECT_FALSE(rig.lines.keyDown(15, Vk::Delete, 0));
  rig.lines.endKey();
  EXPECT_EQ(QStringLiteral("end"), rig.rows.texts[15]);
}

TEST(TypingLines, EnterOnTheLastAnswerRowScrollsWithTheTail) {
  Rig rig(2);
  rig.at(7, QStringLiteral("abcdef"), 2);
  // Enter at caret 2 on the last row of layout 2 keeps "ab" as the book's line, scrolls one line,
  // and "cdef" becomes the new row 7 with the caret at 0.
  rig.rows.key(Vk::Return);
  EXPECT_EQ(QStringLiteral("ab"), rig.book.answerLine(7));
  EXPECT_EQ(1, rig.book.pageTop());
  EXPECT_EQ(QStringLiteral("cdef"), rig.rows.texts[7]);
  EXPECT_EQ(0, rig.rows.carets[7]);
}

TEST(TypingLines, ArrowsAndPagesMoveTheCaretAndThePage) {
  Rig rig(0);
  rig.at(0, QString(), 0);
  // Up on row 0 of the first page does nothing. Down moves from row 14 to 15, and Down on row 15
  // scrolls one line. Next jumps 16 lines, from 1 to 17, with focus on row 0 and row 0's paragraph
  // sent to the label hook, and Prior goes back to 1.
  rig.rows.key(Vk::Up);
  EXPECT_EQ(0, rig.book.pageTop());
  rig.at(14, QString(), 0);
  rig.rows.key(Vk::Down);
  EXPECT_EQ(15, rig.rows.focused);
  rig.rows.key(Vk::Down);
  EXPECT_EQ(1, rig.book.pageTop());
  rig.rows.key(Vk::Next);
  EXPECT_EQ(17, rig.book.pageTop());
  EXPECT_EQ(0, rig.rows.focused);
  EXPECT_EQ(rig.book.lineParagraph(0), rig.labels.last());
  rig.rows.key(Vk::Prior);
  EXPECT_EQ(1, rig.book.pageTop());
}

TEST(TypingLines, HotkeyPhrasesGoInAtTheCaret) {
  Rig rig(0);
  rig.at(0, QStringLiteral("ab"), 1);
  // The phrase goes in at the caret and the caret ends after it. For the bracket pair in row 364
  // the caret ends between the brackets instead.
  rig.rows.key('1', Vk::Alt);
  EXPECT_EQ(QStringLiteral("a┌b"), rig.rows.texts[0]);
  EXPECT_EQ(2, rig.rows.carets[0]);
  rig.at(0, QStringLiteral("ab"), 2);
  rig.rows.key('R', Vk::Ctrl);
  EXPECT_EQ(QStringLiteral("ab『』"), rig.rows.texts[0]);
  EXPECT_EQ(4, rig.rows.carets[0]);
  rig.at(0, QStringLiteral("ab"), 1);
  rig.rows.key('R', Vk::Ctrl);
  EXPECT_EQ(2, rig.rows.carets[0]);  // between the brackets
  rig.at(0, QStringLiteral("ab"), 1);
  // With all three modifiers, A inserts nothing.
  rig.rows.key('A', Vk::Ctrl | Vk::Shift | Vk::Alt);
  EXPECT_EQ(QStringLiteral("ab"), rig.rows.texts[0]);
}

TEST(TypingLines, OverlongRowGivesItsExcessToTheNextRowWhenLeft) {
  Rig rig(0);
  rig.at(5, QString(29, QLatin1Char('a')), 29);
  rig.rows.texts[6] = QStringLiteral("z");
  // 29 characters plus the two-character phrase make 31, one more than the line length of 30.
  rig.rows.key('R', Vk::Ctrl);  // a phrase may pass the line length ...
  EXPECT_EQ(31, rig.rows.texts[5].size());
  rig.rows.key(Vk::Down);  // ... leaving the row moves the excess on
  EXPECT_EQ(30, rig.rows.texts[5].size());
  EXPECT_EQ(QStringLiteral("』z"), rig.rows.texts[6]);
}

TEST(TypingLines, CaretReportAndKeyRelease) {
  Rig rig(0);
  rig.book.showPage(4, rig.rows, rig.page);  // page at line 16: row 11 is line 28
  rig.at(11, QStringLiteral("abcde"), 4);
  rig.rows.key('F', 0, 'f');
  EXPECT_EQ(QStringLiteral("05,28"), rig.reports.last());
  EXPECT_EQ(1, rig.released);
  EXPECT_GT(rig.clipboardClears, 0);
}

TEST(TypingMonitor, InjectedKeysAreCaughtAndHumanTypingIsNot) {
  Rig rig(1);
  rig.at(0, QString(), 0);
  // userXCopy2 runs before each round so each round starts counting on its own row.
  rig.lines.userXCopy2(0, 0);
  for (int i = 0; i < 40; ++i) {  // a key every 130 ms
    rig.now += 0.13;
    rig.rows.key('A', 0, 'a');
  }
  EXPECT_TRUE(rig.warned.isEmpty());

  rig.at(1, QString(), 0);
  rig.lines.userXCopy2(0, 1);
  // The warning names row 1, and row 1 is emptied.
  for (int i = 0; i < 30 && rig.warned.isEmpty(); ++i) rig.rows.key('A', 0, 'a');  // no time passes
  ASSERT_EQ(1, rig.warned.size());
  EXPECT_EQ(1, rig.warned.first());
  EXPECT_EQ(QString(), rig.rows.texts[1]);
}

TEST(TypingMonitor, EqualCountIncludesThePairNotYetFilled) {
  hearkey::TypingMonitor m;
  // Twenty-six samples at the same time 10.5 give equalCount 26 without a reaction, and the 27th
  // sample crosses the threshold.
  m.restart(10);
  hearkey::TypingMonitor::Step s;
  for (int i = 1; i <= 26; ++i) s = m.sample(i, 10.5);
  EXPECT_EQ(26, s.equalCount);
  EXPECT_FALSE(s.react);
  s = m.sample(27, 10.5);
  EXPECT_EQ(27, s.equalCount);
  EXPECT_TRUE(s.react);
  // A pause of more than two seconds starts over.
  s = m.sample(28, 12.6);
  EXPECT_EQ(0, s.equalCount);
  EXPECT_EQ(0, m.sampleCount());
}

TEST(TypingMonitor, IdleWhenOffOrBeforeTheClockRuns) {
  Rig rig(1);
  // Forty keys with no time passing would trigger the monitor. Here they do nothing, first while
  // the clock hook reports false, then after configure(false, 26) switches monitoring off.
  rig.clock = false;
  rig.at(0, QString(), 0);
  for (int i = 0; i < 40; ++i) rig.rows.key('A', 0, 'a');
  rig.clock = true;
  rig.lines.monitor().configure(false, 26);
  for (int i = 0; i < 40; ++i) rig.rows.key('A', 0, 'a');
  EXPECT_TRUE(rig.warned.isEmpty());
}
