// The typing box for long texts: text with CR LF line ends, caret and selection in
// characters, key events in order, and no way to paste.
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/ui/form.h"
#include "platform/ui/richtextbox.h"

using namespace platform::ui;

namespace {

// A window whose box has paste blocked; it journals each KeyPress with the caret position at that
// moment, drops the | character by zeroing it, and counts Change events.
class BoxWindow : public Form {
 public:
  RichTextBox UI_CONTROL(Box1);
  QStringList keys;
  int changes = 0;
  BoxWindow() {
    Box1.move(0, 0, 6000, 3000);
    Box1.setPasteBlocked(true);
    Box1.KeyPress.connect([this](int& a) {
      keys << QStringLiteral("press %1 at %2").arg(a).arg(Box1.selStart());
      if (a == '|') a = 0;
    });
    Box1.Change.connect([this] { ++changes; });
  }
};

class RichTextBoxTest : public ::testing::Test {
 protected:
  void TearDown() override { resetForms(); }
  BoxWindow& window() {
    auto& w = formInstance<BoxWindow>();
    w.show();
    w.Box1.setFocus();
    // Lets the focus change take effect before a test types.
    QApplication::processEvents();
    return w;
  }
};

TEST_F(RichTextBoxTest, LinesCaretAndSelectionInCharacters) {
  BoxWindow& w = window();
  // A bare LF is stored as CR LF, so the text reads back as 5 + 2 + 6 + 2 + 5 = 20 characters in 3
  // lines; a line index past the end gives an empty string.
  w.Box1.setText(QStringLiteral("first\r\nsecond\nthird"));
  EXPECT_EQ(QStringLiteral("first\r\nsecond\r\nthird"), w.Box1.text());
  EXPECT_EQ(3, w.Box1.lineCount());
  EXPECT_EQ(QStringLiteral("second"), w.Box1.line(1));
  EXPECT_EQ(QString(), w.Box1.line(7));
  EXPECT_EQ(20, w.Box1.length());
  w.Box1.setSelStart(9);  // "se|cond"
  EXPECT_EQ(1, w.Box1.caretLine());
  EXPECT_EQ(3, w.Box1.caretColumn());
  w.Box1.setSelLength(4);
  EXPECT_EQ(4, w.Box1.selLength());
  // An offset beyond the length puts the caret on the last line.
  w.Box1.setSelStart(500);
  EXPECT_EQ(2, w.Box1.caretLine());
  EXPECT_EQ(5, w.Box1.caretColumn());
}

TEST_F(RichTextBoxTest, KeyPressSeesTheCaretBeforeTheCharacterAndMayDropIt) {
  BoxWindow& w = window();
  QWidget* box = w.Box1.editor();
  // Each KeyPress is logged before insertion: a at 0, | at 1 and dropped, b still at 1, Return at
  // 2; Return inserts CR LF, and the three inserted keys give three changes.
  QTest::keyClicks(box, QStringLiteral("a|b"));
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_EQ(QStringLiteral("ab\r\n"), w.Box1.text());
  EXPECT_EQ(QStringList({QStringLiteral("press 97 at 0"), QStringLiteral("press 124 at 1"), QStringLiteral("press 98 at 1"),
                         QStringLiteral("press 13 at 2")}),
            w.keys);
  EXPECT_EQ(3, w.changes);
}

// Ctrl+V, Shift+Insert and a middle click all insert nothing, and the clipboard keeps its text.
TEST_F(RichTextBoxTest, NothingIsPastedAndTheClipboardStays) {
  BoxWindow& w = window();
  QApplication::clipboard()->setText(QStringLiteral("copied"));
  QWidget* box = w.Box1.editor();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
  QTest::mouseClick(w.Box1.editor()->viewport(), Qt::MiddleButton);
  EXPECT_EQ(QString(), w.Box1.text());
  EXPECT_EQ(QStringLiteral("copied"), QApplication::clipboard()->text());
}

// fixedPitchFace gives an installed face that the font database reports as fixed pitch.
TEST(FixedPitchFace, CourierNewResolvesToAFixedPitchFace) {
  const QString face = fixedPitchFace(QStringLiteral("Courier New"));
  EXPECT_FALSE(face.isEmpty());
  EXPECT_TRUE(QFontDatabase::isFixedPitch(face)) << face.toStdString();
}

}  // namespace
