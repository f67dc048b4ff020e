// The exchange's texts and the window's small rules, without a window.
#include <gtest/gtest.h>

#include "hearkey/entry/audioparts.h"
#include "hearkey/entry/downloadprotocol.h"
#include "testsupport/tempfolder.h"

using namespace hearkey::download;

TEST(DownloadReplies, EachReplyIsToldApartByItsOwnRule) {
  struct Case {
    const char* name;
    QString text;
    ReplyKind kind;
  };
  const Case cases[] = {
      {"question set", "QUSSET T001.TXT,T002.TXT", ReplyKind::QuestionSet},
      {"question set with a definition behind it", "QUSSET A.TXTDEFLST h,21,u,p,q", ReplyKind::Mixed},
      {"definition with a question set behind it", "DEFLST h,21,u,p,qQUSSET A", ReplyKind::Mixed},
      {"definition list", "DEFLST h,21,u,p,q", ReplyKind::Definitions},
      {"notice address", "DEFLST http://host/note/ad.htm", ReplyKind::NoticeAddress},
      {"address in capitals is a definition", "DEFLST HTTP://host/x", ReplyKind::Definitions},
      {"reply word in small letters", "qusset A.TXT", ReplyKind::Other},
      {"file size", "FILSIZ 1234", ReplyKind::FileSize},
      {"not found", "Not Found", ReplyKind::NotFound},
      {"not found in other case", "NOT FOUND", ReplyKind::Other},
      {"not found with a blank", "Not Found ", ReplyKind::Other},
      {"error 2", "Error-2", ReplyKind::Error2},
      {"error 2 in capitals with more", "ERROR-2 closed", ReplyKind::Error2},
      {"error", "Error", ReplyKind::Error},
      {"error in small letters", "error", ReplyKind::Error},
      {"anything else", "Hello", ReplyKind::Other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both kinds are compared as int, so a mismatch prints as plain numbers.
    EXPECT_EQ(static_cast<int>(parseReply(c.text).kind), static_cast<int>(c.kind));
  }
}

// Definition fields are split on commas and padded with empty strings up to five, so "host,21"
// gives host, 21 and three empty fields.
TEST(DownloadReplies, DefinitionFieldsAndSizes) {
  const Reply def = parseReply(QStringLiteral("DEFLST 10.0.0.9,2121,exam,pw,qdir"));
  EXPECT_EQ(def.fields, (QStringList{"10.0.0.9", "2121", "exam", "pw", "qdir"}));
  const Reply shortDef = parseReply(QStringLiteral("DEFLST host,21"));
  EXPECT_EQ(shortDef.fields, (QStringList{"host", "21", "", "", ""}));

  // The size is optional: a count that parses gives a value, as 1234 does here.
  EXPECT_EQ(parseReply(QStringLiteral("FILSIZ 1234")).size, 1234);
  // A size that is no usable count is no size at all: the file must not be taken as empty.
  for (const char* bad : {"FILSIZ abc", "FILSIZ -5", "FILSIZ 99999999999", "FILSIZ"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseReply(QString::fromLatin1(bad)).size.has_value());
  }
}

// listedReply replaces the fourth DEFLST field with "****" and passes every other reply through
// unchanged.
TEST(DownloadReplies, TrafficListNeverShowsThePassword) {
  EXPECT_EQ(listedReply(QStringLiteral("DEFLST h,21,exam,secret,q")), QStringLiteral("DEFLST h,21,exam,****,q"));
  EXPECT_EQ(listedReply(QStringLiteral("QUSSET A.TXT")), QStringLiteral("QUSSET A.TXT"));
}

// The listening subject sends "Qabrul__" and the typing subject sends "Qabrut__". httpAddress
// joins host, folder, subject and name with slashes, and encodedCopyName turns the example's
// ".TXT" into ".TTT" in the same folder.
TEST(DownloadRequests, TextsAsSent) {
  EXPECT_EQ(questionSetRequest(kListeningSubject), QStringLiteral("GETQUS Qabrul__"));
  EXPECT_EQ(definitionsRequest(), QStringLiteral("GETDEF 027 028 029 030 031"));
  EXPECT_EQ(noticePageRequest(), QStringLiteral("GETDEF 005"));
  EXPECT_EQ(fileSizeRequest(kTypingSubject, QStringLiteral("T1.TXT")), QStringLiteral("FILSIZ Qabrut__ T1.TXT"));
  EXPECT_EQ(fileBytesRequest(kTypingSubject, QStringLiteral("T1.TXT")), QStringLiteral("FILBIN Qabrut__ T1.TXT"));
  EXPECT_EQ(httpAddress("h", "q", "Qabrul__", "T1.TXT"), QStringLiteral("http://h/q/Qabrul__/T1.TXT"));
  EXPECT_EQ(encodedCopyName(QStringLiteral("/p/Data/T001.TXT")), QStringLiteral("/p/Data/T001.TTT"));
}

// DivisionWordS splits the text on commas or blanks, and word 0 is the reply word. Two commas make
// an empty word that still takes a number, and a number past the end or an empty text gives "".
TEST(DownloadWords, WordOfTheTestNumber) {
  struct Case {
    const char* name;
    QString text;
    int n;
    QString word;
  };
  const Case cases[] = {
      {"reply word is word 0", "QUSSET A.TXT,B.TXT", 0, "QUSSET"},
      {"second test takes the second name", "QUSSET A.TXT,B.TXT", 2, "B.TXT"},
      {"no third name", "QUSSET A.TXT,B.TXT", 3, ""},
      {"two commas make an empty word", "QUSSET A.TXT,,B.TXT", 2, ""},
      {"the word after the empty one", "QUSSET A.TXT,,B.TXT", 3, "B.TXT"},
      {"blank separates too", "QUSSET A.TXT B.TXT", 2, "B.TXT"},
      {"empty text", "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DivisionWordS(c.n, c.text), c.word);
  }
}

// CheckListBox returns, in capitals, the first item that starts with the name in any letter case,
// so "T002.TXT" matches "T002.TXT.BAK". An empty name matches the first item, and no match gives
// "". FillListFromText drops empty lines.
TEST(DownloadLists, ListingCheckIsAPrefixTestWithoutCase) {
  const QStringList items{"t001.txt", "T002.TXT.BAK", "T003.TXT"};
  EXPECT_EQ(CheckListBox(items, QStringLiteral("T001.TXT")), QStringLiteral("T001.TXT"));
  EXPECT_EQ(CheckListBox(items, QStringLiteral("T002.TXT")), QStringLiteral("T002.TXT.BAK"));
  EXPECT_EQ(CheckListBox(items, QString()), QStringLiteral("T001.TXT"));
  EXPECT_EQ(CheckListBox(items, QStringLiteral("T004.TXT")), QString());
  EXPECT_EQ(FillListFromText(QStringLiteral("a.txt\r\n\r\nb.txt\r\n")), (QStringList{"a.txt", "b.txt"}));
}

// Digits 0 to 3 choose a channel by themselves, and only digit 0 keeps the listing check. For
// digit 9 the second argument chooses: 2 gives HTTP, 3 gives TCP, and 1 keeps the listing check.
// channelDigit gives 9 for the thirteen-character flags ending in 9 and -1 for a five-character
// string.
TEST(DownloadChannels, DigitChoosesTheChannel) {
  EXPECT_EQ(chooseChannel(0, 1).channel, Channel::Ftp);
  EXPECT_TRUE(chooseChannel(0, 1).listingCheck);
  EXPECT_EQ(chooseChannel(1, 1).channel, Channel::Http);
  EXPECT_EQ(chooseChannel(2, 1).channel, Channel::Tcp);
  EXPECT_EQ(chooseChannel(3, 1).channel, Channel::Ftp);
  EXPECT_FALSE(chooseChannel(3, 1).listingCheck);
  EXPECT_EQ(chooseChannel(9, 2).channel, Channel::Http);
  EXPECT_EQ(chooseChannel(9, 3).channel, Channel::Tcp);
  EXPECT_TRUE(chooseChannel(9, 1).listingCheck);
  EXPECT_EQ(channelDigit(QStringLiteral("4312000001019")), 9);
  EXPECT_EQ(channelDigit(QStringLiteral("43120")), -1);
}

// Steps the rotation from the window's start until it is used up; one letter per attempt.
static QString attempts(const QString& order, QStringList* log) {
  // r.channel indexes " FHT", so 0 shows a blank, 1 shows F, 2 shows H and 3 shows T.
  Rotation r;
  QString line;
  QString seen;
  r.step(order, &line);  // the activation takes the first pair
  if (!line.isEmpty()) *log << line;
  // The guard stops a rotation that never reports itself used up after 50 steps.
  for (int guard = 0; guard < 50; ++guard) {
    seen += QStringLiteral(" FHT").at(r.channel);
    const bool usedUp = r.step(order, &line);
    if (!line.isEmpty()) *log << line;
    if (usedUp) {
      seen += QStringLiteral(" FHT").at(r.channel);  // the step that ends it still starts one
      break;
    }
  }
  return seen;
}

TEST(DownloadChannels, RotationTriesThePairsInOrder) {
  QStringList log;
  // C2 gives TT, A2 gives FF and B3 gives HHH, and each attempt logs "letter>attempt".
  EXPECT_EQ(attempts(QStringLiteral("C2A2B3"), &log), QStringLiteral("TTFFHHH"));
  EXPECT_EQ(log, (QStringList{"C>1", "C>2", "A>1", "A>2", "B>1", "B>2", "B>3"}));

  log.clear();
  // A lower-case letter keeps the channel and logs nothing; a count of 0 is one attempt.
  EXPECT_EQ(attempts(QStringLiteral("A1b1C0"), &log), QStringLiteral("FFT"));
  EXPECT_EQ(log, (QStringList{"A>1", "C>1"}));

  log.clear();
  // Seven characters make four pairs; the last letter without a count gets one attempt.
  EXPECT_EQ(attempts(QStringLiteral("C2A2B3A"), &log), QStringLiteral("TTFFHHHF"));
}

// Part names take a two-digit number, so part 3 of T001.TXT is "T001-03.wma", stored next to the
// question file. firstMissingPart counts from 1 and stops at the first gap: with parts 01, 02 and
// 04 it returns 3, and once 03 exists with any extension it returns 5.
TEST(AudioParts, NamesAndWhatCountsAsPresent) {
  testsupport::TempFolder dir;
  const QString question = dir.write("T001.TTT", "x");
  EXPECT_EQ(hearkey::audio::partRemoteName(QStringLiteral("T001.TXT"), 3), QStringLiteral("T001-03.wma"));
  EXPECT_EQ(hearkey::audio::partLocalTarget(question, QStringLiteral("T001-03.wma")), dir.file("T001-03.wma"));
  EXPECT_EQ(hearkey::audio::firstMissingPart(question), 1);
  dir.write("T001-01.wma", "a");
  dir.write("T001-02.wma", "a");
  dir.write("T001-04.wma", "a");
  EXPECT_EQ(hearkey::audio::firstMissingPart(question), 3);
  dir.write("T001-03.mp3", "a");  // any extension counts
  EXPECT_EQ(hearkey::audio::firstMissingPart(question), 5);
}
