/*
 * Checks four helpers of the totals screen: the grade text key chosen from a speed, the row layout
 * read from an eight-digit string, the split of a caption at its last bar and the split of the
 * command line.
 */
#include "tallyboard/engine/totalsscreen.h"

#include <gtest/gtest.h>

namespace tallytest {
namespace {

using namespace tallyboard;

TEST(Grade, ThresholdsOfBothTestKinds) {
  struct Case {
    double speed;
    bool listening;
    int key;
  };
  // Lower bounds are inclusive: 90 and 89.9 fall on either side for listening and 150 and 149 for
  // typing, while 10 against 9.99 and 12 against 11.99 pick the last key.
  const Case cases[] = {
      {90, true, 12404},   {89.9, true, 12405}, {75, true, 12405},  {45, true, 12407},  {10, true, 12409},
      {9.99, true, 12410}, {150, false, 12404}, {149, false, 12405}, {90, false, 12406}, {30, false, 12408},
      {12, false, 12409},  {11.99, false, 12410},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << (c.listening ? " listening" : " typing"));
    EXPECT_EQ(c.key, GradeTextKey(c.speed, c.listening));
  }
}

TEST(Magic, IdentityRowsFollowTheFieldLayout) {
  // Rows start at top 150 and each visible row moves the next one down by 250; the hidden fourth
  // row sits at 900 and adds nothing, so the frame is 900 high.
  const auto layout = Magic(QStringLiteral("12341110"));
  ASSERT_TRUE(layout.has_value());
  const int tops[] = {150, 400, 650, 900};
  const bool visible[] = {true, true, true, false};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(layout->rows[i].has_value());
    EXPECT_EQ(tops[i], layout->rows[i]->top);
    EXPECT_EQ(visible[i], layout->rows[i]->visible);
  }
  EXPECT_EQ(900, layout->frameHeight);

  // Reordered, a row left out and a visibility digit that adds no room.
  const auto other = Magic(QStringLiteral("31002100"));
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(150, other->rows[2]->top);
  EXPECT_TRUE(other->rows[2]->visible);
  EXPECT_EQ(150, other->rows[0]->top) << "digit 2 keeps its row visible without adding room";
  EXPECT_FALSE(other->rows[1].has_value());
  EXPECT_FALSE(other->rows[3].has_value());
  EXPECT_EQ(400, other->frameHeight);

  // Only eight digits make a layout: seven or nine give none.
  EXPECT_FALSE(Magic(QStringLiteral("1234111")).has_value());
  EXPECT_FALSE(Magic(QStringLiteral("123411100")).has_value());
}

TEST(FrmShowCol, PartsAroundTheLastBar) {
  EXPECT_EQ(QStringLiteral("座號"), FrmShowCol(QStringLiteral("a|b|座號"), 1));
  EXPECT_EQ(QStringLiteral("a|b"), FrmShowCol(QStringLiteral("a|b|座號"), 0));
  // Without a bar there is no part after one.
  EXPECT_EQ(QString(), FrmShowCol(QStringLiteral("座號"), 1));
}

TEST(CommandLine, AtMostElevenFields) {
  EXPECT_EQ(QStringList{QStringLiteral("/tmp/rec")}, SplitCommandLine(QStringLiteral("/tmp/rec")));
  EXPECT_EQ((QStringList{QString(), QStringLiteral("x")}), SplitCommandLine(QStringLiteral(",x")));
  const QStringList many = SplitCommandLine(QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11"));
  ASSERT_EQ(11, many.size());
  // At most eleven fields: whatever follows the tenth comma stays in the last one, commas kept.
  EXPECT_EQ(QStringLiteral("10,11"), many.last());
}

}  // namespace
}  // namespace tallytest
