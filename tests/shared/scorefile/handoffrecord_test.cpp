// The hand-off record as the scorer and the totals program read it, and the reading of a
// file's lines that the record and the model text share.
#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "shared/scorefile/handoffrecord.h"
#include "shared/settings/encoding6.h"
#include "shared/settings/systemini.h"
#include "testsupport/tempfolder.h"

using namespace Module7;

namespace {

// Every "[KEY]=value" line up to and including the version line is header, so the bracketed line
// after it is already typed text.
TEST(Reader, HeaderLinesEndAtTheVersionLine) {
  const QStringList lines = {
      "[TESTNAME]=C:\\Data\\Q1.txt",
      QStringLiteral("[檢定姓名]=王小明   "),
      QStringLiteral("[檢定編號]=A123456789"),
      "[STARTIME]=045296",
      "[END_TIME]=045896",
      "[TESTNUMB]=3",
      "[TESTTIME]=10",
      "[PATHFILE]=1,D:\\Share",
      "[SYST_ATT]=1,2,3",
      "[ERR_DATA]=1,2.5,3,4",
      "[USERFILE]=x",
      "[SYST_VER]=hearkey[2.81.271]",
      "[USERNAME]=not a header any more",
      "typed line",
  };
  const HandoffRecord r = parseHandoffRecord(lines);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.header.keyFilePath, QStringLiteral("C:\\Data\\Q1.txt"));
  // The name loses its trailing blanks, and "045296" is read as the number 45296.
  EXPECT_EQ(r.header.name, QStringLiteral("王小明"));
  EXPECT_EQ(r.header.idNumber, QStringLiteral("A123456789"));
  EXPECT_EQ(r.header.startSeconds, 45296);
  EXPECT_EQ(r.header.endSeconds, 45896);
  EXPECT_EQ(r.header.testNumber, 3);
  EXPECT_EQ(r.header.selfCheckMark, 99);
  // ERR_DATA fills the first four of six expected results; the rest stay 0.
  EXPECT_EQ(r.header.expectedResults, (std::array<float, 6>{1, 2.5f, 3, 4, 0, 0}));
  // Only PATHFILE and SYST_ATT are kept as setting lines, in file order; the disk mode is the
  // first comma field of the SYST_ATT value, "1".
  ASSERT_EQ(r.header.settingLines.size(), 2);
  EXPECT_EQ(r.header.settingLines[0].key, HandoffHeader::SettingKey::PathFile);
  EXPECT_EQ(systemAttributesDiskMode(r.header.settingLines[1].value), QStringLiteral("1"));
  EXPECT_EQ(r.typedLines, (QStringList{"[USERNAME]=not a header any more", "typed line"}));
}

// The header ends at the first line that is not "[...]=", whether typed, empty or a bracket
// without "]="; nothing after it is read as header, so the answer path stays empty.
TEST(Reader, FirstLineThatIsNoHeaderStartsTheTypedText) {
  struct Case {
    const char* name;
    QStringList lines;
    QStringList typed;
  };
  const Case cases[] = {
      {"bracket line after a typed line", {"[TESTNAME]=a", "first", "[DTATNAME]=b"}, {"first", "[DTATNAME]=b"}},
      {"empty line ends the header", {"[TESTNAME]=a", "", "[DTATNAME]=b"}, {"", "[DTATNAME]=b"}},
      {"bracket line without \"]=\"", {"[TESTNAME]=a", "[not a header"}, {"[not a header"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HandoffRecord r = parseHandoffRecord(c.lines);
    EXPECT_EQ(r.typedLines, c.typed);
    EXPECT_TRUE(r.header.answerPath.isEmpty());
  }
}

// Headers come back as key and value pairs, empty values included, with the version line as the
// last header; no lines give no headers.
TEST(Reader, SplitKeepsEveryHeaderAsWrittenInFileOrder) {
  // The test program takes the examinee back out of a record by its own keys, so the split
  // hands over every header line, unknown and repeated keys too.
  const HandoffLines s = splitHandoffLines({"[TESTNAME]=a", QStringLiteral("[測驗檔名]=b"), "[OWN_KEY]=", "[TESTNAME]=d",
                                            "[SYST_VER]=v", "[USERNAME]=typed", "last"});
  const QList<QPair<QString, QString>> headers = {{"TESTNAME", "a"}, {QStringLiteral("測驗檔名"), "b"},
                                                  {"OWN_KEY", ""},   {"TESTNAME", "d"},
                                                  {"SYST_VER", "v"}};
  EXPECT_EQ(s.headers, headers);
  EXPECT_EQ(s.typedLines, (QStringList{"[USERNAME]=typed", "last"}));
  EXPECT_TRUE(splitHandoffLines({}).headers.isEmpty());
}

TEST(Reader, DecodesAfterTrimmingAndRefusesATestNumberBeyondAByte) {
  const auto upper = [](const QString& s) { return s.toUpper() + u' '; };
  // The decoder runs on the whole line after its trailing blanks go: "[testname]=x   " becomes
  // "[TESTNAME]=X ", so the key matches and the value keeps the decoder's blank.
  const HandoffRecord r = parseHandoffRecord({"[testname]=x   ", "abc  "}, upper);
  EXPECT_EQ(r.header.keyFilePath, QStringLiteral("X "));
  EXPECT_EQ(r.typedLines, QStringList{"ABC "});

  // A test number of 300 does not fit a byte, so parsing fails with this fixed error line.
  const HandoffRecord bad = parseHandoffRecord({"[TESTNUMB]=300", "abc"});
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.errorLine, QStringLiteral("內部錯誤發生於檔案 xJex_LoadData 的 >6 Overflow 6  0 davuz"));
}

// Negative differences wrap by 86400: 45 - 86000 + 86400 = 445, and 999 - 1000 + 86400 = 86399.
TEST(Reader, SecondsSinceTheEndStayWithinADay) {
  EXPECT_EQ(secondsSinceEnd(45000, 45045), 45);
  EXPECT_EQ(secondsSinceEnd(86000, 45), 445);    // scored after midnight
  EXPECT_EQ(secondsSinceEnd(1000, 999), 86399);  // clock a second behind
}

TEST(Destinations, ReplayedInRecordOrderIntoTheKeysAndTheProgramsOptions) {
  // The stored keys are reset before and after, so no test sees another's values.
  SystemIni::ResetStore();
  QStringList folders, hosts;
  const DestinationOptions options{[&](const QString& f) { folders << f; }, [&](const QString& h) { hosts << h; }};
  const HandoffRecord r = parseHandoffRecord({"[PATHFILE]=3,D:\\Share", QStringLiteral("[指定主機]=2,scores.example"),
                                              "[SYST_ATT]=5,0,0,1,0,0,0,0", "[SYST_VER]=v", "typed"});
  // Path and host lines are stored whole; only the mode, the first field of SYST_ATT, is stored,
  // and each callback gets the part after the first comma.
  ApplyDestinationLines(r.header, options);
  EXPECT_EQ(QStringLiteral("3,D:\\Share"), SystemIni::text(SystemIni::Key::PathValues));
  EXPECT_EQ(QStringLiteral("2,scores.example"), SystemIni::text(SystemIni::Key::NetworkValues));
  EXPECT_EQ(QStringLiteral("5"), SystemIni::text(SystemIni::Key::SystemAttributes));
  EXPECT_EQ(QStringList{QStringLiteral("D:\\Share")}, folders);
  EXPECT_EQ(QStringList{QStringLiteral("scores.example")}, hosts);

  // An empty mode field keeps the mode stored before; the destinations are taken again.
  ApplySystemAttributes(QStringLiteral(",1"), options);
  EXPECT_EQ(QStringLiteral("5"), SystemIni::text(SystemIni::Key::SystemAttributes));
  // The folder callback ran again, so there are now two folders.
  EXPECT_EQ(2, folders.size());
  SystemIni::ResetStore();
}

TEST(LineReader, LineEndsAndTheEncodedName) {
  testsupport::TempFolder dir;
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"CR LF", "a\r\nb\r\n", {"a", "b"}},
      {"LF and no final line end", "a\nb", {"a", "b"}},
      {"a final line end starts no empty line", "a\r\n\r\n", {"a", ""}},
      {"empty file", "", {}},
      {"code page 950", platform::text::toCp950(QStringLiteral("天地\r\n")), {QStringLiteral("天地")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The list starts filled, so the check shows that reading replaces it rather than appending.
    QStringList lines{"left over"};
    ASSERT_TRUE(readCodePageLines(dir.write(QStringLiteral("plain.txt"), c.bytes), lines));
    EXPECT_EQ(c.lines, lines);
  }
  QStringList untouched{"kept"};
  // A missing file gives false and leaves the list as it was.
  EXPECT_FALSE(readCodePageLines(dir.file(QStringLiteral("missing.txt")), untouched));
  EXPECT_EQ(QStringList{"kept"}, untouched);

  // A "T" or "t" as the second-to-last character of the name: every line is decoded after
  // its trailing blanks go; any other name leaves the lines as they are, less the blanks.
  const QString encoded = Module3::EncodeLine6(QStringLiteral("[SCORNAME]=A.R01"));
  EXPECT_TRUE(isEncodedName(QStringLiteral("~T1.ttt")));
  EXPECT_TRUE(isEncodedName(QStringLiteral("C:\\x\\Q.TtT")));
  EXPECT_FALSE(isEncodedName(QStringLiteral("~T1.txt")));
  EXPECT_EQ(QStringList{QStringLiteral("[SCORNAME]=A.R01")},
            preparedFileLines(QStringLiteral("~T1.ttt"), {encoded + QStringLiteral("  ")}));
  EXPECT_EQ(QStringList{encoded}, preparedFileLines(QStringLiteral("~T1.txt"), {encoded + QStringLiteral("  ")}));
  // A plain name gets an empty decoder, so lines are taken as they stand.
  EXPECT_FALSE(lineDecoderFor(QStringLiteral("~T1.txt")));
  // The decoder decodes each line before header matching, so encoded header and typed lines both
  // come out as text.
  const HandoffRecord r = parseHandoffRecord({encoded, Module3::EncodeLine6(QStringLiteral("typed"))},
                                             lineDecoderFor(QStringLiteral("~T1.ttt")));
  EXPECT_EQ(QStringLiteral("A.R01"), r.header.davuzPath);
  EXPECT_EQ(QStringList{"typed"}, r.typedLines);
}

}  // namespace
