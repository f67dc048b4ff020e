// The command line's branches and the birthday boxes it fills.
#include <gtest/gtest.h>

#include "hearkey/entry/startup.h"

using namespace hearkey::entry;

// Every parse yields kCommandLineFields fields, padded with empty strings. Only the launch word in
// its exact letter case is LaunchWord. A third field of 123 sets resetTestNumber both for a record
// line and for examinee data.
TEST(EntryCommandLine, Branches) {
  struct Case {
    const char* name;
    QString line;
    StartKind kind;
    bool reset;
    QStringList firstFields;
  };
  const Case cases[] = {
      {"empty line", "", StartKind::Empty, false, {""}},
      {"launch word", "xogUnhqa", StartKind::LaunchWord, false, {""}},
      {"launch word in other case is a record path", "xogunhqa", StartKind::Handoff, false, {"xogunhqa"}},
      {"record alone", "/tmp/~T045296.txt", StartKind::Handoff, false, {"/tmp/~T045296.txt", ""}},
      {"record and score file", "/tmp/~T1.txt,/s/A.R00", StartKind::Handoff, false, {"/tmp/~T1.txt", "/s/A.R00"}},
      {"return line with test-number reset", "/tmp/~T1.txt,/s/A.R00,123", StartKind::Handoff, true,
       {"/tmp/~T1.txt", "/s/A.R00", "123"}},
      {"examinee fields", "王小明,A123456789,1985/3/12", StartKind::Data, false, {"王小明", "A123456789", "1985/3/12"}},
      {"examinee with day-count birthday", "A,B,123,", StartKind::Data, true, {"A", "B", "123", ""}},
      {"fields are not trimmed", " A , B ,1990/1/1", StartKind::Data, false, {" A ", " B ", "1990/1/1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CommandLine cl = parseCommandLine(c.line);
    EXPECT_EQ(c.kind, cl.kind);
    EXPECT_EQ(c.reset, cl.resetTestNumber);
    ASSERT_EQ(kCommandLineFields, cl.fields.size());
    for (int i = 0; i < c.firstFields.size(); ++i) EXPECT_EQ(c.firstFields[i], cl.fields[i]) << i;
    EXPECT_FALSE(cl.overflow);
  }
}

// Seven fields are kept. EIGHT and nine are dropped and overflow is set, while empty fields past
// the seventh do not set it.
TEST(EntryCommandLine, AnEighthFieldIsDroppedNotOverrun) {
  const CommandLine cl = parseCommandLine(QStringLiteral("a,b,1990/1/1,d,e,f,g,EIGHT,nine"));
  EXPECT_EQ(StartKind::Data, cl.kind);
  EXPECT_TRUE(cl.overflow);
  EXPECT_EQ(7, cl.fields.size());
  EXPECT_EQ(QStringLiteral("g"), cl.fields[6]);
  // Commas alone past the seventh field are no overflow.
  EXPECT_FALSE(parseCommandLine(QStringLiteral("a,b,c,d,e,f,g,,,")).overflow);
}

// A 100000-character name passes through uncut; cutting to a box's length is left to the window.
TEST(EntryCommandLine, OverLongFieldsAreKeptWhole) {
  const QString name(100000, QChar(u'名'));
  const CommandLine cl = parseCommandLine(name + QStringLiteral(",B,1990/1/1"));
  EXPECT_EQ(name, cl.fields[0]);
}

// No arguments give an empty line, which parses as StartKind::Empty.
TEST(EntryCommandLine, ArgumentsJoinToOneLine) {
  EXPECT_EQ(QString(), commandLineOf({}));
  EXPECT_EQ(QStringLiteral("xogUnhqa"), commandLineOf({QStringLiteral("xogUnhqa")}));
}

// Month and day come back padded to two digits, and a bare number such as 123 is read as a day
// count. Text that is not a valid date, including 1990/2/30, is copied whole into all three parts.
TEST(EntryBirthday, DatesAndDayCounts) {
  struct Case {
    const char* name;
    QString text;
    QString y, m, d;
  };
  const Case cases[] = {
      {"year/month/day", "1985/3/12", "1985", "03", "12"},
      {"dashes", "1990-05-03", "1990", "05", "03"},
      {"day count 123", "123", "1900", "05", "02"},
      {"not a date stays as typed", "abc", "abc", "abc", "abc"},
      {"impossible date stays as typed", "1990/2/30", "1990/2/30", "1990/2/30", "1990/2/30"},
      {"empty", "", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BirthdayParts p = birthdayParts(c.text);
    EXPECT_EQ(c.y, p.year);
    EXPECT_EQ(c.m, p.month);
    EXPECT_EQ(c.d, p.day);
  }
}
